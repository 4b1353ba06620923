#pragma once
// Small fixtures the log store's tests share: a contact made from a number,
// a file size limit that makes writes fail as on a full disk, and the
// station folder's lock held as another copy holds it.

#include "logstore/LogRecordFormat.h"

#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zr::test {

// Contact n: call "K<n>ABC", made at 14:<n mod 60>:00 on 2026/09/12, 20 m CW.
inline LogRecord contact(int n)
{
    LogRecord r;
    r.LogCall = QStringLiteral("K%1ABC").arg(n);
    r.LogSpc = QStringLiteral("MA");
    r.LogCounty = QStringLiteral("Lanyon");
    r.LogCountySent = QStringLiteral("Abernell");
    r.LogDate = QStringLiteral("2026/09/12");
    r.LogTime = QStringLiteral("14:%1:00").arg(n % 60, 2, 10, QLatin1Char('0'));
    r.LogMode = QStringLiteral("CW");
    r.LogBand = QStringLiteral("20");
    r.LogFreq = QStringLiteral("14.025");
    return r;
}

// While alive, files of this process cannot grow past limit bytes: a write
// beyond it fails as on a full disk (root is bound by it too).
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t limit)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit l = old;
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

// While alive (or until release), the folder's lock is held as another copy
// of the program holds it: a lock of its own open folder.
struct FolderLockHeld {
    int fd = -1;
    explicit FolderLockHeld(const QString& folder)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd >= 0 && ::flock(fd, LOCK_EX) != 0)
            release();
    }
    bool held() const { return fd >= 0; }
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    ~FolderLockHeld() { release(); }
    FolderLockHeld(const FolderLockHeld&) = delete;
    FolderLockHeld& operator=(const FolderLockHeld&) = delete;
};

} // namespace zr::test
