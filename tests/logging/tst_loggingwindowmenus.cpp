// The logging window's commands: post-contest entry, the modal windows of
// the menus, the Ctrl hot keys, closing the window and File > Exit.

#include "app/Form1.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "keying/frmWinKey.h"
#include "logging/HotKeys.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logging/PostContestEntry.h"
#include "logstore/LogStore.h"
#include "tests/support/TableHelpers.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace zr;

namespace {

// A station with a loaded, shown logging window over a log of n contacts.
struct TestStation {
    // Holds the fake environment and the owner that hands out the windows. The struct has no
    // destructor, and w is a borrowed pointer that it never deletes.
    TestOwner t;
    LoggingWindow* w = nullptr;

    // The order of the steps matters. The log file, the preferences and the queued Yes must be in
    // place before the window is asked for, because loading it is what uses them. The contacts are
    // W1AW, W2AW and so on; with contacts = 0 an empty log file is written. The 7200 seconds
    // appear later as 02:00:00 in lblttrack.
    explicit TestStation(int contacts = 2, bool inState = true)
    {
        t.makeLoggingStation(inState);
        t.copyData({"ReadSQSO.txt"});
        t.owner.prefs.OperatingSeconds = 7200;
        QByteArray log;
        for (int i = 1; i <= contacts; ++i)
            log += logRecordLine(homeStateContact(QStringLiteral("W%1AW").arg(i)));
        t.writeStationFile(LogFileName, log);
        t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
        // The cast gives both branches of the conditional one common type; pointers to two sibling
        // window classes do not convert to each other.
        w = inState ? static_cast<LoggingWindow*>(t.owner.window<Infrm>()) : t.owner.window<Outfrm>();
        w->show();
    }
    // findChild looks a control up by type and object name and gives null when there is no match.
    // The tests use the result directly, so a name passed here must exist in the window under that
    // type.
    template <class T = QWidget> T* control(const char* name) const
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QAction* item(const char* name) const { return control<QAction>(name); }
    // Focus tests call this first, since QApplication::focusWidget() is only meaningful while the
    // window is active. A failed QVERIFY records the failure but returns from this helper alone,
    // so the calling test still runs on.
    void activate() const
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, StateWaitMs));
    }
    // Logs one more contact the way the logging step stores it.
    void logContact(const QString& call)
    {
        // The count is raised before it is used as the index, so with two contacts loaded the new
        // one goes into rec[3]. AppendLastRecord then takes it from there, which is why the record
        // must be filled in first.
        LogStore& log = t.owner.log;
        log.rec[++log.LogCount] = homeStateContact(call);
        QVERIFY(AppendLastRecord(t.owner));
    }
    // A BACKUP folder that does not exist gives an empty list, so no folder and no backup count
    // the same.
    QStringList backups() const
    {
        return QDir(t.owner.DataDir + "/BACKUP").entryList({"*.log"}, QDir::Files);
    }
    // This tells only whether the file exists. Tests that use it delete the file first, so that
    // finding it means it was written by the step under test.
    bool preferencesWritten() const { return QFile::exists(t.stationFile("QSOpref.txt")); }
};

// Answers the next modal window: records its object name and closes it.
struct ModalAnswer {
    // The name is copied while the window is alive, because the window may be destroyed on
    // closing. The QPointer turns null when that happens, which lets a test tell an unloaded
    // window from a hidden one.
    QString name;
    QPointer<QWidget> window;
    // Create this just before the action that opens the window. The timer's lambda writes into
    // this object, so the object has to stay alive and in place until the window has been
    // answered.
    explicit ModalAnswer(QObject* context)
    {
        // A modal window holds up the trigger() call that opened it, so the answer has to come
        // from inside its event loop. The timer looks every 10 ms until a modal window is active;
        // hiding that window ends the wait.
        auto* timer = new QTimer(context);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, context, [this, timer] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                name = m->objectName();
                window = m;
                m->hide();
                // The timer is inside its own timeout signal here, so it must not be deleted at
                // once. Removing it also limits this object to one window.
                timer->deleteLater();
            }
        });
        timer->start();
    }
};

} // namespace

