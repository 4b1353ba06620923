// The logging windows' keys in CW: the message keys, keyboard CW, the speed
// arrows, Esc while sending, the repeat; and the keyer window's Test and
// timing controls. The keying is read back from the recording key lines.

#include "app/Owner.h"
#include "keying/CWFrm.h"
#include "keying/MorseTiming.h"
#include "keying/frmWinKey.h"
#include "logging/EntryCommon.h"
#include "logging/HotKeys.h"
#include "logging/LoggingWindow.h"
#include "logging/WinColor.h"
#include "tests/support/KeyedText.h"
#include "tests/support/TableHelpers.h"
#include "tests/support/TestOwner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace zr;

namespace {

// A shown logging window in CW on 20 m with an empty log, and the CW keyer
// keying RTS of COM 1 at 20 WPM with a message in every box.
struct CwStation {
    // Each station owns its whole fake environment; w and cw only point at windows that the owner
    // creates and may unload, so they are not deleted here.
    TestOwner t;
    LoggingWindow* w = nullptr;
    CWFrm* cw = nullptr;

    explicit CwStation(bool inState = true, const QString& mode = "CW", int cwInterface = 1)
    {
        t.makeLoggingStation(inState);
        t.owner.prefs.CurrentMode = mode;
        // The answer is queued and the empty log file written before the logging window is created
        // further down, so that its question finds both in place.
        t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
        t.writeStationFile(LogFileName, QByteArray());
        cw = t.owner.window<CWFrm>();
        // Names and texts pair up by position. Text10 and Text11 are left out because they hold
        // the port and the speed, which is why F10 and F11 send Text12 ("K") and Text13 ("M").
        const char* boxes[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6",
                               "Text7", "Text8", "Text9", "Text12", "Text13"};
        const char* texts[] = {"CQ", "TU", "A", "B", "C", "D", "F", "G", "VVV", "K", "M"};
        for (int i = 0; i < 11; ++i)
            cwBox(boxes[i])->setText(texts[i]);
        cwBox("Text10")->setText("1");
        // At 20 WPM a dot lasts 1200 / 20 = 60 ms, the unit that keyed() decodes with. A test that
        // changes the speed can't read its keying back through keyed().
        cwBox("Text11")->setText("20");
        // Any value other than 1 checks Option4; the tests pass 0 for it.
        cw->findChild<QRadioButton*>(cwInterface == 1 ? "Option1" : "Option4")->setChecked(true);
        w = inState ? static_cast<LoggingWindow*>(t.owner.window<Infrm>()) : t.owner.window<Outfrm>();
        w->show();
        w->activateWindow();
        // Keys go to the application's focus widget, which is null until a window is active, so
        // the wait must come before the focus is set and the first key is sent.
        QVERIFY(QTest::qWaitForWindowActive(w, StateWaitMs));
        box("txtCall")->setFocus();
    }
    QLineEdit* cwBox(const char* name) const { return cw->findChild<QLineEdit*>(name); }
    QLineEdit* box(const char* name) const { return w->findChild<QLineEdit*>(name); }
    QLabel* status() const { return w->findChild<QLabel*>("lblDialog"); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // The focus is looked up anew for each key, so a key lands where the cursor has moved to by
    // then, not in a fixed box.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focused(), k, m); }
    // What went out on the RTS line so far, at 20 WPM.
    QString keyed() const { return decodeKeyDowns(keyDowns(t.fake.keyLines.changes, KeyLineId::Rts), 60); }
    // The colour comes back with blue in the high byte, to compare directly with constants such as
    // 0xC0FFFF: blue C0, green FF, red FF.
    std::uint32_t statusBack() const
    {
        return bgrFromColor(status()->palette().color(QPalette::Window));
    }
};

} // namespace

// Every test builds a CwStation of its own, so no message, speed or logged contact carries over
// from one test or row to the next.
class TestCwKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void functionKeysSendTheirMessages_data();
    void functionKeysSendTheirMessages();
    void ctrlFunctionKeyLosesNoLetter();
    void keyboardCw_data();
    void keyboardCw();
    void arrowsChangeSpeed();
    void escape_data();
    void escape();
    void keysLeftAlone_data();
    void keysLeftAlone();
    void exclamationLogsThroughTheWindow();
    void repeatStoppedByAnyKey();
    void testButtonSendsF9();
    void loopTimingCalibratesAndSteps();
    void portBoxReopensPort();
    void closeWhileWinKeyHandOverWaits_data();
    void closeWhileWinKeyHandOverWaits();
};

