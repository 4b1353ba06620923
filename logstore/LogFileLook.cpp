#include "logstore/LogFileLook.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zr {

namespace {

// A real pause, not the program's clock: it gives another process the
// moment it needs to end the line it is writing, and a fake clock that does
// not move the real one would give it none.
void sleepMs(int ms)
{
    const timespec t{0, long(ms) * 1000000L};
    nanosleep(&t, nullptr);
}

// Reads "log.txt" as found. A last line without its line end where the
// program left none is read again after a moment or two: another program
// may be writing it.
FileResult readAsFound(const QString& path, const LogFileMark& left, QByteArray& bytes, FileStamp& stamp,
                       bool& settled)
{
    for (int tries = 0;; ++tries) {
        const FileResult r = readFileStamped(path, bytes, stamp, settled);
        if (!r || tries == 2 || bytes.isEmpty() || isLineEnd(bytes.back())
            || (left.lastLineOpen && bytes.size() == left.stamp.size))
            return r;
        sleepMs(2);
    }
}

// Whether bytes start with what the program left in the file.
bool startsAsLeft(const LogFileMark& left, QByteArrayView bytes)
{
    return bytes.size() >= left.stamp.size && fileHash(bytes.first(left.stamp.size)) == left.hash;
}

// Whether bytes read as a log that a line can be appended to: whole records
// whose fields hold no line break (no quote left open across a line), ending
// so that a line written after them (after a line end, when they have none)
// reads as one more record and leaves theirs as they are. records then
// holds them.
bool readsAsALog(const QByteArray& bytes, std::vector<LogRecord>& records)
{
    constexpr int AnyNumber = std::numeric_limits<int>::max();
    if (!readLogRecords(bytes, records, AnyNumber))
        return false;
    for (const LogRecord& r : records)
        if (holdsLineBreak(r))
            return false;
    if (records.empty())
        return bytes.trimmed().isEmpty();
    const QByteArray line = logRecordLine(LogRecord{});
    const QByteArray tried = bytes + (isLineEnd(bytes.back()) ? QByteArray() : QByteArray("\r\n")) + line;
    std::vector<LogRecord> more;
    return readLogRecords(tried, more, AnyNumber) && more.size() == records.size() + 1
           && logRecordLine(more.back()) == line
           && logRecordLine(more[more.size() - 2]) == logRecordLine(records.back())
           && !holdsLineBreak(more[more.size() - 2]);
}

} // namespace

bool isCopysWork(const QString& path, QByteArrayView bytes, const FileStamp& stamp, quint64 hash)
{
    return isCopysWork(readCopyNote(path), bytes, stamp, hash);
}

bool isCopysWork(const std::optional<CopyNote>& note, QByteArrayView bytes, const FileStamp& stamp, quint64 hash)
{
    if (!note || note->stamp.device != stamp.device || note->stamp.inode != stamp.inode)
        return false;
    const qint64 size = note->stamp.size;
    if (size == bytes.size())
        return note->stamp == stamp && note->hash == hash;
    std::vector<LogRecord> appended;
    return size < bytes.size() && (size == 0 || bytes[size - 1] == '\n')
           && fileHash(bytes.first(size)) == note->hash && readAppendedRecords(bytes.sliced(size), appended);
}

namespace {

// The note of the copies when the file at path, found with stamp, is as it
// describes it, grown by copies only from the file as this program left it.
std::optional<CopyNote> grownByCopies(const QString& path, const LogFileMark& left, const FileStamp& stamp)
{
    if (stamp.device != left.stamp.device || stamp.inode != left.stamp.inode || stamp.size <= left.stamp.size)
        return std::nullopt;
    std::optional<CopyNote> note = readCopyNote(path);
    if (!note || !note->settled || note->stamp != stamp)
        return std::nullopt;
    for (const CopyNote::Was& was : note->grownFrom)
        if (was.size == left.stamp.size && was.hash == left.hash)
            return note;
    return std::nullopt;
}

} // namespace