// QtTest runs the private slots in turn and feeds each test from the slot of the same name ending
// in _data, where there is one. The tests build their own TestStation, so no log, preferences or
// window state passes from one to the next.
class TestLoggingWindowMenus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void postContestSwitchKeepsTheTexts();
    void postContestKeyFilters_data();
    void postContestKeyFilters();
    void postContestFocusAndKeys();
    void postContestTabMovesOn();
    void postContestStamp_data();
    void postContestStamp();
    void modalWindows_data();
    void modalWindows();
    void spottingMenuItems();
    void newLogRefusedStillReloadsAndSaves();
    void newLogZeroesTheRunningOperatingTime();
    void ctrlHotKeysOpenTheKeyers_data();
    void ctrlHotKeysOpenTheKeyers();
    void ctrlKeyLosesNoLaterKey();
    void closeBacksUpOnlyAChangedLog_data();
    void closeBacksUpOnlyAChangedLog();
    void closeRefusedWhileSendingCw();
    void systemCloseStopsSendingFirst();
    void closeKeepsTheRunningOperatingTime();
    void exitSavesTheOperatingTimeOnly();
};

void TestLoggingWindowMenus::postContestSwitchKeepsTheTexts()
{
    TestStation s;
    const char* names[] = {"lblPostConTime", "txtPostConTime", "lblPostConDate", "txtPostConDate"};
    for (const char* n : names)
        QVERIFY(s.control(n)->isHidden());
    QVERIFY(!s.item("mnuPostContest")->isChecked());
    // The menu tick and the mode's own flag are checked separately, as they could drift apart.
    QVERIFY(!s.w->postContest().isOn());

    s.item("mnuPostContest")->trigger();
    // isVisible() also needs the parents to be shown, so it proves more than isHidden() being
    // false. The name is passed as the message to show which control failed.
    for (const char* n : names)
        QVERIFY2(s.control(n)->isVisible(), n);
    QVERIFY(s.item("mnuPostContest")->isChecked());
    s.box("txtPostConTime")->setText("1705");
    s.box("txtPostConDate")->setText("2026/09/13");

    s.item("mnuPostContest")->trigger();
    for (const char* n : names)
        QVERIFY2(s.control(n)->isHidden(), n);
    QVERIFY(!s.item("mnuPostContest")->isChecked());

    // Switching on for the second time must bring back what was typed before the mode went off;
    // hiding the boxes does not clear them.
    s.item("mnuPostContest")->trigger();
    QCOMPARE(s.box("txtPostConTime")->text(), QString("1705"));
    QCOMPARE(s.box("txtPostConDate")->text(), QString("2026/09/13"));
}

void TestLoggingWindowMenus::postContestKeyFilters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The letter, the minus and the full stop are dropped one by one and the rest is kept: 9,
    // colon, 3, 0.
    QTest::newRow("time: digits and colon") << "txtPostConTime" << "9a:-3.0" << "9:30";
    // The slash and the x are refused, which leaves 123456; the 6 is then the sixth character and
    // finds the box full.
    QTest::newRow("time: no slash, at most 5") << "txtPostConTime" << "12/345x6" << "12345";
    QTest::newRow("date: digits and slash") << "txtPostConDate" << "2026/09-13" << "2026/0913";
    QTest::newRow("date: no colon, no letters") << "txtPostConDate" << "2026:0a9/1.3" << "202609/13";
    // The first ten characters fill the box, so the last slash and the 1 are refused although both
    // are allowed characters.
    QTest::newRow("date: at most 10") << "txtPostConDate" << "2026/09/13/1" << "2026/09/13";
}

void TestLoggingWindowMenus::postContestKeyFilters()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TestStation s;
    s.item("mnuPostContest")->trigger();
    QLineEdit* b = s.box(box.toLatin1().constData());
    QTest::keyClicks(b, typed);
    QCOMPARE(b->text(), shown);
    // Backspace has to get through the filter although it is neither a digit nor a separator: 9:30
    // becomes 9:3.
    QTest::keyClick(b, Qt::Key_Backspace);
    QCOMPARE(b->text(), shown.chopped(1));
    // A Ctrl key does not paste or type a control character.
    QApplication::clipboard()->setText("12");
    // The clipboard holds digits, which both boxes accept, and the Backspace has just made room. A
    // paste would therefore change the text, so an unchanged box proves that the key was refused.
    QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(b->text(), shown.chopped(1));
}