void TestCwKeys::functionKeysSendTheirMessages_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("sent");
    // F9 to F11 are included because their boxes don't follow the numbering of the keys. Two
    // windows times five keys make ten rows.
    const struct { Qt::Key k; const char* sent; } rows[] = {
        {Qt::Key_F1, "CQ"}, {Qt::Key_F2, "TU"}, {Qt::Key_F9, "VVV"}, {Qt::Key_F10, "K"}, {Qt::Key_F11, "M"}};
    for (bool in : {true, false})
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QString("%1 F%2").arg(in ? "in" : "out").arg(r.k - Qt::Key_F1 + 1)))
                << in << int(r.k) << QString(r.sent);
}

void TestCwKeys::functionKeysSendTheirMessages()
{
    QFETCH(bool, inState);
    QFETCH(int, key);
    QFETCH(QString, sent);
    CwStation s(inState);
    // The message is sent within this call: keyed() is read right after it, without waiting.
    s.key(Qt::Key(key));
    QCOMPARE(s.keyed(), sent);
    QCOMPARE(s.status()->text(), QString());   // the echo ends empty
    QVERIFY(s.box("txtCall")->text().isEmpty());
}

void TestCwKeys::ctrlFunctionKeyLosesNoLetter()
{
    CwStation s;
    // The letters typed afterwards must all arrive. A handler that still held the Ctrl key press
    // for the next key would turn "w1aw" into "1AW".
    s.key(Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(s.keyed(), QString("CQ"));
    QTest::keyClicks(s.focused(), "w1aw");
    QCOMPARE(s.box("txtCall")->text(), QString("W1AW"));
}

void TestCwKeys::keyboardCw_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("onText");
    QTest::newRow("in state") << true << KeyboardCwOnText;
    QTest::newRow("out of state") << false << KeyboardCwOnOutText;
}

void TestCwKeys::keyboardCw()
{
    QFETCH(bool, inState);
    QFETCH(QString, onText);
    CwStation s(inState);
    s.key(Qt::Key_F12);
    QCOMPARE(s.status()->text(), onText);
    QCOMPARE(s.statusBack(), std::uint32_t(0xC0FFFF));
    // While "T" is on the air, "e" and "s" are typed and Backspace takes the
    // "s" back.
    bool typed = false;
    // The sender calls yield while it is keying, which lets the test type in the middle of a
    // character. The flag is set before the keys are typed, because handling them may bring yield
    // in again, and the letters would then be typed twice.
    s.cw->sender().yield = [&] {
        if (!typed) {
            typed = true;
            QTest::keyClicks(s.focused(), "es");
            s.key(Qt::Key_Backspace);
        }
        QCoreApplication::processEvents();
    };
    QTest::keyClicks(s.focused(), "t");
    QCOMPARE(s.keyed(), QString("TE"));
    // In keyboard mode the letters go to the keyer and not to the call box; after the second F12
    // the "k" below lands in the box again.
    QVERIFY(s.box("txtCall")->text().isEmpty());
    QCOMPARE(s.status()->text(), KeyboardCwEchoText);
    s.key(Qt::Key_F12);
    QCOMPARE(s.status()->text(), QString());
    QCOMPARE(s.statusBack(), ColorTeal);
    QTest::keyClicks(s.focused(), "k");
    QCOMPARE(s.box("txtCall")->text(), QString("K"));
}

void TestCwKeys::arrowsChangeSpeed()
{
    CwStation s(false);
    // Two digits on both sides of the start are passed: 13 goes up to 14, then down to 13 and 12.
    // Box and status line must agree at the end.
    s.cwBox("Text11")->setText("13");
    s.key(Qt::Key_Up);
    QCOMPARE(s.status()->text(), QString("14 WPM"));
    s.key(Qt::Key_Down);
    s.key(Qt::Key_Down);
    QCOMPARE(s.cwBox("Text11")->text(), QString("12"));
    QCOMPARE(s.status()->text(), QString("12 WPM"));
}

void TestCwKeys::escape_data()
{
    QTest::addColumn<QString>("situation");
    // Esc first stops whatever is being sent and then leaves the typed call alone; only with
    // nothing to stop does it clear the entry.
    QTest::addColumn<bool>("entryKept");
    QTest::newRow("voice message playing") << "voice" << true;
    QTest::newRow("WinKey busy") << "winkey" << true;
    QTest::newRow("own keyer sending") << "sending" << true;
    QTest::newRow("nothing sent") << "idle" << false;
}

