#pragma once
// The county map of the home state: a 616 x 241 picture of white areas and
// black lines, one closed white area per county, and one label per county
// (its abbreviation and a pixel rectangle whose centre lies in the county).

#include "tools/DataGen.h"

#include <QImage>
#include <QRect>
#include <vector>

namespace zr::datagen {

inline constexpr int MapWidth = 616;
inline constexpr int MapHeight = 241;
// Where the map window shows its hint text, in picture pixels; the picture
// keeps it clear of the state.
inline constexpr QRect MapHintArea{64, 176, 130, 34};

struct MapLabel {
    QString abbrev;
    QRect rect;   // left, top, width, height in picture pixels
};

struct CountyMap {
    QImage image;                  // RGB888, white and black only
    std::vector<MapLabel> labels;  // label i belongs to county i of the list
};

// Draws the map for the counties (in their list order). Returns an empty text
// on success, else why no map could be made.
QString buildCountyMap(const std::vector<County>& list, CountyMap& out);

// The label's centre as the map window takes it: left + width / 2 and
// top + height / 2, rounded to the nearest pixel, halves to the even one.
QPoint labelCentre(const QRect& r);

// Checks a map: the picture's size and two colours; one label per
// abbreviation; label sizes of 9 to 33 pixels; every label's centre white
// and inside a closed area (a fill from it reaches neither the picture's edge
// nor another label's centre); every label's rectangle inside its own area;
// the hint area clear. Returns an empty text or the first fault found.
QString checkCountyMap(const QImage& image, const std::vector<MapLabel>& labels,
                       const QStringList& abbrevs);

// The label table file: one row per label, "ABBR",left,top,width,height.
QByteArray labelTableBytes(const std::vector<MapLabel>& labels);
// Reads a label table; rows that do not hold five items end the reading
// with an error text.
QString readLabelTable(const QByteArray& bytes, std::vector<MapLabel>& out);

} // namespace zr::datagen
