// The user's data folders: found or created, failures reported, start-up
// never stopped; and the file-safe form of a call sign.

#include "logstore/DataFolders.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zr;

// Runs the folder functions against a fresh temporary directory per test, or per table row, and
// compares three things: the path handed back, what is on disk, and the messages a fake dialog
// object recorded. No state passes from one test to the next, so they can run in any order. The
// two table-driven tests take their rows from the slot of the same name ending in _data; the call
// sign table needs no disk at all.
class TestDataFolders : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesTheTree()
    {
        QTemporaryDir tmp;
        FakePlatform fake(tmp.path());
        // The documents folder itself is missing here, so the first call has three levels to make:
        // documents, the maker's folder and the data folder. The path returned stops at the
        // maker's folder, which is why the second call, for another subfolder, must give the same
        // base.
        QVERIFY(!QFileInfo::exists(fake.env.documents));
        QString base;
        ResolveUserDataDir(base, ProductFolderName, DataFolderName, fake.platform());
        QCOMPARE(base, fake.env.documents + "/Corvane Software");
        QString again;
        ResolveUserDataDir(again, ProductFolderName, SharedFolderName, fake.platform());
        QCOMPARE(again, base);
        QVERIFY(QFileInfo(base + "/Kerrowan").isDir());
        QVERIFY(QFileInfo(base + "/Shared").isDir());
        QVERIFY(fake.dialogs.shown.isEmpty());

        // Present folders are left alone, with what they hold.
        QFile f(base + "/Kerrowan/keep.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ResolveUserDataDir(again, ProductFolderName, DataFolderName, fake.platform());
        QVERIFY(QFile::exists(base + "/Kerrowan/keep.txt"));
        QVERIFY(fake.dialogs.shown.isEmpty());
    }

    void noDocumentsFolderUsesTheApplicationDataFolder()
    {
        QTemporaryDir tmp;
        FakePlatform fake(tmp.path());
        // A documents folder whose parent is missing cannot be made in one step.
        fake.env.documents = tmp.path() + "/gone/Documents";
        QString base;
        ResolveUserDataDir(base, ProductFolderName, SharedFolderName, fake.platform());
        QCOMPARE(base, fake.env.appData + "/Corvane Software");
        QVERIFY(QFileInfo(fake.env.appData + "/Corvane Software/Shared").isDir());
        // The same single call also makes the tree under the home folder, although base names only
        // the one under application data.
        QVERIFY(QFileInfo(fake.env.home + "/Corvane Software/Shared").isDir());
        QVERIFY(!QFileInfo::exists(fake.env.documents));
        QVERIFY(fake.dialogs.shown.isEmpty());   // the attempt on the documents folder is silent
    }

    void creationFailureIsReportedAndStartUpGoesOn()
    {
        QTemporaryDir tmp;
        FakePlatform fake(tmp.path());
        // With the documents folder in place, the first thing that can fail is the maker's folder.
        QDir().mkpath(fake.env.documents);
        // An ordinary file where the maker's folder belongs.
        QFile blocker(fake.env.documents + "/Corvane Software");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString base;
        ResolveUserDataDir(base, ProductFolderName, DataFolderName, fake.platform());
        QCOMPARE(base, fake.env.documents + "/Corvane Software");
        const QStringList titles = fake.dialogs.titles();
        // One message for each level: after the maker's folder fails, the data folder below it is
        // still tried and fails too. base is filled in all the same, though no folder stands
        // there.
        QCOMPARE(titles, QStringList(2, "Unable to create directory."));
        const QStringList texts = fake.dialogs.messages();
        // The text ends in two blanks and the path; the size check demands some wording in front
        // of them.
        QVERIFY2(texts[0].endsWith("  " + base) && texts[0].size() > base.size() + 2,
                 qPrintable(texts[0]));
        QVERIFY2(texts[1].endsWith("  " + base + "/Kerrowan"), qPrintable(texts[1]));
    }

    void ensureDirectory_data()
    {
        QTest::addColumn<QString>("path");   // relative to a temporary folder; "" = empty
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("title");  // the message shown, if any
        QTest::newRow("made") << "new" << 1 << true << "";
        QTest::newRow("already there") << "here" << 1 << true << "";
        // "a" does not exist, so making "a/b" would take two levels and fails; flag 1 reports
        // that, flag 0 in the next row keeps it quiet.
        QTest::newRow("only one level, reported") << "a/b" << 1 << false
                                                  << "Unable to create directory.";
        QTest::newRow("only one level, silent") << "a/b" << 0 << false << "";
        QTest::newRow("empty path, even silent") << "" << 0 << false << "Unable to Create Directory";
    }
    void ensureDirectory()
    {
        QFETCH(QString, path);
        QFETCH(int, flag);
        QFETCH(bool, exists);
        QFETCH(QString, title);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkdir("here");
        FakeDialogs dialogs;
        // filePath of an empty name would give the temporary folder itself, which exists, so the
        // empty row passes an empty string instead.
        const QString full = path.isEmpty() ? QString() : tmp.filePath(path);
        QCOMPARE(EnsureDirectory(full, std::uint8_t(flag), &dialogs), exists);
        QCOMPARE(isFolderPresent(full), exists);
        // An empty title in the table means no message at all, not a message without a title.
        QCOMPARE(dialogs.titles(), title.isEmpty() ? QStringList() : QStringList{title});
        if (path.isEmpty())
            QCOMPARE(dialogs.messages(), QStringList{"Invalid Path"});
    }

    void fileSafeCall_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "K1ABC" << "K1ABC";
        QTest::newRow("portable suffix") << "W1XYZ/ZR" << "W1XYZ";
        // The first character already ends the accepted run, so nothing is left and the fallback
        // name is used.
        QTest::newRow("lower case") << "k1abc" << "YourCall";
        QTest::newRow("empty") << "" << "YourCall";
        QTest::newRow("stops at a blank") << "N2 AB" << "N2";
        // The colon comes right after 9 in ASCII and before A, so a single range test from 0 to Z
        // would let it through.
        QTest::newRow("stops between 9 and A") << "AB:C" << "AB";
    }
    void fileSafeCall()
    {
        QFETCH(QString, call);
        QFETCH(QString, safe);
        QCOMPARE(FileSafeCall(call), safe);
    }
};

QTEST_MAIN(TestDataFolders)
#include "tst_datafolders.moc"
