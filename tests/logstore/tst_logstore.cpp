#include "logging/LogWords.h"
#include "logstore/LogStore.h"
#include "logstore/LogBringTogether.h"
#include "logstore/LogWaits.h"
#include "logstore/Preferences.h"
#include "tests/support/LogFixtures.h"
#include "tests/support/SecondCopy.h"
#include "tests/support/TestOwner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTextStream>
#include <QtTest>

#include <atomic>
#include <optional>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zr;
using zr::test::contact;
using zr::test::FileSizeLimit;

namespace {

QByteArray logOf(int records)
{
    QByteArray out;
    for (int i = 1; i <= records; ++i)
        out += logRecordLine(contact(i));
    return out;
}

bool sameRecord(const LogRecord& a, const LogRecord& b)
{
    return logRecordLine(a) == logRecordLine(b) && a.LogSpareNumber == b.LogSpareNumber;
}

// Every field alike, letter for letter (not only as the file would hold it).
bool sameFields(const LogRecord& a, const LogRecord& b)
{
    const auto fields = [](const LogRecord& r) {
        return QStringList{r.LogCall,     r.LogRstSent, r.LogRstRcvd, r.LogSpc,       r.LogCounty,
                           r.LogStateOverride, r.LogCountySent, r.LogSpare8, r.LogSpare9, r.LogSpare10,
                           r.LogSpare11, r.LogDate,    r.LogTime,    r.LogMode,      r.LogBand,
                           r.LogSpare17, r.LogSpare18, r.LogFreq};
    };
    return fields(a) == fields(b) && a.LogSpareNumber == b.LogSpareNumber;
}

// Logs a contact the way the logging window does: fill LogCount + 1, count it, append.
bool logContact(Owner& owner, const LogRecord& r)
{
    owner.log.rec[owner.log.LogCount + 1] = r;
    ++owner.log.LogCount;
    return AppendLastRecord(owner);
}

// The calls of records 1..LogCount.
QStringList callsOf(const LogStore& log)
{
    QStringList calls;
    for (int i = 1; i <= log.LogCount; ++i)
        calls << log.rec[size_t(i)].LogCall;
    return calls;
}

// The calls of the records of a "log.txt" image.
QStringList callsOf(const QByteArray& file)
{
    std::vector<LogRecord> records;
    if (!readLogRecords(file, records))
        return {"<unreadable>"};
    QStringList calls;
    for (const LogRecord& r : records)
        calls << r.LogCall;
    return calls;
}

// Records 1..LogCount as the lines of "log.txt".
QByteArray imageOf(const LogStore& log)
{
    QByteArray out;
    for (int i = 1; i <= log.LogCount; ++i)
        out += logRecordLine(log.rec[size_t(i)]);
    return out;
}

// Appends bytes to a file as another program does.
void appendOutside(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The files of the backup folder.
QStringList backupFiles(const TestOwner& t)
{
    return QDir(t.owner.DataDir + "/BACKUP").entryList(QDir::Files | QDir::Hidden);
}

// A station whose "log.txt" holds bytes, loaded as at the start.
bool loadedWith(TestOwner& t, const QByteArray& bytes)
{
    t.makeUserFolders();
    t.writeStationFile("log.txt", bytes);
    return LoadLog(t.owner);
}

// Writes bytes as the whole of "log.txt" as another copy of the program on
// the same folder does (File > Restore, or its edit or deletion).
bool writeAsAnotherCopy(const TestOwner& t, const QByteArray& bytes)
{
    TestOwner other;
    other.owner.WorkDir = t.owner.WorkDir;
    return bool(ReplaceLogFile(other.owner, bytes));
}

// Five records, W1XX .. W5XX, as lines.
QByteArray fiveMore()
{
    QByteArray more;
    for (int n = 1; n <= 5; ++n) {
        LogRecord r = contact(n);
        r.LogCall = QStringLiteral("W%1XX").arg(n);
        more += logRecordLine(r);
    }
    return more;
}

// Writes bytes over the file's own at offset, as an editor that saves in
// place does: the same file, the same size.
void writeInPlace(const QString& path, qint64 offset, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(::pwrite(fd, bytes.constData(), size_t(bytes.size()), off_t(offset)), ssize_t(bytes.size()));
    ::close(fd);
}

// Saves bytes as log.txt the way an editor does: written as a new file,
// then renamed over the old one.
bool renameOver(const TestOwner& t, const QByteArray& bytes)
{
    t.writeStationFile("log.txt.new", bytes);
    return std::rename(QFile::encodeName(t.stationFile("log.txt.new")).constData(),
                       QFile::encodeName(t.stationFile("log.txt")).constData())
           == 0;
}

// The contents of a file of the backup folder.
QByteArray backupFile(const TestOwner& t, const QString& name)
{
    QFile f(QDir(t.owner.DataDir + "/BACKUP").filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The name of the copy of the records that a file found changed replaced.
QString replacedName(const TestOwner& t)
{
    return t.fake.clock.localNow().toString("yyyyMMddHHmm") + "-replaced.log";
}

qint64 nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The tables of "log.txt changed by someone, then a step" share one form:
//   how      how another writer changed log.txt (changeOutside)
//   outside  the bytes it left: the whole file, or what it appended
//   then     this program's next steps (takeSteps)
// and what is checked after them: calls (log.txt's calls), file (its
// bytes), replaced (this program's versions kept in BACKUP).

// Changes log.txt as another writer does: "written" (written over in
// place, emptied first), "appended", "deleted", "renamed over" (a new file
// renamed over it), "in place" or "time put back" (the same size written
// over the same file; then its modification time put back), "touched"
// (outside is not used), "by a copy" (another copy of the program, under
// the lock, leaving its note).
void changeOutside(const TestOwner& t, const QString& how, const QByteArray& outside)
{
    const QString path = t.stationFile("log.txt");
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    QCOMPARE(::stat(native.constData(), &before), 0);
    if (how == "written") {
        t.writeStationFile("log.txt", outside);
    } else if (how == "appended") {
        appendOutside(path, outside);
    } else if (how == "deleted") {
        QVERIFY(QFile::remove(path));
    } else if (how == "renamed over") {
        QVERIFY(renameOver(t, outside));
    } else if (how == "in place" || how == "time put back") {
        QCOMPARE(outside.size(), qsizetype(before.st_size));
        if (how == "time put back") {
            // An editor that puts the time back cannot put back the inode's
            // change time; it moves once the file clock has ticked on.
            QTRY_VERIFY([&] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME_COARSE, &now);
                return nanoseconds(now) > nanoseconds(before.st_ctim);
            }());
        }
        writeInPlace(path, 0, outside);   // the same file, not emptied
        if (how == "time put back") {
            const timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
        }
    } else if (how == "touched") {
        QCOMPARE(::utimensat(AT_FDCWD, native.constData(), nullptr, 0), 0);
    } else if (how == "by a copy") {
        QVERIFY(writeAsAnotherCopy(t, outside));
    } else {
        QFAIL(qPrintable("no such change: " + how));
    }
    if (how == "in place" || how == "time put back" || how == "touched" || how == "renamed over") {
        struct stat after {};
        QCOMPARE(::stat(native.constData(), &after), 0);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_ino == before.st_ino, how != "renamed over");
    }
}

// Takes this program's next steps, joined by ", ": "contact N" logs contact
// N, "edit N" gives record N the call W1AW and saves the log, "retime N"
// gives it the time 15:00:00 and saves the log, "delete N"
// deletes record N, "look" is the look before a duplicate check (which
// finds the change), "reload" a band change's reload.
void takeSteps(TestOwner& t, const QString& then)
{
    for (const QString& step : then.split(", ")) {
        const int n = step.section(' ', 1).toInt();
        if (step.startsWith("contact ")) {
            QVERIFY(logContact(t.owner, contact(n)));
        } else if (step.startsWith("edit ")) {
            t.owner.log.rec[size_t(n)].LogCall = "W1AW";
            QVERIFY(SaveLog(t.owner));
        } else if (step.startsWith("retime ")) {
            t.owner.log.rec[size_t(n)].LogTime = "15:00:00";
            QVERIFY(SaveLog(t.owner));
        } else if (step.startsWith("delete ")) {
            QVERIFY(DeleteLogRecord(t.owner, n));
        } else if (step == "look") {
            QVERIFY(takeInAppendedRecords(t.owner));
        } else if (step == "reload") {
            QVERIFY(LoadLog(t.owner));
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
    }
}

} // namespace

class TestLogStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appendedRecordsReadBack();
    void loads_data();
    void loads();
    void aLastRecordCutShortIsSetAside_data();
    void aLastRecordCutShortIsSetAside();
    void loadedLogCountKeepsFirstLoad();
    void reloadEmptiesSlotsAboveCount();
    void storeHoldsWhatTheLogHolds();
    void reloadReplacesEveryField();
    void reloadOfTheBytesLastRead_data();
    void reloadOfTheBytesLastRead();
    void deletes_data();
    void deletes();
    void deletesFromFullStore();
    void startNewLogAnswers_data();
    void startNewLogAnswers();
    void startNewLogBacksUpChangedLog();
    void backups();
    void appendAfterLastLineWithoutLineEnd_data();
    void appendAfterLastLineWithoutLineEnd();
    void failedAppendWaitsForTheNextWrite_data();
    void failedAppendWaitsForTheNextWrite();
    void anotherWritersRecordsComeBeforeTheWaiting();
    void rewriteWritesTheWaiting_data();
    void rewriteWritesTheWaiting();
    void recordsAppendedDuringARewriteComeBeforeTheWaiting_data();
    void recordsAppendedDuringARewriteComeBeforeTheWaiting();
    void closeWritesTheWaiting_data();
    void closeWritesTheWaiting();
    void aCloseThatCannotWriteBacksUpTheLogNotTheFile();
    void aRestoreAfterAFailedRewriteIsTheLog();
    void closeBringsBackWhatTheFileLost_data();
    void closeBringsBackWhatTheFileLost();
    void failedSaveKeepsOldFile();
    void logPathThatIsAFolder();
    void leftoverTemporaryFileIsHarmless();
    void failedBackupKeepsTheLog();
    void backupCases_data();
    void backupCases();
    void noBackupIsWrittenOverAnother_data();
    void noBackupIsWrittenOverAnother();
    void failedReloadWritesARescueFile_data();
    void failedReloadWritesARescueFile();
    void appendAfterAnOutsideChange_data();
    void appendAfterAnOutsideChange();
    void outsideChangeKeptUnderANewName();
    void outsideChangeNotKeptIsNotOverwritten_data();
    void outsideChangeNotKeptIsNotOverwritten();
    void sameSizeOutsideChanges_data();
    void sameSizeOutsideChanges();
    void recordsAppendedOutsideAreTakenIn_data();
    void recordsAppendedOutsideAreTakenIn();
    void appendedRecordsBeyondTheCapacity();
    void twoCopiesLoggingInTurn();
    void logReplacedByAFolderIsNamed_data();
    void logReplacedByAFolderIsNamed();
    void fileAsFoundWins_data();
    void fileAsFoundWins();
    void handCorrectionKeptThroughAContactAndAnEdit();
    void fileAsFoundWinsWhenItsCopyCannotBeKept();
    void writeBetweenTheLookAndTheAppend_data();
    void writeBetweenTheLookAndTheAppend();
    void sameSizeChangeInPlaceDuringTheAppend();
    void fastWriterDuringSlowReads();
    void copiesSerialiseTheirLookAndWrite_data();
    void copiesSerialiseTheirLookAndWrite();
    void aChangeStillWaitingAtTheCloseIsKept();
    void anotherCopysChangeIsTakenInAsItStands_data();
    void anotherCopysChangeIsTakenInAsItStands();
    void copysNoteHoldsOnlyForTheFileItDescribes();
    void aCorrectionOfTheSameSizeSurvivesACopysAppend();
    void copysNoteIsOnlyAFileOfItsOwn_data();
    void copysNoteIsOnlyAFileOfItsOwn();
    void recordsPastTheCapacityStayOnEveryPath_data();
    void recordsPastTheCapacityStayOnEveryPath();
    void aFolderThatTakesNoLockIsNotWritten();
    void aFileMovedAwayDuringTheAppendIsNeverCut();
    void appendsToTheFileARewriteReplacedAreTakenIn();
    void aFailedAppendNeverCutsWhatAnotherAppended();
    void aReloadKeepsWhatACutTookAway();
    void aChangeNoCopyMadeLosesNoRecord_data();
    void aChangeNoCopyMadeLosesNoRecord();
    void recordsPutBackAreWrittenAfterAnAppendDuringTheWrite();
    void anEditNotStoredIsUndoneByTheReload_data();
    void anEditNotStoredIsUndoneByTheReload();
    void aChangeDuringTheWriteAfterACopysWorkIsNotStored();
    void aWriterHoldsTheFolderLockAlone();
    void markOfAFileThatGrewWhileItWasRead_data();
    void markOfAFileThatGrewWhileItWasRead();
};

void TestLogStore::appendedRecordsReadBack()
{
    TestOwner t;
    t.writeStationFile("log.txt", QByteArray());
    LogRecord withComma = contact(1);
    withComma.LogCounty = QStringLiteral("Lanyon, North");
    withComma.LogFreq = QStringLiteral("7,025.5");
    LogRecord withQuote = contact(2);
    withQuote.LogCall = QStringLiteral("K2\"ABC");
    withQuote.LogSpare17 = QStringLiteral("two\r\nlines");
    QVERIFY(logContact(t.owner, withComma));
    QVERIFY(logContact(t.owner, withQuote));
    QVERIFY(logContact(t.owner, contact(3)));

    const QByteArray written = t.readStationFile("log.txt");
    QCOMPARE(written.count("\r\n"), 3);
    QVERIFY(written.contains(",\"20\",0,\"\",\"\","));

    TestOwner back;
    back.writeStationFile("log.txt", written);
    QVERIFY(LoadLog(back.owner));
    QCOMPARE(back.owner.log.LogCount, 3);
    QVERIFY(sameRecord(back.owner.log.rec[1], withComma));
    QCOMPARE(back.owner.log.rec[2].LogCall, QStringLiteral("K2ABC"));
    QCOMPARE(back.owner.log.rec[2].LogSpare17, QStringLiteral("two  lines"));
    QCOMPARE(back.owner.log.rec[2].LogFreq, QStringLiteral("14.025"));
    QVERIFY(sameRecord(back.owner.log.rec[3], contact(3)));
    QCOMPARE(back.owner.log.rec[3].LogSpareNumber, 0.0);
    QVERIFY(back.fake.dialogs.shown.isEmpty());
}

void TestLogStore::loads_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("count");   // -1: the load fails
    const QByteArray full = logOf(LogCapacity);
    QByteArray cut = logOf(3);
    cut.chop(QByteArray(",\"\",\"\",\"14.025\"\r\n").size());
    QTest::newRow("empty file") << true << QByteArray() << 0;
    QTest::newRow("lf lines, no last line end") << true << logOf(2).replace("\r\n", "\n").chopped(1) << 2;
    QTest::newRow("11000 records") << true << full << LogCapacity;
    QTest::newRow("missing file") << false << QByteArray() << -1;
    QTest::newRow("a line that is no record before the last")
        << true << logOf(1) + "not a record\r\n" + logOf(2) << -1;
    QTest::newRow("record cut short before the last") << true << cut + "\r\n" + logRecordLine(contact(4)) << -1;
    QTest::newRow("11001 records") << true << full + logRecordLine(contact(1)) << -1;
}

