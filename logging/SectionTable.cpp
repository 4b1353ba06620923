#include "logging/SectionTable.h"

#include <array>

namespace zr {

namespace {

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
    return (row >= 1 && row <= SectionCount) ? kSections[row] : kSections[0];
}

QString sectionCode(int row) { return QString::fromLatin1(sectionRow(row).code); }
QString sectionName(int row) { return QString::fromLatin1(sectionRow(row).name); }

int sectionRowOf(const QString& code)
{
    if (code.size() != 2)
        return 0;
    for (int row = 1; row <= SectionCount; ++row)
        if (code.compare(QLatin1String(kSections[row].code), Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

} // namespace zr
