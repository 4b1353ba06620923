#pragma once
// "log.txt" as other writers leave it: another copy of the program on the
// same folder, a hand correction, a file that lost records.
//
// Copies of the program lock the station folder around each look at the file
// and the write that follows it, so neither slips between the other's look
// and write; nothing is written without the lock. A look compares the file
// with what this program last read or wrote (LogFileState::mark, and the
// hash of each record, LogFileState::lines):
// - whole records appended come into the store behind its own;
// - a file changed otherwise that still reads as a log wins: the store
//   takes its records, matched with its own by what they hold, the changes
//   that this program made since (an edit, a deletion, the contact being
//   logged) are made to them, and the store's own version of each record
//   that the file changed is kept in the backup folder
//   ("yyyymmddhhnn-replaced.log"); the logging window's status line says so
//   (LogStore::outside). Unless another copy wrote the file so (its note
//   beside the file says so: an edit, a deletion, a restore, a new log), the
//   records it lost come back, once the file as found is kept in the backup
//   folder ("yyyymmddhhnn-found.log") and named in a message;
// - a file that no longer reads as a log is written again from the store,
//   once the file as found is kept so.
// An append reads the file back once its line is on the disk, so that a
// write by anything else between its look and its own, or during it, is
// taken in rather than taken for its own.
//
// The layers, each using only those before it: the record format
// (LogRecordFormat.h); the file's facts (LogFileMark.h, LogFileState.h,
// LogFileLook.h: the mark, the lock, the copies' note); the bringing
// together of the file and the store as a function of what each holds
// (LogMerge.h); the writes (LogFileWrite.h, and here the look and write
// under the lock; the read, LogFileRead.h); the waits for the lock
// (LogWaits.h); the store the windows call (LogStore.h). What any of them
// tells the operator goes out as facts (LogTell.h), worded by the logging.

#include "logstore/LogFileLook.h"
#include "logstore/LogMerge.h"
#include "logstore/SafeFile.h"

#include <QByteArrayView>
#include <functional>
#include <optional>
#include <vector>

namespace zr {

struct LogStore;
struct Station;

// What the store holds that "log.txt" does not: the contacts waiting
// (LogStore::waiting, the contact being logged the last of them), the
// records deleted, and the records changed since the file was last read or
// written.
struct Pending {
    bool contact = false;   // record LogCount, being logged: not yet indexed nor counted
    // The records deleted: where each stood in the file (its place in
    // LogFileState::lines) and what it held.
    std::vector<DeletedRecord> deletions;
};

// Whether the file of records found (their hashes; foundRecord(f): record
// f) lost any record of the file as this program last read or wrote it
// (LogFileState::lines), matched by what they hold and, changed, by when
// they were made.
bool losesRecords(const LogStore& log, const std::vector<quint64>& found,
                  const std::function<const LogRecord&(int f)>& foundRecord);

// Writes the store to "log.txt" after records were changed or record
// deleted (1..LogCount + 1 before it went) was removed from it: SaveLog
// and DeleteLogRecord.
bool saveStore(Station& station, int deleted, const LogRecord* removed = nullptr);

// What LogStore.h tells of AppendLastRecord, WriteWaitingContacts,
// ReplaceLogFile, CloseLog and takeInAppendedRecords, done under the lock.
// What is left waiting for another copy's lock stays in the store
// (LogStore::waiting, changeWaits; LogFileState::heldBy names the copy): the
// store tries it again once the lock is free (LogWaits.h).
bool appendContactToLog(Station& station);
bool writeWaitingToLog(Station& station);
WriteFault replaceLogFile(Station& station, const QByteArray& data);
void closeLogFile(Station& station);
bool takeInOutsideChanges(Station& station);

} // namespace zr
