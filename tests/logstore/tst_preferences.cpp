/*
 * Checks how a station's preferences become the bytes of QSOpref.txt and come back, how saves
 * behave at once and on a writer thread, and how the UTC offset question is answered. station()
 * supplies the values and stationFile the bytes they must turn into, so the two change together.
 * Tests work on a TestOwner, whose fake clock and dialogs stand in for the real ones. The thread
 * tests hook the writer through WatchedWrites: wait for the first write to start, ask for more
 * saves, release it, then call FinishPreferencesWrites before looking at the result.
 */
#include "logging/LogWords.h"
#include "logstore/Preferences.h"
#include "logstore/PreferencesWriter.h"
#include "tests/support/TestOwner.h"

#include <QDir>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <memory>
#include <atomic>
#include <thread>

using namespace zr;

namespace {

// The values are picked to strain the format: a comma inside a name, quotation marks inside a
// city, an empty string, negative and fractional numbers. The quotation marks do not survive a
// save: Port "Blue" is expected back as Port Blue.
Preferences station()
{
    Preferences p;
    p.OwnCall = QStringLiteral("N0CALL");
    p.OwnSpc = QStringLiteral("ZR");
    p.OwnCountry = QStringLiteral("USA");
    p.OwnArrlSection = QStringLiteral("ZR");
    p.OwnName = QStringLiteral("Smith, Jo");
    p.OwnCategory = QString();
    p.OwnCounty = QStringLiteral("Lanyon");
    p.OwnCity = QStringLiteral("Port \"Blue\"");
    p.CurrentMode = QStringLiteral("PH");
    p.CurrentBand = QStringLiteral("1.3 G");
    p.UtcOffsetHours = -3.5f;
    p.OwnLongitude = -79.31f;
    p.OwnLatitude = 35.79f;
    p.OwnContinent = QStringLiteral("NA");
    p.FormSizePercent = 85;
    p.WorkedColor = 8421504;
    p.RemainingColor = 255;
    p.OperatingSeconds = 12345.5f;
    p.PartyState = QStringLiteral("ZR");
    p.IsOutOfState = 0;
    p.IsRover = 1;
    p.VoiceNavigationLevel = 2;
    p.RigType = QStringLiteral("Kenwood TS-2000");
    p.UseWorkArea = 1;
    p.ListPreviousContacts = 1;
    return p;
}

// One value per line, 25 in all, each ended by CR LF, with strings in quotation marks and numbers
// bare. The order is the file's only key to which value is which, so tests address a value by its
// line: 11 is the UTC offset, 12 the longitude, 15 the form size.
const QByteArray stationFile =
    "\"N0CALL\"\r\n\"ZR\"\r\n\"USA\"\r\n\"ZR\"\r\n\"Smith, Jo\"\r\n\"\"\r\n\"Lanyon\"\r\n"
    "\"Port Blue\"\r\n\"PH\"\r\n\"1.3 G\"\r\n-3.5\r\n-79.31\r\n35.79\r\n\"NA\"\r\n85\r\n"
    "8421504\r\n255\r\n12345.5\r\n\"ZR\"\r\n0\r\n1\r\n2\r\n\"Kenwood TS-2000\"\r\n1\r\n1\r\n";

// The station's writer thread, watched: the first write waits until the
// test lets it go on, and every write's band and thread are kept.
struct WatchedWrites {
    // Starts with no permits, so the first write blocks until a test calls release().
    QSemaphore goOn;
    std::atomic<bool> firstStarted = false;
    // Guards bands and threads, which are filled on whichever thread runs the write.
    QMutex mutex;
    QStringList bands;
    QList<QThread*> threads;

