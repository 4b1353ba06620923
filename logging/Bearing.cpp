/*
 * Works out continent, bearing and distance for a station and returns them as a view of the fields
 * to change, touching no window itself. LookupCallPrefix reduces the call with lookupText, finds a
 * row with bestPrefixRow and passes the row's position to ShowBearingDistance, which formats the
 * result of bearingDistance. stateReadouts and countryReadouts start from a state code or a known
 * row instead. Table rows count from 1, and row 0 means no match.
 */
#include "logging/Bearing.h"

#include "logging/Score.h"

#include <algorithm>
#include <cmath>

namespace zr {

namespace {

constexpr double DegreesPerRadian = 57.29577951;
constexpr double MilesPerRadian = 3955.75791314991;   // 69.041 miles per degree

// An empty string gives the null character, which sorts below every letter and digit.
QChar firstUpper(const QString& s)
{
    return s.isEmpty() ? QChar() : s.at(0).toUpper();
}

void setBearing(PrefixLookupView& v, const BearingTexts& t)
{
    v.Label22 = t.Label22;
    v.Label23 = t.Label23;
}

// Sets empty texts, which blank the labels; fields left unset would keep their old contents.
void emptyReadouts(PrefixLookupView& v)
{
    v.Label19 = QString();
    v.Label22 = QString();
    v.Label23 = QString();
}

} // namespace

BearingDistance bearingDistance(double lat1, double lon1, double lat2, double lon2)
{
    const double D = DegreesPerRadian;
    BearingDistance r;
    // Rounding can carry a cosine just past 1; the angle is then 0 or 180.
    const double cosC = std::clamp(std::sin(lat1 / D) * std::sin(lat2 / D)
                                       + std::cos(lat2 / D) * std::cos(lat1 / D) * std::cos((lon1 - lon2) / D),
                                   -1.0, 1.0);
    const double C = std::acos(cosC);
    // Divisor of the bearing formula. It shrinks towards zero near a pole and when the other place
    // is the same or exactly opposite, hence the test before dividing.
    const double across = std::cos(lat1 / D) * std::sin(C);
    if (C < 1e-9 || std::abs(across) < 1e-12)
        return r;   // the same place (or a pole): no direction to show
    const double X = std::clamp((std::sin(lat2 / D) - std::sin(lat1 / D) * cosC) / across, -1.0, 1.0);
    const double A = std::acos(X) * D;
    r.valid = true;
    // acos yields only 0 to 180, so the sign of the longitude difference picks the side. From 0, 0
    // to latitude 0, longitude 90 west, A is 90 and the sine is negative, giving 270.
    r.bearing = std::sin((lon1 - lon2) / D) > 0 ? A : 360.0 - A;
    // An arc of 10 degrees is 0.17453 radians, about 690 miles.
    r.miles = C * MilesPerRadian;
    return r;
}

BearingTexts ShowBearingDistance(double ownLatitude, double ownLongitude, double latitude,
                                 double longitude)
{
    BearingTexts t;
    const BearingDistance bd = bearingDistance(ownLatitude, ownLongitude, latitude, longitude);
    if (!bd.valid)
        return t;
    // A bearing of 0.3 rounds to 0 and shows no digit, while due north arrives as 360 and is
    // printed.
    const long long degrees = std::llround(bd.bearing);
    const long long miles = std::llround(bd.miles);
    t.Label22 = (degrees == 0 ? QString() : QString::number(degrees)) + QLatin1Char(' ');
    t.Label23 = (miles == 0 ? QString() : groupedNumber(double(miles))) + QLatin1Char(' ');
    return t;
}

QString lookupText(const QString& call)
{
    const int slash = int(call.indexOf(QLatin1Char('/')));
    if (slash < 0)
        return call;
    const int after = int(call.size()) - slash - 1;
    // "N0CALL/VE3" has 3 characters after the slash, fewer than half of 10, so VE3 is looked up;
    // "VE3/N0CALL" has 6 and stays whole. Dividing by 2.0 keeps the half for odd lengths.
    if (after > 1 && after < call.size() / 2.0)
        return call.right(after);
    return call;
}

// Relies on the rows being sorted by first character. The row count is also held to the table's
// real size, less the unused row 0.
int bestPrefixRow(const PrefixTable& table, const QString& lookup)
{
    const int count = std::min(table.PrefixCount, int(table.Prefix.size()) - 1);
    if (lookup.isEmpty() || count < 1)
        return 0;
    const QChar first = firstUpper(lookup);
    // Estimate where the first character's block begins from its place in the
    // alphabet (digits start where A does), then back off in steps of 5 rows
    // until a row of another character is reached.
    const int code = std::max<int>(first.unicode(), 'A');
    // With 260 rows, M (code 77) gives 13 / 26 * 260 = row 130. Characters beyond Z are held to
    // the last row.
    int start = int((code - 64) / 26.0 * count);
    start = std::clamp(start, 1, count);
    while (firstUpper(table.Prefix[start]) == first) {
        start = std::max(1, start - 5);
        if (start <= 1)
            break;
    }
    // The start lies before the block, after it, or at row 1, so the scan goes up or down to meet
    // the block and cross it.
    const bool downwards = firstUpper(table.Prefix[start]) > first;
    int best = 0;
    int bestLength = 0;
    for (int row = start; row >= 1 && row <= count; row += downwards ? -1 : 1) {
        const QString& prefix = table.Prefix[row];
        // Only a strictly longer prefix replaces the best so far, so of equal ones the first met
        // is kept.
        if (!prefix.isEmpty() && prefix.size() > bestLength && lookup.startsWith(prefix, Qt::CaseInsensitive)) {
            best = row;
            bestLength = int(prefix.size());
        }
        const QChar rowFirst = firstUpper(prefix);
        // The scan has left the block on its far side, and no later row can match.
        if (downwards ? rowFirst < first : rowFirst > first)
            break;
    }
    return best;
}

PrefixLookupView LookupCallPrefix(const QString& callText, const QString& cntryNow,
                                  const PrefixTable& prefixes, double ownLatitude,
                                  double ownLongitude)
{
    PrefixLookupView v;
    const QString lookup = lookupText(callText);
    QString cntry = cntryNow;
    if (!lookup.isEmpty()) {
        int best = bestPrefixRow(prefixes, lookup);
        QString country = best > 0 ? prefixes.PrefixCountry[best] : QString();
        const bool northAmerica = country.compare(QLatin1String("USA"), Qt::CaseInsensitive) == 0
                                  || country.compare(QLatin1String("Canada"), Qt::CaseInsensitive) == 0;
        // Sends these calls to the else branch, where txtCntry stays unset so that the state box
        // keeps its text, and only the continent is shown.
        if (northAmerica)
            best = 0;
        if (best > 0) {
            int row = best;
            const int length = int(callText.size());
            if (callText.startsWith(QLatin1String("KG4"), Qt::CaseInsensitive) && (length == 4 || length > 5)) {
                // Guantanamo Bay calls are five characters; other KG4 calls are US stations.
                country.clear();
                // The first USA row supplies continent and position for such a call, KG4ABC for
                // example, and the state box is emptied. Without a USA row the read-outs are
                // blanked.
                row = 0;
                for (int r = 1; r <= prefixes.PrefixCount; ++r)
                    if (prefixes.PrefixCountry[r].compare(QLatin1String("USA"), Qt::CaseInsensitive) == 0) {
                        row = r;
                        break;
                    }
            }
            // Alaska and Hawaii are entered as states, by their two-letter codes.
            if (country.compare(QLatin1String("Alaska"), Qt::CaseInsensitive) == 0)
                cntry = QStringLiteral("AK");
            else if (country.compare(QLatin1String("Hawaii"), Qt::CaseInsensitive) == 0)
                cntry = QStringLiteral("HI");
            else
                cntry = country;
            v.txtCntry = cntry;
            if (row > 0) {
                v.row = row;
                v.Label19 = prefixes.PrefixContinent[row];
                setBearing(v, ShowBearingDistance(ownLatitude, ownLongitude, prefixes.PrefixLatitude[row],
                                                  prefixes.PrefixLongitude[row]));
            } else {
                emptyReadouts(v);
            }
        } else {
            if (!northAmerica) {
                cntry = QStringLiteral("Not Found");
                v.txtCntry = cntry;
            }
            emptyReadouts(v);
            if (northAmerica)
                v.Label19 = QStringLiteral("NA");
        }
        v.selectCntry = true;
    }
    // cntry may still be the state box's old text, when the call is empty or from the USA or
    // Canada. An old "Not Found" then blanks all three read-outs, "NA" included.
    if (cntry == QLatin1String("Not Found"))
        emptyReadouts(v);
    return v;
}

PrefixLookupView stateReadouts(const QString& cntryText, const StateRefTable& states,
                               double ownLatitude, double ownLongitude)
{
    PrefixLookupView v;
    if (cntryText.size() != 2)
        return v;
    // Limits the search to rows that the table really holds.
    const int rows = std::min(StateRefRows, int(states.StateRefCodes.size()) - 1);
    for (int row = 1; row <= rows; ++row) {
        if (states.StateRefCodes[row].compare(cntryText, Qt::CaseInsensitive) == 0) {
            v.Label19 = QStringLiteral("NA");
            setBearing(v, ShowBearingDistance(ownLatitude, ownLongitude, states.StateRefLatitude[row],
                                              states.StateRefLongitude[row]));
            break;
        }
    }
    return v;
}

PrefixLookupView countryReadouts(const PrefixTable& prefixes, int row, double ownLatitude,
                                 double ownLongitude)
{
    PrefixLookupView v;
    // Row 0, the no-match result, and rows past the table give a view that changes nothing.
    if (row < 1 || row > prefixes.PrefixCount)
        return v;
    v.row = row;
    v.Label19 = prefixes.PrefixContinent[row];
    setBearing(v, ShowBearingDistance(ownLatitude, ownLongitude, prefixes.PrefixLatitude[row],
                                      prefixes.PrefixLongitude[row]));
    return v;
}

} // namespace zr
