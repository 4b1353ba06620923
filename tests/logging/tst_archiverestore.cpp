// Archive and restore of the working log: the file copies on their own and
// the File menu commands on a loaded logging window, with the file dialogs
// answered through the fake dialogs.

#include "logging/ArchiveRestore.h"
#include "logging/LoggingWindow.h"
#include "logging/MenuCommands.h"
#include "logstore/LogStore.h"
#include "tests/support/TableHelpers.h"
#include "tests/support/LogFixtures.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>

using namespace zr;

namespace {

// Joins one record line per call, in the order given. Tests use the result both as file content
// and as the expected bytes, so comparisons are exact. An empty list gives empty bytes, which the
// restore accepts as an empty log.
QByteArray logOf(const QStringList& calls)
{
    QByteArray bytes;
    for (const QString& call : calls)
        bytes += logRecordLine(homeStateContact(call));
    return bytes;
}

// A file that can't be opened gives the same empty bytes as an empty file. A comparison with
// non-empty bytes therefore also proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so earlier content is replaced. The file closes when f goes
// out of scope, so the bytes can be read back after the call. A failed QVERIFY marks the test
// failed but returns from this helper alone; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A station with a loaded logging window over a log of the given calls.
struct TestStation {
    TestOwner t;
    // Borrowed from the owner's window lookup; nothing in this struct deletes it.
    LoggingWindow* w = nullptr;

    // The order matters: the log file and the answer to the opening question have to be in place
    // before the window is fetched, because the window loads the log and asks on the way.
    explicit TestStation(const QStringList& calls, bool inState = true)
    {
        t.makeLoggingStation(inState);
        // The suffix makes the archive test show that just the part before the slash goes into the
        // file name.
        t.owner.prefs.OwnCall = QStringLiteral("K0ZZ/M");
        t.writeStationFile(LogFileName, logOf(calls));
        t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
        // The cast gives both branches a common pointer type; the two window classes on their own
        // would not convert to each other in a conditional expression.
        w = inState ? static_cast<LoggingWindow*>(t.owner.window<Infrm>()) : t.owner.window<Outfrm>();
        w->show();
        // Drops the dialogs shown while loading, so a test sees just those of the command it
        // triggers.
        t.fake.dialogs.shown.clear();
    }
    QString backup(const QString& name) const { return t.owner.DataDir + "/BACKUP/" + name; }
    // Finds the action by its object name. The fakes answer dialogs from their queues, so answers
    // have to be queued before this call and the results can be checked right after it.
    void trigger(const char* item) { w->findChild<QAction*>(QLatin1String(item))->trigger(); }
    // The CW contacts' figure, in both windows.
    QString cwContacts() const { return w->findChild<QLabel*>("lblSectogo")->text(); }
};

} // namespace

class TestArchiveRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultArchiveName_data();
    void defaultArchiveName();
    void restoreChecksTheFileFirst();
    void archiveThenRestoreRoundTrip_data();
    void archiveThenRestoreRoundTrip();
    void corruptArchiveIsRefused();
    void restoreAnsweredNoOrCancelledChangesNothing();
    void restoringTheWorkingLogKeepsIt();
    void archiveFailureIsReported();
};

void TestArchiveRestore::defaultArchiveName_data()
{
    // The usable part runs from the start of the call up to the first character that doesn't fit:
    // "K0ZZ/M" stops at the slash and gives "K0ZZ". If nothing is left, as for "/K0ZZ" or "k0zz",
    // the name falls back to "YourCall".
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain call") << "K0ZZ" << "K0ZZ2024-03-10.log";
    QTest::newRow("only the part before the slash") << "K0ZZ/M" << "K0ZZ2024-03-10.log";
    QTest::newRow("no usable leading character") << "/K0ZZ" << "YourCall2024-03-10.log";
    QTest::newRow("lower case is not usable") << "k0zz" << "YourCall2024-03-10.log";
}

void TestArchiveRestore::defaultArchiveName()
{
    QFETCH(QString, call);
    QFETCH(QString, name);
    QCOMPARE(defaultArchivePath("/data", call, QDate(2024, 3, 10)), "/data/BACKUP/" + name);
}

