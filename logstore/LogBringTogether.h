#pragma once
// "log.txt" as other writers leave it: another copy of the program on the
// same folder, a hand correction, a file that lost records.
//
// Copies of the program lock the station folder around each look at the file
// and the write that follows it, so neither slips between the other's look
// and write; nothing is written without the lock. A look compares the file
// with what this program last read or wrote (LogStore::fileMark, and the
// hash of each record, fileLines):
// - whole records appended come into the store behind its own;
// - a file changed otherwise that still reads as a log wins: the store
//   takes its records, matched with its own by what they hold, the changes
//   that this program made since (an edit, a deletion, the contact being
//   logged) are made to them, and the store's own version of each record
//   that the file changed is kept in the backup folder
//   ("yyyymmddhhnn-replaced.log"); the logging window's status line says so
//   (LogStore::outsideNote). Unless another copy wrote the file so (its note
//   beside the file says so: an edit, a deletion, a restore, a new log), the
//   records it lost come back, once the file as found is kept in the backup
//   folder ("yyyymmddhhnn-found.log") and named in a message;
// - a file that no longer reads as a log is written again from the store,
//   once the file as found is kept so.
// An append reads the file back once its line is on the disk, so that a
// write by anything else between its look and its own, or during it, is
// taken in rather than taken for its own.
//
// The look lives in LogFileLook.cpp, the writes in LogFileWrite.cpp, and
// what brings the file and the store together (AppendLastRecord, SaveLog,
// takeInAppendedRecords, ...) in LogBringTogether.cpp; the record reading
// and writing they use lives in LogRecordFormat.cpp.

#include "logstore/LogFileLook.h"
#include "logstore/SafeFile.h"

#include <QByteArrayView>
#include <functional>
#include <optional>
#include <vector>

namespace zr {

struct Station;

// --- Provided by LogStore.cpp

// Records 1..LogCount, then those kept beyond the capacity, as the lines of
// "log.txt"; lines, when given, gets the hash of each (recordHash).
QByteArray logImage(const LogStore& log, std::vector<quint64>* lines = nullptr);
// "log.txt", as LogStore::fileMark describes it, holds the lines of records
// 1..LogCount: a reload may keep the store when every record reads back as
// it is.
void noteLogWritten(LogStore& log);
// The status line's words for records kept beyond the capacity.
void noteLogFull(LogStore& log);
// Writes data to a new file in the backup folder (made when missing) named
// from the local time and tail ("-found": yyyymmddhhnn-found.log, then
// yyyymmddhhnn-found-2.log, ...), never over a file already there. target
// names the file written, or the one that could not be.
FileResult writeNewBackup(Station& station, const QString& tail, const QByteArray& data, QString& target);

// --- Provided by LogBringTogether.cpp

// What the store holds that "log.txt" does not: the contacts waiting
// (LogStore::waiting, the contact being logged the last of them), the
// records deleted, and the records changed since the file was last read or
// written.
struct Pending {
    bool contact = false;   // record LogCount, being logged: not yet indexed nor counted
    // The records deleted: where each stood in the file (its place in
    // LogStore::fileLines) and what it held.
    std::vector<LogStore::Deleted> deletions;
};

// Whether the file of records found (their hashes; foundRecord(f): record
// f) lost any record of the file as this program last read or wrote it
// (LogStore::fileLines), matched by what they hold and, changed, by when
// they were made.
bool losesRecords(const LogStore& log, const std::vector<quint64>& found,
                  const std::function<const LogRecord&(int f)>& foundRecord);

// Takes the records that another program appended to "log.txt" (look:
// Grown) into the store as records first, first + 1, ... (before the
// contacts waiting, or behind the store's records); those past the capacity
// are kept beyond it (LogStore::beyond).
void takeInAppended(LogStore& log, Look& look, int first);


// Writes the store to "log.txt" after records were changed or record
// deleted (1..LogCount + 1 before it went) was removed from it: SaveLog
// and DeleteLogRecord.
bool saveStore(Station& station, int deleted, const LogRecord* removed = nullptr);

} // namespace zr
