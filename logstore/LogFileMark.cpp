#include "logstore/LogFileMark.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {

static qint64 nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

static FileStamp stampOf(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim),
            nanoseconds(st.st_ctim)};
}

// The clock that file times are taken from, at its last tick: every write
// from now on gets this time or a later one. The file system's own clock,
// not the program's: it is compared with the times the system stamps on
// files.
static qint64 fileClockNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return nanoseconds(now);
}

static QString systemError(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

PathStamp stampOfPath(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {errno == ENOENT ? PathStamp::Missing : PathStamp::Unknown, {}};
    if (!S_ISREG(st.st_mode))
        return {PathStamp::NotAFile, {}};
    return {PathStamp::File, stampOf(st)};
}

bool stampOfFile(int fd, FileStamp& stamp)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp = stampOf(st);
    return true;
}

FileResult readFileStamped(const QString& path, QByteArray& out, FileStamp& stamp, bool& settled, qint64 from)
{
    out.clear();
    settled = false;
    // Not held up by a pipe or a device put in the file's place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {false, systemError(errno)};
    auto fail = [&](int e) {
        ::close(fd);
        out.clear();
        return FileResult{false, systemError(e)};
    };
    // The clock is read before the stamp: a write after it moves the time
    // past a stamp that is older than the clock.
    const qint64 clock = fileClockNs();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {false, QStringLiteral("Not an ordinary file")};
    }
    stamp = stampOf(st);
    settled = stamp.modifiedNs < clock;
    if (from > 0 && ::lseek(fd, off_t(from), SEEK_SET) != off_t(from))
        return fail(errno);
    // Read straight into the buffer, with room for a file that grew.
    qsizetype have = 0;
    out.resize(qsizetype(std::max<off_t>(st.st_size - from, 0)) + 4096);
    for (;;) {
        if (have == out.size())
            out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + have, size_t(out.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            break;
        have += n;
    }
    ::close(fd);
    out.truncate(have);
    return {};
}

LogFileMark markOf(QByteArrayView bytes, const FileStamp& stamp, bool settled)
{
    return markOf(bytes, 0, FileHashStart, stamp, settled);
}

LogFileMark markOf(QByteArrayView bytes, qsizetype hashed, quint64 hashOfThose, const FileStamp& stamp,
                   bool settled)
{
    LogFileMark m;
    m.stamp = stamp;
    m.hash = fileHash(bytes.sliced(hashed), hashOfThose);
    // The mark stands for the bytes it hashed. A file that grew while it was
    // read has a stamp of fewer bytes: the next look reads it again.
    m.stamp.size = bytes.size();
    m.settled = settled && stamp.size == bytes.size();
    m.lastLineOpen = !bytes.isEmpty() && bytes.back() != '\n' && bytes.back() != '\r';
    return m;
}

LogFileMark markOfMore(const LogFileMark& before, QByteArrayView more, const FileStamp& stamp, bool settled)
{
    LogFileMark m;
    m.stamp = stamp;
    m.hash = fileHash(more, before.hash);
    m.stamp.size = before.stamp.size + more.size();
    m.settled = settled && stamp.size == m.stamp.size;
    m.lastLineOpen = more.isEmpty() ? before.lastLineOpen : more.back() != '\n' && more.back() != '\r';
    return m;
}

FileStamp settleWrittenFile(int fd, bool& settled)
{
    settled = false;
    const qint64 clock = fileClockNs();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    // Below both the clock's tick and the time the write gave (a file system
    // may take finer times than the tick).
    const qint64 target = std::min(nanoseconds(st.st_mtim), clock) - 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(target / 1000000000), long(target % 1000000000)}};
    const bool set = ::futimens(fd, times) == 0;
    if (::fstat(fd, &st) != 0)
        return {};
    const FileStamp stamp = stampOf(st);
    // A file system that keeps coarser times than nanoseconds rounds the
    // time, which a later write in the same second could give again.
    settled = set && stamp.modifiedNs == target;
    return stamp;
}

bool settleWrittenPath(const QString& path, FileStamp& stamp, bool& settled)
{
    settled = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    stamp = settleWrittenFile(fd, settled);
    ::close(fd);
    return true;
}

} // namespace zr
