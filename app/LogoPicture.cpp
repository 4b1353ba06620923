/*
 * Expands run-length rows into an opaque 32-bit image, checking each run against its row before
 * writing it.
 */
#include "app/LogoPicture.h"

#include <algorithm>

namespace zr {

extern const PictureRuns corvaneLogoRuns;

QImage pictureFromRuns(const PictureRuns& runs)
{
    QImage image(runs.width, runs.height, QImage::Format_RGB32);
    const PictureRun* run = runs.runs;
    const PictureRun* const end = runs.runs + runs.count;
    for (int y = 0; y < runs.height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        int x = 0;
        while (x < runs.width) {
            // With width 10 and x at 8, a run of 3 is refused (11 > 10) before it could write past
            // the row.
            if (run == end || run->count == 0 || x + run->count > runs.width)
                return {};
            std::fill_n(row + x, run->count, QRgb(0xff000000u | run->rgb));
            x += run->count;
            ++run;
        }
    }
    // Leftover runs mean a size mismatch too.
    return run == end ? image : QImage();
}

QImage logoPicture() { return pictureFromRuns(corvaneLogoRuns); }

} // namespace zr