void TestLoggingWindowMenus::postContestFocusAndKeys()
{
    TestStation s;
    // The UTC date and the local date differ at this moment, so the date proposed below shows
    // which of the two is used.
    s.t.fake.clock.utc = QDateTime(QDate(2026, 9, 13), QTime(2, 0), Qt::UTC);   // local: 12 Sep, 21:00
    int logged = 0;
    // The logging step is replaced by a counter, so Enter can be tested without storing a contact.
    s.w->postContest().mains = [&] { ++logged; };
    s.item("mnuPostContest")->trigger();
    s.activate();
    QLineEdit* time = s.box("txtPostConTime");
    QLineEdit* date = s.box("txtPostConDate");

    // The county box, the time box, then the date box in the tab order. The
    // county box is open while the state box holds the home state.
    s.box("txtCntry")->setText("ZR");
    s.box("txtSec")->setFocus();
    QTest::keyClick(s.box("txtSec"), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), time);

    // Space moves on without a blank; the empty date box proposes the local date.
    time->setText("930");
    QTest::keyClick(time, Qt::Key_Space);
    QTRY_COMPARE(QApplication::focusWidget(), date);
    QCOMPARE(time->text(), QString("930"));
    QCOMPARE(date->text(), QString("2026/09/12"));
    // The proposal is selected as a whole, so typing replaces it.
    QCOMPARE(date->selectedText(), date->text());

    // A date of the operator's own stays when the box is entered again.
    date->setText("2026/09/10");
    // Leaving and entering again repeats the step that filled in the date. It must fill an empty
    // box only, so 2026/09/10 has to survive.
    time->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), time);
    QCOMPARE(time->selectedText(), QString("930"));
    date->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), date);
    QCOMPARE(date->text(), QString("2026/09/10"));

    // Enter in either box runs the logging step.
    QTest::keyClick(date, Qt::Key_Return);
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter. One is tried in
    // each box, which gives the count of 2.
    QTest::keyClick(time, Qt::Key_Enter);
    QCOMPARE(logged, 2);
    QCOMPARE(date->text(), QString("2026/09/10"));

    // Without a logging step of its own, Enter reaches the box's returnPressed.
    s.w->postContest().mains = nullptr;
    // With mains empty the key must be passed on to the line edit itself. The counter staying at 2
    // shows that the old step is no longer called.
    QSignalSpy returned(time, &QLineEdit::returnPressed);
    QTest::keyClick(time, Qt::Key_Return);
    QCOMPARE(returned.count(), 1);
    QCOMPARE(logged, 2);
}

void TestLoggingWindowMenus::postContestTabMovesOn()
{
    // A typed Tab (it carries its own character) moves on from either box as
    // in every other box; it is never taken for a refused character.
    TestStation s;
    s.item("mnuPostContest")->trigger();
    s.activate();
    QLineEdit* time = s.box("txtPostConTime");
    QLineEdit* date = s.box("txtPostConDate");
    time->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), time);
    QTest::keyClick(time, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), date);
    // Shift+Tab arrives as Key_Backtab, a different key code from Tab, and needs to pass the
    // filter too.
    QTest::keyClick(date, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), time);
    QTest::keyClick(time, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), date);
    QTest::keyClick(date, Qt::Key_Tab);
    // The test asks only that the focus leaves the date box, not where it lands.
    QTRY_VERIFY(QApplication::focusWidget() != date);
}

void TestLoggingWindowMenus::postContestStamp_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("dateBox");
    QTest::addColumn<QString>("timeBox");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("date");     // the box afterwards, and the stamp when ok
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("status");

    // Both boxes are rewritten in full form: 2026/9/5 gets its zeros and 930 becomes 09:30.
    QTest::newRow("930 is 09:30") << true << "2026/9/5" << "930" << true << "2026/09/05" << "09:30" << "";
    QTest::newRow("1415 is 14:15") << true << "2026/09/12" << "1415" << true << "2026/09/12" << "14:15" << "";
    // The colon is put in before the range check, so the refused box shows 24:00 and not 2400. The
    // text 9:75 in the next row has its colon already and stays as typed.
    QTest::newRow("2400 is refused") << true << "2026/09/12" << "2400" << false << "2026/09/12" << "24:00"
                                     << "Invalid time format!";
    QTest::newRow("minutes past 59") << true << "2026/09/12" << "9:75" << false << "2026/09/12" << "9:75"
                                     << "Invalid time format!";
    // The time still reads 930 afterwards, so a refused date ends the work before the time is
    // rewritten.
    QTest::newRow("no such day") << true << "2026/02/30" << "930" << false << "2026/02/30" << "930"
                                 << "Invalid date format!";
    QTest::newRow("a year the log cannot hold") << true << "26/09/12" << "930" << false << "26/09/12" << "930"
                                               << "Invalid date format!";
    // With the mode off the boxes are neither checked nor changed, and the call succeeds whatever
    // they hold.
    QTest::newRow("mode off: the clock stamps") << false << "junk" << "2400" << true << "junk" << "2400" << "";
}