void TestArchiveRestore::restoreChecksTheFileFirst()
{
    // Through the one path File > Restore takes: checked as a log, then
    // written under the station folder's lock.
    TestOwner t;
    t.makeUserFolders();
    const QString log = t.stationFile(LogFileName);
    const QByteArray working = logOf({"W1AW", "K2XX"});
    writeFile(log, working);

    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
    };
    // The refused cases fail for different reasons: an incomplete record, foreign text, and one
    // record more than LogCapacity. The empty log marks the other edge: zero records are
    // acceptable and empty the working log.
    const Case cases[] = {
        {"a record cut short", logOf({"N3AA"}).left(20), false},
        {"text that is no log", "hello, world\r\n", false},
        {"more records than the log holds",
         logOf(QStringList(LogCapacity + 1, QStringLiteral("N3AA"))), false},
        {"an empty log", QByteArray(), true},
        {"a log", logOf({"N3AA"}), true},
    };
    const QString source = t.owner.DataDir + "/source.log";
    for (const Case& c : cases) {
        // Puts the working log back before each case, since an accepted case has replaced it and
        // would spoil the "unchanged" check of the next.
        writeFile(log, working);
        writeFile(source, c.bytes);
        const FileResult r = restoreLogFile(t.owner, source);
        QVERIFY2(bool(r) == c.ok, c.what);
        // An accepted source must arrive byte for byte; a refused one must leave the working log
        // as it was, not partly written.
        QCOMPARE(readFile(log), c.ok ? c.bytes : working);
        if (!c.ok)
            QVERIFY2(!r.error.isEmpty(), c.what);
    }
    writeFile(log, working);
    const FileResult missing = restoreLogFile(t.owner, t.owner.DataDir + "/missing.log");
    QVERIFY(!missing);
    QCOMPARE(readFile(log), working);

    // While another copy holds the station folder's lock (its own open
    // folder), a good log is refused at once, "log.txt" untouched.
    writeFile(source, logOf({"N3AA"}));
    test::FolderLockHeld folder(t.owner.WorkDir);
    QVERIFY(folder.held());
    const FileResult held = restoreLogFile(t.owner, source);
    // Released before the checks because the last restore of this test needs the lock free.
    folder.release();
    QVERIFY(!held);
    QVERIFY2(held.error.contains("held by another copy"), qPrintable(held.error));
    QCOMPARE(readFile(log), working);
    QVERIFY(t.fake.clock.holds.isEmpty());   // no wait for the lock
    // The same source now goes through, which shows that the lock alone caused the refusal above.
    QVERIFY(restoreLogFile(t.owner, source));
    QCOMPARE(readFile(log), logOf({"N3AA"}));
}

void TestArchiveRestore::archiveThenRestoreRoundTrip_data()
{
    QTest::addColumn<bool>("inState");
    QTest::newRow("in-state") << true;
    QTest::newRow("out-of-state") << false;
}

void TestArchiveRestore::archiveThenRestoreRoundTrip()
{
    QFETCH(bool, inState);
    TestStation s({"W1AW", "K2XX", "N3AA"}, inState);
    const QByteArray original = s.t.readStationFile(LogFileName);
    QCOMPARE(s.t.owner.log.LogCount, 3);

    // Archive: the proposed name is the call's usable part and today's local date.
    const QString today = s.t.fake.clock.localNow().date().toString("yyyy-MM-dd");
    const QString proposed = s.backup("K0ZZ" + today + ".log");
    s.t.fake.dialogs.fileAnswers.enqueue(proposed);
    s.trigger("mnuArchive");
    // titles() covers message boxes but not file dialogs, which is why the save dialog is checked
    // separately as the last entry of shown.
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList{"Archive Information"});
    QCOMPARE(s.t.fake.dialogs.shown.last().kind, QString("save"));
    QCOMPARE(s.t.fake.dialogs.shown.last().text, proposed);
    QCOMPARE(readFile(proposed), original);

    // A new log, then the archive restored over it.
    s.t.fake.dialogs.inputAnswers.enqueue("yes");
    s.trigger("mnuNew");
    QCOMPARE(s.t.owner.log.LogCount, 0);
    QCOMPARE(s.cwContacts(), QString("0"));
    s.t.fake.dialogs.shown.clear();
    s.t.fake.dialogs.fileAnswers.enqueue(proposed);
    s.trigger("mnuRestore");
    // An empty log asks no question.
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList{"Opening Archived Data Information"});
    QCOMPARE(s.t.fake.dialogs.shown.last().kind, QString("open"));
    QCOMPARE(s.t.fake.dialogs.shown.last().text, s.t.owner.DataDir + "/BACKUP");
    QCOMPARE(s.t.readStationFile(LogFileName), original);
    QCOMPARE(s.t.owner.log.LogCount, 3);
    // Records are numbered from 1, so rec[3] is the last of the three restored contacts.
    QCOMPARE(s.t.owner.log.rec[3].LogCall, QString("N3AA"));
    // The label is checked as well as the store, because a restore has to recount the figures and
    // refresh the window, not just replace the file.
    QCOMPARE(s.cwContacts(), QString("3"));
    QCOMPARE(s.t.exitCode, -1);
}