void TestLogStore::loads()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, data);
    QFETCH(int, count);
    TestOwner t;
    if (present)
        t.writeStationFile("log.txt", data);
    const bool ok = LoadLog(t.owner);
    QCOMPARE(ok, count >= 0);
    if (count >= 0) {
        QCOMPARE(t.owner.log.LogCount, count);
        QCOMPARE(t.exitCode, -1);
        QVERIFY(t.fake.dialogs.shown.isEmpty());
        return;
    }
    // The program ends after the message; nothing is written on the way out.
    QCOMPARE(t.fake.dialogs.messages(), QStringList{"Error opening file."});
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"File Error"});
    QVERIFY(t.exitCode >= 0);
    QCOMPARE(t.owner.log.LogCount, 0);
    QCOMPARE(t.readStationFile("log.txt"), data);
    QCOMPARE(QDir(t.fake.env.current).entryList(QDir::Files | QDir::Hidden),
             present ? QStringList{"log.txt"} : QStringList{});
}

void TestLogStore::aLastRecordCutShortIsSetAside_data()
{
    QTest::addColumn<int>("whole");      // records before the line cut short
    QTest::addColumn<int>("cutAfter");   // bytes of the last record's line that landed
    QTest::addColumn<bool>("lf");        // lines ended by LF alone
    QTest::newRow("cut in the call") << 3 << 4 << false;
    QTest::newRow("cut in the middle, lf lines") << 2 << 50 << true;
    QTest::newRow("only half a record") << 0 << 20 << false;
}

void TestLogStore::aLastRecordCutShortIsSetAside()
{
    // An append cut short by a power cut: at the start the whole records
    // are the log, the file as found is kept, the operator is told the line
    // set aside, and logging goes on in a file that reads as a log again.
    QFETCH(int, whole);
    QFETCH(int, cutAfter);
    QFETCH(bool, lf);
    TestOwner t;
    t.makeUserFolders();
    QByteArray before = logOf(whole);
    QByteArray cut = logRecordLine(contact(whole + 1)).left(cutAfter);
    if (lf) {
        before.replace("\r\n", "\n");
        cut.replace("\r\n", "\n");
    }
    t.writeStationFile("log.txt", before + cut);
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.exitCode, -1);
    QCOMPARE(t.owner.log.LogCount, whole);
    const QString found = t.fake.clock.localNow().toString("yyyyMMddHHmm") + "-found.log";
    QCOMPARE(backupFiles(t), QStringList{found});
    QCOMPARE(backupFile(t, found), before + cut);
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"log.txt"});
    const QString message = t.fake.dialogs.messages().first();
    QVERIFY2(message.contains("\n\n" + QString::fromLatin1(cut) + "\n\n"), qPrintable(message));
    QVERIFY2(message.contains(found), qPrintable(message));
    // The next contact is a line of its own.
    QVERIFY(logContact(t.owner, contact(9)));
    QCOMPARE(callsOf(t.readStationFile("log.txt")), callsOf(logOf(whole)) << "K9ABC");
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, whole + 1);
    QCOMPARE(t.exitCode, -1);
}

void TestLogStore::loadedLogCountKeepsFirstLoad()
{
    TestOwner t;
    t.writeStationFile("log.txt", QByteArray());
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LoadedLogCount, 0.0f);
    t.writeStationFile("log.txt", logOf(4));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LoadedLogCount, 4.0f);
    t.writeStationFile("log.txt", logOf(6));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, 6);
    QCOMPARE(t.owner.log.LoadedLogCount, 4.0f);
}

void TestLogStore::reloadEmptiesSlotsAboveCount()
{
    TestOwner t;
    t.writeStationFile("log.txt", logOf(5));
    QVERIFY(LoadLog(t.owner));
    t.owner.log.rec[7].LogSpare9 = QStringLiteral("stray");
    t.owner.log.rec[7].LogSpareNumber = 3;
    QVERIFY(writeAsAnotherCopy(t, logOf(2)));   // another copy deletes three
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, 2);
    for (int i = 3; i <= 7; ++i)
        QVERIFY2(sameRecord(t.owner.log.rec[i], LogRecord{}), qPrintable(QString::number(i)));
}

// The store holds what the log holds: slots for the records read rather
// than for a full log, each text that repeats from record to record once,
// and references to records that stay good while slots are added.
void TestLogStore::storeHoldsWhatTheLogHolds()
{
    TestOwner t;
    LogStore& log = t.owner.log;
    QCOMPARE(log.rec.made(), size_t(0));
    const int records = 300;
    t.writeStationFile("log.txt", logOf(records));
    QVERIFY(LoadLog(t.owner));
    const size_t made = log.rec.made();
    QVERIFY2(made > size_t(records) && made < size_t(2 * records), qPrintable(QString::number(made)));
    const LogStore& shown = log;
    QVERIFY(sameRecord(shown.rec[LogCapacity], LogRecord{}));
    QCOMPARE(log.rec.made(), made);

    const LogRecord& first = log.rec[1];
    const LogRecord& last = log.rec[records];
    for (const auto field : {&LogRecord::LogSpc, &LogRecord::LogCounty, &LogRecord::LogCountySent,
                             &LogRecord::LogDate, &LogRecord::LogMode, &LogRecord::LogBand, &LogRecord::LogFreq})
        QCOMPARE((last.*field).constData(), (first.*field).constData());
    QVERIFY(first.LogCall.constData() != last.LogCall.constData());

    log.rec[LogCapacity].LogCall = QStringLiteral("W1AW");
    QCOMPARE(first.LogCall, QStringLiteral("K1ABC"));
    QVERIFY(sameRecord(last, contact(records)));
}

void TestLogStore::reloadReplacesEveryField()
{
    TestOwner t;
    LogRecord longer = contact(1);
    longer.LogCall = QStringLiteral("KH6ABCDEF");
    longer.LogSpare8 = QStringLiteral("spare");
    longer.LogFreq = QStringLiteral("14025.50");
    t.writeStationFile("log.txt", logRecordLine(longer) + logRecordLine(contact(2)));
    QVERIFY(LoadLog(t.owner));
    const QString shownCall = t.owner.log.rec[1].LogCall;   // a copy, as a list holds it
    const LogRecord shownRecord = t.owner.log.rec[2];

    // Shorter, emptied and bare fields; the copies taken before keep their texts.
    LogRecord shorter = contact(3);
    shorter.LogCall = QStringLiteral("W1");
    QByteArray second = logRecordLine(contact(4));
    second.replace("\"K4ABC\"", "  N4\xe9X  ");   // a bare item: blanks trimmed, Latin-1 read
    QVERIFY(writeAsAnotherCopy(t, logRecordLine(shorter) + second));
    QVERIFY(LoadLog(t.owner));
    QVERIFY(sameRecord(t.owner.log.rec[1], shorter));
    QCOMPARE(t.owner.log.rec[1].LogSpare8, QString());
    QCOMPARE(t.owner.log.rec[2].LogCall, QStringLiteral("N4\u00e9X"));
    LogRecord fourth = contact(4);
    fourth.LogCall = t.owner.log.rec[2].LogCall;
    QVERIFY(sameRecord(t.owner.log.rec[2], fourth));
    QCOMPARE(shownCall, QStringLiteral("KH6ABCDEF"));
    QVERIFY(sameRecord(shownRecord, contact(2)));

    // A file that cannot be loaded leaves the store as it was.
    QByteArray cut = logOf(3);
    cut.chop(QByteArray(",\"14.025\"\r\n").size());
    t.writeStationFile("log.txt", cut);
    QVERIFY(!LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, 2);
    QVERIFY(sameRecord(t.owner.log.rec[1], shorter));
    QCOMPARE(t.owner.log.rec[2].LogCall, QStringLiteral("N4\u00e9X"));
}

void TestLogStore::reloadOfTheBytesLastRead_data()
{
    QTest::addColumn<QString>("between");    // what happens between the two loads
    QTest::addColumn<bool>("parsed");        // the second load reads the file again
    QTest::addColumn<QString>("county2");    // record 2's county after the second load
    QTest::newRow("nothing") << "nothing" << false << "Lanyon";
    QTest::newRow("one byte changed in the file") << "byte" << true << "Lanyoo";
    QTest::newRow("a contact logged") << "logged" << false << "Lanyon";
    QTest::newRow("an edit saved") << "saved" << false << "Ambrose";
    QTest::newRow("an edit whose save failed") << "failed save" << true << "Lanyon";
    // Records the file holds otherwise than the store: the store takes the file's.
    QTest::newRow("an edit saved with a double quote") << "saved quote" << true << "Lanyon";
    QTest::newRow("a contact logged with a letter outside Latin-1") << "logged letter" << true << "Lanyon";
    QTest::newRow("a contact with a line break logged after an outside change")
        << "rewritten line break" << true << "Lanyon";
}

// A reload of a file whose bytes the store was last read from or written to
// keeps the store as it is (its fields keep their buffers); any other file,
// or a store that no longer holds what was read, is parsed again.
void TestLogStore::reloadOfTheBytesLastRead()
{
    QFETCH(QString, between);
    QFETCH(bool, parsed);
    QFETCH(QString, county2);
    TestOwner t;
    const QByteArray before = logOf(3);
    t.writeStationFile("log.txt", before);
    QVERIFY(LoadLog(t.owner));
    const QChar* call1 = t.owner.log.rec[1].LogCall.constData();
    int count = 3;
    if (between == "byte") {
        QByteArray changed = before;
        const qsizetype at = changed.indexOf("Lanyon", changed.indexOf("K2ABC"));
        changed[at + 5] = 'o';
        t.writeStationFile("log.txt", changed);
    } else if (between == "logged") {
        QVERIFY(logContact(t.owner, contact(4)));
        count = 4;
    } else if (between == "saved") {
        t.owner.log.rec[2].LogCounty = QStringLiteral("Ambrose");
        QVERIFY(SaveLog(t.owner));
    } else if (between == "failed save") {
        t.owner.log.rec[2].LogCounty = QStringLiteral("A much longer county name than before, to grow the file");
        FileSizeLimit full(before.size() + 10);
        QVERIFY(!SaveLog(t.owner));
    } else if (between == "saved quote") {
        t.owner.log.rec[2].LogCounty = QStringLiteral("Lan\"yon");
        QVERIFY(SaveLog(t.owner));
    } else if (between == "logged letter") {
        LogRecord r = contact(4);
        r.LogCall = QStringLiteral("K4\u0141BC");
        QVERIFY(logContact(t.owner, r));
        count = 4;
    } else if (between == "rewritten line break") {
        t.makeUserFolders();   // the file as found is kept there
        t.writeStationFile("log.txt", logOf(2));
        LogRecord r = contact(4);
        r.LogSpare17 = QStringLiteral("two\r\nlines");
        QVERIFY(logContact(t.owner, r));
        count = 4;
    }
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, count);
    QCOMPARE(t.owner.log.rec[1].LogCall.constData() != call1, parsed);
    QCOMPARE(t.owner.log.rec[2].LogCounty, county2);
    QVERIFY(t.owner.log.file.mark);
    QCOMPARE(t.owner.log.file.mark->stamp.size, t.readStationFile("log.txt").size());
    for (int i = 1; i <= count; ++i)
        QCOMPARE(logRecordLine(t.owner.log.rec[i]),
                 t.readStationFile("log.txt").split('\n').at(i - 1) + '\n');
    std::vector<LogRecord> file;
    QVERIFY(readLogRecords(t.readStationFile("log.txt"), file));
    QCOMPARE(int(file.size()), count);
    for (int i = 1; i <= count; ++i)
        QVERIFY2(sameFields(t.owner.log.rec[i], file[size_t(i - 1)]), qPrintable(QString::number(i)));
}

void TestLogStore::deletes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("calls");   // what is left; empty list: nothing changes
    QTest::newRow("first of three") << 1 << QStringList{"K2ABC", "K3ABC"};
    QTest::newRow("middle") << 2 << QStringList{"K1ABC", "K3ABC"};
    QTest::newRow("last") << 3 << QStringList{"K1ABC", "K2ABC"};
    QTest::newRow("zero") << 0 << QStringList{};
    QTest::newRow("negative") << -1 << QStringList{};
    QTest::newRow("past the end") << 4 << QStringList{};
}

void TestLogStore::deletes()
{
    QFETCH(int, index);
    QFETCH(QStringList, calls);
    TestOwner t;
    const QByteArray before = logOf(3);
    t.writeStationFile("log.txt", before);
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(DeleteLogRecord(t.owner, index), !calls.isEmpty());
    if (calls.isEmpty()) {
        QCOMPARE(t.owner.log.LogCount, 3);
        QCOMPARE(t.readStationFile("log.txt"), before);
        return;
    }
    QCOMPARE(t.owner.log.LogCount, 2);
    QStringList got;
    for (int i = 1; i <= t.owner.log.LogCount; ++i)
        got << t.owner.log.rec[i].LogCall;
    QCOMPARE(got, calls);
    QVERIFY(sameRecord(t.owner.log.rec[3], LogRecord{}));
    QByteArray expected;
    for (int i = 1; i <= 2; ++i)
        expected += logRecordLine(t.owner.log.rec[i]);
    QCOMPARE(t.readStationFile("log.txt"), expected);
}

void TestLogStore::deletesFromFullStore()
{
    TestOwner t;
    t.writeStationFile("log.txt", logOf(LogCapacity));
    QVERIFY(LoadLog(t.owner));
    QVERIFY(DeleteLogRecord(t.owner, LogCapacity));
    QCOMPARE(t.owner.log.LogCount, LogCapacity - 1);
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, LogCapacity - 1);
}

void TestLogStore::startNewLogAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("started");
    QTest::newRow("YES") << "YES" << true;
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("leading blank") << " YES" << false;
    QTest::newRow("trailing blank") << "YES " << false;
    QTest::newRow("cancel") << "" << false;
}

void TestLogStore::startNewLogAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, started);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(5)));
    t.owner.prefs.OperatingSeconds = 3600;
    t.fake.dialogs.inputAnswers.enqueue(answer);

    QCOMPARE(StartNewLog(t.owner), started);

    QCOMPARE(t.fake.dialogs.shown.size(), 1);
    QCOMPARE(t.fake.dialogs.shown[0].title, QStringLiteral("WARNING - Your existing log file will be ERASED!"));
    QCOMPARE(t.fake.dialogs.shown[0].text,
             QStringLiteral("Are you sure that you want to start a new log file?  This function will "
                            "ERASE the existing log file!\n\nTo verify that you want to start a new "
                            "log file, please type: YES"));
    // A log that holds records is backed up before it is erased, even one
    // unchanged since start-up.
    QCOMPARE(QDir(t.owner.DataDir + "/BACKUP").isEmpty(), !started);
    QCOMPARE(t.owner.log.LogCount, started ? 0 : 5);
    QCOMPARE(t.readStationFile("log.txt"), started ? QByteArray() : logOf(5));
    QCOMPARE(t.owner.prefs.OperatingSeconds, started ? 0.0f : 3600.0f);
    QCOMPARE(t.readStationFile("QSOpref.txt").isEmpty(), !started);
    QCOMPARE(t.owner.log.LoadedLogCount, 5.0f);
}

void TestLogStore::startNewLogBacksUpChangedLog()
{
    TestOwner t;
    t.makeUserFolders();
    QDir(t.owner.DataDir).rmdir("BACKUP");   // created on demand
    t.writeStationFile("log.txt", logOf(5));
    QVERIFY(LoadLog(t.owner));
    QVERIFY(logContact(t.owner, contact(6)));
    t.fake.dialogs.inputAnswers.enqueue("yes");
    QVERIFY(StartNewLog(t.owner));
    const QString backup = t.owner.DataDir + "/BACKUP/" +
                           t.fake.clock.localNow().toString("yyyyMMddHHmm") + ".log";
    QFile f(backup);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(backup));
    QCOMPARE(f.readAll(), logOf(6));
    QCOMPARE(t.readStationFile("log.txt"), QByteArray());
}

