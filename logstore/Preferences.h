#pragma once
// The 25 station and operating values kept in "QSOpref.txt", in file order.

#include <QString>
#include <cstdint>

namespace zr {

struct Preferences {
    QString OwnCall;
    QString OwnSpc;
    QString OwnCountry;
    QString OwnArrlSection;
    QString OwnName;
    QString OwnCategory;
    QString OwnCounty;
    QString OwnCity;
    QString CurrentMode;
    QString CurrentBand;
    float UtcOffsetHours = 0;
    float OwnLongitude = 0;
    float OwnLatitude = 0;
    QString OwnContinent;
    int FormSizePercent = 0;          // byte
    std::int32_t WorkedColor = 0;     // 0xBBGGRR
    std::int32_t RemainingColor = 0;  // 0xBBGGRR
    float OperatingSeconds = 0;
    QString PartyState;
    int IsOutOfState = 0;             // byte
    int IsRover = 0;                  // byte
    int VoiceNavigationLevel = 0;     // byte
    QString RigType;
    int UseWorkArea = 0;              // byte
    int ListPreviousContacts = 0;     // byte
};

} // namespace zr
