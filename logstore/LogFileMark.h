#pragma once
// What the program knows of "log.txt" as it last read or wrote it, so that a
// change made by anything else is told by what the file holds, not by its
// size alone.
//
// A file's stamp is its identity (device and inode: a file written anew and
// renamed over the old one is another file), its size and its change times
// in nanoseconds. A stamp that differs means that the file may have changed;
// the bytes then decide (their hash against the hash of the bytes the
// program last read or wrote). An equal stamp means an unchanged file only
// when the mark is settled: every later write, by any program, is bound to
// give the file another modification time. The file system's clock moves in
// ticks of some milliseconds, so a write in the same tick as the program's
// own could leave the time as it was; the program therefore sets the time of
// a file it has written to just below the clock's tick (a few nanoseconds
// back), which any later write moves forward. Where that time cannot be set
// exactly (a file of another owner, a file system of coarse times), the mark
// is not settled and the bytes are compared at the next check.

#include "logstore/LogRecordFormat.h"
#include "logstore/SafeFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace zr {

struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;   // the inode's change time: also moved by a write that restores the other
    bool operator==(const FileStamp&) const = default;
};

struct LogFileMark {
    FileStamp stamp;
    quint64 hash = 0;            // of the file's bytes (fileHash)
    bool settled = false;        // an equal stamp means an unchanged file
    bool lastLineOpen = false;   // the last byte is not a line end
};

// What the last copy of the program to write "log.txt" left beside it,
// under the lock: the file as it left it (its stamp: identity, size and
// times, and the hash of its bytes). A file that the note describes, or
// whose bytes start with the file the note describes and go on with whole
// records only, is another copy's work (an edit, a deletion, a restore, a new
// log), taken in as it stands. Anything else (an editor that saves older
// bytes over the file, a cut) was changed by something else: the file's
// times or identity differ from the note's.
// A copy that only appended to the file as it last knew the note also notes
// the sizes and hashes of the files it grew from, newest first: a copy that
// last left the file as one of them knows, while the file is as the note
// says, that the file still starts with what it left, and reads only what
// came after.
struct CopyNote {
    FileStamp stamp;
    quint64 hash = 0;
    qint64 pid = 0;
    bool settled = false;   // the stamp shows every later write (LogFileMark::settled)
    struct Was {
        qint64 size = 0;
        quint64 hash = 0;
    };
    std::vector<Was> grownFrom;
};
inline constexpr size_t CopyNoteGrowths = 32;

// What stands at a path now.
struct PathStamp {
    enum Kind { Missing, File, NotAFile, Unknown } kind = Unknown;
    FileStamp stamp;   // of a File
};
PathStamp stampOfPath(const QString& path);

// The stamp of the open file fd; false when it cannot be looked at or is no
// ordinary file.
bool stampOfFile(int fd, FileStamp& stamp);

// Reads the whole file at path; stamp is taken on the same open file before
// the reading, so that a write during the reading shows at the next check.
// settled tells whether that stamp would show every later write. Anything
// but an ordinary file (a folder, a pipe) is refused without waiting on it.
// With from, the bytes from that offset on only.
FileResult readFileStamped(const QString& path, QByteArray& out, FileStamp& stamp, bool& settled, qint64 from = 0);

// The mark of bytes as the program read or wrote them, under stamp: its size
// is the number of bytes, and it is settled only when the stamp was of that
// many bytes (a file that grew while it was read is read again).
LogFileMark markOf(QByteArrayView bytes, const FileStamp& stamp, bool settled);
// The same, where the hash of the first hashed bytes is known already.
LogFileMark markOf(QByteArrayView bytes, qsizetype hashed, quint64 hashOfThose, const FileStamp& stamp,
                   bool settled);

// The mark of the bytes that before describes followed by more, under stamp.
LogFileMark markOfMore(const LogFileMark& before, QByteArrayView more, const FileStamp& stamp, bool settled);

// For the file open as fd that the program has just written and flushed:
// sets its modification time just below the clock's tick (see above) and
// returns its stamp as it then stands; settled as for readFileStamped.
FileStamp settleWrittenFile(int fd, bool& settled);

// As settleWrittenFile, for the file at path (rewritten by a rename).
// False when it cannot be opened.
bool settleWrittenPath(const QString& path, FileStamp& stamp, bool& settled);

} // namespace zr