void TestLogStore::backups()
{
    TestOwner t;
    t.makeUserFolders();
    const QDir backupDir(t.owner.DataDir + "/BACKUP");
    t.fake.clock.utc = QDateTime(QDate(2026, 9, 12), QTime(23, 7, 10), Qt::UTC);   // 18:07 local

    QVERIFY(BackupLog(t.owner));   // empty log
    t.writeStationFile("log.txt", logOf(3));
    QVERIFY(LoadLog(t.owner));
    QVERIFY(BackupLog(t.owner));   // unchanged since loading
    QVERIFY(backupDir.isEmpty());

    QVERIFY(logContact(t.owner, contact(4)));
    QVERIFY(BackupLog(t.owner));
    t.fake.clock.advanceMs(30000);   // same minute
    QVERIFY(logContact(t.owner, contact(5)));
    QVERIFY(BackupLog(t.owner));
    // The second of the minute beside the first, never over it.
    QCOMPARE(backupDir.entryList(QDir::Files | QDir::Hidden),
             (QStringList{"202609121807-2.log", "202609121807.log"}));
    QCOMPARE(backupFile(t, "202609121807.log"), logOf(4));
    QCOMPARE(backupFile(t, "202609121807-2.log"), logOf(5));
    QVERIFY(t.fake.dialogs.shown.isEmpty());
}

void TestLogStore::appendAfterLastLineWithoutLineEnd_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");   // the file once contact 3 is appended
    const QByteArray third = logRecordLine(contact(3));
    QTest::newRow("no line end") << logOf(2).chopped(2) << logOf(2) + third;
    QTest::newRow("cr lf") << logOf(2) << logOf(2) + third;
    QTest::newRow("lf") << logOf(2).replace("\r\n", "\n") << logOf(2).replace("\r\n", "\n") + third;
    QTest::newRow("empty") << QByteArray() << third;
}

void TestLogStore::appendAfterLastLineWithoutLineEnd()
{
    // A log whose last line has no line end (written by another program)
    // loads; the next contact must start a line of its own.
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestOwner t;
    t.writeStationFile("log.txt", before);
    QVERIFY(LoadLog(t.owner));
    QVERIFY(logContact(t.owner, contact(3)));
    QCOMPARE(t.readStationFile("log.txt"), after);
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, before.isEmpty() ? 1 : 3);
    QVERIFY(sameRecord(t.owner.log.rec[t.owner.log.LogCount], contact(3)));
}

// Ways "log.txt" cannot be written, made and undone.
struct MadeFault {
    QString kind;
    TestOwner& t;
    std::optional<FileSizeLimit> full;
    void make()
    {
        const QString path = t.stationFile("log.txt");
        if (kind == "full disk") {
            full.emplace(QFileInfo(path).size() + 10);   // room for less than one more line
        } else if (kind == "a folder" || kind == "a fifo") {
            QVERIFY(QFile::remove(path));
            if (kind == "a folder")
                QVERIFY(QDir(t.fake.env.current).mkdir("log.txt"));
            else
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (kind == "no -found copy") {
            // A record lost outside, and no backup folder to keep the file in.
            t.writeStationFile("log.txt", logOf(1));
            QDir(t.owner.DataDir).rmdir("BACKUP");
            QFile blocker(t.owner.DataDir + "/BACKUP");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
    }
    void undo(const QByteArray& log)
    {
        const QString path = t.stationFile("log.txt");
        full.reset();
        if (QFileInfo(path).isDir())
            QVERIFY(QDir(t.fake.env.current).rmdir("log.txt"));
        if (kind != "full disk") {
            QFile::remove(path);
            t.writeStationFile("log.txt", log);
        }
        if (kind == "no -found copy") {
            QVERIFY(QFile::remove(t.owner.DataDir + "/BACKUP"));
            QVERIFY(QDir(t.owner.DataDir).mkdir("BACKUP"));
        }
    }
};

void TestLogStore::failedAppendWaitsForTheNextWrite_data()
{
    QTest::addColumn<QString>("fault");
    for (const char* f : {"full disk", "a folder", "a fifo", "no -found copy"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestLogStore::failedAppendWaitsForTheNextWrite()
{
    // Contacts that "log.txt" cannot take stay logged in the store, counted
    // by the duplicate checks, through a reload, and go into the file, in
    // order, with the next write that succeeds.
    QFETCH(QString, fault);
    TestOwner t;
    t.makeUserFolders();
    const QByteArray before = logOf(2);
    t.writeStationFile("log.txt", before);
    QVERIFY(LoadLog(t.owner));
    MadeFault f{fault, t, {}};
    f.make();
    const QByteArray found = QFileInfo(t.stationFile("log.txt")).isFile() ? t.readStationFile("log.txt") : QByteArray();
    QVERIFY(logContact(t.owner, contact(3)));
    QVERIFY(logContact(t.owner, contact(4)));
    QCOMPARE(t.owner.log.LogCount, 4);
    QCOMPARE(t.owner.log.waiting, 2);
    QCOMPARE(callsOf(t.owner.log), (QStringList{"K1ABC", "K2ABC", "K3ABC", "K4ABC"}));
    QCOMPARE(t.owner.log.calls.withCall("K3ABC"), std::vector<int>{3});
    QCOMPARE(waitingNote(t.owner.log), QString("2 contacts wait to be written to log.txt."));
    if (QFileInfo(t.stationFile("log.txt")).isFile())
        QCOMPARE(t.readStationFile("log.txt"), found);   // no half line left behind
    QCOMPARE(t.fake.dialogs.titles(), (QStringList{"Unable to write file.", "Unable to write file."}));
    QVERIFY(t.fake.dialogs.shown.first().byItself);
    QCOMPARE(t.fake.beeper.count, 2);
    if (fault == "full disk") {
        // An edit that cannot be stored either, and the reload after it that
        // reads the file again: the contacts still wait behind its records.
        t.owner.log.rec[1].LogCall = "W1AW";
        QVERIFY(!SaveLog(t.owner));
        QVERIFY(LoadLog(t.owner));
        QCOMPARE(callsOf(t.owner.log), (QStringList{"K1ABC", "K2ABC", "K3ABC", "K4ABC"}));
        QCOMPARE(t.owner.log.waiting, 2);
        QCOMPARE(t.owner.log.calls.withCall("K4ABC"), std::vector<int>{4});
        t.fake.dialogs.shown.removeLast();
        --t.fake.beeper.count;
    }
    f.undo(before);
    QVERIFY(logContact(t.owner, contact(5)));
    QCOMPARE(t.owner.log.waiting, 0);
    QCOMPARE(t.readStationFile("log.txt"), logOf(5));
    QCOMPARE(callsOf(t.owner.log), callsOf(logOf(5)));
    QCOMPARE(t.owner.log.calls.withCall("K5ABC"), std::vector<int>{5});
    QCOMPARE(t.fake.dialogs.shown.size(), 2);
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, 5);
}

void TestLogStore::anotherWritersRecordsComeBeforeTheWaiting()
{
    // Records another program appends while contacts wait come in before
    // them, at a look before a duplicate check and at the write.
    TestOwner t;
    t.writeStationFile("log.txt", logOf(2));
    QVERIFY(LoadLog(t.owner));
    {
        FileSizeLimit full(logOf(2).size() + 10);
        QVERIFY(logContact(t.owner, contact(3)));
    }
    appendOutside(t.stationFile("log.txt"), logRecordLine(contact(7)));
    QVERIFY(takeInAppendedRecords(t.owner));
    QCOMPARE(callsOf(t.owner.log), (QStringList{"K1ABC", "K2ABC", "K7ABC", "K3ABC"}));
    QCOMPARE(t.owner.log.waiting, 1);
    QCOMPARE(t.owner.log.calls.withCall("K3ABC"), std::vector<int>{4});
    QCOMPARE(t.owner.log.calls.withCall("K7ABC"), std::vector<int>{3});
    appendOutside(t.stationFile("log.txt"), logRecordLine(contact(8)));
    QVERIFY(logContact(t.owner, contact(4)));
    const QByteArray expected = logOf(2) + logRecordLine(contact(7)) + logRecordLine(contact(8))
                                + logRecordLine(contact(3)) + logRecordLine(contact(4));
    QCOMPARE(t.readStationFile("log.txt"), expected);
    QCOMPARE(callsOf(t.owner.log), callsOf(expected));
    QCOMPARE(t.owner.log.waiting, 0);
    for (int i = 1; i <= t.owner.log.LogCount; ++i)
        QCOMPARE(t.owner.log.calls.withCall(t.owner.log.rec[size_t(i)].LogCall), std::vector<int>{i});
}

void TestLogStore::rewriteWritesTheWaiting_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("calls");   // in log.txt after it
    QTest::newRow("an edit") << "edit 1" << QStringList{"W1AW", "K2ABC", "K3ABC", "K4ABC"};
    QTest::newRow("an edit of a waiting contact") << "edit 4" << QStringList{"K1ABC", "K2ABC", "K3ABC", "W1AW"};
    QTest::newRow("a deletion") << "delete 1" << QStringList{"K2ABC", "K3ABC", "K4ABC"};
    QTest::newRow("a deletion of a waiting contact") << "delete 3" << QStringList{"K1ABC", "K2ABC", "K4ABC"};
}

void TestLogStore::rewriteWritesTheWaiting()
{
    QFETCH(QString, change);
    QFETCH(QStringList, calls);
    TestOwner t;
    t.writeStationFile("log.txt", logOf(2));
    QVERIFY(LoadLog(t.owner));
    {
        FileSizeLimit full(logOf(2).size() + 10);
        QVERIFY(logContact(t.owner, contact(3)));
        QVERIFY(logContact(t.owner, contact(4)));
    }
    const int n = change.section(' ', 1).toInt();
    if (change.startsWith("edit")) {
        t.owner.log.rec[size_t(n)].LogCall = "W1AW";
        QVERIFY(SaveLog(t.owner));
    } else {
        QVERIFY(DeleteLogRecord(t.owner, n));
    }
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls);
    QCOMPARE(callsOf(t.owner.log), calls);
    QCOMPARE(t.owner.log.waiting, 0);
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(callsOf(t.owner.log), calls);
}

void TestLogStore::recordsAppendedDuringARewriteComeBeforeTheWaiting_data()
{
    QTest::addColumn<bool>("fails");   // the rewrite cannot write what came meanwhile
    QTest::newRow("written") << false;
    QTest::newRow("the rewrite fails") << true;
}

void TestLogStore::recordsAppendedDuringARewriteComeBeforeTheWaiting()
{
    // An edit is saved while two contacts wait; another program appends a
    // record while the new file is being written. It comes in before the
    // contacts waiting, written or not, and nothing is written twice.
    QFETCH(bool, fails);
    TestOwner t;
    t.writeStationFile("log.txt", logOf(2));
    QVERIFY(LoadLog(t.owner));
    {
        FileSizeLimit full(logOf(2).size() + 10);
        QVERIFY(logContact(t.owner, contact(3)));
        QVERIFY(logContact(t.owner, contact(4)));
    }
    const QString path = t.stationFile("log.txt");
    t.owner.log.afterLook = [&] {
        t.owner.log.afterLook = {};
        appendOutside(path, logRecordLine(contact(7)));
    };
    t.owner.log.rec[1].LogCall = "W1AW";
    {
        std::optional<FileSizeLimit> full;
        if (fails)
            full.emplace(logOf(4).size() + 2);
        QCOMPARE(SaveLog(t.owner), !fails);
    }
    const QStringList edited{"W1AW", "K2ABC", "K7ABC", "K3ABC", "K4ABC"};
    if (!fails) {
        QCOMPARE(callsOf(t.readStationFile("log.txt")), edited);
        QCOMPARE(t.owner.log.waiting, 0);
    } else {
        QCOMPARE(t.owner.log.waiting, 2);
        QCOMPARE(callsOf(t.owner.log), edited);
        // The edit was not stored: the log is read again, the contacts
        // waiting kept; the next contact writes them behind the record that came.
        QVERIFY(LoadLog(t.owner));
        QCOMPARE(t.owner.log.waiting, 2);
        QVERIFY(logContact(t.owner, contact(5)));
        QCOMPARE(callsOf(t.readStationFile("log.txt")),
                 (QStringList{"K1ABC", "K2ABC", "K7ABC", "K3ABC", "K4ABC", "K5ABC"}));
        QCOMPARE(t.owner.log.waiting, 0);
    }
    QCOMPARE(callsOf(t.owner.log), callsOf(t.readStationFile("log.txt")));
}

void TestLogStore::closeWritesTheWaiting_data()
{
    QTest::addColumn<bool>("fileWorks");   // log.txt can be written again at the end
    QTest::newRow("log.txt works again") << true;
    QTest::newRow("log.txt still fails") << false;
}

void TestLogStore::closeWritesTheWaiting()
{
    // At the program's end, contacts still waiting go into log.txt when it
    // can be written, else with the whole log into a new file of the backup
    // folder; the message names them and the file.
    QFETCH(bool, fileWorks);
    TestOwner t;
    t.makeUserFolders();
    t.fake.clock.utc = QDateTime(QDate(2026, 9, 12), QTime(23, 7, 10), Qt::UTC);   // 18:07 local
    const QDir backups(t.owner.DataDir + "/BACKUP");
    QFile older(backups.filePath("202609121807.log"));   // an earlier backup, that minute
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("an older backup");
    older.close();
    t.writeStationFile("log.txt", logOf(2));
    QVERIFY(LoadLog(t.owner));
    MadeFault f{"a folder", t, {}};
    f.make();
    QVERIFY(logContact(t.owner, contact(3)));
    QVERIFY(logContact(t.owner, contact(4)));
    if (fileWorks)
        f.undo(logOf(2));
    t.fake.dialogs.shown.clear();
    CloseLog(t.owner);
    if (fileWorks) {
        QCOMPARE(t.readStationFile("log.txt"), logOf(4));
        QCOMPARE(t.owner.log.waiting, 0);
        QVERIFY(t.fake.dialogs.shown.isEmpty());
        // BackupLog's copy, beside the earlier one of that minute.
        QCOMPARE(backups.entryList(QDir::Files), (QStringList{"202609121807-2.log", "202609121807.log"}));
        QCOMPARE(backupFile(t, "202609121807-2.log"), logOf(4));
        QCOMPARE(backupFile(t, "202609121807.log"), QByteArray("an older backup"));
        return;
    }
    QCOMPARE(backups.entryList(QDir::Files), (QStringList{"202609121807-2.log", "202609121807.log"}));
    QCOMPARE(backupFile(t, "202609121807-2.log"), logOf(4));
    QCOMPARE(backupFile(t, "202609121807.log"), QByteArray("an older backup"));
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Unable to write file."});
    const QString message = t.fake.dialogs.messages().first();
    QVERIFY2(message.startsWith("These 2 contacts could not be written to"), qPrintable(message));
    QVERIFY2(message.contains("K3ABC MA 2026/09/12 14:03:00 20 CW\nK4ABC"), qPrintable(message));
    QVERIFY2(message.endsWith(QDir::toNativeSeparators(backups.filePath("202609121807-2.log"))), qPrintable(message));
}

void TestLogStore::aCloseThatCannotWriteBacksUpTheLogNotTheFile()
{
    // Another program put a file of 50 of the 200 records in log.txt's
    // place; at the close the records come back in the store but cannot be
    // written to log.txt (a disk that fills up): the closing backup is of
    // the log, never of the file that lost them.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(200)));
    QVERIFY(logContact(t.owner, contact(201)));
    QVERIFY(logContact(t.owner, contact(202)));
    QVERIFY(renameOver(t, logOf(50)));
    {
        FileSizeLimit full(rlim_t(logOf(50).size() + 200));
        CloseLog(t.owner);
    }
    QCOMPARE(callsOf(t.readStationFile("log.txt")), callsOf(logOf(50)));
    const QString stamp = t.fake.clock.localNow().toString("yyyyMMddHHmm");
    QCOMPARE(callsOf(backupFile(t, stamp + "-found.log")), callsOf(logOf(50)));
    // The closing backup holds the whole log, or could not be written and
    // the operator is told: it never holds the 50 alone.
    if (backupFiles(t).contains(stamp + ".log"))
        QCOMPARE(callsOf(backupFile(t, stamp + ".log")), callsOf(logOf(202)));
    QVERIFY(t.fake.dialogs.titles().contains("Unable to write file."));
}

void TestLogStore::aRestoreAfterAFailedRewriteIsTheLog()
{
    // A write after another program dropped two records fails (the disk
    // full): the store holds the records the file lost. File > Restore of
    // an older log then replaces all that: the reload takes the restored
    // file, the contact still waiting behind it.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(5)));
    QVERIFY(renameOver(t, logOf(3)));
    {
        FileSizeLimit full(rlim_t(logOf(3).size() + 10));
        QVERIFY(logContact(t.owner, contact(6)));
    }
    QCOMPARE(t.owner.log.waiting, 1);
    QVERIFY(ReplaceLogFile(t.owner, logOf(2)));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(callsOf(t.owner.log), callsOf(logOf(2)) << "K6ABC");
}

void TestLogStore::closeBringsBackWhatTheFileLost_data()
{
    QTest::addColumn<QByteArray>("renamedOver");   // what another program renames over log.txt
    QTest::newRow("its first 50 of 200 records") << logOf(50);
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a log\n");
}

void TestLogStore::closeBringsBackWhatTheFileLost()
{
    // Two contacts logged, then another program renames a file over
    // log.txt, then the program ends: the close looks at the file as every
    // write does, so the contacts come back (the file as found kept) before
    // the closing backup is made of it.
    QFETCH(QByteArray, renamedOver);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(200)));
    QVERIFY(logContact(t.owner, contact(201)));
    QVERIFY(logContact(t.owner, contact(202)));
    QVERIFY(renameOver(t, renamedOver));
    t.fake.dialogs.shown.clear();
    CloseLog(t.owner);
    QCOMPARE(callsOf(t.readStationFile("log.txt")), callsOf(logOf(202)));
    const QString stamp = t.fake.clock.localNow().toString("yyyyMMddHHmm");
    QCOMPARE(backupFiles(t), (QStringList{stamp + "-found.log", stamp + ".log"}));
    QCOMPARE(backupFile(t, stamp + "-found.log"), renamedOver);
    QCOMPARE(backupFile(t, stamp + ".log"), logOf(202));
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"log.txt"});
}