void TestCwKeys::escape()
{
    QFETCH(QString, situation);
    QFETCH(bool, entryKept);
    CwStation s(true, situation == "voice" ? "PH" : "CW");
    KeyingState& k = s.t.owner.keying;
    QTest::keyClicks(s.focused(), "w1aw");
    int stopped = 0, cleared = 0;
    if (situation == "voice") {
        // The hooks in the keying state are replaced after the windows are up, so the test decides
        // what counts as playing and counts the stops.
        k.phonePlaying = [] { return true; };
        k.stopPhone = [&] { ++stopped; };
        s.key(Qt::Key_Escape);
        QCOMPARE(stopped, 1);
    } else if (situation == "winkey") {
        // The WinKey is set up in the shared state alone, without choosing it in the keyer window,
        // so no keyer is opened. With a status of 1, Esc must clear the keyer's buffer once and
        // also drop the text still waiting in CwSendBuffer.
        k.CwInterface = 5;
        k.WinKeyOpen = 1;
        k.wk_getstatus = [] { return 1; };
        k.wk_clearbuf = [&] { ++cleared; };
        k.CwSendBuffer = "TEST";
        s.key(Qt::Key_Escape);
        QCOMPARE(cleared, 1);
        QVERIFY(k.CwSendBuffer.isEmpty());
    } else if (situation == "sending") {
        // Esc may be pressed only once: a second one, with nothing left to stop, would clear the
        // entry as in the idle row.
        bool pressed = false;
        s.cw->sender().yield = [&] {
            if (!pressed) {
                pressed = true;
                s.key(Qt::Key_Escape);
            }
        };
        s.key(Qt::Key_F2);   // "TU": Esc after the T
        QCOMPARE(s.keyed(), QString("T"));
    } else {
        s.key(Qt::Key_Escape);
    }
    QCOMPARE(s.box("txtCall")->text(), entryKept ? QString("W1AW") : QString());
}

void TestCwKeys::keysLeftAlone_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("cwInterface");
    QTest::newRow("DG") << "DG" << 1;
    QTest::newRow("CW without interface") << "CW" << 0;
}

void TestCwKeys::keysLeftAlone()
{
    QFETCH(QString, mode);
    QFETCH(int, cwInterface);
    CwStation s(true, mode, cwInterface);
    s.key(Qt::Key_F1);
    // An arrow that took effect would leave 21 in the speed box and "21 WPM" in the status line;
    // both are checked below.
    s.key(Qt::Key_Up);
    s.key(Qt::Key_F12);
    QCOMPARE(s.keyed(), QString());
    QCOMPARE(s.cwBox("Text11")->text(), QString("20"));
    QCOMPARE(s.t.owner.keying.KeyboardCwMode, 0);
    QVERIFY(!s.status()->text().contains("WPM"));
}

void TestCwKeys::exclamationLogsThroughTheWindow()
{
    CwStation s(false);
    // The "!" is not keyed but logs the contact. The first F2 still sends "TU" although no call is
    // there to log, so two presses give "TUTU" and one record.
    s.cwBox("Text2")->setText("TU!");
    s.key(Qt::Key_F2);   // empty call box: nothing logged
    QCOMPARE(s.t.owner.log.LogCount, 0);
    s.box("txtSec")->setText(s.t.owner.counties.CountyName[1]);
    QTest::keyClicks(s.box("txtCall"), "w1aw");
    s.key(Qt::Key_F2);
    QCOMPARE(s.t.owner.log.LogCount, 1);
    QCOMPARE(s.t.owner.log.rec[1].LogCall, QString("W1AW"));
    QCOMPARE(s.keyed(), QString("TUTU"));   // the fake clock adds no pause between
}

void TestCwKeys::repeatStoppedByAnyKey()
{
    CwStation s;
    // Setting the text from code does not reach the timer; the interval is therefore set by hand
    // below, 2 s being 2000 ms.
    s.cwBox("txtCWLoop")->setText("2");
    s.key(Qt::Key_F1);   // the pause not yet taken from the box: armed, not started
    QCOMPARE(s.t.owner.keying.CwRepeatOn, 1);
    QVERIFY(!s.cw->tmrRepeat->isActive());
    s.cw->tmrRepeat->setInterval(2000);   // as leaving the box sets it
    s.key(Qt::Key_F1);
    QCOMPARE(s.t.owner.keying.CwRepeatOn, 1);
    QVERIFY(s.cw->tmrRepeat->isActive());
    // The letter does two things: it ends the repeat and is still typed into the call box.
    QTest::keyClicks(s.focused(), "w");
    QCOMPARE(s.t.owner.keying.CwRepeatOn, 0);
    QVERIFY(!s.cw->tmrRepeat->isActive());
    QCOMPARE(s.box("txtCall")->text(), QString("W"));
}

