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

// Appends data to the file at path (created when missing, its folder then
// flushed too) and flushes it to the disk before returning. written, when
// given, gets the open file once the data is on the disk.
FileResult appendFileDurable(const QString& path, const QByteArray& data,
                             const std::function<void(int fd)>& written = {});

// A file that is already there, opened for appending, for a caller that
// looks at the open file before it writes to it (never created here).
// append() works as appendFileDurable does; the file is closed with the
// object.
class AppendFile {
public:
    explicit AppendFile(const QString& path);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Appends data and flushes it to the disk; on a failure the file is cut
    // back to where it was.
    FileResult append(const QByteArray& data);

private:
    int fd_ = -1;
};

// Writes data to a new file at path and flushes it to the disk; a file that
// is already there is never touched (the result then fails with the
// system's "File exists"). On failure no part of the new file stays behind.
FileResult writeNewFile(const QString& path, const QByteArray& data);

// Reads the whole file.
FileResult readWholeFile(const QString& path, QByteArray& out);

} // namespace zr