void TestLogStore::failedSaveKeepsOldFile()
{
    TestOwner t;
    const QByteArray before = logOf(3);
    t.writeStationFile("log.txt", before);
    QVERIFY(LoadLog(t.owner));
    t.owner.log.rec[1].LogCounty = QStringLiteral("A much longer county name than before, to grow the file");
    bool saved = true;
    {
        FileSizeLimit full(before.size() + 10);
        saved = SaveLog(t.owner);
    }
    QVERIFY(!saved);
    QCOMPARE(t.readStationFile("log.txt"), before);
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Unable to write file."});
    QCOMPARE(QDir(t.fake.env.current).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});
}

void TestLogStore::logPathThatIsAFolder()
{
    TestOwner t;
    QVERIFY(QDir(t.fake.env.current).mkdir("log.txt"));
    t.owner.log.LogCount = 1;
    t.owner.log.rec[1] = contact(1);
    QVERIFY(!SaveLog(t.owner));
    QVERIFY(AppendLastRecord(t.owner));   // logged, waiting
    QCOMPARE(t.owner.log.LogCount, 1);
    QCOMPARE(t.owner.log.waiting, 1);
    QCOMPARE(t.fake.dialogs.titles(), (QStringList{"Unable to write file.", "Unable to write file."}));
    QVERIFY(!LoadLog(t.owner));
    QCOMPARE(t.fake.dialogs.messages().last(), QStringLiteral("Error opening file."));
}

void TestLogStore::leftoverTemporaryFileIsHarmless()
{
    // A crash between writing the new file and renaming it leaves the old log
    // whole beside a temporary file.
    TestOwner t;
    t.writeStationFile("log.txt", logOf(3));
    t.writeStationFile("log.txt.Xa12bC", logOf(4).left(100));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, 3);
    QVERIFY(DeleteLogRecord(t.owner, 1));
    QVERIFY(logContact(t.owner, contact(9)));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, 3);
    QCOMPARE(t.owner.log.rec[3].LogCall, QStringLiteral("K9ABC"));
    QVERIFY(t.fake.dialogs.shown.isEmpty());
}

void TestLogStore::failedBackupKeepsTheLog()
{
    TestOwner t;
    t.makeUserFolders();
    QDir(t.owner.DataDir).rmdir("BACKUP");
    QFile blocker(t.owner.DataDir + "/BACKUP");   // a file where the folder belongs
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.writeStationFile("log.txt", QByteArray());
    QVERIFY(LoadLog(t.owner));
    QVERIFY(logContact(t.owner, contact(1)));
    t.fake.dialogs.inputAnswers.enqueue("YES");
    QVERIFY(!StartNewLog(t.owner));
    QCOMPARE(t.readStationFile("log.txt"), logOf(1));
    QCOMPARE(t.owner.log.LogCount, 1);
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Unable to write file."});
}

void TestLogStore::backupCases_data()
{
    QTest::addColumn<int>("carried");     // records of log.txt at start-up
    QTest::addColumn<bool>("loaded");     // opened at start-up
    QTest::addColumn<int>("logged");      // contacts logged during the run
    QTest::addColumn<bool>("reload");     // a reload (band change) after them
    QTest::addColumn<bool>("newLog");     // File > New; else the window closes
    QTest::addColumn<bool>("blocked");    // the backup folder cannot be made
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("carried-over log, New") << 3 << false << 0 << false << true << false << true;
    QTest::newRow("carried-over log opened, New") << 3 << true << 0 << false << true << false << true;
    QTest::newRow("carried-over log opened, close") << 3 << true << 0 << false << false << false << false;
    QTest::newRow("reload then New") << 0 << true << 2 << true << true << false << true;
    QTest::newRow("reload then close") << 0 << true << 2 << true << false << false << true;
    QTest::newRow("failed backup keeps the log") << 3 << false << 0 << false << true << true << false;
}

void TestLogStore::backupCases()
{
    QFETCH(int, carried);
    QFETCH(bool, loaded);
    QFETCH(int, logged);
    QFETCH(bool, reload);
    QFETCH(bool, newLog);
    QFETCH(bool, blocked);
    QFETCH(bool, backedUp);
    TestOwner t;
    t.makeUserFolders();
    const QString backupDir = t.owner.DataDir + "/BACKUP";
    if (blocked) {
        QDir(t.owner.DataDir).rmdir("BACKUP");
        QFile blocker(backupDir);   // a file where the folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    t.writeStationFile("log.txt", logOf(carried));
    if (loaded)
        QVERIFY(LoadLog(t.owner));
    for (int i = 1; i <= logged; ++i)
        QVERIFY(logContact(t.owner, contact(carried + i)));
    if (reload)
        QVERIFY(LoadLog(t.owner));
    const QByteArray log = logOf(carried + logged);
    if (newLog) {
        t.fake.dialogs.inputAnswers.enqueue("YES");
        QCOMPARE(StartNewLog(t.owner), !blocked);
    } else {
        QVERIFY(BackupLog(t.owner));
    }
    const QStringList files = QDir(backupDir).entryList(QDir::Files);
    QCOMPARE(files.size(), backedUp ? 1 : 0);
    if (backedUp) {
        QFile f(QDir(backupDir).filePath(files[0]));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), log);
    }
    QCOMPARE(t.readStationFile("log.txt"), newLog && !blocked ? QByteArray() : log);
    QCOMPARE(t.fake.dialogs.titles().contains("Unable to write file."), blocked);
}

void TestLogStore::noBackupIsWrittenOverAnother_data()
{
    QTest::addColumn<bool>("newLog");   // File > New first; else another copy closed that minute
    QTest::newRow("File > New, a contact, the end") << true;
    QTest::newRow("another copy's closing backup that minute") << false;
}

void TestLogStore::noBackupIsWrittenOverAnother()
{
    // Two backups in one minute: the second takes the next free name.
    QFETCH(bool, newLog);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    const QString stamp = t.fake.clock.localNow().toString("yyyyMMddHHmm");
    QByteArray first = logOf(3);
    if (newLog) {
        t.fake.dialogs.inputAnswers.enqueue("YES");
        QVERIFY(StartNewLog(t.owner));
    } else {
        first = "another copy's log";
        QFile other(QDir(t.owner.DataDir + "/BACKUP").filePath(stamp + ".log"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QCOMPARE(other.write(first), first.size());
    }
    QVERIFY(logContact(t.owner, contact(7)));
    CloseLog(t.owner);
    const QByteArray last = newLog ? logRecordLine(contact(7)) : logOf(3) + logRecordLine(contact(7));
    QCOMPARE(backupFiles(t), (QStringList{stamp + "-2.log", stamp + ".log"}));
    QCOMPARE(backupFile(t, stamp + ".log"), first);
    QCOMPARE(backupFile(t, stamp + "-2.log"), last);
    QVERIFY(t.fake.dialogs.messages().isEmpty());
}

void TestLogStore::failedReloadWritesARescueFile_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("log.txt cut short") << false;
    QTest::newRow("log.txt replaced by a folder") << true;
}

void TestLogStore::failedReloadWritesARescueFile()
{
    // The records in memory are the only whole copy left: they go to the
    // backup folder before the program ends.
    QFETCH(bool, folder);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(2)));
    QVERIFY(logContact(t.owner, contact(3)));
    const QString path = QDir(t.fake.env.current).filePath("log.txt");
    if (folder) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(t.fake.env.current).mkdir("log.txt"));
    } else {
        t.writeStationFile("log.txt", logOf(3).chopped(20));
    }
    QVERIFY(!LoadLog(t.owner));
    QCOMPARE(t.fake.dialogs.messages(), QStringList{"Error opening file."});
    QCOMPARE(t.exitCode, 1);
    const QDir backups(t.owner.DataDir + "/BACKUP");
    const QString name = t.fake.clock.localNow().toString("yyyyMMddHHmm") + ".log";
    QCOMPARE(backups.entryList(QDir::Files), QStringList{name});
    QFile f(backups.filePath(name));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), logOf(3));
}

void TestLogStore::appendAfterAnOutsideChange_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QString>("then");
    // Grown by what is not whole records: a line cut short (a writer not
    // done yet), a line that is no record.
    const QByteArray cutLine = logOf(3) + logRecordLine(contact(9)).chopped(12);
    const QByteArray note = logOf(3) + "called CQ for an hour\r\n";
    QTest::newRow("deleted") << "deleted" << QByteArray() << "contact 4";
    QTest::newRow("cut to one record") << "written" << logOf(1) << "contact 4";
    QTest::newRow("cut inside a record") << "written" << logOf(3).chopped(30) << "contact 4";
    QTest::newRow("emptied") << "written" << QByteArray() << "contact 4";
    QTest::newRow("grown by a line cut short") << "written" << cutLine << "contact 4";
    QTest::newRow("grown by a line that is no record") << "written" << note << "contact 4";
    QTest::newRow("grown by an empty line and a record")
        << "written" << logOf(3) + "\r\n" + logRecordLine(contact(9)) << "contact 4";
    QTest::newRow("grown by a line cut short, then an edit") << "written" << cutLine << "edit 3";
    QTest::newRow("grown by a line that is no record, then an edit") << "written" << note << "edit 3";
}

void TestLogStore::appendAfterAnOutsideChange()
{
    // A file that lost records or no longer reads as a log: the next contact
    // does not start a file without the earlier ones: the
    // whole log is written again from memory, and the operator is told. What
    // the file held is first copied to the backup folder under a new name,
    // which the message names; an emptied or deleted file leaves no copy.
    QFETCH(QString, how);
    QFETCH(QByteArray, outside);
    QFETCH(QString, then);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    const bool deleted = how == "deleted";
    changeOutside(t, how, outside);
    if (QTest::currentTestFailed())
        return;
    // The look before a duplicate check leaves such a change to the write,
    // without a word.
    QVERIFY(!takeInAppendedRecords(t.owner));
    QCOMPARE(t.owner.log.LogCount, 3);
    QCOMPARE(QFile::exists(t.stationFile("log.txt")), !deleted);
    if (!deleted)
        QCOMPARE(t.readStationFile("log.txt"), outside);
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    QCOMPARE(backupFiles(t), QStringList());
    takeSteps(t, then);
    if (QTest::currentTestFailed())
        return;
    LogRecord edited = contact(3);
    edited.LogCall = "W1AW";
    QCOMPARE(t.readStationFile("log.txt"), then == "edit 3" ? logOf(2) + logRecordLine(edited) : logOf(4));
    const QDir backups(t.owner.DataDir + "/BACKUP");
    QString message = "The log file had been changed outside the program and was rewritten from memory.";
    if (outside.isEmpty()) {
        QCOMPARE(backups.entryList(QDir::Files), QStringList());
    } else {
        const QString name = t.fake.clock.localNow().toString("yyyyMMddHHmm") + "-found.log";
        QCOMPARE(backups.entryList(QDir::Files), QStringList{name});
        QFile kept(backups.filePath(name));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), outside);
        message += "\n\nThe file as found was copied to:\n" + QDir::toNativeSeparators(backups.filePath(name));
    }
    QCOMPARE(t.fake.dialogs.messages(), QStringList{message});
    QVERIFY(t.fake.dialogs.shown.first().byItself);   // opened by a log or a save, not asked for
    // From then on appends go on as usual.
    const int count = t.owner.log.LogCount;
    QVERIFY(logContact(t.owner, contact(5)));
    QCOMPARE(t.readStationFile("log.txt"), imageOf(t.owner.log));
    QCOMPARE(t.owner.log.LogCount, count + 1);
    QCOMPARE(t.fake.dialogs.shown.size(), 1);
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, count + 1);
}

