#pragma once
// The county map's rules, without a window: the label table that places one
// invisible label over each county ("CountyMapZR.txt": "ABBR",left,top,
// width,height in picture pixels, row i for label i - 1), the surface fill
// that paints a county, and the painting of the worked counties.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zr {

inline constexpr int MapLabelCount = 100;   // lblCounty(0) .. lblCounty(99)

struct MapLabel {
    int index = -1;    // which lblCounty the row places
    QString abbrev;    // the design caption
    QRect rect;        // picture pixels
};

// The labels of a label table, at most MapLabelCount, in row order. A row
// that does not read as a quoted name and four whole numbers, or whose
// rectangle is empty or not inside a picture of pictureSize, is skipped (its
// label stays absent); rows past the last label are ignored.
std::vector<MapLabel> readMapLabels(const QByteArray& bytes, QSize pictureSize);

// The seed of a label's county: the centre of its rectangle, halves rounded
// to the even pixel.
QPoint labelSeed(const QRect& rect);

// Paints every pixel 4-connected to seed that has exactly the seed's colour
// with colour; pixels of any other colour stop it. A seed outside the image
// paints nothing. Returns the number of pixels painted.
int floodFill(QImage& image, QPoint seed, QRgb colour);

// One label as the painting sees it: where it lies and its tool tip (the
// county's full name, empty when the abbreviation is not in the table).
struct CountyLabel {
    QRect rect;
    QString name;
};

// Paints the counties of the worked list, in list order, each in a colour
// from nextColour: an entry takes the first of labels 0..searched - 1 whose
// name equals it ignoring letter case (absent labels and empty names never
// match); an entry without one paints nothing. labels[i] is lblCounty(i);
// searched is the number of county-table rows, at most the number of labels.
void colourWorkedCounties(QImage& picture, const std::vector<std::optional<CountyLabel>>& labels,
                          int searched, const QStringList& worked,
                          const std::function<QRgb()>& nextColour);

} // namespace zr
