// The voice navigation window: what each option says, "Done" setting and
// saving the level, the load's announcement, the menu item, and the call
// box's first focus when a logging window opens.

#include "app/Owner.h"
#include "keying/BlindFrm.h"
#include "logging/LoggingWindow.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zr;

namespace {

// Drives the windows against fakes: a test sets a navigation level, loads a window or clicks a
// control, and compares the files the fake audio was given with the prompts expected. Each test
// function run builds its own TestOwner, so levels and played prompts do not carry over. Loading
// BlindFrm itself can speak, so tests of later sounds either load it at a level without prompts or
// clear the played list first. This helper cuts each path to its base name, so "NavEn.wav" in any
// folder compares as "NavEn".
QStringList promptsPlayed(const FakeAudio& audio)
{
    QStringList names;
    for (const QString& path : audio.played)
        names << QFileInfo(path).completeBaseName();
    return names;
}

} // namespace

class TestBlindFrm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadAnnouncesLevel_data();
    void loadAnnouncesLevel();
    void optionsAndDone_data();
    void optionsAndDone();
    void menuShowsItModeless();
    void openingWindowAnnouncesCall_data();
    void openingWindowAnnouncesCall();
};

void TestBlindFrm::loadAnnouncesLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<int>("waits");
    QTest::newRow("off") << 0 << "Option1" << QStringList{"NavDis"} << 0;
    // The one row with two prompts is also the one with a wait: "NavEn" has to be waited for
    // before "Call" starts, while a single prompt has nothing after it to hold back.
    QTest::newRow("call only") << 1 << "Option2" << QStringList{"NavEn", "Call"} << 1;
    QTest::newRow("all fields") << 2 << "Option3" << QStringList{"NavEn"} << 0;
    QTest::newRow("unknown level") << 7 << "" << QStringList() << 0;
}

void TestBlindFrm::loadAnnouncesLevel()
{
    QFETCH(int, level);
    QFETCH(QString, option);
    QFETCH(QStringList, prompts);
    QFETCH(int, waits);
    TestOwner t;
    t.fake.audio.playMs = 60 * 60 * 1000;   // a prompt that never ends: the wait is bounded
    t.owner.prefs.VoiceNavigationLevel = level;
    BlindFrm* b = t.owner.window<BlindFrm>();
    QCOMPARE(b->windowTitle(), QString("Voice Navigation Settings"));
    QCOMPARE(b->findChild<QLabel*>("Label7")->text(),
             "Put the audio wave files in this program's working directory: " + t.owner.WorkDir);
    QCOMPARE(promptsPlayed(t.fake.audio), prompts);
    // Names alone would not show the folder, so the first path is compared whole. With nothing
    // played, value(0) yields an empty string, which matches the empty expectation of the unknown
    // level.
    QCOMPARE(t.fake.audio.played.value(0), prompts.isEmpty() ? QString() : t.owner.workFile(prompts[0] + ".wav"));
    QCOMPARE(t.fake.audio.waits.size(), waits);
    for (int bound : t.fake.audio.waits)
        QCOMPARE(bound, BlindFrm::PromptWaitLimitMs);
    // The unknown level's option name is empty and equals none of the three, so that row demands
    // that no button is checked.
    for (const char* name : {"Option1", "Option2", "Option3"})
        QCOMPARE(b->findChild<QRadioButton*>(name)->isChecked(), option == name);
    QVERIFY(b->isHidden());
}

void TestBlindFrm::optionsAndDone_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<int>("level");
    QTest::newRow("off") << "Option1" << QStringList{"NavDis"} << 0;
    QTest::newRow("call only") << "Option2" << QStringList{"NavEn", "Call"} << 1;
    QTest::newRow("all fields") << "Option3" << QStringList{"NavEn"} << 2;
}

void TestBlindFrm::optionsAndDone()
{
    QFETCH(QString, option);
    QFETCH(QStringList, prompts);
    QFETCH(int, level);
    TestOwner t;
    t.owner.prefs.VoiceNavigationLevel = 9;   // no option selected at the load
    BlindFrm* b = t.owner.window<BlindFrm>();
    b->show();
    b->findChild<QRadioButton*>(option)->click();
    QCOMPARE(promptsPlayed(t.fake.audio), prompts);
    QCOMPARE(t.owner.prefs.VoiceNavigationLevel, 9);   // a click only speaks
    b->findChild<QPushButton*>("Command1")->click();
    QVERIFY(b->isHidden());
    QCOMPARE(t.owner.prefs.VoiceNavigationLevel, level);
    // The level is the file's 22nd line, index 21. The size check comes first so that indexing
    // cannot run past a short file, and trimming drops a carriage return left by splitting at the
    // line feed.
    const QList<QByteArray> lines = t.readStationFile("QSOpref.txt").split('\n');
    QVERIFY(lines.size() > 22);
    QCOMPARE(lines[21].trimmed(), QByteArray::number(level));
}

void TestBlindFrm::menuShowsItModeless()
{
    TestOwner t;
    t.makeLoggingStation(false);
    // The answer is queued and the empty log file written before the logging window is created, so
    // both are in place when it asks.
    t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
    t.writeStationFile(LogFileName, QByteArray());
    LoggingWindow* w = t.owner.window<Outfrm>();
    w->show();
    auto* item = w->findChild<QAction*>("mnuBlind");
    QCOMPARE(item->text(), QString("&Voice Navigation"));
    item->trigger();   // returns at once: modeless
    QVERIFY(t.owner.isLoaded<BlindFrm>());
    BlindFrm* b = t.owner.window<BlindFrm>();
    QTRY_VERIFY(b->isVisible());
    QVERIFY(!b->isModal());
    // Hidden by "Done", it stays loaded: the menu shows it again silently.
    b->findChild<QPushButton*>("Command1")->click();
    // Drops what the first showing announced, so the list stays empty only if the second trigger
    // plays nothing.
    t.fake.audio.played.clear();
    item->trigger();
    QTRY_VERIFY(b->isVisible());
    QVERIFY(t.fake.audio.played.isEmpty());
}

void TestBlindFrm::openingWindowAnnouncesCall_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("off") << 0 << QStringList{};
    QTest::newRow("call only") << 1 << QStringList{"Call"};
    // Level 2 expects the same single "Call" as level 1: "NavEn" belongs to loading BlindFrm, not
    // to the call box getting focus.
    QTest::newRow("all fields") << 2 << QStringList{"Call"};
}

void TestBlindFrm::openingWindowAnnouncesCall()
{
    QFETCH(int, level);
    QFETCH(QStringList, prompts);
    TestOwner t;
    t.makeLoggingStation(true);
    t.owner.prefs.VoiceNavigationLevel = level;
    t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
    t.writeStationFile(LogFileName, QByteArray());
    t.owner.window<BlindFrm>();   // loaded, its announcement made
    t.fake.audio.played.clear();
    LoggingWindow* w = t.owner.window<Infrm>();
    w->show();
    // Keyboard focus depends on the window being active, so activation is awaited before the
    // prompts are compared.
    QVERIFY(QTest::qWaitForWindowActive(w, StateWaitMs));
    QTRY_COMPARE(promptsPlayed(t.fake.audio), prompts);
    // Coming back from another program is no new focus.
    auto* other = new QWidget;
    other->show();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other, StateWaitMs));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, StateWaitMs));
    // The list was not cleared in between, so a repeated announcement would show here as "Call"
    // twice.
    QCOMPARE(promptsPlayed(t.fake.audio), prompts);
    delete other;
}

QTEST_MAIN(TestBlindFrm)
#include "tst_blindfrm.moc"
