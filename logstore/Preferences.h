#pragma once
// The 25 station and operating values kept in "QSOpref.txt", in file order:
// one value a CR LF line, texts between double quotes, numbers bare.

#include <QByteArray>
#include <QString>
#include <QDateTime>
#include <cstdint>
#include <optional>

namespace zr {

struct Station;
class PreferencesWriter;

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

inline const QString PreferencesFileName = QStringLiteral("QSOpref.txt");

// The 25 values as the bytes of "QSOpref.txt".
QByteArray preferencesFileBytes(const Preferences& p);

// Reads values from a "QSOpref.txt" image in file order. Stops at the first
// value that is missing or does not fit its type (a byte must be a whole
// number 0..255); the values before it are taken, the later ones keep their
// contents. False when it stopped early.
bool readPreferences(const QByteArray& data, Preferences& p);

// Reads "QSOpref.txt" of the working folder into station.prefs. False on a
// missing file or a value that stops the read (the caller reports it).
bool LoadPreferences(Station& station);

// Rewrites "QSOpref.txt" from station.prefs through a temporary file. A failure
// is reported and leaves the old file whole; false then. Writes asked of
// SavePreferencesSoon before are done first (or given up when still
// waiting: this one holds newer values).
bool SavePreferences(Station& station);

// The same rewrite without holding up the caller: the values are taken now
// and written on the station's writer thread (PreferencesWriter), in the
// order asked; a failure is reported at the caller's next turn of the event
// loop. For a change the operator makes while typing (a band or a mode).
void SavePreferencesSoon(Station& station);
// Returns once the writes asked of SavePreferencesSoon are on the disk or
// reported as failed: a failure not yet reported is reported before it
// returns. The program's end and the window's unload wait so.
void FinishPreferencesWrites(Station& station);
// The station's writer of SavePreferencesSoon, made on first use.
PreferencesWriter& preferencesWriter(Station& station);

// The UTC offset the computer's clocks suggest: UTC minus local time in whole
// minutes, in hours to the nearest hundredth. Nothing when a clock reading is
// not a valid date and time.
std::optional<float> recommendedUtcOffset(const QDateTime& utcNow, const QDateTime& localNow);

// The UTC offset is a number of hours from -24 to +24; a value beyond that
// is refused wherever an offset is read or typed, so the time arithmetic
// that applies it cannot overflow.
inline constexpr double UtcOffsetLimitHours = 24;
bool isUtcOffset(double hours);

// Compares UtcOffsetHours with the clocks and, when they differ, offers the
// recommended value; a numeric answer is stored and saved.
void CheckUtcOffset(Station& station);

} // namespace zr