void TestLoggingWindowMenus::postContestStamp()
{
    QFETCH(bool, on);
    QFETCH(QString, dateBox);
    QFETCH(QString, timeBox);
    QFETCH(bool, ok);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, status);
    TestStation s;
    if (on)
        s.item("mnuPostContest")->trigger();
    // setText() does not go through the key filters, so the rows can put in text that could not be
    // typed, such as "junk".
    s.box("txtPostConDate")->setText(dateBox);
    s.box("txtPostConTime")->setText(timeBox);
    auto* dialog = s.control<QLabel>("lblDialog");
    const QString before = dialog->text();

    // The word "clock" stands for the caller's own stamp. It must come back unchanged both when
    // the mode is off and when an entry is refused.
    QString stampDate = "clock", stampTime = "clock";
    QCOMPARE(s.w->postContestStamp(stampDate, stampTime), ok);
    QCOMPARE(s.box("txtPostConDate")->text(), date);
    QCOMPARE(s.box("txtPostConTime")->text(), time);
    QCOMPARE(stampDate, ok && on ? date : QString("clock"));
    QCOMPARE(stampTime, ok && on ? time : QString("clock"));
    // A refusal replaces the status text and beeps once; a success leaves the old text and stays
    // silent.
    QCOMPARE(dialog->text(), ok ? before : status);
    QCOMPARE(s.t.fake.beeper.count, ok ? 0 : 1);
}

void TestLoggingWindowMenus::modalWindows_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("staysLoaded");
    QTest::addColumn<bool>("savesPreferences");
    // The help and colours windows are destroyed on closing, while the two setup windows are kept
    // hidden. Among these items only the colours one writes the preferences.
    QTest::newRow("help page") << true << "mnuHelp" << "Form5" << false << false;
    QTest::newRow("help page, out-of-state") << false << "mnuHelp" << "Form5" << false << false;
    QTest::newRow("colours") << true << "mnuColors" << "Form6" << false << true;
    QTest::newRow("CW setup") << true << "mnuCW" << "CWFrm" << true << false;
    QTest::newRow("voice setup") << false << "mnuVoice" << "PhoneFrm" << true << false;
}

void TestLoggingWindowMenus::modalWindows()
{
    QFETCH(bool, inState);
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(bool, staysLoaded);
    QFETCH(bool, savesPreferences);
    TestStation s(2, inState);
    QFile::remove(s.t.stationFile("QSOpref.txt"));

    // The second round shows that the item still works after its window was unloaded or hidden by
    // the first.
    for (int round = 0; round < 2; ++round) {
        ModalAnswer answer(this);
        s.item(item.toLatin1().constData())->trigger();
        QCOMPARE(answer.name, window);
        if (staysLoaded) {
            // The same window, hidden, for the whole run.
            QVERIFY(answer.window);
            QVERIFY(answer.window->isHidden());
        } else {
            // Destruction may wait for the event loop, so this retries instead of checking once.
            QTRY_VERIFY(answer.window.isNull());   // unloaded: the next opening loads it afresh
        }
    }
    QCOMPARE(s.preferencesWritten(), savesPreferences);
    QCOMPARE(s.t.owner.isLoaded<CWFrm>(), window == "CWFrm");
}

