#include "logstore/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {

// Flushes the folder that holds path, so that a rename or a new file in it
// survives a power cut. The file itself is already whole on the disk; a
// folder that cannot be flushed (a file system without the call) only loses
// that guarantee, so it is not reported as a failed write.
static void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Writes all of data to fd and flushes it to the disk: 0, or the errno of
// the failure.
static int writeAllAndFlush(int fd, const QByteArray& data, qsizetype* written = nullptr)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
        if (written)
            *written += n;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

FileResult rewriteFile(const QString& path, const QByteArray& data)
{
    return rewriteFileWithLastLook(path, data, {});
}

FileResult rewriteFileWithLastLook(const QString& path, const QByteArray& data,
                                  const std::function<bool(QByteArray& more)>& lastLook)
{
    QSaveFile f(path);
    // Unbuffered, so a short write (a full disk, a file size limit) shows in
    // write()'s count: a buffered QSaveFile can commit a cut-short file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, f.errorString()};
    qint64 written = 0;
    auto write = [&](const QByteArray& bytes) {
        written += bytes.size();
        if (f.write(bytes) == bytes.size() && f.size() == written)
            return FileResult{};
        const QString err = f.error() != QFileDevice::NoError
                                ? f.errorString()
                                : QString::fromLocal8Bit(std::strerror(ENOSPC));
        f.cancelWriting();
        return FileResult{false, err};
    };
    if (FileResult r = write(data); !r)
        return r;
    if (lastLook) {
        // Flushed first, so that the look comes just before the rename.
        for (QByteArray more;; more.clear()) {
            if (::fsync(f.handle()) != 0) {
                const int e = errno;
                f.cancelWriting();
                return {false, QString::fromLocal8Bit(std::strerror(e))};
            }
            if (!lastLook(more)) {
                f.cancelWriting();
                return {false, {}};
            }
            if (more.isEmpty())
                break;
            if (FileResult r = write(more); !r)
                return r;
        }
    }
    if (!f.commit())
        return {false, f.errorString()};
    syncFolderOf(path);
    return {};
}

// Appends data to fd, open for appending, and flushes it to the disk; on a
// failure the file is cut back to where it was, so a half line never stays
// behind, but only while it ends with what this write put there: bytes
// another writer appended meanwhile are never cut. 0, or the errno of the
// failure.
static int appendAndFlush(int fd, const QByteArray& data)
{
    const off_t before = ::lseek(fd, 0, SEEK_END);
    qsizetype written = 0;
    const int e = writeAllAndFlush(fd, data, &written);
    struct stat st {};
    if (e != 0 && before >= 0 && ::fstat(fd, &st) == 0 && st.st_size == before + off_t(written)
        && ::ftruncate(fd, before) == 0)
        ::fsync(fd);
    return e;
}

AppendFile::AppendFile(const QString& path, bool create) : path_(path)
{
    const QByteArray native = QFile::encodeName(path);
    const int flags = O_RDWR | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    if (create) {
        fd_ = ::open(native.constData(), flags | O_CREAT | O_EXCL, 0644);
        created_ = fd_ >= 0;
    }
    if (fd_ < 0 && (!create || errno == EEXIST))
        fd_ = ::open(native.constData(), flags);
    if (fd_ < 0)
        openError_ = QString::fromLocal8Bit(std::strerror(errno));
}

AppendFile::~AppendFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileResult AppendFile::append(const QByteArray& data, qint64* end)
{
    if (fd_ < 0)
        return {false, openError_.isEmpty() ? QString::fromLocal8Bit(std::strerror(EBADF)) : openError_};
    if (const int e = appendAndFlush(fd_, data))
        return {false, QString::fromLocal8Bit(std::strerror(e))};
    if (end)
        *end = ::lseek(fd_, 0, SEEK_CUR);
    if (created_) {
        created_ = false;
        syncFolderOf(path_);
    }
    return {};
}

FileResult AppendFile::readAll(QByteArray& out) const
{
    out.clear();
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return {false, QString::fromLocal8Bit(std::strerror(fd_ < 0 ? EBADF : errno))};
    // With room for what was added since the look at its size.
    out.resize(qsizetype(st.st_size) + 4096);
    qsizetype have = 0;
    for (;;) {
        if (have == out.size())
            out.resize(out.size() * 2);
        const ssize_t n = ::pread(fd_, out.data() + have, size_t(out.size() - have), off_t(have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            out.clear();
            return {false, QString::fromLocal8Bit(std::strerror(e))};
        }
        if (n == 0)
            break;
        have += n;
    }
    out.truncate(have);
    return {};
}

bool AppendFile::startsWith(QByteArrayView bytes, QByteArray& rest) const
{
    rest.clear();
    if (fd_ < 0)
        return false;
    char piece[65536];
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::pread(fd_, piece, size_t(std::min<qsizetype>(sizeof piece, bytes.size() - at)), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || std::memcmp(piece, bytes.data() + at, size_t(n)) != 0)
            return false;
        at += n;
    }
    for (;;) {
        const ssize_t n = ::pread(fd_, piece, sizeof piece, off_t(bytes.size() + rest.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        rest.append(piece, n);
    }
}

FileResult AppendFile::readFrom(qint64 from, QByteArray& out) const
{
    out.clear();
    if (fd_ < 0)
        return {false, QString::fromLocal8Bit(std::strerror(EBADF))};
    char piece[65536];
    for (;;) {
        const ssize_t n = ::pread(fd_, piece, sizeof piece, off_t(from + out.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            out.clear();
            return {false, QString::fromLocal8Bit(std::strerror(e))};
        }
        if (n == 0)
            return {};
        out.append(piece, n);
    }
}

FileResult writeNewFile(const QString& path, const QByteArray& data)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return {false, QString::fromLocal8Bit(std::strerror(errno))};
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(native.constData());
        return FileResult{false, QString::fromLocal8Bit(std::strerror(e))};
    };
    if (const int e = writeAllAndFlush(fd, data))
        return fail(e);
    ::close(fd);
    syncFolderOf(path);
    return {};
}

FileResult readWholeFile(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {false, f.errorString()};
    out = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return {false, f.errorString()};
    return {};
}

} // namespace zr
