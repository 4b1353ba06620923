/*
 * Holds the fixed list of sections and translates between row numbers, codes and names. Going from
 * a row to its texts is a plain index into the list; going from a code to its row uses a table
 * with one slot per letter pair, built from the same list at the first lookup. Row 0 means "no
 * section" in both directions.
 */
#include "logging/SectionTable.h"

#include <array>

namespace zr {

namespace {

// The position in this list is the row number, so inserting or reordering entries renumbers the
// sections for all users of a row. Each code must be two letters from A to Z, because the lookup
// table is filled without checking for a pair index of -1.
constexpr std::array<SectionRow, SectionCount + 1> kSections = {{
    {"", ""},
    {"CT", "Connecticut"}, {"MA", "Massachusetts"}, {"ME", "Maine"}, {"NH", "New Hampshire"},
    {"RI", "Rhode Island"}, {"VT", "Vermont"}, {"NY", "New York"}, {"NJ", "New Jersey"},
    {"DE", "Delaware"}, {"PA", "Pennsylvania"}, {"MD", "Maryland"}, {"AL", "Alabama"},
    {"GA", "Georgia"}, {"KY", "Kentucky"}, {"ZR", "Kerrowan"}, {"FL", "Florida"},
    {"SC", "South Carolina"}, {"TN", "Tennessee"}, {"VA", "Virginia"}, {"AR", "Arkansas"},
    {"LA", "Louisiana"}, {"MS", "Mississippi"}, {"NM", "New Mexico"}, {"TX", "Texas"},
    {"OK", "Oklahoma"}, {"CA", "California"}, {"HI", "Hawaii"}, {"AZ", "Arizona"},
    {"WA", "Washington"}, {"ID", "Idaho"}, {"MT", "Montana"}, {"NV", "Nevada"},
    {"OR", "Oregon"}, {"UT", "Utah"}, {"WY", "Wyoming"}, {"AK", "Alaska"},
    {"MI", "Michigan"}, {"OH", "Ohio"}, {"WV", "West Virginia"}, {"IL", "Illinois"},
    {"IN", "Indiana"}, {"WI", "Wisconsin"}, {"CO", "Colorado"}, {"IA", "Iowa"},
    {"KS", "Kansas"}, {"MN", "Minnesota"}, {"MO", "Missouri"}, {"NE", "Nebraska"},
    {"ND", "North Dakota"}, {"SD", "South Dakota"}, {"NB", "New Brunswick"},
    {"NS", "Nova Scotia"}, {"QU", "Quebec"}, {"ON", "Ontario"}, {"MB", "Manitoba"},
    {"SK", "Saskatchewan"}, {"AB", "Alberta"}, {"BC", "British Columbia"},
    {"NT", "Northwest Territories"}, {"NF", "Newfoundland"}, {"LB", "Labrador"},
    {"PE", "Prince Edward"}, {"YT", "Yukon Territory"}, {"DC", "DC"},
}};

} // namespace

const SectionRow& sectionRow(int row)
{
    // A row out of range gets the blank entry 0, so code and name come back empty.
    return (row >= 1 && row <= SectionCount) ? kSections[row] : kSections[0];
}

QString sectionCode(int row) { return QString::fromLatin1(sectionRow(row).code); }
QString sectionName(int row) { return QString::fromLatin1(sectionRow(row).name); }

// Index of a folded letter pair in the lookup table; -1 for any other pair.
static int pairIndex(QChar a, QChar b)
{
    // Folding makes "ct", "Ct" and "CT" share one index.
    const char16_t x = a.toCaseFolded().unicode();
    const char16_t y = b.toCaseFolded().unicode();
    if (x < u'a' || x > u'z' || y < u'a' || y > u'z')
        return -1;
    // "CT" gives 2 * 26 + 19 = 71; the last pair, "ZZ", gives 675.
    return (x - u'a') * 26 + (y - u'a');
}

int sectionRowOf(const QString& code)
{
    // Every code is two letters: the row of each letter pair, the first row
    // holding it when two do.
    static const std::array<int, 26 * 26> rows = [] {
        // Zero-filled, so a letter pair that is no section's code reads as row 0.
        std::array<int, 26 * 26> t{};
        // Runs from the last row down so that the lowest row is written last and wins a shared
        // code.
        for (int row = SectionCount; row >= 1; --row) {
            const char* c = kSections[row].code;
            t[size_t(pairIndex(QLatin1Char(c[0]), QLatin1Char(c[1])))] = row;
        }
        return t;
    }();
    if (code.size() != 2)
        return 0;
    const int i = pairIndex(code[0], code[1]);
    // A pair with a digit or sign in it, such as "4U", has index -1 and must not reach the table.
    return i < 0 ? 0 : rows[size_t(i)];
}

} // namespace zr