void TestLogStore::outsideChangeKeptUnderANewName()
{
    // Two outside changes within one minute: the second copy takes the next
    // free name, and neither the first copy nor a backup is written over.
    TestOwner t;
    t.makeUserFolders();
    const QDir backups(t.owner.DataDir + "/BACKUP");
    const QString stamp = t.fake.clock.localNow().toString("yyyyMMddHHmm");
    QFile older(backups.filePath(stamp + ".log"));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("an older backup");
    older.close();
    t.writeStationFile("log.txt", logOf(1));
    QVERIFY(LoadLog(t.owner));
    t.writeStationFile("log.txt", logOf(1) + "a note\r\n");
    QVERIFY(logContact(t.owner, contact(2)));
    t.writeStationFile("log.txt", logOf(2) + "another note\r\n");
    QVERIFY(logContact(t.owner, contact(3)));
    QCOMPARE(t.readStationFile("log.txt"), logOf(3));
    auto read = [&](const QString& name) {
        QFile f(backups.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QCOMPARE(backups.entryList(QDir::Files),
             QStringList({stamp + "-found-2.log", stamp + "-found.log", stamp + ".log"}));
    QCOMPARE(read(stamp + "-found.log"), logOf(1) + "a note\r\n");
    QCOMPARE(read(stamp + "-found-2.log"), logOf(2) + "another note\r\n");
    QCOMPARE(read(stamp + ".log"), QByteArray("an older backup"));
}

void TestLogStore::outsideChangeNotKeptIsNotOverwritten_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("a contact") << false;
    QTest::newRow("an edit") << true;
}

void TestLogStore::outsideChangeNotKeptIsNotOverwritten()
{
    // The backup folder cannot be made (a file stands in its place): the file
    // changed outside is left as it is, the operator is told, and a contact
    // waits in the store; of an edit, the operator is told that it was not
    // stored.
    QFETCH(bool, save);
    TestOwner t;
    t.makeUserFolders();
    QVERIFY(QDir(t.owner.DataDir).rmdir("BACKUP"));
    QFile blocker(t.owner.DataDir + "/BACKUP");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.writeStationFile("log.txt", logOf(2));
    QVERIFY(LoadLog(t.owner));
    const QByteArray outside = logOf(1);   // a record lost
    t.writeStationFile("log.txt", outside);
    if (save) {
        t.owner.log.rec[2] = contact(4);
        QVERIFY(!SaveLog(t.owner));
        QCOMPARE(t.owner.log.LogCount, 2);
    } else {
        QVERIFY(logContact(t.owner, contact(3)));
        QCOMPARE(t.owner.log.LogCount, 3);
        QCOMPARE(t.owner.log.waiting, 1);
    }
    QCOMPARE(t.readStationFile("log.txt"), outside);
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Unable to write file."});
    const QString message = t.fake.dialogs.messages().first();
    const QString notStored = save ? QStringLiteral("The change was not stored.\n\n") : QString();
    QVERIFY(message.startsWith(notStored + "The log file had been changed outside the program, and it could not be copied"));
    QVERIFY2(message.endsWith("It was left as it is."), qPrintable(message));
    QCOMPARE(t.fake.beeper.count, 1);
}

void TestLogStore::sameSizeOutsideChanges_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("afterContact");  // the program wrote it last (a contact 4), else read it
    QTest::addColumn<bool>("changed");       // the file holds something else than the program left
    const auto corrected = [](QByteArray bytes) { return bytes.replace("K2ABC", "K2ABD"); };
    QTest::newRow("letter corrected in an editor (renamed over), then a contact")
        << "renamed over" << corrected(logOf(3)) << "contact 9" << false << true;
    QTest::newRow("letter corrected in an editor (renamed over), then an edit")
        << "renamed over" << corrected(logOf(4)) << "edit 1" << true << true;
    QTest::newRow("letter corrected in place, then a contact")
        << "in place" << corrected(logOf(3)) << "contact 9" << false << true;
    QTest::newRow("letter corrected in place after a contact, then a contact")
        << "in place" << corrected(logOf(4)) << "contact 9" << true << true;
    QTest::newRow("letter corrected in place after a contact, then an edit")
        << "in place" << corrected(logOf(4)) << "edit 1" << true << true;
    QTest::newRow("letter corrected in place, its time put back, then a contact")
        << "time put back" << corrected(logOf(4)) << "contact 9" << true << true;
    QTest::newRow("saved unchanged in an editor, then a contact")
        << "renamed over" << logOf(4) << "contact 9" << true << false;
    QTest::newRow("touched, then a contact") << "touched" << logOf(4) << "contact 9" << true << false;
}

// A change that keeps the size of "log.txt" is seen by what the file holds:
// the file as found wins, and the store's version of the record it changed
// is kept in the backup folder. A file that still holds what the program
// left, however it was touched, is simply written on.
void TestLogStore::sameSizeOutsideChanges()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, outside);
    QFETCH(QString, then);
    QFETCH(bool, afterContact);
    QFETCH(bool, changed);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    if (afterContact)
        QVERIFY(logContact(t.owner, contact(4)));
    QCOMPARE(outside.size(), t.readStationFile("log.txt").size());
    changeOutside(t, how, outside);
    takeSteps(t, then);
    if (QTest::currentTestFailed())
        return;
    const bool save = then.startsWith("edit");
    // The file as found wins: the correction stays, in the file and in the
    // store, and the contact or the edit is made to it.
    QCOMPARE(t.owner.log.rec[2].LogCall, changed ? QStringLiteral("K2ABD") : QStringLiteral("K2ABC"));
    if (save)
        QCOMPARE(t.readStationFile("log.txt"), imageOf(t.owner.log));
    else
        QCOMPARE(t.readStationFile("log.txt"), outside + logRecordLine(contact(9)));
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    if (!changed) {
        QCOMPARE(backupFiles(t), QStringList());
        QCOMPARE(outsideWords(t.owner.log.outside), QString());
        return;
    }
    // The store's own version of the record is kept, and the status line
    // names the copy.
    const QString name = t.fake.clock.localNow().toString("yyyyMMddHHmm") + "-replaced.log";
    QCOMPARE(backupFiles(t), QStringList{name});
    QFile kept(QDir(t.owner.DataDir + "/BACKUP").filePath(name));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), logRecordLine(contact(2)));
    QCOMPARE(outsideWords(t.owner.log.outside), "log.txt changed outside: taken in. See BACKUP.");
    QCOMPARE(outsideDetail(t.owner.log.outside),
             "log.txt was changed outside the program, and the log now follows it. This program's earlier "
             "version of the contacts it changed is in "
                 + QDir::toNativeSeparators(t.owner.DataDir + "/BACKUP/" + name));
}

void TestLogStore::recordsAppendedOutsideAreTakenIn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("calls");
    const QByteArray one = logRecordLine(contact(7));
    QByteArray two = logRecordLine(contact(7)) + logRecordLine(contact(8));
    two.replace("\r\n", "\n");
    QTest::newRow("one record, then a contact")
        << "appended" << one << "contact 4" << QStringList{"K1ABC", "K2ABC", "K3ABC", "K7ABC", "K4ABC"};
    QTest::newRow("two records in LF lines, then a contact")
        << "appended" << two << "contact 4" << QStringList{"K1ABC", "K2ABC", "K3ABC", "K7ABC", "K8ABC", "K4ABC"};
    QTest::newRow("one record, then an edit")
        << "appended" << one << "edit 2" << QStringList{"K1ABC", "W1AW", "K3ABC", "K7ABC"};
    QTest::newRow("two records, then a deletion")
        << "appended" << two << "delete 2" << QStringList{"K1ABC", "K3ABC", "K7ABC", "K8ABC"};
    QTest::newRow("two records, then a look before a duplicate check")
        << "appended" << two << "look" << QStringList{"K1ABC", "K2ABC", "K3ABC", "K7ABC", "K8ABC"};
}

// Records that another program appended to "log.txt" stay in it and come
// into the store before its next write, in the file's order: the figures
// and the duplicate checks see them, and nothing is reported or kept aside.
void TestLogStore::recordsAppendedOutsideAreTakenIn()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, outside);
    QFETCH(QString, then);
    QFETCH(QStringList, calls);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    const quint64 changes = t.owner.log.changes;
    changeOutside(t, how, outside);
    takeSteps(t, then);
    if (QTest::currentTestFailed())
        return;
    if (then == "contact 4") {
        // The lines stay as the other program wrote them.
        QCOMPARE(t.readStationFile("log.txt"), logOf(3) + outside + logRecordLine(contact(4)));
        // The records taken in count as one change, the contact as another.
        QCOMPARE(t.owner.log.changes, changes + 2);
    } else if (then == "look") {
        QCOMPARE(t.owner.log.changes, changes + 1);
        QCOMPARE(t.readStationFile("log.txt"), logOf(3) + outside);
        // Taken in, they are not taken in again.
        QVERIFY(!takeInAppendedRecords(t.owner));
        QCOMPARE(t.owner.log.changes, changes + 1);
    }
    QCOMPARE(callsOf(t.owner.log), calls);
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls);
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    QCOMPARE(backupFiles(t), QStringList());
    // The records taken in are found by call, and the store is what a
    // reading of the file gives.
    QCOMPARE(t.owner.log.calls.withCall("K7ABC"), std::vector<int>{int(calls.indexOf("K7ABC")) + 1});
    std::vector<LogRecord> file;
    QVERIFY(readLogRecords(t.readStationFile("log.txt"), file));
    QCOMPARE(int(file.size()), t.owner.log.LogCount);
    for (int i = 1; i <= t.owner.log.LogCount; ++i)
        QVERIFY2(sameFields(t.owner.log.rec[size_t(i)], file[size_t(i - 1)]), qPrintable(QString::number(i)));
    // The next contact is appended as usual.
    QVERIFY(logContact(t.owner, contact(5)));
    QVERIFY(t.readStationFile("log.txt").endsWith(logRecordLine(contact(5))));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(callsOf(t.owner.log), calls << "K5ABC");
}

void TestLogStore::appendedRecordsBeyondTheCapacity()
{
    // Records appended outside past the log's capacity: what fits beside the
    // store's own and the new contact is taken in, the rest stays in the
    // file through the contact, an edit and a reload, and the operator is
    // told that the log is full.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(LogCapacity - 2)));
    appendOutside(t.stationFile("log.txt"), logRecordLine(contact(7)) + logRecordLine(contact(8)));
    QVERIFY(logContact(t.owner, contact(4)));
    QCOMPARE(t.owner.log.LogCount, LogCapacity);
    QCOMPARE(callsOf(t.owner.log).mid(LogCapacity - 3), (QStringList{"K10998ABC", "K7ABC", "K4ABC"}));
    // The file's calls, line by line: it holds more records than a log reads.
    const auto fileCalls = [&t] {
        QStringList calls;
        for (const QByteArray& line : t.readStationFile("log.txt").split('\n'))
            if (!line.isEmpty())
                calls << QString::fromLatin1(line.left(line.indexOf(','))).remove('"');
        return calls;
    };
    // The contact goes with the store's records, before those kept beyond.
    QCOMPARE(fileCalls().mid(LogCapacity - 3), (QStringList{"K10998ABC", "K7ABC", "K4ABC", "K8ABC"}));
    QCOMPARE(outsideWords(t.owner.log.outside), QString("Log full! 11000 contacts. log.txt holds more."));
    t.owner.log.rec[1].LogCall = "W1AW";
    QVERIFY(SaveLog(t.owner));
    const QStringList file = fileCalls();
    QCOMPARE(file.size(), LogCapacity + 1);
    QCOMPARE(file.first(), QString("W1AW"));
    QVERIFY(file.contains("K8ABC"));
    QVERIFY(LoadLog(t.owner));   // a band change
    QCOMPARE(t.owner.log.LogCount, LogCapacity);
    QCOMPARE(t.owner.log.rec[1].LogCall, QString("W1AW"));
    QCOMPARE(backupFiles(t), QStringList());
    QVERIFY(t.fake.dialogs.shown.isEmpty());
}

void TestLogStore::twoCopiesLoggingInTurn()
{
    // Two copies of the program on one station folder, each in its own
    // process, log in turn calls of the same length: each copy takes in the
    // other's contacts before its own, so the file and both stores hold
    // every contact, in the order logged, and neither operator is bothered.
    TestOwner a;
    a.makeUserFolders();
    a.writeStationFile("log.txt", logOf(2));
    QVERIFY(LoadLog(a.owner));
    SecondCopy b(a.owner.WorkDir);
    QVERIFY(b.started());
    QStringList calls{"K1ABC", "K2ABC"};
    for (int n = 3; n <= 8; ++n) {
        calls << contact(n).LogCall;
        if (n % 2) {
            QVERIFY(logContact(a.owner, contact(n)));
            QCOMPARE(callsOf(a.owner.log), calls);
        } else {
            QCOMPARE(b.ask("log " + QByteArray::number(n)), calls.join(' '));
        }
        QCOMPARE(callsOf(a.readStationFile("log.txt")), calls);
    }
    // The copy that logged first sees the other's last contact at its next
    // look before a duplicate check, write or reading.
    QVERIFY(takeInAppendedRecords(a.owner));
    QCOMPARE(callsOf(a.owner.log), calls);
    QVERIFY(LoadLog(a.owner));
    QCOMPARE(callsOf(a.owner.log), calls);
    QCOMPARE(a.owner.log.calls.withCall("K4ABC"), std::vector<int>{4});
    QCOMPARE(b.finish(), QStringLiteral("messages 0"));
    QVERIFY(a.fake.dialogs.shown.isEmpty());
    QCOMPARE(backupFiles(a), QStringList());
}

void TestLogStore::logReplacedByAFolderIsNamed_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("a contact") << false;
    QTest::newRow("an edit") << true;
}

void TestLogStore::logReplacedByAFolderIsNamed()
{
    // "log.txt" replaced by a folder during the run: what cannot be read is
    // "log.txt", and the message names it; nothing is written.
    QFETCH(bool, save);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(2)));
    const QString path = t.stationFile("log.txt");
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(t.fake.env.current).mkdir("log.txt"));
    if (save) {
        t.owner.log.rec[2] = contact(4);
        QVERIFY(!SaveLog(t.owner));
    } else {
        QVERIFY(logContact(t.owner, contact(3)));
        QCOMPARE(t.owner.log.LogCount, 3);
        QCOMPARE(t.owner.log.waiting, 1);
    }
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Unable to write file."});
    const QString message = t.fake.dialogs.messages().first();
    QVERIFY2(message.contains("could not be read:\n\n" + QDir::toNativeSeparators(path) + "\n\n"), qPrintable(message));
    QVERIFY2(!message.contains("BACKUP"), qPrintable(message));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(backupFiles(t), QStringList());
}

void TestLogStore::fileAsFoundWins_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("replaced");
    const QByteArray l1 = logRecordLine(contact(1)), l2 = logRecordLine(contact(2)), l3 = logRecordLine(contact(3));
    LogRecord corrected = contact(2);
    corrected.LogCall = "K2ABD";
    const QByteArray c2 = logRecordLine(corrected);
    LogRecord edited = contact(3);
    edited.LogCall = "W1AW";   // the program's own edit of record 3
    const QByteArray e3 = logRecordLine(edited);
    const QByteArray l4 = logRecordLine(contact(4)), l7 = logRecordLine(contact(7));
    const QByteArray open9 = logRecordLine(contact(9)).chopped(2);
    QTest::newRow("a last line without its line end, then a contact")
        << "written" << l1 + l2 + l3 + open9 << "contact 4" << l1 + l2 + l3 + open9 + "\r\n" + l4 << QByteArray();
    QTest::newRow("a letter corrected, then a contact")
        << "written" << l1 + c2 + l3 << "contact 4" << l1 + c2 + l3 + l4 << l2;
    QTest::newRow("a letter corrected, then a look") << "written" << l1 + c2 + l3 << "look" << l1 + c2 + l3 << l2;
    QTest::newRow("a letter corrected, then an edit of another record")
        << "written" << l1 + c2 + l3 << "edit 3" << l1 + c2 + e3 << l2;
    QTest::newRow("a letter corrected, then a deletion")
        << "written" << l1 + c2 + l3 << "delete 1" << c2 + l3 << l2;
    QTest::newRow("another copy's edit and contact, then a contact")
        << "written" << l1 + c2 + l3 + l7 << "contact 4" << l1 + c2 + l3 + l7 + l4 << l2;
    QTest::newRow("another copy's edit and contact, then an edit")
        << "written" << l1 + c2 + l3 + l7 << "edit 3" << l1 + c2 + e3 + l7 << l2;
    // Both changed record 3: the program's own change wins and the file's
    // version is kept.
    LogRecord changed3 = contact(3);
    changed3.LogCounty = "Marrow";
    const QByteArray other3 = logRecordLine(changed3);
    QTest::newRow("the record edited here changed outside too")
        << "written" << l1 + l2 + other3 << "edit 3" << l1 + l2 + e3 << other3;

    LogRecord retimed = contact(2);
    retimed.LogTime = "14:12:00";   // the PC's clock was off
    const QByteArray t2 = logRecordLine(retimed);
    QTest::newRow("a time corrected, then a contact")
        << "written" << l1 + t2 + l3 << "contact 4" << l1 + t2 + l3 + l4 << l2;
    QTest::newRow("a line moved, then a contact")
        << "written" << l2 + l3 + l1 << "contact 4" << l2 + l3 + l1 + l4 << QByteArray();
    QByteArray lf = l1 + c2 + l3;
    lf.replace("\r\n", "\n");
    QTest::newRow("LF line ends and a letter corrected, then a contact")
        << "written" << lf << "contact 4" << lf + l4 << l2;
}

