#pragma once
// Writing files so that a crash or a full disk never leaves a half-written
// file behind, and reading them whole.

#include <QByteArray>
#include <QString>
#include <functional>

namespace zr {

struct FileResult {
    bool ok = true;
    QString error;   // the system's description of the fault
    explicit operator bool() const { return ok; }
};

// Replaces the file at path with data: written to a temporary file beside it,
// flushed to disk, then renamed over the old one and the folder flushed too.
// On failure the old file is untouched.
FileResult rewriteFile(const QString& path, const QByteArray& data);

// As rewriteFile, with a last look at the old file: once the new file holds
// data and is flushed, and before it takes the old one's place, lastLook is
// called. It answers false to leave the old file as it is (the result then
// fails without a description), or true, with more bytes to write after
// what is written so far (more is then flushed and lastLook called again) or
// with more empty to go on.
FileResult rewriteFileWithLastLook(const QString& path, const QByteArray& data,
                                  const std::function<bool(QByteArray& more)>& lastLook);

// A file opened for appending and reading, for a caller that looks at the
// open file before and after it writes to it: one that is already there, or
// with create, one made when missing (its folder then flushed once written).
// The file is closed with the object.
class AppendFile {
public:
    explicit AppendFile(const QString& path, bool create = false);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The system's description of why the file could not be opened.
    QString openError() const { return openError_; }
    // Appends data and flushes it to the disk before returning; on a failure
    // the file is cut back to where it was, so a half line never stays
    // behind. end, when given, gets the offset just after the data written.
    FileResult append(const QByteArray& data, qint64* end = nullptr);
    // Reads the whole file as it stands now.
    FileResult readAll(QByteArray& out) const;
    // Whether the file, as it stands now, starts with bytes (read a piece at
    // a time); its bytes after them, to the end, go into rest.
    bool startsWith(QByteArrayView bytes, QByteArray& rest) const;
    // Reads the file as it stands now from offset from to its end.
    FileResult readFrom(qint64 from, QByteArray& out) const;

private:
    QString path_;
    int fd_ = -1;
    bool created_ = false;
    QString openError_;
};

// Writes data to a new file at path and flushes it to the disk; a file that
// is already there is never touched (the result then fails with the
// system's "File exists"). On failure no part of the new file stays behind.
FileResult writeNewFile(const QString& path, const QByteArray& data);

// Reads the whole file.
FileResult readWholeFile(const QString& path, QByteArray& out);

} // namespace zr
