#pragma once
// Helpers shared by the fuzz targets: the input as bytes, its first byte as
// a choice, the check of a property and a folder for files.

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace zr::fuzz {

inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The first byte chooses among n readers; the rest is their input.
inline int choice(QByteArray& input, int n)
{
    if (input.isEmpty())
        return 0;
    const int c = static_cast<unsigned char>(input.front()) % n;
    input.remove(0, 1);
    return c;
}

// A property that does not hold ends the run as a finding.
inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

// A folder for the files a target writes for each input, removed when the
// run ends: in memory where the system has a file system there, so that
// writing and flushing files costs little.
inline QTemporaryDir& scratchDir()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/zr-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/zr-fuzz-XXXXXX"));
    return dir;
}

} // namespace zr::fuzz