void TestLoggingWindowMenus::spottingMenuItems()
{
    TestStation s;
    QStringList shown;
    // The two hooks record their calls instead of opening a window, which also shows the order of
    // the calls.
    s.t.owner.showSpectrumMap = [&] { shown << "SpectrumMap"; };
    s.t.owner.showPacketSpot = [&] { shown << "PacketSpotfrm"; };
    QFile::remove(s.t.stationFile("QSOpref.txt"));
    s.item("mnuSpectrumMap")->trigger();
    QCOMPARE(shown, QStringList{"SpectrumMap"});
    QVERIFY(!s.preferencesWritten());
    // Configure writes the preferences first, whatever the window then does.
    s.item("mnuDXSpotting")->trigger();
    QCOMPARE(shown, (QStringList{"SpectrumMap", "PacketSpotfrm"}));
    QVERIFY(s.preferencesWritten());
}

void TestLoggingWindowMenus::newLogRefusedStillReloadsAndSaves()
{
    TestStation s;
    const QByteArray log = s.t.readStationFile(LogFileName);
    QFile::remove(s.t.stationFile("QSOpref.txt"));
    // Any text queued here answers the input question of the New command; "no" must leave both the
    // file and the two loaded contacts as they were.
    s.t.fake.dialogs.inputAnswers.enqueue("no");
    s.item("mnuNew")->trigger();
    QCOMPARE(s.t.readStationFile(LogFileName), log);
    QCOMPARE(s.t.owner.log.LogCount, 2);
    QVERIFY(s.preferencesWritten());
    // The saved 7200 seconds are shown again after the reload.
    QCOMPARE(s.control<QLabel>("lblttrack")->text(), QString("02:00:00"));
}

void TestLoggingWindowMenus::newLogZeroesTheRunningOperatingTime()
{
    TestStation s;
    s.w->figures().cmdLogOn_Click();
    // The fake clock moves by 60 seconds and the tick is called by hand: 7200 + 60 = 7260 seconds,
    // shown as 02:01:00.
    s.t.fake.clock.advanceMs(60'000);
    s.w->figures().Timer2_Timer();
    QCOMPARE(s.control<QLabel>("lblttrack")->text(), QString("02:01:00"));

    s.t.fake.dialogs.inputAnswers.enqueue("yes");
    s.item("mnuNew")->trigger();
    QCOMPARE(s.t.owner.log.LogCount, 0);
    QCOMPARE(s.t.owner.prefs.OperatingSeconds, 0.0f);
    // The live figure must be zeroed along with the saved one. Closing stores the running time in
    // the preferences, so an old live value would return there.
    QCOMPARE(s.w->figures().clock.LiveOperatingSeconds, 0.0f);
    QCOMPARE(s.control<QLabel>("lblttrack")->text(), QString("00:00:00"));
    QVERIFY(s.w->figures().clock.TimeOnRunning);   // the clock keeps running

    // Closed before the next tick: the new log's operating time stays 0.
    QVERIFY(s.w->close());
    QCOMPARE(s.t.owner.prefs.OperatingSeconds, 0.0f);
}

void TestLoggingWindowMenus::ctrlHotKeysOpenTheKeyers_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("window");
    QTest::newRow("Ctrl+C") << true << int(Qt::Key_C) << "CWFrm";
    QTest::newRow("Ctrl+S") << false << int(Qt::Key_S) << "CWFrm";
    QTest::newRow("Ctrl+P") << true << int(Qt::Key_P) << "PhoneFrm";
    QTest::newRow("Ctrl+B") << true << int(Qt::Key_B) << "SpectrumMap";
    QTest::newRow("Ctrl+D") << false << int(Qt::Key_D) << "PacketSpotfrm";
    // An empty window name means that nothing may open.
    QTest::newRow("Ctrl+R (rig window to come)") << true << int(Qt::Key_R) << "";
    QTest::newRow("Ctrl+X (no hot key)") << false << int(Qt::Key_X) << "";
}

