#pragma once
// Small fixtures the log store's tests share: a contact made from a number,
// and a file size limit that makes writes fail as on a full disk.

#include "logstore/LogRecordFormat.h"

#include <QString>

#include <csignal>
#include <sys/resource.h>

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

} // namespace zr::test