// "log.txt" changed outside, still a log of at least as many records: the
// file as found wins. The store takes its records, the program's own change
// is made to them, the store's version of each record the file changed is
// kept in BACKUP, and the status line says so; no message box opens.
void TestLogStore::fileAsFoundWins()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, outside);
    QFETCH(QString, then);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, replaced);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    const quint64 changes = t.owner.log.changes;
    changeOutside(t, how, outside);
    takeSteps(t, then);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.readStationFile("log.txt"), file);
    QCOMPARE(imageOf(t.owner.log), logOf(0) + [&] {
        std::vector<LogRecord> records;
        readLogRecords(file, records);
        QByteArray lines;
        for (const LogRecord& r : records)
            lines += logRecordLine(r);
        return lines;
    }());
    QVERIFY(t.owner.log.changes > changes);
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    for (int i = 1; i <= t.owner.log.LogCount; ++i)
        QVERIFY(t.owner.log.calls.withCall(t.owner.log.rec[size_t(i)].LogCall).size() >= 1);
    if (replaced.isEmpty()) {
        QCOMPARE(backupFiles(t), QStringList());
        QCOMPARE(outsideWords(t.owner.log.outside), QString());
    } else {
        QCOMPARE(backupFiles(t), QStringList{replacedName(t)});
        QCOMPARE(backupFile(t, replacedName(t)), replaced);
        QVERIFY2(outsideDetail(t.owner.log.outside).endsWith(replacedName(t)), qPrintable(outsideDetail(t.owner.log.outside)));
    }
    // The store is what a reading of the file gives, and the next contact is
    // appended to it.
    t.owner.log.outside = {};
    QVERIFY(!takeInAppendedRecords(t.owner));
    QVERIFY(logContact(t.owner, contact(5)));
    QCOMPARE(t.readStationFile("log.txt"), file + logRecordLine(contact(5)));
    QCOMPARE(outsideWords(t.owner.log.outside), QString());
}

void TestLogStore::handCorrectionKeptThroughAContactAndAnEdit()
{
    // One letter of a call fixed by hand in an editor: the next contact and
    // the next edit both leave it in "log.txt" and bring it into the store.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    QByteArray fixed = logOf(3);
    fixed.replace("K2ABC", "K2ABD");
    QVERIFY(renameOver(t, fixed));   // saved as a new file renamed over the old one
    QVERIFY(logContact(t.owner, contact(4)));
    QCOMPARE(t.readStationFile("log.txt"), fixed + logRecordLine(contact(4)));
    QCOMPARE(callsOf(t.owner.log), QStringList({"K1ABC", "K2ABD", "K3ABC", "K4ABC"}));
    QCOMPARE(t.owner.log.calls.withCall("K2ABD"), std::vector<int>{2});
    QVERIFY(t.owner.log.calls.withCall("K2ABC").empty());
    // Another letter fixed in place, then an edit here of another record.
    const QString path = t.stationFile("log.txt");
    writeInPlace(path, t.readStationFile("log.txt").indexOf("K3ABC"), "K3ABE");
    t.owner.log.rec[1].LogCounty = "Ambrose";
    QVERIFY(SaveLog(t.owner));
    QCOMPARE(callsOf(t.readStationFile("log.txt")), QStringList({"K1ABC", "K2ABD", "K3ABE", "K4ABC"}));
    QCOMPARE(callsOf(t.owner.log), QStringList({"K1ABC", "K2ABD", "K3ABE", "K4ABC"}));
    QCOMPARE(t.owner.log.rec[1].LogCounty, QString("Ambrose"));
    QVERIFY(t.readStationFile("log.txt").startsWith(logRecordLine(t.owner.log.rec[1])));
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    // Each time the store's own version was kept, never over the other.
    const QString stamp = t.fake.clock.localNow().toString("yyyyMMddHHmm");
    QCOMPARE(backupFiles(t), QStringList({stamp + "-replaced-2.log", stamp + "-replaced.log"}));
    QCOMPARE(backupFile(t, stamp + "-replaced.log"), logRecordLine(contact(2)));
    QCOMPARE(backupFile(t, stamp + "-replaced-2.log"), logRecordLine(contact(3)));
    QVERIFY(outsideDetail(t.owner.log.outside).endsWith(stamp + "-replaced-2.log"));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(callsOf(t.owner.log), QStringList({"K1ABC", "K2ABD", "K3ABE", "K4ABC"}));
}

void TestLogStore::fileAsFoundWinsWhenItsCopyCannotBeKept()
{
    // The backup folder cannot be made: the correction still wins and the
    // contact is logged; the status line says that the store's version could
    // not be kept.
    TestOwner t;
    t.makeUserFolders();
    QVERIFY(QDir(t.owner.DataDir).rmdir("BACKUP"));
    QFile blocker(t.owner.DataDir + "/BACKUP");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.writeStationFile("log.txt", logOf(2));
    QVERIFY(LoadLog(t.owner));
    QByteArray outside = logOf(2);
    outside.replace("K2ABC", "K2ABD");
    t.writeStationFile("log.txt", outside);
    QVERIFY(logContact(t.owner, contact(3)));
    QCOMPARE(t.readStationFile("log.txt"), outside + logRecordLine(contact(3)));
    QCOMPARE(t.owner.log.rec[2].LogCall, QString("K2ABD"));
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    QCOMPARE(outsideWords(t.owner.log.outside), QString("log.txt changed outside: taken in. No copy kept!"));
    QVERIFY2(outsideDetail(t.owner.log.outside).contains("could not be kept in"), qPrintable(outsideDetail(t.owner.log.outside)));
}

void TestLogStore::writeBetweenTheLookAndTheAppend_data()
{
    QTest::addColumn<QByteArray>("between");   // appended by another writer after the look
    QTest::addColumn<QStringList>("calls");
    QByteArray two = logRecordLine(contact(7)) + logRecordLine(contact(8));
    QTest::newRow("one contact") << logRecordLine(contact(7))
                                 << QStringList{"K1ABC", "K2ABC", "K3ABC", "K7ABC", "K4ABC"};
    QTest::newRow("two contacts in LF lines") << two.replace("\r\n", "\n")
                                              << QStringList{"K1ABC", "K2ABC", "K3ABC", "K7ABC", "K8ABC", "K4ABC"};
}

// Another writer appends between the append's look and its write: its
// records come into the store before the contact, in the file's order, and
// the mark stands for the file as it is, so nothing is later taken for a
// change.
void TestLogStore::writeBetweenTheLookAndTheAppend()
{
    QFETCH(QByteArray, between);
    QFETCH(QStringList, calls);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    const QString path = t.stationFile("log.txt");
    int looks = 0;
    t.owner.log.afterLook = [&] {
        if (looks++ == 0)
            appendOutside(path, between);
    };
    QVERIFY(logContact(t.owner, contact(4)));
    t.owner.log.afterLook = {};
    QCOMPARE(t.readStationFile("log.txt"), logOf(3) + between + logRecordLine(contact(4)));
    QCOMPARE(callsOf(t.owner.log), calls);
    QCOMPARE(t.owner.log.calls.withCall("K4ABC"), std::vector<int>{int(calls.size())});
    QVERIFY(!takeInAppendedRecords(t.owner));
    QVERIFY(logContact(t.owner, contact(5)));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(callsOf(t.owner.log), calls << "K5ABC");
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    QCOMPARE(backupFiles(t), QStringList());
    QCOMPARE(outsideWords(t.owner.log.outside), QString());
}

// A letter changed in place (same file, same size) between the append's
// look and its write, within the same tick of the file clock: the append
// does not take it for its own. The change wins as any correction does.
void TestLogStore::sameSizeChangeInPlaceDuringTheAppend()
{
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    QVERIFY(logContact(t.owner, contact(4)));   // the mark of the program's own write
    const QString path = t.stationFile("log.txt");
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    t.owner.log.afterLook = [&] { writeInPlace(path, t.readStationFile("log.txt").indexOf("K2ABC"), "K2ABD"); };
    QVERIFY(logContact(t.owner, contact(5)));
    t.owner.log.afterLook = {};
    QByteArray expected = logOf(5);
    expected.replace("K2ABC", "K2ABD");
    QCOMPARE(t.readStationFile("log.txt"), expected);
    QCOMPARE(callsOf(t.owner.log), QStringList({"K1ABC", "K2ABD", "K3ABC", "K4ABC", "K5ABC"}));
    QCOMPARE(backupFile(t, replacedName(t)), logRecordLine(contact(2)));
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    // The same once the program's time was put back on the file.
    t.owner.log.afterLook = [&] {
        writeInPlace(path, t.readStationFile("log.txt").indexOf("K3ABC"), "K3ABD");
        const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    };
    QVERIFY(logContact(t.owner, contact(6)));
    t.owner.log.afterLook = {};
    QCOMPARE(callsOf(t.owner.log), QStringList({"K1ABC", "K2ABD", "K3ABD", "K4ABC", "K5ABC", "K6ABC"}));
    QCOMPARE(callsOf(t.readStationFile("log.txt")), callsOf(t.owner.log));
    QVERIFY(!takeInAppendedRecords(t.owner));
}

// Another writer appends a whole contact every fraction of a millisecond to a
// large log while the program reads it (looks before duplicate checks,
// reloads) and logs its own contacts: no read is taken for a change, nothing
// is kept aside, no message opens, and every contact of both is in the file
// and in the store.
void TestLogStore::fastWriterDuringSlowReads()
{
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(9000)));
    const QByteArray path = QFile::encodeName(t.stationFile("log.txt"));
    std::atomic<bool> done{false};
    constexpr int written = 800;
    std::thread writer([&] {
        for (int i = 0; i < written; ++i) {
            const QByteArray line = logRecordLine(contact(20000 + i));
            const int fd = ::open(path.constData(), O_WRONLY | O_APPEND);
            if (fd >= 0) {
                (void)!::write(fd, line.constData(), size_t(line.size()));
                ::close(fd);
            }
            const timespec pause{0, 300000};
            nanosleep(&pause, nullptr);
        }
        done = true;
    });
    int logged = 0;
    for (int turn = 0; !done || logged < 9; ++turn) {
        takeInAppendedRecords(t.owner);
        if (logged < 9 && logContact(t.owner, contact(10000 + logged)))
            ++logged;
        if (turn % 2)
            LoadLog(t.owner);
    }
    writer.join();
    takeInAppendedRecords(t.owner);
    QCOMPARE(logged, 9);
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    QCOMPARE(backupFiles(t), QStringList());
    const QStringList file = callsOf(t.readStationFile("log.txt"));
    QCOMPARE(file.size(), 9000 + written + 9);
    QCOMPARE(callsOf(t.owner.log), file);
    for (int i = 0; i < written; ++i)
        QVERIFY(file.contains(contact(20000 + i).LogCall));
    for (int i = 0; i < 9; ++i)
        QVERIFY(file.contains(contact(10000 + i).LogCall));
}

void TestLogStore::copiesSerialiseTheirLookAndWrite_data()
{
    QTest::addColumn<bool>("copyDeletes");   // once free, the other copy first deletes K2ABC
    QTest::addColumn<QStringList>("calls");  // log.txt and the store once written
    QTest::newRow("what the holder appended") << false << QStringList{"W1AW", "K2ABC", "K7ABC", "K5ABC"};
    QTest::newRow("then its deletion") << true << QStringList{"W1AW", "K7ABC", "K5ABC"};
}

void TestLogStore::copiesSerialiseTheirLookAndWrite()
{
    // While another copy holds the station folder's lock, nothing waits for
    // it (no wait on the program's clock, and a lock that blocked would
    // never return here): a contact, an edit, two deletions and a band
    // change's read of the grown file wait in the store, the status line's
    // words say so, and no message opens. Once the lock is free, the store
    // does them by itself: the change goes to the file as found, the
    // contact behind what that copy wrote.
    QFETCH(bool, copyDeletes);
    QFETCH(QStringList, calls);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(4)));
    QSignalSpy told(&logWaits(t.owner), &LogWaits::storeChanged);
    test::FolderLockHeld folder(t.owner.WorkDir);
    QVERIFY(folder.held());
    QVERIFY(logContact(t.owner, contact(5)));
    QCOMPARE(t.owner.log.waiting, 1);
    QCOMPARE(waitingNote(t.owner.log), QString("log.txt held by another copy: 1 contact waits."));
    QVERIFY(!WriteWaitingContacts(t.owner));
    // The holder appends; a band change reads nothing while it holds the lock.
    appendOutside(t.stationFile("log.txt"), logRecordLine(contact(7)));
    QVERIFY(LoadLog(t.owner));
    QVERIFY(t.owner.log.readWaits);
    QCOMPARE(callsOf(t.owner.log), QStringList({"K1ABC", "K2ABC", "K3ABC", "K4ABC", "K5ABC"}));
    t.owner.log.rec[1].LogCall = "W1AW";
    QVERIFY(SaveLog(t.owner));
    QVERIFY(DeleteLogRecord(t.owner, 3));
    QVERIFY(DeleteLogRecord(t.owner, 3));
    QVERIFY(LoadLog(t.owner));   // the reload after a change keeps it
    QCOMPARE(callsOf(t.owner.log), QStringList({"W1AW", "K2ABC", "K5ABC"}));
    QCOMPARE(waitingNote(t.owner.log), QString("log.txt held by another copy: 1 contact and a change wait."));
    QCOMPARE(t.readStationFile("log.txt"), logOf(4) + logRecordLine(contact(7)));
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    QVERIFY(t.fake.clock.holds.isEmpty());
    QVERIFY(t.fake.clock.sleeps.isEmpty());
    QCOMPARE(told.size(), 0);

    folder.release();
    if (copyDeletes) {
        const QByteArray lines = t.readStationFile("log.txt");
        QVERIFY(writeAsAnotherCopy(t, logRecordLine(contact(1)) + lines.sliced(logOf(2).size())));
    }
    QTRY_COMPARE(callsOf(t.readStationFile("log.txt")), calls);
    QCOMPARE(callsOf(t.owner.log), calls);
    QCOMPARE(t.owner.log.waiting, 0);
    QVERIFY(!t.owner.log.changeWaits);
    QVERIFY(!t.owner.log.readWaits);
    QCOMPARE(waitingNote(t.owner.log), QString());
    QCOMPARE(told.size(), 1);
    QCOMPARE(t.fake.dialogs.titles(), QStringList());
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(callsOf(t.owner.log), calls);
}

