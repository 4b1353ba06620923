#pragma once
// Looking at "log.txt" as other writers leave it: the station folder's lock
// that copies of the program share, the note each copy leaves of what it
// wrote, and the look that compares the file with the bytes this program
// last read or wrote (LogFileState::mark, lines).

#include "logstore/LogFileState.h"
#include "logstore/LogTell.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace zr {

// What a look at "log.txt" found, against the file this program last read
// or wrote (LogFileState::mark, lines).
struct Look {
    enum Kind {
        AsLeft,   // that file
        Grown,    // that file, then whole records (records)
        Wins,     // changed otherwise and still a log (records: all of the
                  // file's), taken in: as it stands when another copy wrote
                  // it, otherwise with the records it lost put back
        Lost,     // missing, unreadable, or no longer a log
    } kind = AsLeft;
    bool byCopy = false;               // Wins: another copy wrote the file so
    QByteArray bytes;                  // the file as read from offset from, when it was read
    qint64 from = 0;                   // Grown: the bytes before it are those left
    std::optional<CopyNote> note;      // from: the copies' note that said so
    std::optional<LogFileMark> mark;   // of bytes
    std::vector<LogRecord> records;
    QString unread;                    // Lost: why the file that is there could not be read
};

// Looks at "log.txt": one stat tells a file left as it was (or, with
// opened, the stamp of the file opened to write to); otherwise its bytes are
// read and compared with what the program left.
Look lookAtLog(const LogFileState& file, const QString& path, const FileStamp* opened = nullptr);

// The advisory lock that copies of the program hold on the station folder
// while they look at "log.txt" and write to it (or, shared, read it). The
// folder, unlike the file, stays the same object when the file is written
// anew and renamed over. A holder never waits for the operator. Taking it
// is one try that never blocks: while another copy holds it, busy() says so
// and holder() names the copy, and what needs it waits in the store
// (LogWaits.h). Only where no window takes keys yet or any more (the first
// load, the close) a copy waits for it, at most waitMs on the program's
// clock. A folder that cannot be locked is not written either (failure()
// says why). Released when the object goes.
class LogLock {
public:
    enum Kind { Shared, Exclusive };
    LogLock(const QString& folder, Kind kind, Clock* clock = nullptr, int waitMs = 0);
    ~LogLock();
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;
    bool held() const { return held_; }
    // Another copy held it (all the time waited).
    bool busy() const { return busy_; }
    // Why it could not be taken, when not busy: the system's description.
    QString failure() const { return failure_; }
    // The process id of the copy that holds it (from /proc/locks), -1 when
    // not known.
    qint64 holder() const;

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
    QString failure_;
};

// Whether the station folder's lock is free now: one try that never blocks,
// on a descriptor of the caller's (open on the folder), released at once.
bool logLockFree(int folderFd);

// How long a copy waits for another copy's lock where no window takes keys
// (on the program's clock): a holder keeps it for one look and write. The
// first load then reads without it; the close keeps what waits as it says.
inline constexpr int ReadLockWaitMs = 5000;
inline constexpr int CloseLockWaitMs = 250;

// The copies' note (CopyNote, LogFileMark.h), beside "log.txt".
inline const QString CopyNoteName = QStringLiteral(".log.txt.written");
// Whether bytes, read from "log.txt" at path with stamp (hash: of the
// bytes), are another copy's work: the file its note describes, or that file
// with whole records after it.
bool isCopysWork(const QString& path, QByteArrayView bytes, const FileStamp& stamp, quint64 hash);
// The same against the note as read (under the lock, with the file).
bool isCopysWork(const std::optional<CopyNote>& note, QByteArrayView bytes, const FileStamp& stamp, quint64 hash);
// The note's path beside "log.txt" at logPath.
QString copyNotePath(const QString& logPath);
// written: the file as the copy left it; appendedTo, when it only appended
// to the file: the file as it found it. The note is kept as
// LogFileState::copyNote too. It is only ever written as a regular file of its
// own: anything else at its name (a symbolic or hard link, a FIFO, a
// folder) is renamed away first ("<note>-aside", "-aside-2", ...), or, when
// that fails, left as it is and neither written nor read. What the
// operator is told of that (once while it stays; nothing otherwise), once
// the lock is released.
NoteAside leaveCopyNote(LogFileState& file, const QString& logPath, const LogFileMark& written,
                   const std::optional<LogFileMark>& appendedTo);
// The note, when its name holds a regular file of its own.
std::optional<CopyNote> readCopyNote(const QString& logPath);

} // namespace zr
