#pragma once
// Writing "log.txt": the contacts waiting appended, the store written whole,
// each read back so that what another writer did meanwhile is taken in
// rather than taken for this program's own bytes.

#include "logstore/LogFileLook.h"
#include "logstore/LogStoreData.h"
#include "logstore/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace zr {

// The first of the records that "log.txt" lacks at the store's end.
inline int firstWaiting(const LogStore& log) { return log.LogCount - log.waiting + 1; }

// Puts records into the store as records first, first + 1, ...; the
// records from first on move up behind them.
void insertRecords(LogStore& log, int first, std::vector<LogRecord>& records);
// Brings the call index up to records 1..LogCount.
void indexAll(LogStore& log);
// Keeps the call index, which held indexed records, in step once k records
// were put in as records first.
void indexInserted(LogStore& log, int indexed, int first, int k);

// Takes in the whole records that other programs appended to the files
// "log.txt" a rewrite replaced (LogFileState::replacedFiles) since the last
// look, in order, each once: they go before the contacts waiting, as
// contacts waiting themselves (those past the capacity are kept beyond it).
// True when any were taken in.
bool takeInFromReplaced(LogStore& log);

enum class Written { Done, Failed, Changed };
// Writes records 1..LogCount, and those kept beyond the capacity, as the
// whole of "log.txt" (Changed: the file changed otherwise meanwhile, left as
// it is; look again).
Written rewriteLog(LogStore& log, const QString& path, FileResult& error);

enum class Appended { Done, Failed, Moved, Changed };
// Appends the contacts waiting to "log.txt" opened as file (Moved, Changed:
// look again); asLeft: the look found the file opened as the program left it
// by its stamp alone; read: the file from its start as the look read it, if
// it did. A flush that fails once the lines are in the file (read back,
// whole records around them) leaves them there as written, the failure in
// error: they are not written a second time.
Appended appendContact(LogStore& log, const QString& path, AppendFile& file, bool asLeft, const QByteArray* read,
                       FileResult& error);

// Appends the contacts waiting before the first load.
FileResult appendUnmarked(LogStore& log, const QString& path);

struct Station;

// Records 1..LogCount, then those kept beyond the capacity, as the lines of
// "log.txt"; lines, when given, gets the hash of each (recordHash).
QByteArray logImage(const LogStore& log, std::vector<quint64>* lines = nullptr);
// "log.txt", as LogFileState::mark describes it, holds the lines of records
// 1..LogCount: a reload may keep the store when every record reads back as
// it is.
void noteLogWritten(LogStore& log);
// The status line's note for records kept beyond the capacity.
void noteLogFull(LogStore& log);
// Writes data to a new file in the backup folder (made when missing) named
// from the local time and tail ("-found": yyyymmddhhnn-found.log, then
// yyyymmddhhnn-found-2.log, ...), never over a file already there. target
// names the file written, or the one that could not be.
WriteFault writeNewBackup(Station& station, const QString& tail, const QByteArray& data, QString& target);
// Writes data to a new file of the backup folder named as a backup
// ("yyyymmddhhnn.log", never over a file there); a failure is reported.
bool writeBackup(Station& station, const QByteArray& data);

// Takes the records that another program appended to "log.txt" (look:
// Grown) into the store as records first, first + 1, ... (before the
// contacts waiting, or behind the store's records); those past the capacity
// are kept beyond it (LogStore::beyond).
void takeInAppended(LogStore& log, Look& look, int first);

// What LogStore.h tells of BackupLog.
bool backupLogFile(Station& station, bool always = false);

} // namespace zr