void TestLogStore::aChangeStillWaitingAtTheCloseIsKept()
{
    // The lock still held at the end (waited for on the program's clock): the
    // edit that waited goes, with the whole log, into a new backup, named.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(2)));
    test::FolderLockHeld folder(t.owner.WorkDir);
    QVERIFY(folder.held());
    t.owner.log.rec[2].LogCall = "W2AW";
    QVERIFY(SaveLog(t.owner));
    CloseLog(t.owner);
    folder.release();
    QCOMPARE(t.readStationFile("log.txt"), logOf(2));
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Unable to write file."});
    const QString message = t.fake.dialogs.messages().first();
    QVERIFY2(message.startsWith("A change to the log (an edit or a deletion) could not be written to"), qPrintable(message));
    const QString name = t.fake.clock.localNow().toString("yyyyMMddHHmm") + ".log";
    QVERIFY2(message.endsWith(QDir::toNativeSeparators(t.owner.DataDir + "/BACKUP/" + name)), qPrintable(message));
    QCOMPARE(callsOf(backupFile(t, name)), QStringList({"K1ABC", "W2AW"}));
    int waited = 0;
    for (const int ms : t.fake.clock.holds)
        waited += ms;
    QCOMPARE(waited, CloseLockWaitMs);
}

void TestLogStore::anotherCopysChangeIsTakenInAsItStands_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("calls");   // log.txt and the store after it
    QTest::addColumn<QByteArray>("replaced");
    const QByteArray l2 = logRecordLine(contact(2)), l3 = logRecordLine(contact(3)), l4 = logRecordLine(contact(4));
    LogRecord fixed = contact(4);
    fixed.LogCall = "K4ABD";
    const QByteArray without2 = logRecordLine(contact(1)) + logRecordLine(contact(3)) + logRecordLine(contact(4));
    QTest::newRow("a deletion, then a contact")
        << "by a copy" << without2 << "contact 9" << QStringList{"K1ABC", "K3ABC", "K4ABC", "K9ABC"} << l2;
    QTest::newRow("a deletion, then an edit of a later record")
        << "by a copy" << without2 << "edit 4" << QStringList{"K1ABC", "K3ABC", "W1AW"} << l2;
    QTest::newRow("a deletion, then a deletion of a later record")
        << "by a copy" << without2 << "delete 3" << QStringList{"K1ABC", "K4ABC"} << l2;
    QTest::newRow("a deletion, then a deletion of an earlier record")
        << "by a copy" << without2 << "delete 1" << QStringList{"K3ABC", "K4ABC"} << l2;
    // The records are told by what they hold, not where they stand.
    QTest::newRow("a deletion and a contact there, then an edit of the last record here")
        << "by a copy" << without2 + logRecordLine(contact(8)) << "edit 4"
        << QStringList{"K1ABC", "K3ABC", "W1AW", "K8ABC"} << l2;
    // Another contact in the place of the record deleted or edited here
    // stays: it is not the same contact.
    const QByteArray without4 = logOf(3) + logRecordLine(contact(8));
    QTest::newRow("the last record deleted and a contact there, then the same deletion here")
        << "by a copy" << without4 << "delete 4" << QStringList{"K1ABC", "K2ABC", "K3ABC", "K8ABC"}
        << QByteArray();
    QTest::newRow("the last record deleted and a contact there, then an edit of it here")
        << "by a copy" << without4 << "edit 4" << QStringList{"K1ABC", "K2ABC", "K3ABC", "W1AW", "K8ABC"}
        << QByteArray();
    // The same contact changed on both sides, a contact behind it there.
    QByteArray fixed4 = logOf(4) + logRecordLine(contact(8));
    fixed4.replace("K4ABC", "K4ABD");
    QTest::newRow("the last record fixed and a contact there, then an edit of it here")
        << "by a copy" << fixed4 << "edit 4" << QStringList{"K1ABC", "K2ABC", "K3ABC", "W1AW", "K8ABC"}
        << logRecordLine(fixed);
    // One contact changed in one field there and in another here: one
    // contact still, this copy's version wins, the other's kept.
    LogRecord recalled = contact(2);
    recalled.LogCall = "K2XYZ";
    QTest::newRow("a call corrected there, then the time of that contact here")
        << "by a copy" << logRecordLine(contact(1)) + logRecordLine(recalled) + l3 + l4 << "retime 2"
        << QStringList{"K1ABC", "K2ABC", "K3ABC", "K4ABC"} << logRecordLine(recalled);
    QTest::newRow("a contact put first there, then an edit here")
        << "by a copy" << logRecordLine(contact(8)) + logOf(4) << "edit 2"
        << QStringList{"K8ABC", "K1ABC", "W1AW", "K3ABC", "K4ABC"} << QByteArray();
    QTest::newRow("a new log, then a contact") << "by a copy" << QByteArray() << "contact 9" << QStringList{"K9ABC"}
                                               << logOf(4);
    QTest::newRow("a restore of an older log, then a contact")
        << "by a copy" << logOf(2) << "contact 9" << QStringList{"K1ABC", "K2ABC", "K9ABC"} << l3 + l4;
}

void TestLogStore::anotherCopysChangeIsTakenInAsItStands()
{
    // Another copy's change under the lock, fewer records included, is taken
    // in as a hand correction is; only a change no copy made is written over
    // from memory (appendAfterAnOutsideChange).
    QFETCH(QString, how);
    QFETCH(QByteArray, outside);
    QFETCH(QString, then);
    QFETCH(QStringList, calls);
    QFETCH(QByteArray, replaced);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(4)));
    changeOutside(t, how, outside);
    takeSteps(t, then);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls);
    QCOMPARE(callsOf(t.owner.log), calls);
    if (replaced.isEmpty()) {
        QCOMPARE(backupFiles(t), QStringList());
    } else {
        QCOMPARE(backupFile(t, replacedName(t)), replaced);
        QCOMPARE(outsideWords(t.owner.log.outside), QString("log.txt changed outside: taken in. See BACKUP."));
    }
    QVERIFY(t.fake.dialogs.shown.isEmpty());
}

void TestLogStore::copysNoteHoldsOnlyForTheFileItDescribes()
{
    // Another copy deletes a record; a third program appends one, and this
    // copy takes both in. An editor, open since before the append, saves
    // the other copy's bytes over the file in place: the same bytes as the
    // note describes, but not the file it describes. That is a loss no copy
    // made: the file is written again from memory, the record appended kept.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(4)));
    const QByteArray without2 = logRecordLine(contact(1)) + logRecordLine(contact(3)) + logRecordLine(contact(4));
    QVERIFY(writeAsAnotherCopy(t, without2));
    const QString path = t.stationFile("log.txt");
    appendOutside(path, logRecordLine(contact(7)));
    QVERIFY(takeInAppendedRecords(t.owner));
    QCOMPARE(callsOf(t.owner.log), (QStringList{"K1ABC", "K3ABC", "K4ABC", "K7ABC"}));
    writeInPlace(path, 0, without2);
    QCOMPARE(::truncate(QFile::encodeName(path).constData(), without2.size()), 0);
    QVERIFY(logContact(t.owner, contact(5)));
    QCOMPARE(callsOf(t.readStationFile("log.txt")), (QStringList{"K1ABC", "K3ABC", "K4ABC", "K7ABC", "K5ABC"}));
    QCOMPARE(t.fake.dialogs.shown.size(), 1);   // rewritten from memory, the file as found kept
}

void TestLogStore::aCorrectionOfTheSameSizeSurvivesACopysAppend()
{
    // A hand correction that keeps the file's size, then another copy
    // appends a contact: its note says it grew the corrected file, not the
    // one this copy left, so this copy reads the file whole and the
    // correction is taken in, and kept by its next rewrite.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(4)));
    TestOwner other;
    other.makeUserFolders();
    other.owner.WorkDir = t.owner.WorkDir;
    QVERIFY(LoadLog(other.owner));
    const QString path = t.stationFile("log.txt");
    writeInPlace(path, logRecordLine(contact(1)).size(), "\"K2ABD\"");
    QVERIFY(logContact(other.owner, contact(5)));
    QCOMPARE(callsOf(other.owner.log), (QStringList{"K1ABC", "K2ABD", "K3ABC", "K4ABC", "K5ABC"}));
    QVERIFY(logContact(t.owner, contact(6)));
    QCOMPARE(callsOf(t.owner.log), (QStringList{"K1ABC", "K2ABD", "K3ABC", "K4ABC", "K5ABC", "K6ABC"}));
    t.owner.log.rec[1].LogRstSent = "579";
    QVERIFY(SaveLog(t.owner));
    QCOMPARE(callsOf(t.readStationFile("log.txt")), callsOf(t.owner.log));
}

void TestLogStore::copysNoteIsOnlyAFileOfItsOwn_data()
{
    QTest::addColumn<QString>("thing");   // what stands where the copies' note goes
    QTest::addColumn<QString>("to");      // the file it leads to
    QTest::newRow("symbolic link to log.txt") << "symlink" << "log.txt";
    QTest::newRow("hard link to log.txt") << "hard link" << "log.txt";
    QTest::newRow("symbolic link to another file") << "symlink" << "notes.txt";
    QTest::newRow("hard link to another file") << "hard link" << "notes.txt";
    QTest::newRow("FIFO") << "fifo" << "";
    QTest::newRow("folder") << "folder" << "";
}

void TestLogStore::copysNoteIsOnlyAFileOfItsOwn()
{
    // The note is never written through a link nor waited on: what stands
    // at its name is set aside, untouched, and the operator told once.
    QFETCH(QString, thing);
    QFETCH(QString, to);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    t.writeStationFile("notes.txt", "the operator's notes\n");
    const QByteArray note = QFile::encodeName(t.stationFile(".log.txt.written"));
    const QByteArray target = QFile::encodeName(t.stationFile(to));
    if (thing == "symlink")
        QCOMPARE(::symlink(target.constData(), note.constData()), 0);
    else if (thing == "hard link")
        QCOMPARE(::link(target.constData(), note.constData()), 0);
    else if (thing == "folder")
        QCOMPARE(::mkdir(note.constData(), 0755), 0);
    else
        QCOMPARE(::mkfifo(note.constData(), 0644), 0);
    struct stat was {};
    QCOMPARE(::lstat(note.constData(), &was), 0);
    QVERIFY(!readCopyNote(t.stationFile("log.txt")));   // not read, nor waited on
    QVERIFY(logContact(t.owner, contact(4)));
    QVERIFY(logContact(t.owner, contact(5)));
    QCOMPARE(t.readStationFile("log.txt"), logOf(5));
    QCOMPARE(t.readStationFile("notes.txt"), QByteArray("the operator's notes\n"));
    // Set aside as it was, and the note a file of its own again.
    struct stat aside {}, now {};
    QCOMPARE(::lstat(QFile::encodeName(t.stationFile(".log.txt.written-aside")).constData(), &aside), 0);
    QCOMPARE(aside.st_ino, was.st_ino);
    QCOMPARE(::lstat(note.constData(), &now), 0);
    QVERIFY(S_ISREG(now.st_mode));
    QCOMPARE(now.st_nlink, nlink_t(1));
    QVERIFY(readCopyNote(t.stationFile("log.txt")).has_value());
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"log.txt"});
    QVERIFY(t.fake.dialogs.messages().first().contains(".log.txt.written-aside"));
}

void TestLogStore::recordsPastTheCapacityStayOnEveryPath_data()
{
    QTest::addColumn<QString>("how");   // how another writer took the log past its capacity
    QTest::newRow("another copy's edit with records added") << "copy";
    QTest::newRow("a correction by hand with records added") << "hand";
    QTest::newRow("records appended, then a reload") << "reload";
}

void TestLogStore::recordsPastTheCapacityStayOnEveryPath()
{
    // However another writer puts more records in "log.txt" than the log
    // holds, what fits is taken in, the operator is told the log is full,
    // and no record leaves the file: not by an edit here, not by a
    // deletion (which takes one more in), not by a reload.
    QFETCH(QString, how);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(LogCapacity - 2)));
    const QByteArray more = fiveMore();
    QByteArray file = logOf(LogCapacity - 2);
    if (how != "reload")
        file.replace("K1ABC", "K1ABD");
    file += more;
    if (how == "copy") {
        QVERIFY(writeAsAnotherCopy(t, file));
        QVERIFY(takeInAppendedRecords(t.owner));
    } else if (how == "hand") {
        t.writeStationFile("log.txt", file);
        QVERIFY(takeInAppendedRecords(t.owner));
    } else {
        appendOutside(t.stationFile("log.txt"), more);
        QVERIFY(LoadLog(t.owner));   // a band change
        QCOMPARE(t.exitCode, -1);
    }
    const auto fileCalls = [&t] {
        QStringList calls;
        for (const QByteArray& line : t.readStationFile("log.txt").split('\n'))
            if (!line.isEmpty())
                calls << QString::fromLatin1(line.left(line.indexOf(','))).remove('"');
        return calls;
    };
    QCOMPARE(t.owner.log.LogCount, LogCapacity);
    QCOMPARE(outsideWords(t.owner.log.outside), QString("Log full! 11000 contacts. log.txt holds more."));
    QCOMPARE(callsOf(t.owner.log).mid(LogCapacity - 3), (QStringList{"K10998ABC", "W1XX", "W2XX"}));
    QCOMPARE(fileCalls().mid(LogCapacity - 1), (QStringList{"W2XX", "W3XX", "W4XX", "W5XX"}));
    t.owner.log.rec[2].LogCall = "W1AW";
    QVERIFY(SaveLog(t.owner));
    QStringList calls = fileCalls();
    QCOMPARE(calls.size(), LogCapacity + 3);
    QCOMPARE(calls[1], QString("W1AW"));
    QCOMPARE(calls.mid(LogCapacity - 1), (QStringList{"W2XX", "W3XX", "W4XX", "W5XX"}));
    QVERIFY(DeleteLogRecord(t.owner, 3));
    calls = fileCalls();
    QCOMPARE(calls.size(), LogCapacity + 2);
    QVERIFY(!calls.contains("K3ABC"));
    QCOMPARE(t.owner.log.LogCount, LogCapacity);
    QCOMPARE(t.owner.log.rec[size_t(LogCapacity)].LogCall, QString("W3XX"));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(t.owner.log.LogCount, LogCapacity);
    QCOMPARE(fileCalls().size(), LogCapacity + 2);
    QCOMPARE(t.exitCode, -1);
    QVERIFY(t.fake.dialogs.shown.isEmpty());
}

void TestLogStore::aFolderThatTakesNoLockIsNotWritten()
{
    // A station folder that takes no lock (the shim makes it so) is
    // not written: the contact waits as after a failed write, and is
    // written with the next contact once the folder takes the lock again.
    if (!qEnvironmentVariableIsSet("ZR_LOGFILE_SHIM"))
        QSKIP("needs the log file shim preloaded");
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(2)));
    qputenv("ZR_FLOCK_FAILS", "1");
    const bool logged = logContact(t.owner, contact(3));
    qunsetenv("ZR_FLOCK_FAILS");
    QVERIFY(logged);
    QCOMPARE(t.readStationFile("log.txt"), logOf(2));
    QCOMPARE(t.owner.log.waiting, 1);
    QCOMPARE(t.fake.dialogs.shown.size(), 1);
    QVERIFY(logContact(t.owner, contact(4)));
    QCOMPARE(t.readStationFile("log.txt"), logOf(4));
    QCOMPARE(t.owner.log.waiting, 0);
}

