#pragma once
// "log.txt" as other writers leave it: another copy of the program on the
// same folder, a hand correction, a file that lost records.
//
// Copies of the program lock the station folder around each look at the file
// and the write that follows it, so neither slips between the other's look
// and write. A look compares the file with the bytes this program last read
// or wrote (LogStore::fileMark, fileBytes):
// - whole records appended come into the store behind its own;
// - a file changed otherwise that still reads as a log of at least as many
//   records wins: the store takes its records, the changes that this
//   program made since (an edit, a deletion, the contact being logged) are
//   made to them, and the store's own version of each record that the file
//   changed is kept in the backup folder ("yyyymmddhhnn-replaced.log"); the
//   logging window's status line says so (LogStore::outsideNote);
// - only a file that lost records or no longer reads as a log is written
//   again from the store, once the file as found is kept in the backup
//   folder ("yyyymmddhhnn-found.log") and named in a message.
// An append reads the file back once its line is on the disk, so that a
// write by anything else between its look and its own, or during it, is
// taken in rather than taken for its own.
//
// AppendLastRecord, SaveLog and takeInAppendedRecords live in
// OutsideChanges.cpp; the record reading and writing they use lives in
// LogStore.cpp.

#include "logstore/LogStore.h"
#include "logstore/SafeFile.h"

#include <QByteArrayView>
#include <optional>
#include <vector>

namespace zr {

struct Station;

// --- Provided by LogStore.cpp

// Records 1..LogCount as the lines of "log.txt".
QByteArray logImage(const LogStore& log);
// Whether the record's line reads back as the record itself: the line
// leaves out double quotes and line breaks, and holds Latin-1 letters only.
bool readsBackAsIs(const LogRecord& r);
// Whether a text field of r holds a line break (a quoted item that ran on
// past its line).
bool holdsLineBreak(const LogRecord& r);
// Reads what another program appended after a whole line of "log.txt": whole
// records only, one a line, each line ended, no empty line, so that they read
// as a reading of the whole file reads them and a line appended after them
// starts a record of its own. False for anything else (a line cut short,
// text that is no record, nothing).
bool readAppendedRecords(QByteArrayView bytes, std::vector<LogRecord>& records);
// "log.txt" holds LogStore::fileBytes, the lines of records 1..LogCount: a
// reload may keep the store when every record reads back as it is.
void noteLogWritten(LogStore& log);
// Writes data to a new file in the backup folder (made when missing) named
// from the local time and tail ("-found": yyyymmddhhnn-found.log, then
// yyyymmddhhnn-found-2.log, ...), never over a file already there. target
// names the file written, or the one that could not be.
FileResult writeNewBackup(Station& station, const QString& tail, const QByteArray& data, QString& target);

// --- Provided by OutsideChanges.cpp

// The advisory lock that copies of the program hold on the station folder
// while they look at "log.txt" and write to it (or, shared, read it). The
// folder, unlike the file, stays the same object when the file is written
// anew and renamed over. A holder never waits for the operator. A copy waits
// for another's lock at most waitMs: a reader then reads without it, a
// writer does not write (busy(); holder() names the copy). A folder that
// takes no lock (some network file systems) is written without one.
// Released when the object goes.
class LogLock {
public:
    enum Kind { Shared, Exclusive };
    LogLock(const QString& folder, Kind kind, int waitMs);
    ~LogLock();
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;
    bool held() const { return held_; }
    // Another copy held it all the time waited.
    bool busy() const { return busy_; }
    // The process id of the copy that holds it (from /proc/locks), -1 when
    // not known.
    qint64 holder() const;

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
};

// How long a copy waits for another copy's lock: a holder keeps it for one
// look and write. A reader then reads without it; a writer does not write.
inline constexpr int ReadLockWaitMs = 5000;
inline constexpr int StoreLockWaitMs = 2000;     // an edit, a deletion, a restore, a new log
inline constexpr int ContactLockWaitMs = 250;    // a contact: it waits in the store meanwhile

// What the last copy of the program to write "log.txt" left beside it,
// under the lock: the size and hash of the file as it left it. A file that
// matches is another copy's work (an edit, a deletion, a restore), taken in
// as it stands; one that does not was changed by something else.
inline const QString CopyNoteName = QStringLiteral(".log.txt.written");
struct CopyNote {
    qint64 size = -1;
    quint64 hash = 0;
    qint64 pid = 0;
};
// The note's path beside "log.txt" at logPath.
QString copyNotePath(const QString& logPath);
void leaveCopyNote(const QString& logPath, qint64 size, quint64 hash);
std::optional<CopyNote> readCopyNote(const QString& logPath);

// Writes the store to "log.txt" after records were changed or record
// deleted (1..LogCount + 1 before it went) was removed from it: SaveLog
// and DeleteLogRecord.
bool saveStore(Station& station, int deleted);

} // namespace zr