void TestLoggingWindowMenus::ctrlHotKeysOpenTheKeyers()
{
    QFETCH(bool, inState);
    QFETCH(int, key);
    QFETCH(QString, window);
    TestStation s(2, inState);
    QStringList shown;
    s.t.owner.showSpectrumMap = [&] { shown << "SpectrumMap"; };
    s.t.owner.showPacketSpot = [&] { shown << "PacketSpotfrm"; };
    s.activate();
    QLineEdit* call = s.box("txtCall");
    call->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), call);
    QTest::keyClicks(call, "W1");
    // The current folder is moved away first, so that the check below can see the key press set it
    // back to WorkDir. This holds for Ctrl+X as well, which opens nothing.
    s.t.fake.env.current = QDir::tempPath();

    // With the whole text selected, an ordinary Ctrl+X would empty the box, so the unchanged W1
    // shows that the edit command was held back.
    call->selectAll();
    QTest::keyClick(call, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(call->text(), QString("W1"));   // no control character, no cut
    // This drops the selection and puts the cursor at the end; otherwise the AW typed below would
    // replace W1.
    call->end(false);
    QCOMPARE(s.t.fake.env.current, s.t.owner.WorkDir);
    if (window == "CWFrm") {
        QVERIFY(s.t.owner.window<CWFrm>()->isVisible());
        // The hot key opens the window without blocking the logging window, whereas the menu item
        // opens it as a modal one.
        QVERIFY(!s.t.owner.window<CWFrm>()->isModal());
    } else if (window == "PhoneFrm") {
        QVERIFY(s.t.owner.window<PhoneFrm>()->isVisible());
    } else {
        // isLoaded is asked first because window<CWFrm>() would itself load the window.
        QVERIFY(!s.t.owner.isLoaded<CWFrm>() || !s.t.owner.window<CWFrm>()->isVisible());
    }
    const bool throughHook = window == "SpectrumMap" || window == "PacketSpotfrm";
    QCOMPARE(shown, throughHook ? QStringList{window} : QStringList{});
    // The key that follows is typed as usual.
    QTest::keyClicks(call, "AW");
    QCOMPARE(call->text(), QString("W1AW"));
}

void TestLoggingWindowMenus::ctrlKeyLosesNoLaterKey()
{
    TestStation s;
    s.activate();
    QLineEdit* call = s.box("txtCall");
    call->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), call);
    // These two keys type no character of their own. If they left a skip pending, the K that
    // follows would be swallowed and the box would show just 2.
    QTest::keyClick(call, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(call, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(call, "K2");
    QCOMPARE(call->text(), QString("K2"));
    QCOMPARE(s.w->hotKeys().SkipNextKeyPress, 0);
}

void TestLoggingWindowMenus::closeBacksUpOnlyAChangedLog_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("logged");
    QTest::addColumn<int>("backups");
    QTest::newRow("nothing new") << true << 2 << 0 << 0;
    QTest::newRow("one new contact") << true << 2 << 1 << 1;
    // Two new contacts still give one backup, as the copy is made once on closing and not per
    // contact.
    QTest::newRow("out-of-state, new contacts") << false << 2 << 2 << 1;
    QTest::newRow("empty log stays empty") << true << 0 << 0 << 0;
    QTest::newRow("first contacts of a new log") << false << 0 << 1 << 1;
}

void TestLoggingWindowMenus::closeBacksUpOnlyAChangedLog()
{
    QFETCH(bool, inState);
    QFETCH(int, loaded);
    QFETCH(int, logged);
    QFETCH(int, backups);
    TestStation s(loaded, inState);
    for (int i = 0; i < logged; ++i)
        s.logContact(QStringLiteral("N%1XX").arg(i));
    // The other windows of the run, loaded beside the logging window.
    s.t.owner.window<CWFrm>()->show();
    s.t.owner.window<PhoneFrm>();
    s.t.owner.window<frmWinKey>();
    s.t.owner.window<Form1>();
    QFile::remove(s.t.stationFile("QSOpref.txt"));
    // Loading the station has already shown the question about the existing log. Clearing the list
    // leaves only what closing itself would ask.
    s.t.fake.dialogs.shown.clear();

    QVERIFY(s.w->close());
    QCOMPARE(s.t.exitCode, 0);
    QVERIFY(s.t.fake.dialogs.shown.isEmpty());   // no question asked
    QCOMPARE(s.backups().size(), backups);
    if (backups)
        QCOMPARE(QFile(s.t.owner.DataDir + "/BACKUP/" + s.backups().first()).size(),
                 QFile(s.t.stationFile(LogFileName)).size());
    QVERIFY(!s.t.owner.isLoaded<CWFrm>());
    QVERIFY(!s.t.owner.isLoaded<PhoneFrm>());
    QVERIFY(!s.t.owner.isLoaded<frmWinKey>());
    QVERIFY(!s.t.owner.isLoaded<Form1>());
    QVERIFY(!s.preferencesWritten());   // the clock was stopped
}

