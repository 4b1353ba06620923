#pragma once
// The in-state window's read-outs for the worked station: its continent, and
// the great-circle bearing and distance from the own station. They come from
// the call's prefix row, from a state's row of the state table, or from the
// country completed in the state box.
//
// Positions are in degrees, latitudes positive north and longitudes positive
// west, for the own station and in both tables alike; the bearing is then the
// compass bearing clockwise from true north.

#include "logstore/RefTables.h"

#include <QString>
#include <optional>

namespace zr {

struct BearingDistance {
    bool valid = false;     // false: the two positions coincide
    double bearing = 0;     // degrees, (0, 360]; due north is 360
    double miles = 0;       // statute miles
};

// Great circle from (lat1, lon1) to (lat2, lon2).
BearingDistance bearingDistance(double lat1, double lon1, double lat2, double lon2);

// The texts of the bearing and distance read-outs (Label22, Label23): a whole
// number of degrees and a whole number of miles grouped by thousands, each
// followed by one blank; zero prints no digit. Both empty when the positions
// coincide.
struct BearingTexts {
    QString Label22;
    QString Label23;
};
BearingTexts ShowBearingDistance(double ownLatitude, double ownLongitude, double latitude,
                                 double longitude);

// What the call box's prefix lookup does to the window. An unset field is
// left as it is.
struct PrefixLookupView {
    std::optional<QString> txtCntry;   // written first (its change handling runs)
    bool selectCntry = false;          // the whole state box text is selected
    std::optional<QString> Label19;    // continent
    std::optional<QString> Label22;    // bearing
    std::optional<QString> Label23;    // distance
    int row = 0;                       // prefix row the read-outs come from
};

// The text looked up for a call: after a "/" the part behind it when that
// part is longer than one character and shorter than half the call
// (".../VE3" is looked up as VE3, ".../M" and "VE3/..." whole).
QString lookupText(const QString& call);

// The best prefix row for a call: the longest prefix that the looked-up text
// begins with, letter case ignored, scanning only the block of rows whose
// prefix starts with the text's first character; 0 when none.
int bestPrefixRow(const PrefixTable& table, const QString& lookup);

// The prefix lookup run after every change of the in-state call box.
// cntryNow is the state box's text before the lookup.
PrefixLookupView LookupCallPrefix(const QString& callText, const QString& cntryNow,
                                  const PrefixTable& prefixes, double ownLatitude,
                                  double ownLongitude);

// The state box's read-outs for a two-letter text found in the state table:
// continent "NA" and the state's bearing and distance; nothing set for a
// text of another length or a code not in the table.
PrefixLookupView stateReadouts(const QString& cntryText, const StateRefTable& states,
                               double ownLatitude, double ownLongitude);

// The read-outs for a country completed in the state box from prefix row row.
PrefixLookupView countryReadouts(const PrefixTable& prefixes, int row, double ownLatitude,
                                 double ownLongitude);

} // namespace zr
