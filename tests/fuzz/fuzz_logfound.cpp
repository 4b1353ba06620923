// "log.txt" as another writer left it, after the program read three records
// from it: the look before a duplicate check and the next contact lose no
// record. A file that still reads as a log of at least three records is kept
// as found with the contact behind it; any other is kept in BACKUP as found
// and the log written again from memory. Either way the store is what a
// reading of the file gives.
#include "logging/LogWords.h"
#include "logstore/LogStore.h"
#include "logstore/Station.h"
#include "platform/fake/FakePlatform.h"
#include "tests/fuzz/FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

zr::LogRecord contact(int n)
{
    zr::LogRecord r;
    r.LogCall = QStringLiteral("K%1ABC").arg(n);
    r.LogSpc = QStringLiteral("OH");
    r.LogDate = QStringLiteral("2026/09/12");
    r.LogTime = QStringLiteral("14:00:00");
    r.LogMode = QStringLiteral("CW");
    r.LogBand = QStringLiteral("20");
    return r;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    zr::fuzz::check(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What every input starts from, made once: the station (whose reference
// tables are large to make) on a folder in memory, so that the safe writes'
// flushes to the disk cost nothing.
struct Fixture {
    QTemporaryDir& dir = zr::fuzz::scratchDir();
    zr::FakePlatform fake{dir.path()};
    zr::Station station{fake.platform()};
    QDir backup;
    QString path;
    QByteArray base;   // the three records the program read
    Fixture()
    {
        station.tell = std::make_unique<zr::LogWords>(station);
        station.WorkDir = fake.env.current;
        station.DataDir = dir.path() + QStringLiteral("/data");
        station.exitProgram = [](int) {};
        backup.setPath(station.DataDir + QStringLiteral("/BACKUP"));
        zr::fuzz::check(QDir().mkpath(backup.path()));
        path = QDir(station.WorkDir).filePath(QStringLiteral("log.txt"));
        for (int i = 1; i <= 3; ++i)
            base += zr::logRecordLine(contact(i));
    }
    // Back to a program that has read nothing yet, its backup folder empty.
    void reset()
    {
        station.log = zr::LogStore{};
        fake.dialogs.shown.clear();
        for (const QString& name : backup.entryList(QDir::Files | QDir::Hidden))
            zr::fuzz::check(backup.remove(name));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using zr::fuzz::check;
    static Fixture f;
    f.reset();
    // The log store makes the station folder current; the fuzzer's own
    // folders are named from the folder it started in.
    struct Back {
        QString folder;
        ~Back() { QDir::setCurrent(folder); }
    } back{QDir::currentPath()};
    const QByteArray found = zr::fuzz::bytes(data, size);
    zr::Station& station = f.station;
    const QDir& backup = f.backup;
    const QString& path = f.path;
    writeFile(path, f.base);
    check(zr::LoadLog(station) && station.log.LogCount == 3);

    writeFile(path, found);
    zr::takeInAppendedRecords(station);
    zr::LogStore& log = station.log;
    log.rec[size_t(log.LogCount + 1)] = contact(4);
    ++log.LogCount;
    check(zr::AppendLastRecord(station));

    const QByteArray after = readFile(path);
    std::vector<zr::LogRecord> records;
    check(zr::readLogRecords(after, records) && int(records.size()) == log.LogCount);
    for (int i = 1; i <= log.LogCount; ++i)
        check(zr::logRecordLine(records[size_t(i - 1)]) == zr::logRecordLine(log.rec[size_t(i)]));
    check(zr::logRecordLine(records.back()) == zr::logRecordLine(contact(4)));
    // Kept as found, or kept in BACKUP as found before the log was written
    // again from memory (an empty file leaves nothing to keep).
    const QStringList copies = backup.entryList({QStringLiteral("*-found*.log")}, QDir::Files);
    if (copies.isEmpty())
        check(found.isEmpty() || after.startsWith(found));
    else
        check(copies.size() == 1 && readFile(backup.filePath(copies.first())) == found);
    return 0;
}