void TestArchiveRestore::corruptArchiveIsRefused()
{
    TestStation s({"W1AW", "K2XX"});
    const QByteArray working = s.t.readStationFile(LogFileName);
    const QString bad = s.backup("broken.log");
    // Cutting nine bytes damages just the second record. The intact first record must not be taken
    // over either: the file is refused as a whole.
    writeFile(bad, logOf({"N3AA", "N4BB"}).chopped(9));

    // No message answers are queued here, so the fake's default reply carries the command past
    // both questions to the copy.
    s.t.fake.dialogs.fileAnswers.enqueue(bad);
    s.trigger("mnuRestore");
    QCOMPARE(s.t.fake.dialogs.titles(),
             (QStringList{"Opening Archived Data Information", "Are your sure?", "Error Restoring Log"}));
    QVERIFY(s.t.fake.dialogs.messages().last().contains("broken.log"));
    QCOMPARE(s.t.readStationFile(LogFileName), working);
    // The log in memory must survive too, not just the file.
    QCOMPARE(s.t.owner.log.LogCount, 2);
    QCOMPARE(s.t.owner.log.rec[1].LogCall, QString("W1AW"));
    QCOMPARE(s.t.exitCode, -1);   // the program goes on with its log
    QVERIFY(s.w->isVisible());
}

void TestArchiveRestore::restoreAnsweredNoOrCancelledChangesNothing()
{
    TestStation s({"W1AW"});
    const QByteArray working = s.t.readStationFile(LogFileName);
    const QString other = s.backup("202609121400.log");
    writeFile(other, logOf({"N3AA", "N4BB"}));

    // No: no dialog, no copy.
    s.t.fake.dialogs.messageAnswers.enqueue(MsgResult::Ok);
    s.t.fake.dialogs.messageAnswers.enqueue(MsgResult::No);
    s.t.fake.dialogs.fileAnswers.enqueue(other);
    s.trigger("mnuRestore");
    QCOMPARE(s.t.fake.dialogs.shown.size(), 2);
    QCOMPARE(s.t.readStationFile(LogFileName), working);
    // The "No" came before the file dialog, so the queued path was never taken. Clearing it leaves
    // the next file dialog without an answer, which the fake treats as cancelled.
    s.t.fake.dialogs.fileAnswers.clear();

    // Cancelled: nothing shown after the dialog, the working folder current again.
    s.t.fake.dialogs.shown.clear();
    // Moves the current folder elsewhere first; otherwise the check for WorkDir below could pass
    // without the command setting it.
    s.t.fake.env.current = QDir::tempPath();
    s.trigger("mnuRestore");
    // Two message boxes and then the open dialog; a fourth entry would mean something was shown
    // after the cancel.
    QCOMPARE(s.t.fake.dialogs.shown.size(), 3);
    QCOMPARE(s.t.fake.dialogs.shown.last().kind, QString("open"));
    QCOMPARE(s.t.fake.env.current, s.t.owner.WorkDir);
    QCOMPARE(s.t.readStationFile(LogFileName), working);
    QCOMPARE(s.t.owner.log.LogCount, 1);

    // An automatic backup restores like an archive.
    s.t.fake.dialogs.fileAnswers.enqueue(other);
    s.trigger("mnuRestore");
    QCOMPARE(s.t.owner.log.LogCount, 2);
    QCOMPARE(s.t.readStationFile(LogFileName), readFile(other));
}

// Source and destination are the same file here. A copy that truncated the destination before
// reading the source would leave an empty log.
void TestArchiveRestore::restoringTheWorkingLogKeepsIt()
{
    TestStation s({"W1AW", "K2XX"});
    const QByteArray working = s.t.readStationFile(LogFileName);
    s.t.fake.dialogs.fileAnswers.enqueue(s.t.stationFile(LogFileName));
    s.trigger("mnuRestore");
    QCOMPARE(s.t.readStationFile(LogFileName), working);
    QCOMPARE(s.t.owner.log.LogCount, 2);
    QCOMPARE(s.t.fake.dialogs.titles().count("Error Restoring Log"), 0);
}

void TestArchiveRestore::archiveFailureIsReported()
{
    TestStation s({"W1AW"});
    // The parent folder doesn't exist, so the copy can't create its target and the error path
    // runs.
    s.t.fake.dialogs.fileAnswers.enqueue(s.t.owner.DataDir + "/no such folder/K0ZZ.log");
    s.t.fake.env.current = QDir::tempPath();
    s.trigger("mnuArchive");
    QCOMPARE(s.t.fake.dialogs.titles().last(), QString("Error Archiving Log"));
    QVERIFY(!s.t.fake.dialogs.messages().last().isEmpty());
    // The working folder has to be current again after a failed archive as well.
    QCOMPARE(s.t.fake.env.current, s.t.owner.WorkDir);
    QCOMPARE(s.t.owner.log.LogCount, 1);
}

// The tests create windows and actions, so they need the application object that this macro sets
// up.
QTEST_MAIN(TestArchiveRestore)
#include "tst_archiverestore.moc"
