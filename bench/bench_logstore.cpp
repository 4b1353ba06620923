// Times the log file operations on a full log: loading 11000 records,
// appending one contact (written and flushed to the disk) beside its floor
// (one line appended to a file and flushed, nothing else), the look for
// contacts another program appended that comes before each duplicate check,
// with the file as the program left it, beside its floor (one stat of the
// file), an append after another program appended a contact (the file read
// and the contact taken in), and rewriting the whole file. Runs in a new folder under the current
// one, or under the folder given as the first argument, so the figures are
// those of that disk.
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    std::vector<double> append, floor;
    const QString floorFile = owner.workFile(QStringLiteral("floor.txt"));
    for (int run = 0; run < 200; ++run) {
        owner.log.rec[owner.log.LogCount + 1] = contact(LogCapacity + run);
        ++owner.log.LogCount;
        QElapsedTimer t;
        t.start();
        if (!AppendLastRecord(owner))
            return 1;
        append.push_back(t.nsecsElapsed() / 1e6);
        floor.push_back(appendFlushed(floorFile, logRecordLine(owner.log.rec[size_t(owner.log.LogCount)])));
        if (floor.back() < 0)
            return 1;
        --owner.log.LogCount;   // keep the store at 10999, the file grows
        owner.log.rec[owner.log.LogCount + 1] = LogRecord{};
    }
    printRow("AppendLastRecord, one contact (incl. flush)", append);
    printRow("append one line and flush, nothing else (floor)", floor);

    // The look before each duplicate check, "log.txt" as the program left
    // it, beside one stat of the file.
    std::vector<double> look, statFloor;
    const QByteArray logPath = QFile::encodeName(owner.workFile(LogFileName));
    for (int run = 0; run < 2000; ++run) {
        QElapsedTimer t;
        t.start();
        if (takeInAppendedRecords(owner))
            return 1;
        look.push_back(t.nsecsElapsed() / 1e3);
        t.restart();
        struct stat st {};
        if (::stat(logPath.constData(), &st) != 0)
            return 1;
        statFloor.push_back(t.nsecsElapsed() / 1e3);
    }
    printRow("look for another program's contacts, log.txt unchanged", look, "us");
    printRow("stat log.txt, nothing else (floor)", statFloor, "us");

    // Another copy of the program on the folder logged a contact before each:
    // the whole file is read and its last line taken in. The last records
    // make room for both first.
    constexpr int turns = 20;
    while (owner.log.LogCount > LogCapacity - 2 * turns)
        owner.log.rec[size_t(owner.log.LogCount--)] = LogRecord{};
    if (!SaveLog(owner))
        return 1;
    std::vector<double> takenIn;
    for (int run = 0; run < turns; ++run) {
        {
            QFile f(owner.workFile(LogFileName));
            const QByteArray line = logRecordLine(contact(run));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(line) != line.size())
                return 1;
        }
        const int before = owner.log.LogCount;
        owner.log.rec[owner.log.LogCount + 1] = contact(LogCapacity + run);
        ++owner.log.LogCount;
        QElapsedTimer t;
        t.start();
        if (!AppendLastRecord(owner) || owner.log.LogCount != before + 2)
            return 1;
        takenIn.push_back(t.nsecsElapsed() / 1e6);
    }
    printRow("AppendLastRecord after another program's contact (taken in)", takenIn);
    return 0;
}
