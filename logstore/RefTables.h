#pragma once
// Reference tables read from the shipped files: the home state's counties,
// the call-sign prefixes, and the states' positions. Rows are 1-based.

#include <QString>
#include <vector>

namespace zr {

inline constexpr int CountyCapacity = 1000;
inline constexpr int PrefixCapacity = 10000;
inline constexpr int StateRefRows = 50;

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
    std::vector<QString> State = std::vector<QString>(StateRefRows + 1);
    std::vector<float> Latitude = std::vector<float>(StateRefRows + 1);
    std::vector<float> Longitude = std::vector<float>(StateRefRows + 1);
};

} // namespace zr
