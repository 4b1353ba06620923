#pragma once
// The logo's picture as the program holds it: each row as runs of one
// colour, made at build time from CorvaneLogo.png (tools/picture_runs). It
// becomes a picture without fonts or an image reader, so the logo is the
// first thing on the screen.

#include <QImage>
#include <cstdint>

namespace zr {

struct PictureRun {
    std::uint16_t count;   // pixels of the row, left to right
    std::uint32_t rgb;     // 0xRRGGBB
};

struct PictureRuns {
    int width, height;
    const PictureRun* runs;   // row after row; no run crosses a row's end
    int count;
};

// The picture the runs make; a null image when they do not fill it.
QImage pictureFromRuns(const PictureRuns& runs);

// The logo's picture (CorvaneLogo.png, drawn by tools/gen_logo).
QImage logoPicture();

} // namespace zr