// Looks at "log.txt": one stat tells a file left as it was (or, with
// opened, the stamp of the file opened to write to); otherwise its bytes are
// read and compared with what the program left. Nothing is known before the
// first load: the file counts as left as it was then.
Look lookAtLog(const LogFileState& file, const QString& path, const FileStamp* opened)
{
    Look look;
    if (!file.mark)
        return look;
    const LogFileMark& left = *file.mark;
    if (opened && left.settled && *opened == left.stamp)
        return look;
    const PathStamp now = stampOfPath(path);
    if (now.kind == PathStamp::Missing) {
        if (left.stamp.size != 0)
            look.kind = Look::Lost;
        return look;
    }
    if (now.kind == PathStamp::File && left.settled && now.stamp == left.stamp)
        return look;
    FileStamp stamp;
    bool settled = false;
    std::optional<CopyNote> note;
    if (now.kind == PathStamp::File && (note = grownByCopies(path, left, now.stamp))) {
        // Only what came after the bytes left is read.
        QByteArray rest;
        if (readFileStamped(path, rest, stamp, settled, left.stamp.size) && stamp == now.stamp
            && rest.size() == now.stamp.size - left.stamp.size) {
            look.from = left.stamp.size;
            look.mark = markOfMore(left, rest, stamp, settled);
            look.bytes = std::move(rest);
            if (look.bytes.isEmpty())
                return look;
            if (!left.lastLineOpen && readAppendedRecords(look.bytes, look.records)) {
                look.kind = Look::Grown;
                look.note = std::move(note);
                return look;
            }
        }
        look = Look{};
    }
    if (const FileResult r = readAsFound(path, left, look.bytes, stamp, settled); !r) {
        look.kind = Look::Lost;
        look.unread = r.error;
        return look;
    }
    const QByteArrayView bytes(look.bytes);
    if (startsAsLeft(left, bytes)) {
        look.mark = markOf(bytes, left.stamp.size, left.hash, stamp, settled);
        if (bytes.size() == left.stamp.size)
            return look;
        // After a last line without its line end, what follows would join it.
        if (!left.lastLineOpen && readAppendedRecords(bytes.sliced(left.stamp.size), look.records)) {
            look.kind = Look::Grown;
            return look;
        }
    }
    look.mark = markOf(bytes, stamp, settled);
    if (!readsAsALog(look.bytes, look.records)) {
        look.kind = Look::Lost;
        return look;
    }
    // Still a log: another copy's work (its note describes the file), or a
    // change by something else, whose lost records come back.
    look.byCopy = isCopysWork(path, bytes, stamp, look.mark->hash);
    look.kind = Look::Wins;
    return look;
}

LogLock::LogLock(const QString& folder, Kind kind, Clock* clock, int waitMs)
{
    fd_ = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        failure_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const int op = (kind == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const qint64 until = clock && waitMs > 0 ? clock->monotonicMs() + waitMs : 0;
    for (;;) {
        if (::flock(fd_, op) == 0) {
            held_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            failure_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        if (errno == EWOULDBLOCK && (!until || clock->monotonicMs() >= until)) {
            busy_ = true;
            return;
        }
        if (errno == EWOULDBLOCK)
            clock->holdMs(1);
    }
}

LogLock::~LogLock()
{
    if (fd_ >= 0)
        ::close(fd_);   // releases the lock
}

bool logLockFree(int folderFd)
{
    if (::flock(folderFd, LOCK_EX | LOCK_NB) != 0)
        return false;
    ::flock(folderFd, LOCK_UN);
    return true;
}

qint64 LogLock::holder() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->".
    const QByteArray inode = QStringLiteral("%1:%2:%3")
                                 .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                                 .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                                 .arg(quint64(st.st_ino))
                                 .toLatin1();
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 6 && f[1] == "FLOCK" && f[5] == inode && f[4].toLongLong() != qint64(::getpid()))
            return f[4].toLongLong();
    }
    return -1;
}

