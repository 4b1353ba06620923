/*
 * Turns a label table into checked rectangles and paints counties into a picture held in memory.
 * readMapLabels passes the lines to readRow and numbers what comes back by row;
 * colourWorkedCounties looks each worked name up among the labels, takes a start point from
 * labelSeed and lets floodFill spread from there. Nothing is kept between calls, but the picture
 * is changed in place, so a later fill meets the colours earlier ones left.
 */
#include "reports/CountyMapRules.h"

#include "logstore/SeqFile.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zr {

namespace {

std::optional<MapLabel> readRow(const QByteArray& line, QSize pictureSize)
{
    SeqReader r(line);
    const auto name = r.next();
    if (!name || !name->quoted)
        return std::nullopt;
    int v[4];
    for (int& n : v) {
        const auto item = r.next();
        bool ok = item && !item->quoted;
        if (ok)
            n = item->text.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!r.atEnd())
        return std::nullopt;
    const QRect rect(v[0], v[1], v[2], v[3]);
    // Both edges have to lie inside: in a picture 100 pixels wide, left 90 with width 10 passes
    // and width 11 does not.
    if (v[2] <= 0 || v[3] <= 0 || !QRect(QPoint(0, 0), pictureSize).contains(rect))
        return std::nullopt;
    MapLabel label;
    label.abbrev = name->text;
    label.rect = rect;
    return label;
}

} // namespace

std::vector<MapLabel> readMapLabels(const QByteArray& bytes, QSize pictureSize)
{
    std::vector<MapLabel> labels;
    int row = 0;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty())
            continue;
        if (row >= MapLabelCount)
            break;
        if (auto label = readRow(line, pictureSize)) {
            label->index = row;
            labels.push_back(*label);
        }
        // A refused row still uses up its number, so a bad third row leaves label 2 absent and the
        // fourth row stays label 3.
        ++row;
    }
    return labels;
}

QPoint labelSeed(const QRect& rect)
{
    // Left 10 and width 5 give 12.5, which becomes 12; left 11 gives 13.5, which becomes 14.
    return QPoint(static_cast<int>(std::lrint(rect.left() + rect.width() / 2.0)),
                  static_cast<int>(std::lrint(rect.top() + rect.height() / 2.0)));
}

int floodFill(QImage& image, QPoint seed, QRgb colour)
{
    if (!image.rect().contains(seed))
        return 0;
    // The fill reads and writes whole 32-bit pixels through scanLine, so any other format is
    // converted first and the caller's image keeps the new one.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb target = image.pixel(seed) & RGB_MASK;
    const QRgb paint = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    // Painted pixels would still match the target here, and the loop below could push the same
    // spans for ever.
    if ((paint & RGB_MASK) == target)
        return 0;   // nothing would change

    const int width = image.width();
    const int height = image.height();
    auto at = [&](int x, int y) -> QRgb& {
        return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
    };
    auto matches = [&](int x, int y) { return (at(x, y) & RGB_MASK) == target; };

    // Scanline fill: each span is painted whole, then the rows above and
    // below are searched for the spans that touch it.
    int painted = 0;
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // A span reached from two sides is stacked twice; by the second time it may already be
        // painted.
        if (!matches(p.x(), p.y()))
            continue;
        int left = p.x();
        while (left > 0 && matches(left - 1, p.y()))
            --left;
        int right = p.x();
        while (right + 1 < width && matches(right + 1, p.y()))
            ++right;
        for (int x = left; x <= right; ++x)
            at(x, p.y()) = paint;
        painted += right - left + 1;
        for (int y : {p.y() - 1, p.y() + 1}) {
            if (y < 0 || y >= height)
                continue;
            bool inSpan = false;
            for (int x = left; x <= right; ++x) {
                const bool m = matches(x, y);
                // Only the first pixel of a run is stacked: matches at 3, 4, 5 and 8 push 3 and 8.
                if (m && !inSpan)
                    stack.push_back(QPoint(x, y));
                inSpan = m;
            }
        }
    }
    return painted;
}

void colourWorkedCounties(QImage& picture, const std::vector<std::optional<CountyLabel>>& labels,
                          int searched, const QStringList& worked,
                          const std::function<QRgb()>& nextColour)
{
    const int last = std::min<int>(searched, static_cast<int>(labels.size()));
    for (const QString& entry : worked) {
        for (int j = 0; j < last; ++j) {
            const auto& label = labels[j];
            if (!label || label->name.isEmpty()
                || label->name.compare(entry, Qt::CaseInsensitive) != 0)
                continue;
            const QPoint seed = labelSeed(label->rect);
            floodFill(picture, seed, nextColour());
            break;
        }
    }
}

} // namespace zr