void TestLogStore::aFailedAppendNeverCutsWhatAnotherAppended()
{
    // The flush of the contact's line fails after another program appended
    // a record behind it: the file is not cut back over that record. The
    // line is in the file: the contact is not written again (one contact,
    // one record), the failure is reported, and the next write keeps the
    // record.
    if (!qEnvironmentVariableIsSet("ZR_LOGFILE_SHIM"))
        QSKIP("needs the log file shim preloaded");
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(2)));
    qputenv("ZR_FSYNC_APPEND", logRecordLine(contact(7)));
    QVERIFY(logContact(t.owner, contact(3)));
    qunsetenv("ZR_FSYNC_APPEND");
    QCOMPARE(t.owner.log.waiting, 0);
    QCOMPARE(t.readStationFile("log.txt"), logOf(3) + logRecordLine(contact(7)));
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Unable to write file."});
    QVERIFY(logContact(t.owner, contact(4)));
    const QStringList calls{"K1ABC", "K2ABC", "K3ABC", "K7ABC", "K4ABC"};
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls);
    QCOMPARE(callsOf(t.owner.log), calls);
}

void TestLogStore::aReloadKeepsWhatACutTookAway()
{
    // Another program cuts "log.txt" short during the run and a band change
    // reloads the log: the store keeps the records the cut took, and the
    // next contact writes the file again from memory, the file as found kept.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(4)));
    QVERIFY(logContact(t.owner, contact(5)));
    t.writeStationFile("log.txt", logOf(3));
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(imageOf(t.owner.log), logOf(5));
    QVERIFY(logContact(t.owner, contact(6)));
    QCOMPARE(t.readStationFile("log.txt"), logOf(6));
    QCOMPARE(t.fake.dialogs.shown.size(), 1);
    QVERIFY(backupFiles(t).join(' ').contains("-found.log"));
}

void TestLogStore::aChangeNoCopyMadeLosesNoRecord_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("calls");
    const QByteArray k7 = logRecordLine(contact(7)), k8 = logRecordLine(contact(8));
    const QByteArray without23 = logRecordLine(contact(1)) + logRecordLine(contact(4));
    const QStringList all{"K1ABC", "K2ABC", "K3ABC", "K4ABC", "K7ABC", "K5ABC"};
    // Another copy's deletion whose note a touch no longer matches, with
    // a contact behind it: nothing is dropped.
    QTest::newRow("two lost, one added") << "written" << without23 + k7 << "contact 5" << all;
    QTest::newRow("two lost, one added; a reload") << "written" << without23 + k7 << "reload, contact 5" << all;
    // An editor opened before two contacts were logged saves two others:
    // as many records, yet two lost.
    // The records lost come back where they stood.
    const QStringList both{"K1ABC", "K2ABC", "K3ABC", "K4ABC", "K7ABC", "K8ABC", "K5ABC"};
    QTest::newRow("as many records, two others") << "written" << logOf(2) + k7 + k8 << "contact 5" << both;
    QTest::newRow("as many records, two others; a reload")
        << "written" << logOf(2) + k7 + k8 << "reload, contact 5" << both;
}

void TestLogStore::aChangeNoCopyMadeLosesNoRecord()
{
    // A change that no copy made loses no record: the records it took away
    // come back, the records it added stay, the file as found is kept in
    // BACKUP and the operator is told; a reload before keeps them too.
    QFETCH(QString, how);
    QFETCH(QByteArray, outside);
    QFETCH(QString, then);
    QFETCH(QStringList, calls);
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(2)));
    QVERIFY(logContact(t.owner, contact(3)));
    QVERIFY(logContact(t.owner, contact(4)));
    changeOutside(t, how, outside);
    takeSteps(t, then);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls);
    QCOMPARE(callsOf(t.owner.log), calls);
    QCOMPARE(t.fake.dialogs.shown.size(), 1);
    QVERIFY(backupFiles(t).join(' ').contains("-found.log"));
}

void TestLogStore::recordsPutBackAreWrittenAfterAnAppendDuringTheWrite()
{
    // Records a change no copy made took away come back; another program
    // appends while the log is written with them, so the write starts over:
    // they are still written, and a reload keeps them.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(2)));
    QVERIFY(logContact(t.owner, contact(3)));
    QVERIFY(logContact(t.owner, contact(4)));
    t.writeStationFile("log.txt", logRecordLine(contact(1)) + logRecordLine(contact(4)));
    const QString path = t.stationFile("log.txt");
    bool appended = false;
    t.owner.log.afterLook = [&] {
        if (!std::exchange(appended, true))
            appendOutside(path, logRecordLine(contact(9)));
    };
    QVERIFY(logContact(t.owner, contact(5)));
    t.owner.log.afterLook = {};
    const QStringList all{"K1ABC", "K2ABC", "K3ABC", "K4ABC", "K9ABC", "K5ABC"};
    QCOMPARE(callsOf(t.readStationFile("log.txt")), all);
    QVERIFY(LoadLog(t.owner));
    QCOMPARE(callsOf(t.owner.log), all);
    QVERIFY(logContact(t.owner, contact(6)));
    QCOMPARE(callsOf(t.readStationFile("log.txt")), all + QStringList{"K6ABC"});
}

void TestLogStore::anEditNotStoredIsUndoneByTheReload_data()
{
    QTest::addColumn<bool>("full");   // another writer put the log past its capacity
    QTest::newRow("room") << false;
    QTest::newRow("log full") << true;
}

void TestLogStore::anEditNotStoredIsUndoneByTheReload()
{
    // An edit that could not be written is not stored, as the operator is
    // told: the reload that follows undoes it in the store, and no later
    // write puts it into "log.txt".
    if (!qEnvironmentVariableIsSet("ZR_LOGFILE_SHIM"))
        QSKIP("needs the log file shim preloaded");
    QFETCH(bool, full);
    TestOwner t;
    t.makeUserFolders();
    const int n = full ? LogCapacity - 2 : 3;
    t.writeStationFile("log.txt", logOf(n));
    QVERIFY(LoadLog(t.owner));
    if (full) {
        appendOutside(t.stationFile("log.txt"), fiveMore());
        QVERIFY(takeInAppendedRecords(t.owner));
    }
    t.owner.log.rec[2].LogCall = "W1AW";
    QVERIFY(SaveLog(t.owner));
    qputenv("ZR_FLOCK_FAILS", "1");
    t.owner.log.rec[1].LogCall = "W9ZZ";
    const bool saved = SaveLog(t.owner);
    qunsetenv("ZR_FLOCK_FAILS");
    QVERIFY(!saved);
    QVERIFY(LoadLog(t.owner));   // as the window does after a change not stored
    QCOMPARE(t.owner.log.rec[1].LogCall, QString("K1ABC"));
    QCOMPARE(t.owner.log.rec[2].LogCall, QString("W1AW"));
    t.owner.log.rec[3].LogCounty = "Marrow";
    QVERIFY(SaveLog(t.owner));
    QVERIFY(!t.readStationFile("log.txt").contains("W9ZZ"));
    QCOMPARE(t.owner.log.LogCount, full ? LogCapacity : n);
}

void TestLogStore::aChangeDuringTheWriteAfterACopysWorkIsNotStored()
{
    // Another copy deleted two records; this program deletes another, and
    // while it writes, an editor changes a letter in place. The deletion is
    // not taken to the file changed once more: it is reported as not stored,
    // and "log.txt" keeps every record it held.
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(6)));
    QVERIFY(writeAsAnotherCopy(t, logOf(6).sliced(logOf(2).size())));   // K1 and K2 deleted there
    const QString path = t.stationFile("log.txt");
    bool done = false;
    t.owner.log.afterLook = [&] {
        if (!std::exchange(done, true))
            writeInPlace(path, t.readStationFile("log.txt").indexOf("K3ABC"), "K3ABD");
    };
    const bool deleted = DeleteLogRecord(t.owner, 6);
    t.owner.log.afterLook = {};
    QVERIFY(!deleted);
    QCOMPARE(callsOf(t.readStationFile("log.txt")), (QStringList{"K3ABD", "K4ABC", "K5ABC", "K6ABC"}));
}

void TestLogStore::aFileMovedAwayDuringTheAppendIsNeverCut()
{
    // "log.txt" is moved away between the append's look and its write, and
    // a new one put in its place: the contact goes into the new file, and
    // the file moved away keeps every byte written to it (another program
    // may be appending to it too).
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    const QString path = t.stationFile("log.txt");
    const QString moved = t.stationFile("log.old");
    bool done = false;
    t.owner.log.afterLook = [&] {
        if (std::exchange(done, true))
            return;
        QCOMPARE(std::rename(QFile::encodeName(path).constData(), QFile::encodeName(moved).constData()), 0);
        t.writeStationFile("log.txt", logOf(3) + logRecordLine(contact(7)));
    };
    QVERIFY(logContact(t.owner, contact(4)));
    t.owner.log.afterLook = {};
    QCOMPARE(t.readStationFile("log.txt"), logOf(3) + logRecordLine(contact(7)) + logRecordLine(contact(4)));
    QCOMPARE(t.readStationFile("log.old"), logOf(4));
    QCOMPARE(callsOf(t.owner.log), (QStringList{"K1ABC", "K2ABC", "K3ABC", "K7ABC", "K4ABC"}));
}

void TestLogStore::appendsToTheFileARewriteReplacedAreTakenIn()
{
    // Another program keeps log.txt open and appends through it, one write
    // a record, while this program writes the file anew: what lands in the
    // file replaced is read from it while it grows and taken in, in order,
    // once, at the next look (a contact, a duplicate check, the close).
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(3)));
    const int other = ::open(QFile::encodeName(t.stationFile("log.txt")).constData(), O_WRONLY | O_APPEND);
    QVERIFY(other >= 0);
    const auto put = [&](const QByteArray& bytes) {
        return ::write(other, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    };
    const auto appendThroughIt = [&](int n) { return put(logRecordLine(contact(n))); };
    QVERIFY(appendThroughIt(7));
    t.owner.log.rec[2].LogCall = "W1AW";
    QVERIFY(SaveLog(t.owner));   // written anew, renamed over
    QVERIFY(appendThroughIt(8));
    QVERIFY(appendThroughIt(9));
    QVERIFY(logContact(t.owner, contact(4)));
    QStringList calls{"K1ABC", "W1AW", "K3ABC", "K7ABC", "K8ABC", "K9ABC", "K4ABC"};
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls);
    QCOMPARE(callsOf(t.owner.log), calls);
    QVERIFY(appendThroughIt(10));
    QVERIFY(takeInAppendedRecords(t.owner));   // the look before a duplicate check
    QCOMPARE(callsOf(t.owner.log), calls << "K10ABC");
    // Written at once: not only in memory and in a file that has no name.
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls);
    // A write that stops between CR and LF, then a blank line: the records
    // around them are taken all the same.
    QVERIFY(put(logRecordLine(contact(11)).chopped(1)));
    takeInAppendedRecords(t.owner);
    QVERIFY(put("\n\r\n" + logRecordLine(contact(12))));
    QVERIFY(takeInAppendedRecords(t.owner));
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls << "K11ABC" << "K12ABC");
    QVERIFY(logContact(t.owner, contact(5)));
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls << "K5ABC");
    QVERIFY(appendThroughIt(13));
    CloseLog(t.owner);
    QCOMPARE(callsOf(t.readStationFile("log.txt")), calls << "K13ABC");
    ::close(other);
    QVERIFY(t.fake.dialogs.messages().isEmpty());
}

void TestLogStore::aWriterHoldsTheFolderLockAlone()
{
    // Between its look at "log.txt" and its write, a copy holds the station
    // folder's lock alone: another copy can take it neither to write nor
    // to read (a lock of its own open folder, as another process holds it).
    TestOwner t;
    QVERIFY(loadedWith(t, logOf(2)));
    const int folder = ::open(QFile::encodeName(t.owner.WorkDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    QStringList othersGot;
    t.owner.log.afterLook = [&] {
        for (const int op : {LOCK_SH, LOCK_EX}) {
            if (::flock(folder, op | LOCK_NB) == 0) {
                othersGot << (op == LOCK_SH ? "shared" : "exclusive");
                ::flock(folder, LOCK_UN);
            } else if (errno != EWOULDBLOCK) {
                othersGot << QString::fromLocal8Bit(std::strerror(errno));
            }
        }
    };
    const bool logged = logContact(t.owner, contact(3));
    ::close(folder);
    QVERIFY(logged);
    QCOMPARE(othersGot, QStringList());
    QCOMPARE(t.readStationFile("log.txt"), logOf(3));
    // Once written, the lock is free.
    const int again = ::open(QFile::encodeName(t.owner.WorkDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QCOMPARE(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);
}

void TestLogStore::markOfAFileThatGrewWhileItWasRead_data()
{
    QTest::addColumn<bool>("grew");        // a record landed between the stamp and the reading
    QTest::addColumn<bool>("continued");   // the hash of the first two records known already
    QTest::newRow("as stamped") << false << false;
    QTest::newRow("grew") << true << false;
    QTest::newRow("as stamped, hash continued") << false << true;
    QTest::newRow("grew, hash continued") << true << true;
}

void TestLogStore::markOfAFileThatGrewWhileItWasRead()
{
    // A file's stamp is taken before its bytes are read. When it grew in
    // between, the stamp tells fewer bytes than were read: the mark of those
    // bytes cannot rest on the stamp, and the next look reads the file
    // again rather than trust an equal stamp.
    QFETCH(bool, grew);
    QFETCH(bool, continued);
    TestOwner t;
    t.writeStationFile("log.txt", logOf(2));
    const QString path = t.stationFile("log.txt");
    const PathStamp before = stampOfPath(path);
    QCOMPARE(before.kind, PathStamp::File);
    if (grew)
        appendOutside(path, logRecordLine(contact(3)));
    QByteArray bytes;
    QVERIFY(readWholeFile(path, bytes));
    QCOMPARE(bytes, logOf(grew ? 3 : 2));
    const qsizetype first = logOf(2).size();
    const LogFileMark mark = continued ? markOf(bytes, first, fileHash(bytes.first(first)), before.stamp, true)
                                       : markOf(bytes, before.stamp, true);
    QCOMPARE(mark.settled, !grew);
    QCOMPARE(mark.stamp.size, bytes.size());
    QCOMPARE(mark.hash, fileHash(bytes));
    // Read as not settled, a mark never is.
    QVERIFY(!markOf(bytes, before.stamp, false).settled);
}

namespace {

// The second copy of the program of twoCopiesLoggingInTurn, in a process of
// its own on the station folder given: it loads "log.txt", then for each
// line "log N" of its input logs contact N and answers with the calls of its
// log, one line; at the end of its input it answers with the number of
// messages it showed.
int secondCopy(const QString& folder)
{
    TestOwner t;
    t.makeUserFolders();
    t.owner.WorkDir = folder;
    if (!LoadLog(t.owner))
        return 2;
    QTextStream in(stdin);
    QTextStream out(stdout);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith("log ") && logContact(t.owner, contact(line.mid(4).toInt())))
            out << callsOf(t.owner.log).join(' ') << '\n';
        else
            out << "failed: " << line << '\n';
        out.flush();
    }
    out << "messages " << t.fake.dialogs.shown.size() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--second-copy") == 0)
        return secondCopy(QString::fromLocal8Bit(argv[2]));
    TestLogStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logstore.moc"
