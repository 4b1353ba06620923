#pragma once
// The log exported for other logbooks: an ADIF file for any logbook, and
// "LogExp.txt" for the general-purpose logger Brindle. The builders are
// pure; ExportAdif and ExportForBrindle run the whole export with the
// operator's answers, the save dialog and the messages.

#include "logstore/LogStore.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QWidget;

namespace zr {

struct Station;

inline const QString DxccFileName = QStringLiteral("ADIFCnt.txt");
inline const QString BrindleFileName = QStringLiteral("LogExp.txt");
inline constexpr int DxccCapacity = 1000;

// "ADIFCnt.txt": a quoted country name and its DXCC entity number a line.
struct DxccRow {
    QString name;
    qint16 code = 0;
};
using DxccTable = std::vector<DxccRow>;

// Reads the table; false with the reason in error for a row that is not a
// quoted name and a 16-bit number, or more than DxccCapacity rows.
bool readDxccTable(const QByteArray& data, DxccTable& table, QString& error);
// The code of the first row named exactly country, 0 when none.
int dxccCode(const DxccTable& table, const QString& country);

// The values every record of one export carries.
struct AdifRun {
    QString power;        // as typed; written only when it is a plain number
    QString comment;
    QString partyState;   // "ZR"
    const DxccTable* dxcc = nullptr;
};

// The ADIF band name of a logged band ("902" gives "33CM").
QString adifBand(const QString& logBand);
// A logged time as ADIF's four-digit hhmm ("17:05:33" and "17:05" give
// "1705", "9:05" "0905"); empty when it does not make a time of day.
QString adifTime(const QString& logTime);

// The file's header lines, up to the empty line after "<EOH>".
QByteArray adifHeader(const QString& partyState, const QString& appVersion,
                      const QString& exportedOn);
// One record, its empty line included.
QByteArray adifRecord(const LogRecord& r, const AdifRun& run);

// One line of "LogExp.txt", CR LF included.
QByteArray brindleRecord(const LogRecord& r, const QString& power, const QString& partyState);

// Runs the ADIF export from the File menu of the window parent.
void ExportAdif(Station& station, QWidget* parent);
// Writes "LogExp.txt" in the working folder.
void ExportForBrindle(Station& station, QWidget* parent);

// The reason given when a chosen file is the working log.
inline const QString WorkingLogRefused =
    QStringLiteral("This is the program's working log; choose another file name.");

// Whether path names the working "log.txt", which no export may replace.
bool isWorkingLog(const Station& station, const QString& path);

} // namespace zr