void TestCwKeys::testButtonSendsF9()
{
    CwStation s;
    // isVisible() is true only while the window around the label is shown too, so the keyer window
    // has to be up.
    s.cw->show();
    auto* sending = s.cw->findChild<QLabel*>("Label23");
    bool shownWhileSending = false;
    // The label is seen only during sending, so it is sampled at each yield and one sighting is
    // kept; after the click it is hidden again.
    s.cw->sender().yield = [&] { shownWhileSending = shownWhileSending || sending->isVisible(); };
    s.cw->findChild<QPushButton*>("Command4")->click();
    QCOMPARE(s.keyed(), QString("VVV"));
    QVERIFY(shownWhileSending);
    QVERIFY(!sending->isVisible());
    QCOMPARE(sending->text(), QString("Sending!"));
}

void TestCwKeys::loopTimingCalibratesAndSteps()
{
    CwStation s;
    auto* loops = s.cwBox("txtLoop");
    QVERIFY(!loops->isEnabled());
    s.cw->findChild<QRadioButton*>("optLoop")->setChecked(true);   // the fake clock measures 0 ms
    QCOMPARE(loops->text(), QString("5000000"));
    QVERIFY(loops->isEnabled());
    // One step faster takes 500000 loops off the 5000000, and the count in the keying state
    // follows the box.
    s.cw->findChild<QPushButton*>("cmdLoopFaster")->click();
    QCOMPARE(loops->text(), QString("4500000"));
    QCOMPARE(s.t.owner.keying.CwLoopCount, 4500000.0);
    s.cw->findChild<QRadioButton*>("optTimer")->setChecked(true);
    QVERIFY(!loops->isEnabled());
    QVERIFY(!s.cw->findChild<QPushButton*>("cmdLoopSlower")->isEnabled());
}

void TestCwKeys::portBoxReopensPort()
{
    CwStation s;
    s.cw->show();
    QVERIFY(QTest::qWaitForWindowActive(s.cw, StateWaitMs));
    QLineEdit* port = s.cwBox("Text10");
    port->setFocus();
    QTRY_VERIFY(port->hasFocus());
    // Ctrl+A selects the old port so that the typed digit replaces it. The port is taken over when
    // the cursor leaves the box, hence the move to the speed box.
    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(port, "4");
    s.cwBox("Text11")->setFocus();
    QTRY_COMPARE(s.t.fake.keyLines.opened, QVector<int>{4});
    // Port 5 can't be opened: the operator gets one message and one beep, and port 4 does not stay
    // open behind the new number.
    s.t.fake.keyLines.missingPorts = {5};
    port->setFocus();
    QTRY_VERIFY(port->hasFocus());
    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(port, "5");
    s.cwBox("Text11")->setFocus();
    QTRY_COMPARE(s.t.fake.dialogs.messages().count(InvalidCwPortText), 1);
    for (const ShownDialog& d : s.t.fake.dialogs.shown)
        if (d.text == InvalidCwPortText)
            QVERIFY(!d.byItself);   // the answer to the port the operator named
    QCOMPARE(s.t.fake.beeper.count, 1);
    QVERIFY(!s.cw->sender().isPortOpen());
}

void TestCwKeys::closeWhileWinKeyHandOverWaits_data()
{
    QTest::addColumn<bool>("keyboardCw");
    QTest::newRow("message key") << false;
    QTest::newRow("keyboard CW") << true;
}

// The WinKey keyer is full, so the hand-over waits and handles events: the
// logging window closes meanwhile (no refusal for the WinKey), the keyer
// window unloads and closes the keyer, and nothing unloaded is touched.
void TestCwKeys::closeWhileWinKeyHandOverWaits()
{
    QFETCH(bool, keyboardCw);
    CwStation s;
    s.cw->findChild<QRadioButton*>("Option5")->setChecked(true);
    s.t.fake.winKeyers.status = 5;
    if (keyboardCw)
        s.key(Qt::Key_F12);
    bool closed = false;
    // The timer can fire only if the hand-over handles events while it waits. Otherwise closed
    // would still be false when the key call below returns.
    QTimer::singleShot(30, s.w, [&] { closed = s.w->close(); });
    s.key(keyboardCw ? Qt::Key_E : Qt::Key_F2);
    QVERIFY(closed);
    QCOMPARE(s.t.exitCode, 0);
    // Both windows may be gone by now, so the checks ask the owner and the fake keyer and no
    // longer use w or cw.
    QVERIFY(!s.t.owner.isLoaded<frmWinKey>());
    QVERIFY(!s.t.owner.isLoaded<CWFrm>());
    QCOMPARE(s.t.fake.winKeyers.calls.last(), QString("close"));
}

// The tests need widgets, focus and an event loop, so this main creates an application object.
QTEST_MAIN(TestCwKeys)
#include "tst_cwkeys.moc"
