#pragma once
// Reference tables read from the shipped files: the home state's counties
// ("county2.txt"), the call-sign prefixes ("arrlpre2.txt", sorted by prefix in
// character-code order) and the states' positions ("states.txt"). Rows are
// 1-based; element 0 holds no row.

#include <QString>
#include <vector>

namespace zr {

struct Station;

inline constexpr int CountyCapacity = 1000;
inline constexpr int PrefixCapacity = 10000;
inline constexpr int StateRefRows = 50;
inline constexpr int StateRefSlots = 55;   // elements 0..55; rows 51..55 stay empty

struct CountyTable {
    std::vector<QString> CountyName = std::vector<QString>(CountyCapacity + 1);
    std::vector<QString> CountyAbbrev = std::vector<QString>(CountyCapacity + 1);
    int CountyCount = 0;
};

struct PrefixTable {
    std::vector<QString> Prefix = std::vector<QString>(PrefixCapacity + 1);
    std::vector<QString> PrefixCountry = std::vector<QString>(PrefixCapacity + 1);
    std::vector<QString> PrefixContinent = std::vector<QString>(PrefixCapacity + 1);
    std::vector<float> PrefixLongitude = std::vector<float>(PrefixCapacity + 1);
    std::vector<float> PrefixLatitude = std::vector<float>(PrefixCapacity + 1);
    int PrefixCount = 0;
};

struct StateRefTable {
    std::vector<QString> StateRefCodes = std::vector<QString>(StateRefSlots + 1);
    std::vector<float> StateRefLatitude = std::vector<float>(StateRefSlots + 1);
    std::vector<float> StateRefLongitude = std::vector<float>(StateRefSlots + 1);
};

// Loaders. Each returns false on a fault (missing file, a row cut short, a
// number item that is not a number, more rows than the table holds); the rows
// read before the fault stay loaded and nothing is written past the table's
// end. The caller reports the fault.

// The rows of "county2.txt" (working folder) whose first item begins with
// PartyState (exact case): name = the rest of that item, abbreviation = item 2.
bool LoadCountyList(Station& station);
// "arrlpre2.txt" from SharedDir, else DataDir, else WorkDir. No file in any of
// them leaves the table empty and is not a fault.
bool LoadPrefixTable(Station& station);
// The first 50 rows of "states.txt" (working folder).
bool LoadStateRefTable(Station& station);

// The pure readers behind the loaders, over a file's bytes.
bool readCountyList(const QByteArray& data, const QString& partyState, CountyTable& t);
bool readPrefixTable(const QByteArray& data, PrefixTable& t);
bool readStateRefTable(const QByteArray& data, StateRefTable& t);

// The country of the longest prefix that the call begins with (exact
// comparison), or empty text. A portable suffix ("/" with 2 or more
// characters after it, fewer than half the call) is looked up instead of the
// call; a matched "KG4" call of more than 5 characters is "USA".
QString CountryFromCall(const PrefixTable& t, const QString& call);

// The full name of the county whose abbreviation is abbrev upper-cased, or
// empty text.
QString CountyNameFromAbbrev(const CountyTable& t, const QString& abbrev);

// The county's abbreviation when it is shorter than the name (the name matched
// ignoring letter case); otherwise the county unchanged.
QString ShortCountyForCw(const CountyTable& t, const QString& county);

} // namespace zr
