// Times the log file operations on a full log: loading 11000 records,
// appending one contact (written and flushed to the disk) and rewriting the
// whole file. Runs in a new folder under the current one, or under the
// folder given as the first argument, so the figures are those of that disk.
#include "app/Owner.h"
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "logstore/LogStore.h"
#include "platform/RealPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zr;

namespace {

LogRecord contact(int n)
{
    LogRecord r;
    r.LogCall = QStringLiteral("K%1AB").arg(n);
    r.LogSpc = n % 3 ? QStringLiteral("OH") : QStringLiteral("ZR");
    r.LogCounty = n % 3 ? QString() : QStringLiteral("Abernell");
    r.LogCountySent = QStringLiteral("Lanyon");
    r.LogDate = QStringLiteral("2026/09/12");
    r.LogTime = QStringLiteral("14:%1:00").arg(n % 60, 2, 10, QLatin1Char('0'));
    r.LogMode = n % 2 ? QStringLiteral("CW") : QStringLiteral("PH");
    r.LogBand = QStringLiteral("20");
    r.LogFreq = QStringLiteral("14.025");
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("bench-logstore-XXXXXX")));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder under %s\n", qPrintable(base));
        return 1;
    }

    RealClock clock;
    PrintingDialogs dialogs;
    RealBeeper beeper;
    RealEnvironment env;
    Owner owner(Platform{&clock, &dialogs, &beeper, nullptr, &env});
    owner.WorkDir = dir.path();
    owner.exitProgram = [](int code) { std::fprintf(stderr, "the program would end (%d)\n", code); };

    QByteArray full;
    for (int i = 1; i <= LogCapacity; ++i)
        full += logRecordLine(contact(i));
    {
        QFile f(owner.workFile(LogFileName));
        if (!f.open(QIODevice::WriteOnly) || f.write(full) != full.size())
            return 1;
    }
    std::printf("folder %s\nlog.txt of %d records, %lld bytes\n", qPrintable(dir.path()), LogCapacity,
                static_cast<long long>(full.size()));

    // A file changed between loads is parsed; one as last read is not.
    QByteArray changed = full;
    changed[changed.indexOf("\",\"") - 1] ^= 1;
    std::vector<double> parsed, same;
    for (int run = 0; run < 20; ++run) {
        QFile f(owner.workFile(LogFileName));
        if (!f.open(QIODevice::WriteOnly) || f.write(run % 2 ? full : changed) != full.size())
            return 1;
        f.close();
        QElapsedTimer t;
        t.start();
        if (!LoadLog(owner) || owner.log.LogCount != LogCapacity)
            return 1;
        parsed.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        if (!LoadLog(owner))
            return 1;
        same.push_back(t.nsecsElapsed() / 1e6);
    }
    printRow("LoadLog, 11000 records, file changed (parsed)", parsed);
    printRow("LoadLog, 11000 records, file as last read", same);

    std::vector<double> save;
    for (int run = 0; run < 10; ++run) {
        QElapsedTimer t;
        t.start();
        if (!SaveLog(owner))
            return 1;
        save.push_back(t.nsecsElapsed() / 1e6);
    }
    printRow("SaveLog, 11000 records (rewrite + flush)", save);

    // Appends to a log that is nearly full, as at the end of a contest.
    if (!DeleteLogRecord(owner, LogCapacity))
        return 1;
    std::vector<double> append;
    for (int run = 0; run < 200; ++run) {
        owner.log.rec[owner.log.LogCount + 1] = contact(LogCapacity + run);
        ++owner.log.LogCount;
        QElapsedTimer t;
        t.start();
        if (!AppendLastRecord(owner))
            return 1;
        append.push_back(t.nsecsElapsed() / 1e6);
        --owner.log.LogCount;   // keep the store at 10999, the file grows
        owner.log.rec[owner.log.LogCount + 1] = LogRecord{};
    }
    printRow("AppendLastRecord, one contact (incl. flush)", append);
    return 0;
}
