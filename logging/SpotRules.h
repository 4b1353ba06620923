#pragma once
// Rules of the spot list and the band map that need no widget: reading a
// spot handed over by the spotting window, the spot list's columns, the
// band map's range and scale, the label texts, their age colours and their
// places on the axis.

#include "logging/SpotStore.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zr {

namespace spots {

// The value of a numeric text: blanks around it, an optional sign, digits
// with at most one decimal point, an optional exponent. Anything else
// (letters, an empty text, an overflow) gives nothing.
std::optional<double> numericValue(const QString& text);
// The leading number of a text, 0 when it has none (".000" reads as 0).
double leadingValue(const QString& text);
// Characters from position start (counted from 1), at most count of them;
// empty or shorter past the end of the text.
QString mid(const QString& text, int start, int count);
// The text without leading and trailing spaces (tabs and other blanks stay).
QString trimSpaces(const QString& text);
// A number with exactly three decimals and no zero before the point
// (0 gives ".000", 14.025 gives "14.025", -0.5 gives "-.500").
QString threeDecimals(double value);
// Rounds to three decimals, a half going to the even digit.
double roundHalfEven3(double value);

} // namespace spots

// The short text a band-map label shows for a call: its prefix and call area
// ("XX1XXX" -> "XX1", "XX2X/X1XX" -> "XX2X", "X1XXX/3" -> "X3").
QString SpotLabelText(const QString& call);

// A spot as the spotting window hands it over.
struct IncomingSpot {
    QString call;
    double mhz = 0;     // the kHz text divided by 1000
    QString record;     // the spot record, cut before its first carriage return
};

// Reads a spot; nothing when its frequency text is not a number or its MHz
// value does not fit a single-precision number (the spot is ignored then).
std::optional<IncomingSpot> acceptSpot(const QString& call, const QString& freqKhz,
                                       const QString& record);

// One row of the spot list, column by column.
struct SpotListRow {
    QString call, frequency, qth, status, comments, prefix, time, from;
    QStringList columns() const { return {call, frequency, qth, status, comments, prefix, time, from}; }
};

struct SpotListColumn {
    const char* header;
    int designWidth;            // twips at the 9600-twip design width
    Qt::Alignment alignment;
};
inline constexpr int SpotListMaxRows = 200;
inline constexpr std::array<SpotListColumn, 8> SpotListColumns{{
    {"Call", 1040, Qt::AlignLeft},
    {"Frequency", 880, Qt::AlignRight},
    {"QTH", 2000, Qt::AlignLeft},
    {"Status", 0, Qt::AlignHCenter},
    {"Comments", 3400, Qt::AlignLeft},
    {"Prefix", 520, Qt::AlignLeft},
    {"Time", 600, Qt::AlignLeft},
    {"From", 520, Qt::AlignLeft},
}};

// The list row of a spot; country is the call's country (may be empty).
SpotListRow spotListRow(const IncomingSpot& spot, const QString& country);

// Band edges in MHz of the band map; a band without edges gives 0 and 0.
struct BandEdges {
    double lower = 0;
    double upper = 0;
};
BandEdges bandMapEdges(const QString& band);

// The band map's range for the current band, zoomed onto the spots of slots
// 1 to 49 when at least two different frequencies lie inside the band, and
// the five scale texts at 0, 25, 50, 75 and 100 per cent.
struct BandMapRange {
    double lower = 0;
    double upper = 0;
    std::array<QString, 5> scale;
};
BandMapRange bandMapRange(const QString& band, const SpotStore& store);

// Text colour of a spot label by its age in seconds; nothing from one hour on.
std::optional<QColor> spotAgeColour(qint64 ageSeconds);

// Where on the axis a frequency lies, from 0 (low end) to 1 (high end);
// nothing when it is not strictly inside the range or the range is empty.
std::optional<double> axisFraction(float mhz, double low, double high);

// One spot label as the band map draws it.
struct SpotMark {
    int slot = 0;
    QString text;       // the slot's label text
    QString toolTip;    // call, frequency and UTC arrival time
    double fraction = 0;
    QColor colour;
};
// The labels to show for a range read back from the scale, newest first;
// the first spot an hour old or more ends the list.
std::vector<SpotMark> bandMapMarks(const SpotStore& store, double low, double high,
                                   const QDateTime& localNow, float utcOffsetHours);

} // namespace zr
