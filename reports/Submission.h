#pragma once
// What the contest sponsor receives: the Cabrillo file, the summary sheet
// beside it, and the dupe sheet; with the contest's bonus data and the bonus
// amounts the submission window works out from the log. Pure rules: the
// window gathers the values and writes the bytes.

#include "logstore/LogStore.h"
#include "logstore/RefTables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace zr {

// The contest's bonus data: two counties (named as the county table holds
// them) and two stations worth bonus points, and the pair of calls the
// summary sheet names on its station bonus rows.
struct ContestBonusData {
    std::array<QString, 2> counties;
    std::array<QString, 2> stations;
    std::array<QString, 2> sheetStations;
};
const ContestBonusData& contestBonusData();

// The nine entry categories, option 0 first.
const QStringList& entryCategories();

// Bonus amounts worked out at the window's load, as the boxes show them.
// Mobile: for a rover, 100 for each distinct county sent (letter case
// ignored; an empty county sent is one value like any other); "0" for any
// other station.
QString mobileBonus(const LogStore& log, bool isRover);
// "50" when one of the two bonus counties was worked, "150" for both, else "0".
QString countyBonus(const LogStore& log, const ContestBonusData& data);
// The same over the worked calls and the two bonus stations.
QString stationBonus(const LogStore& log, const ContestBonusData& data);

// The submission window's boxes as the files write them.
struct SubmissionForm {
    QString name, address1, address2, email, club, soapbox;
    QString category;   // the selected category's caption
    QString mobileBonus, countyBonus, stationBonus;   // each reads as a number
};

// The station and the running logging window.
struct SubmissionStation {
    QString ownCall;        // trimmed
    QString arrlSection;
    QString ownSpc;
    QString ownCounty;
    QString appVersion;
    bool inState = true;
    bool isRover = false;
    int countiesWorked = 0;        // entries of the counties-worked list
    int sectionsAndDx = 0;         // in-state: sections worked, plus 1 with any DX
    double windowScore = 0;        // the score the window shows (no bonus)
};

// The claimed score: the shown score's whole part plus the three bonus amounts.
double claimedScore(const SubmissionStation& st, const SubmissionForm& form);

// The band's frequency text of a Cabrillo QSO line (5 characters), or an
// empty text for a band the table lacks. Letter case of the band is ignored.
QString cabrilloFrequency(const QString& band);

// One QSO line, without its line end.
QString cabrilloQsoLine(const LogRecord& r, const SubmissionStation& st, const CountyTable& counties);

QByteArray cabrilloFile(const LogStore& log, const CountyTable& counties,
                        const SubmissionStation& st, const SubmissionForm& form);

// The summary sheet's path beside a Cabrillo file: the name's last three
// characters replaced by "sum" (ABC.log gives ABC.sum); a name of three
// characters or fewer, or one that would stay the same, gets ".sum" added.
QString summarySheetPath(const QString& cabrilloPath);

QByteArray summarySheet(const LogStore& log, const SubmissionStation& st,
                        const SubmissionForm& form, int year);

// The dupe sheet's file name in the working folder: the call and "dup.txt"
// for a call of 1 to 10 letters and digits, else "ASCIIDup.txt".
QString dupeSheetFileName(const QString& ownCall);

// The sort key of a call on the dupe sheet: its first digit and the call,
// or a space and the call when it holds no digit.
QString dupeSortKey(const QString& call);

QByteArray dupeSheet(const LogStore& log, bool inState);

} // namespace zr
