#pragma once
// The privileges chart without its widgets: reading "BandPlan.txt" whole
// (every class, the effective date), the class buttons, the edge texts
// ("#,###.##0": 1,240.000, 3.500, .500) and where the bars, name tags and
// segments of one class go in a window of a given size.

#include "rig/BandPlan.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace zr {

// The chart holds at most 200 rows of the file and draws at most 20 bars.
inline constexpr int ChartRowCapacity = 200;
inline constexpr int ChartBarCapacity = 20;

// What the chart reads of the file.
struct ChartBandPlan {
    // The first item, when there was one.
    std::optional<QString> effectiveDate;
    // Every row in file order, whatever its class.
    QVector<BandPlanRow> rows;
    // False when the file did not read whole: no first item, a row cut short
    // by the end of the file, an edge too large for single precision, or a
    // 201st row. The chart is then not drawn.
    bool ok = false;
};

ChartBandPlan ReadChartBandPlan(const QByteArray& fileBytes);

// The label above the chart: "Frequencies Effective: " and the date item.
QString effectiveDateCaption(const QString& date);

// One class button: its control, caption, class letter and the title shown.
struct ChartClass {
    const char* button;
    const char* caption;
    const char* letter;
    const char* title;
};
extern const std::array<ChartClass, 6> ChartClasses;

// A band edge in MHz as the chart writes it: grouped thousands, three
// decimals, no zero before the point below 1 (1,240.000, 3.500, .500). The
// separators are the locale's.
QString chartEdgeText(float mhz);

// The fonts' ratio: the screen's width over the 640-pixel design screen,
// at most 1.5.
double chartFontRatio(int screenWidthPixels);

// A rectangle in the window's pixels, before rounding.
struct ChartRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct ChartBar {
    QString band;      // the bar's and the tag's caption
    QString toolTip;   // band, two blanks, the "O" row's edges
    ChartRect bar;
    ChartRect tag;     // the name tag left of the bar
    // The band's edges: those of the first row of that band in the file.
    float lower = 0;
    float upper = 0;
};

struct ChartSegment {
    QString caption;   // "lower - upper"
    QString toolTip;   // "CW  " or "PH  " and the caption
    bool cw = false;   // mode "CW" exactly; anything else is drawn as phone
    ChartRect rect;
};

struct PrivilegesChart {
    QVector<ChartBar> bars;           // "blbl" n and "bnlb" n, n from 1
    QVector<ChartSegment> segments;   // "priv" s, s from 1
};

// The chart of one class letter ("N", "T", "P", "G", "A", "E") in a window
// of width x height pixels whose rule lies at ruleY. A band gets a bar when
// a row of the class follows its "O" row under the same band name; only the
// first 20 bands are drawn. A band whose edges are equal (or not finite) gets
// its bar and tag but no segments; segments reaching past their band's
// edges are drawn past the bar's ends.
PrivilegesChart layoutPrivileges(const QVector<BandPlanRow>& rows, const QString& letter,
                                 double width, double height, double ruleY);

} // namespace zr