void TestLoggingWindowMenus::closeRefusedWhileSendingCw()
{
    TestStation s;
    s.t.owner.keying.CwSending = 1;
    s.t.owner.keying.CwSendBuffer = "TU 5NN";
    s.t.owner.window<CWFrm>();
    // close() returns false when the window refuses. The refusal has to come before anything is
    // unloaded, so CWFrm is still there below, and exitCode keeps its -1 because no exit has taken
    // place.
    QVERIFY(!s.w->close());
    QVERIFY(s.w->isVisible());
    QCOMPARE(s.t.owner.keying.CwSendBuffer, QString());
    QCOMPARE(s.t.exitCode, -1);
    QVERIFY(s.t.owner.isLoaded<CWFrm>());

    // The send loop ends on the empty buffer; the next request closes.
    s.t.owner.keying.CwSending = 0;
    QVERIFY(s.w->close());
    QCOMPARE(s.t.exitCode, 0);
}

void TestLoggingWindowMenus::systemCloseStopsSendingFirst()
{
    TestStation s;
    // A changed log makes the backup count at the end show that the delayed close does the full
    // closing work.
    s.logContact("N1XX");
    int stops = 0;
    s.t.owner.stopKeyingAtOnce = [&] { ++stops; };
    s.t.owner.keying.CwSending = 1;
    s.t.owner.keying.CwSendBuffer = "TU 5NN";

    // The system's close does not wait for the operator: the lines are
    // released at once and the close follows once the loop has let go.
    s.t.owner.closeForSystem();
    QCOMPARE(stops, 1);
    QCOMPARE(s.t.owner.keying.CwSendBuffer, QString());
    QCOMPARE(s.t.exitCode, -1);
    // The test plays the part of the send loop here. The close then comes from the event loop,
    // hence the retrying check on the next line.
    s.t.owner.keying.CwSending = 0;
    QTRY_COMPARE(s.t.exitCode, 0);
    QCOMPARE(s.backups().size(), 1);
}

void TestLoggingWindowMenus::closeKeepsTheRunningOperatingTime()
{
    TestStation s;
    s.w->figures().cmdLogOn_Click();
    s.t.fake.clock.advanceMs(90'000);
    s.w->figures().Timer2_Timer();
    QFile::remove(s.t.stationFile("QSOpref.txt"));
    QVERIFY(s.w->close());
    // 7200 + 90 = 7290 seconds: the running time is stored on closing, and the clock is stopped as
    // well.
    QCOMPARE(s.t.owner.prefs.OperatingSeconds, 7290.0f);
    QVERIFY(s.preferencesWritten());
    QVERIFY(!s.w->figures().clock.TimeOnRunning);
}

void TestLoggingWindowMenus::exitSavesTheOperatingTimeOnly()
{
    TestStation s;
    s.logContact("N1XX");
    s.t.owner.window<CWFrm>();
    s.t.owner.keying.CwSending = 1;   // not waited for
    s.w->figures().cmdLogOn_Click();
    s.t.fake.clock.advanceMs(60'000);
    s.w->figures().Timer2_Timer();
    QFile::remove(s.t.stationFile("QSOpref.txt"));

    // Exit differs from closing the window: it leaves at once even while CwSending is set, and
    // makes no backup although a contact was added.
    s.item("mnuExit")->trigger();
    QCOMPARE(s.t.exitCode, 0);
    // 7200 + 60 = 7260 seconds, saved because the clock was running.
    QCOMPARE(s.t.owner.prefs.OperatingSeconds, 7260.0f);
    QVERIFY(s.preferencesWritten());
    QVERIFY(s.backups().isEmpty());
    QVERIFY(s.t.owner.isLoaded<CWFrm>());   // no window is unloaded

    // With the clock stopped, nothing is written.
    TestStation quiet;
    QFile::remove(quiet.t.stationFile("QSOpref.txt"));
    quiet.item("mnuExit")->trigger();
    QCOMPARE(quiet.t.exitCode, 0);
    QVERIFY(!quiet.preferencesWritten());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLoggingWindowMenus)
#include "tst_loggingwindowmenus.moc"