namespace {

// Opens the copies' note with flags only when it is a regular file of its
// own (one name): never through a symbolic link, never waiting on a FIFO.
// -1 otherwise.
int openNoteFile(const QByteArray& native, int flags)
{
    const int fd = ::open(native.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the note's name holds nothing, or a regular file of its own.
bool isNoteFileOrNone(const QByteArray& native)
{
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// Renames what stands at the note's path (not a file of its own) to the
// next free name beside it: "<note>-aside", then "<note>-aside-2", ...
bool setNoteAside(const QString& notePath, QString& aside, QString& why)
{
    const QByteArray from = QFile::encodeName(notePath);
    for (int n = 1; n < 1000; ++n) {
        aside = notePath + (n == 1 ? QStringLiteral("-aside") : QStringLiteral("-aside-%1").arg(n));
        const QByteArray to = QFile::encodeName(aside);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: a free name, then rename.
            struct stat st {};
            if (::lstat(to.constData(), &st) == 0)
                continue;
            if (::rename(from.constData(), to.constData()) == 0)
                return true;
        }
        if (errno != EEXIST)
            break;
    }
    why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

QString copyNotePath(const QString& logPath)
{
    return logPath.left(logPath.lastIndexOf(QLatin1Char('/')) + 1) + CopyNoteName;
}

NoteAside leaveCopyNote(LogFileState& file, const QString& logPath, const LogFileMark& written,
                      const std::optional<LogFileMark>& appendedTo)
{
    CopyNote note{written.stamp, written.hash, qint64(::getpid()), written.settled, {}};
    const std::optional<CopyNote>& before = file.copyNote;
    if (appendedTo) {
        note.grownFrom.push_back({appendedTo->stamp.size, appendedTo->hash});
        if (before && before->stamp.size == appendedTo->stamp.size && before->hash == appendedTo->hash)
            for (const CopyNote::Was& was : before->grownFrom)
                if (note.grownFrom.size() < CopyNoteGrowths)
                    note.grownFrom.push_back(was);
    }
    const FileStamp& st = note.stamp;
    QByteArray text = QByteArray::number(st.device) + ' ' + QByteArray::number(st.inode) + ' '
                      + QByteArray::number(st.size) + ' ' + QByteArray::number(st.modifiedNs) + ' '
                      + QByteArray::number(st.changedNs) + ' ' + QByteArray::number(note.hash, 16) + ' '
                      + QByteArray::number(note.pid) + (note.settled ? " 1" : " 0");
    for (const CopyNote::Was& was : note.grownFrom)
        text += ' ' + QByteArray::number(was.size) + ':' + QByteArray::number(was.hash, 16);
    text += '\n';
    // Not flushed: a note lost in a crash makes the next look take the file
    // as changed by something else. Written over the old one, then cut to
    // its length (a file emptied first is written out at once by some file
    // systems, at every contact). Read only under the lock, never half
    // written. Only ever a regular file of its own: anything else at its
    // name (a link to "log.txt" or to another file, a FIFO, a folder) is
    // set aside first, and never written through nor waited on.
    const QString notePath = copyNotePath(logPath);
    const QByteArray native = QFile::encodeName(notePath);
    NoteAside told;
    if (!isNoteFileOrNone(native)) {
        QString aside, why;
        if (setNoteAside(notePath, aside, why))
            told = {NoteAside::SetAside, notePath, aside, {}};
        else if (!file.copyNoteBlocked)
            told = {NoteAside::Blocked, notePath, {}, why};
        file.copyNoteBlocked = told.any() || file.copyNoteBlocked;
    }
    const int fd = openNoteFile(native, O_WRONLY | O_CREAT);
    if (fd >= 0) {
        const bool whole = ::pwrite(fd, text.constData(), size_t(text.size()), 0) == ssize_t(text.size())
                           && ::ftruncate(fd, off_t(text.size())) == 0;
        ::close(fd);
        if (!whole)
            ::unlink(native.constData());
        file.copyNoteBlocked = false;
    }
    file.copyNote = std::move(note);
    return told;
}

std::optional<CopyNote> readCopyNote(const QString& logPath)
{
    // Read only from a regular file of its own, never waiting on a FIFO.
    const int fd = openNoteFile(QFile::encodeName(copyNotePath(logPath)), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    QByteArray text(4096, Qt::Uninitialized);
    ssize_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, size_t(text.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            got = n < 0 ? -1 : got;
            break;
        }
        got += n;
    }
    ::close(fd);
    if (got < 0)
        return std::nullopt;
    text.truncate(got);
    const QList<QByteArray> parts = text.trimmed().split(' ');
    if (parts.size() < 8 || parts.size() > 8 + qsizetype(CopyNoteGrowths) || (parts[7] != "0" && parts[7] != "1"))
        return std::nullopt;
    CopyNote note;
    bool ok[7] = {};
    note.stamp.device = parts[0].toULongLong(&ok[0]);
    note.stamp.inode = parts[1].toULongLong(&ok[1]);
    note.stamp.size = parts[2].toLongLong(&ok[2]);
    note.stamp.modifiedNs = parts[3].toLongLong(&ok[3]);
    note.stamp.changedNs = parts[4].toLongLong(&ok[4]);
    note.hash = parts[5].toULongLong(&ok[5], 16);
    note.pid = parts[6].toLongLong(&ok[6]);
    for (const bool b : ok)
        if (!b)
            return std::nullopt;
    if (note.stamp.size < 0)
        return std::nullopt;
    note.settled = parts[7] == "1";
    for (qsizetype i = 8; i < parts.size(); ++i) {
        const qsizetype colon = parts[i].indexOf(':');
        bool sizeOk = false, hashOk = false;
        const CopyNote::Was was{parts[i].left(colon).toLongLong(&sizeOk), parts[i].mid(colon + 1).toULongLong(&hashOk, 16)};
        if (colon < 0 || !sizeOk || !hashOk || was.size < 0 || was.size > note.stamp.size)
            return std::nullopt;
        note.grownFrom.push_back(was);
    }
    return note;
}

} // namespace zr
