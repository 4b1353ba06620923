#pragma once
// Made-up data the benches share: a county table of "ZRCounty001" ..
// "ZRCounty100", the contacts of a full log spread over states and
// countries, bands and modes, every third one on phone, and the owner a
// bench runs the program's parts with.

#include "app/Owner.h"
#include "logstore/LogStore.h"
#include "logstore/RefTables.h"
#include "platform/RealPlatform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace zr {

// CLOCK_MONOTONIC in microseconds: the same clock in every process.
inline long long monotonicUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

inline void fillBenchCounties(CountyTable& counties)
{
    for (int i = 1; i <= 100; ++i) {
        counties.CountyName[i] = QStringLiteral("ZRCounty%1").arg(i, 3, 10, QLatin1Char('0'));
        counties.CountyCount = i;
    }
}

// Contact i (1 ..) of the full log; home-state contacts name a county of the table.
inline LogRecord benchContact(int i, const CountyTable& counties)
{
    static const char* const spcs[] = {"ZR", "OH", "TX", "ME", "QU", "Japan", "Italy", "ZR", "CA", "ZR"};
    static const char* const bands[] = {"80", "40", "20", "15", "10", "6", "2"};
    LogRecord r;
    r.LogCall = QStringLiteral("K%1AB").arg(i);
    r.LogSpc = QString::fromLatin1(spcs[i % 10]);
    r.LogCounty = r.LogSpc == "ZR" ? counties.CountyName[1 + i % 100] : QString();
    r.LogMode = i % 3 ? "CW" : "PH";
    r.LogBand = QString::fromLatin1(bands[i % 7]);
    r.LogDate = "2026/09/12";
    r.LogTime = "14:00:00";
    return r;
}

// Message boxes printed to standard error instead of shown: a bench has
// nobody to answer them.
class PrintingDialogs : public RealDialogs {
public:
    MsgResult message(QWidget*, const QString& text, const QString& title, MsgButtons, MsgIcon,
                      MsgOpens) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return MsgResult::Ok;
    }
};

// The owner of a bench run in this process: the real platform, a working
// folder of its own, the made-up county table; a log that cannot be read is
// reported instead of ending the program.
struct BenchStation {
    QTemporaryDir dir;
    RealPlatform real;
    Owner owner{real.platform()};

    BenchStation()
    {
        owner.WorkDir = dir.path();
        owner.exitProgram = [](int) { std::fprintf(stderr, "log not readable\n"); };
        fillBenchCounties(owner.counties);
    }
    // Writes "log.txt" of the working folder.
    bool writeLog(const QByteArray& bytes) const
    {
        QFile f(owner.workFile(LogFileName));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

// "log.txt" of contacts 1..count of benchContact, each with that county sent.
inline QByteArray benchLog(int count, const CountyTable& counties, const QString& countySent = {})
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        LogRecord r = benchContact(i, counties);
        r.LogCountySent = countySent;
        bytes += logRecordLine(r);
    }
    return bytes;
}

// The home-state county names of a shipped county table ("county2.txt" of
// the folder), without their leading "ZR"; empty when it cannot be read.
inline QStringList shippedCounties(const QString& dataDir)
{
    QStringList counties;
    QFile cf(dataDir + QStringLiteral("/county2.txt"));
    if (!cf.open(QIODevice::ReadOnly))
        return counties;
    while (!cf.atEnd()) {
        const QByteArray line = cf.readLine();
        const int q = line.indexOf('"', 1);
        if (line.startsWith("\"ZR") && q > 3)
            counties << QString::fromLatin1(line.mid(3, q - 3));
    }
    return counties;
}

// "log.txt" of a station on the shipped data: contacts 1..count, one a
// second from 14:00 UTC, on 80 to 10 m, every third on phone, every fourth
// in the home state with a county of the table, the others in states and
// provinces, all sent from Lanyon.
inline QByteArray stationLog(int count, const QStringList& counties)
{
    const char* spcs[] = {"OH", "TX", "ME", "CA", "ON", "NY", "FL", "WA"};
    const char* bands[] = {"80", "40", "20", "15", "10"};
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        LogRecord r;
        r.LogCall = QStringLiteral("K%1AB").arg(i);
        r.LogRstSent = r.LogRstRcvd = QStringLiteral("599");
        const bool home = i % 4 == 0 && !counties.isEmpty();
        r.LogSpc = home ? QStringLiteral("ZR") : QString::fromLatin1(spcs[i % 8]);
        r.LogCounty = home ? counties[i % counties.size()] : QString();
        r.LogCountySent = QStringLiteral("Lanyon");
        r.LogDate = QStringLiteral("2026/09/12");
        r.LogTime = QStringLiteral("%1:%2:%3")
                        .arg(14 + i / 3600 % 10, 2, 10, QLatin1Char('0'))
                        .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(i % 60, 2, 10, QLatin1Char('0'));
        r.LogMode = i % 3 ? QStringLiteral("CW") : QStringLiteral("PH");
        r.LogBand = QString::fromLatin1(bands[i % 5]);
        bytes += logRecordLine(r);
    }
    return bytes;
}

// The resident memory of this process in MB (VmRSS), 0 when unknown.
inline double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The resident memory of this process in MB by kind (/proc/self/status):
// anonymous (the program's data), file-backed (program and libraries, read
// from their files) and shared (with the X server: window images).
// Resident memory in MB from a process's status file: all of it and its
// split into anonymous memory, mapped files and shared memory.
struct ResidentSplit {
    double all = 0, anon = 0, file = 0, shared = 0;
};
inline ResidentSplit residentSplitMb(const QString& statusFile = QStringLiteral("/proc/self/status"))
{
    ResidentSplit r;
    QFile f(statusFile);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const double mb = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
        if (line.startsWith("VmRSS:"))
            r.all = mb;
        else if (line.startsWith("RssAnon:"))
            r.anon = mb;
        else if (line.startsWith("RssFile:"))
            r.file = mb;
        else if (line.startsWith("RssShmem:"))
            r.shared = mb;
    }
    return r;
}

// The floor of a logged contact: one line appended to a file and flushed to
// the disk, from opening the file to closing it; milliseconds, -1 when it
// failed.
inline double appendFlushed(const QString& path, const QByteArray& line)
{
    QElapsedTimer t;
    t.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const bool written = ::write(fd, line.constData(), size_t(line.size())) == line.size() && ::fsync(fd) == 0;
    ::close(fd);
    return written ? t.nsecsElapsed() / 1e6 : -1;
}

} // namespace zr