    // The hook captures this, so the object has to outlive every write it may still receive. That
    // is one reason the tests call FinishPreferencesWrites before they end.
    explicit WatchedWrites(Station& station)
    {
        preferencesWriter(station).write = [this](const QString& path, const QByteArray& bytes) {
            Preferences p;
            readPreferences(bytes, p);
            {
                // The lock is dropped before the wait below, so a held write does not keep the
                // mutex. The band is recorded before the write is held, so bands shows the order
                // in which writes began.
                QMutexLocker lock(&mutex);
                bands << p.CurrentBand;
                threads << QThread::currentThread();
            }
            // exchange returns the previous value, so just the first write sees false and waits;
            // later ones go straight to the file.
            if (!firstStarted.exchange(true))
                goOn.tryAcquire(1, zr::StateWaitMs);   // bounded: a write on the test's thread ends the wait
            return rewriteFile(path, bytes);
        };
    }
    QString bandOnDisk(const TestOwner& t) const
    {
        Preferences p;
        readPreferences(t.readStationFile("QSOpref.txt"), p);
        return p.CurrentBand;
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it runs first and supplies the rows for the slot of the same name without the ending.
class TestPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheFile();
    void readsBackEveryValue();
    void shippedFileReadsAndWritesBack();
    void stopsAtABadValue_data();
    void stopsAtABadValue();
    void missingFile();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void soonWritesOffTheCallersThreadInOrder();
    void plainSaveComesAfterTheWritesAskedBefore();
    void utcOffset_data();
    void utcOffset();
    void utcOffsetPrompt();
    void utcOffsetLimits_data();
    void utcOffsetLimits();
};

void TestPreferences::writesTheFile()
{
    TestOwner t;
    t.owner.prefs = station();
    QVERIFY(SavePreferences(t.owner));
    QCOMPARE(t.readStationFile("QSOpref.txt"), stationFile);
}

// Saving a second time from the station that loaded the file shows that no value was lost or
// altered on the way in, since a value dropped by the reader would change the bytes.
void TestPreferences::readsBackEveryValue()
{
    TestOwner t;
    t.owner.prefs = station();
    QVERIFY(SavePreferences(t.owner));
    TestOwner back;
    back.writeStationFile("QSOpref.txt", t.readStationFile("QSOpref.txt"));
    QVERIFY(LoadPreferences(back.owner));
    QVERIFY(SavePreferences(back.owner));
    QCOMPARE(back.readStationFile("QSOpref.txt"), stationFile);
    const Preferences& p = back.owner.prefs;
    QCOMPARE(p.OwnLongitude, -79.31f);
    QCOMPARE(p.UtcOffsetHours, -3.5f);
    QCOMPARE(p.OwnName, QStringLiteral("Smith, Jo"));
    QCOMPARE(p.OwnCity, QStringLiteral("Port Blue"));
    QCOMPARE(p.RigType, QStringLiteral("Kenwood TS-2000"));
    QCOMPARE(p.ListPreviousContacts, 1);
}

// The shipped file must come back byte for byte after a load and a save, so its number formats and
// line ends have to match what the writer produces.
void TestPreferences::shippedFileReadsAndWritesBack()
{
    TestOwner t;
    t.copyData({"QSOpref.txt"});
    const QByteArray shipped = t.readStationFile("QSOpref.txt");
    QVERIFY(LoadPreferences(t.owner));
    QCOMPARE(t.owner.prefs.PartyState, QStringLiteral("ZR"));
    QVERIFY(SavePreferences(t.owner));
    QCOMPARE(t.readStationFile("QSOpref.txt"), shipped);
}

void TestPreferences::stopsAtABadValue_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("lines");   // values taken before the read stopped
    const QList<QByteArray> lines = stationFile.split('\n');
    // Replaces one line, counted from 1 as in the file. Splitting at LF leaves the CR on each
    // piece, so the new value needs its own CR.
    auto with = [&](int line, const QByteArray& value) {
        QList<QByteArray> l = lines;
        l[line - 1] = value + "\r";
        return l.join('\n');
    };
    // Cuts off the 25th value; the 24 before it are still taken.
    QTest::newRow("24 lines") << lines.mid(0, 24).join('\n') + "\n" << 24;
    QTest::newRow("byte 300") << with(15, "300") << 14;
    QTest::newRow("byte -1") << with(20, "-1") << 19;
    QTest::newRow("byte 2.5") << with(22, "2.5") << 21;
    QTest::newRow("single not a number") << with(12, "west") << 11;
    // 4294967296 is 2 to the power 32, one more than an unsigned 32-bit number can hold.
    QTest::newRow("colour too large") << with(16, "4294967296") << 15;
}

void TestPreferences::stopsAtABadValue()
{
    QFETCH(QByteArray, data);
    QFETCH(int, lines);
    TestOwner t;
    t.writeStationFile("QSOpref.txt", data);
    QVERIFY(!LoadPreferences(t.owner));
    // Every value from the failing line on keeps its earlier contents.
    const QByteArray got = preferencesFileBytes(t.owner.prefs);
    const QByteArray empty = preferencesFileBytes(Preferences{});
    const QList<QByteArray> gotLines = got.split('\n');
    const QList<QByteArray> wantLines = stationFile.split('\n');
    const QList<QByteArray> emptyLines = empty.split('\n');
    // The bound is 25 because splitting after the last LF also yields an empty 26th piece.
    for (int i = 0; i < 25; ++i)
        QCOMPARE(gotLines[i], i < lines ? wantLines[i] : emptyLines[i]);
}

void TestPreferences::missingFile()
{
    TestOwner t;
    QVERIFY(!LoadPreferences(t.owner));
    QVERIFY(t.owner.prefs.OwnCall.isEmpty());
}

namespace {
// The moments at which a failure can reach the user: inside the call, from the event loop, while
// the program finishes its writes, or while the station is destroyed.
enum class Save { AtOnce, Soon, SoonThenProgramEnds, SoonThenStationGoes };
}

void TestPreferences::failedSaveIsReported_data()
{
    QTest::addColumn<Save>("save");
    QTest::newRow("written at once") << Save::AtOnce;
    QTest::newRow("written on the writer's thread") << Save::Soon;
    QTest::newRow("on the writer's thread, the program ending") << Save::SoonThenProgramEnds;
    QTest::newRow("on the writer's thread, the station ending") << Save::SoonThenStationGoes;
}

// A failed write is reported once, on the caller's thread: when its events
// run, or before the program ends, whichever comes first.
void TestPreferences::failedSaveIsReported()
{
    QFETCH(Save, save);
    TestOwner t;
    // A folder that already has the file's name makes the write fail, since a folder cannot be
    // opened as a file for writing.
    QVERIFY(QDir(t.fake.env.current).mkdir("QSOpref.txt"));
    t.owner.prefs = station();
    const QStringList once{"Unable to write file."};
    switch (save) {
    case Save::AtOnce:
        QVERIFY(!SavePreferences(t.owner));
        QCOMPARE(t.fake.dialogs.titles(), once);
        break;
    case Save::Soon:
        SavePreferencesSoon(t.owner);
        // Keeps running events until the title appears, because the report has to travel from the
        // writer's thread to this one.
        QTRY_COMPARE(t.fake.dialogs.titles(), once);
        break;
    case Save::SoonThenProgramEnds:
        // What the program's end does before it exits; no event runs.
        SavePreferencesSoon(t.owner);
        FinishPreferencesWrites(t.owner);
        QCOMPARE(t.fake.dialogs.titles(), once);
        break;
    case Save::SoonThenStationGoes: {
        // The second station shares the platform, so its report lands in the same fake dialogs,
        // and it shares WorkDir, so the same folder blocks its write.
        auto other = std::make_unique<Station>(t.owner.platform);
        other->tell = std::make_unique<LogWords>(*other);
        other->WorkDir = t.owner.WorkDir;
        other->prefs = station();
        SavePreferencesSoon(*other);
        // Destroying the station must bring the failure out before reset() returns; afterwards
        // there is no station left to report for.
        other.reset();
        QCOMPARE(t.fake.dialogs.titles(), once);
        break;
    }
    }
    // Delivers whatever is still queued, so a second report of the same failure would show up in
    // the comparison below.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(t.fake.dialogs.titles(), once);
    QCOMPARE(t.owner.prefs.OwnLongitude, -79.31f);
}

void TestPreferences::soonWritesOffTheCallersThreadInOrder()
{
    TestOwner t;
    WatchedWrites w(t.owner);
    t.owner.prefs = station();
    t.owner.prefs.CurrentBand = "40";
    SavePreferencesSoon(t.owner);   // returns while its write is held
    // The 40 write has to be under way before the next save is asked. Were it still waiting, a
    // newer request could take its place and bands would not begin with 40.
    QTRY_VERIFY(w.firstStarted);
    // The hook holds the write ahead of rewriteFile, so nothing is on disk yet.
    QCOMPARE(t.readStationFile("QSOpref.txt"), QByteArray());
    // Asked while the first is under way: the second gives way to the third.
    t.owner.prefs.CurrentBand = "15";
    SavePreferencesSoon(t.owner);
    t.owner.prefs.CurrentBand = "10";
    SavePreferencesSoon(t.owner);
    w.goOn.release();
    // Returns once the writes are done, so bands and threads can be read here without the mutex.
    FinishPreferencesWrites(t.owner);
    QCOMPARE(w.bands, (QStringList{"40", "10"}));
    QVERIFY(!w.threads.contains(QThread::currentThread()));
    QCOMPARE(t.readStationFile("QSOpref.txt"), preferencesFileBytes(t.owner.prefs));
}

void TestPreferences::plainSaveComesAfterTheWritesAskedBefore()
{
    // A plain save (the setup window, the time off) holds the newest values:
    // a write asked before it never lands after it.
    TestOwner t;
    WatchedWrites w(t.owner);
    t.owner.prefs = station();
    t.owner.prefs.CurrentBand = "40";
    SavePreferencesSoon(t.owner);
    QTRY_VERIFY(w.firstStarted);
    t.owner.prefs.CurrentBand = "15";
    SavePreferencesSoon(t.owner);
    // The held write goes on once the plain save has given up the waiting
    // one (bounded: a save that does not gives up nothing).
    PreferencesWriter& writer = preferencesWriter(t.owner);
    // The release comes from a second thread because the test's own thread is inside
    // SavePreferences at that moment and could not call it.
    std::thread letGo([&w, &writer] {
        writer.waitUntilNoneWaiting(zr::StateWaitMs);
        w.goOn.release();
    });
    t.owner.prefs.CurrentBand = "10";
    QVERIFY(SavePreferences(t.owner));
    letGo.join();
    FinishPreferencesWrites(t.owner);
    // The last band on disk must be the plain save's 10, neither the held 40 nor the waiting 15.
    QCOMPARE(w.bandOnDisk(t), QString("10"));
}

void TestPreferences::utcOffset_data()
{
    // The stored offset has the opposite sign and is in hours: -300 minutes is stored as 5, and
    // 330 minutes as -5.5.
    QTest::addColumn<int>("localOffsetMinutes");   // local time minus UTC
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("prompted");
    QTest::addColumn<float>("result");
    QTest::newRow("5 behind, stored 5") << -300 << 5.0f << "" << false << 5.0f;
    QTest::newRow("5 behind, stored 4, OK") << -300 << 4.0f << "5" << true << 5.0f;
    // An empty answer stands for Cancel. Like an answer that is not a number, it leaves the stored
    // offset as it was.
    QTest::newRow("5 behind, stored 4, Cancel") << -300 << 4.0f << "" << true << 4.0f;
    QTest::newRow("5 behind, stored 4, abc") << -300 << 4.0f << "abc" << true << 4.0f;
    QTest::newRow("5:30 ahead, own answer") << 330 << 0.0f << "-5.5" << true << -5.5f;
    QTest::newRow("5:30 ahead, stored -5.5") << 330 << -5.5f << "" << false << -5.5f;
}

void TestPreferences::utcOffset()
{
    QFETCH(int, localOffsetMinutes);
    QFETCH(float, stored);
    QFETCH(QString, answer);
    QFETCH(bool, prompted);
    QFETCH(float, result);
    TestOwner t;
    t.fake.clock.localOffsetSecs = localOffsetMinutes * 60;
    t.owner.prefs = station();
    t.owner.prefs.UtcOffsetHours = stored;
    // These bytes are no valid preferences file, so they survive only if CheckUtcOffset writes
    // nothing.
    t.writeStationFile("QSOpref.txt", "untouched");
    t.fake.dialogs.inputAnswers.enqueue(answer);

    CheckUtcOffset(t.owner);

    QCOMPARE(t.fake.dialogs.shown.size(), prompted ? 1 : 0);
    QCOMPARE(t.owner.prefs.UtcOffsetHours, result);
    // An unchanged offset must not cause a save; a changed one must be on disk as well as in
    // memory.
    if (result == stored) {
        QCOMPARE(t.readStationFile("QSOpref.txt"), QByteArray("untouched"));
    } else {
        Preferences back;
        QVERIFY(readPreferences(t.readStationFile("QSOpref.txt"), back));
        QCOMPARE(back.UtcOffsetHours, result);
    }
}

void TestPreferences::utcOffsetPrompt()
{
    TestOwner t;
    // 03:04:59 plus 5:30 is 08:34:59, and the prompt shows 03:04 and 08:34, so seconds are cut
    // off, not rounded.
    t.fake.clock.utc = QDateTime(QDate(2026, 9, 12), QTime(3, 4, 59), Qt::UTC);
    t.fake.clock.localOffsetSecs = 5 * 3600 + 30 * 60;   // 08:34 local
    t.owner.prefs.UtcOffsetHours = 5;
    CheckUtcOffset(t.owner);
    QCOMPARE(t.fake.dialogs.shown.size(), 1);
    QCOMPARE(t.fake.dialogs.shown[0].title, QStringLiteral("Update the Local Time / UTC Offset?"));
    QCOMPARE(t.fake.dialogs.shown[0].text,
             QStringLiteral("Would you like to adjust the UTC offset in this program for your local "
                            "time setting?\n\nCurrent System Time: 03:04\n\nCurrent Local Time: "
                            "08:34\n\nRecommended Offset Setting: -5.5\n\nCurrent Offset Setting: "
                            "5\n\nPlease click OK to accept the recommended change or Cancel to keep "
                            "the current setting."));
    // An invalid UTC time gives no recommendation at all rather than an offset of zero.
    QCOMPARE(recommendedUtcOffset(QDateTime(), t.fake.clock.localNow()), std::nullopt);
}

void TestPreferences::utcOffsetLimits_data()
{
    QTest::addColumn<QByteArray>("offset");
    QTest::addColumn<bool>("fits");
    // The limit itself is allowed: 24 fits and 24.5 does not. 1e6 parses as a number, so it is
    // refused for its size.
    QTest::newRow("24") << QByteArray("24") << true;
    QTest::newRow("24.5") << QByteArray("24.5") << false;
    QTest::newRow("-5.5") << QByteArray("-5.5") << true;
    QTest::newRow("1e6") << QByteArray("1e6") << false;
}

void TestPreferences::utcOffsetLimits()
{
    // An offset beyond a day either way does not fit: the file's read stops
    // at it, and the start-up question's answer is refused as a non-number.
    QFETCH(QByteArray, offset);
    QFETCH(bool, fits);
    const float value = offset.toFloat();
    {
        TestOwner t;
        QList<QByteArray> lines = stationFile.split('\n');
        lines[10] = offset + "\r";
        t.writeStationFile("QSOpref.txt", lines.join('\n'));
        QCOMPARE(LoadPreferences(t.owner), fits);
        QCOMPARE(t.owner.prefs.UtcOffsetHours, fits ? value : 0.0f);
        // The longitude is the next value in the file, so it shows whether the read went on past
        // the offset.
        QCOMPARE(t.owner.prefs.OwnLongitude, fits ? station().OwnLongitude : 0.0f);
    }
    TestOwner t;
    // 300 minutes behind UTC recommends 5, which differs from the stored 4, so the question is
    // sure to be asked.
    t.fake.clock.localOffsetSecs = -300 * 60;
    t.owner.prefs = station();
    t.owner.prefs.UtcOffsetHours = 4;
    t.fake.dialogs.inputAnswers.enqueue(QString::fromLatin1(offset));
    CheckUtcOffset(t.owner);
    QCOMPARE(t.fake.dialogs.shown.size(), 1);
    QCOMPARE(t.owner.prefs.UtcOffsetHours, fits ? value : 4.0f);
}

// Supplies a main with a QCoreApplication: the queued reports need its event loop, but no display
// is needed.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
