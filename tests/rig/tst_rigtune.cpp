// The tune panel driven with real keys and clicks, tuning a rig polled
// through the fake port and clock.

#include "rig/frmRigTune.h"
#include "tests/support/Controls.h"
#include "tests/rig/TunedRig.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace zr;

namespace {

// The panel of a station: open (not modal), active, its timer stopped so
// that a test steps the scan itself.
struct Panel {
    explicit Panel(RigStation& s) : s(s)
    {
        w = s.t.owner.window<frmRigTune>();
        // Stopped before the window is shown: waiting for activation runs the event loop, and a
        // timer tick in between would move the scan on its own.
        w->Timer1->stop();
        w->show();
        // The panel has to be the active window before keys are sent, because focus and access
        // keys depend on it.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, StateWaitMs));
    }
    template <class T = QWidget> T* c(const QString& name) { return child<T>(w, qPrintable(name)); }
    QLineEdit* box(const char* name = "txtFreq") { return c<QLineEdit>(name); }
    void type(const char* name, const QString& keys)
    {
        QLineEdit* b = box(name);
        b->setFocus();
        // Selecting everything and pressing Backspace empties the box through the same key
        // handling a user goes through. Setting the text directly would bypass the filter, and the
        // typed keys may come out shorter than they went in.
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, keys);
    }
    void click(const QString& name)
    {
        auto* b = c<QAbstractButton>(name);
        // Check boxes and radio buttons react only on their mark and label, which sit at the left.
        // The middle of a wide one may be blank, so the click lands at most 8 pixels in.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(8, b->width() / 2), b->height() / 2));
    }
    // Asks the panel for its own focus widget, so the answer does not depend on which window is
    // active.
    QString focused() { return w->focusWidget() ? w->focusWidget()->objectName() : QString(); }
    // True only if all ten step buttons agree with on. A mixture fails for both values, so
    // stepsEnabled(false) says more than !stepsEnabled(true).
    bool stepsEnabled(bool on)
    {
        for (int i = 0; i < 10; ++i)
            if (c<QPushButton>(QStringLiteral("cmdTune_%1").arg(i))->isEnabled() != on)
                return false;
        return true;
    }
    RigStation& s;
    frmRigTune* w = nullptr;
};

} // namespace

class TestRigTune : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheDesignValues();
    void enterInTheBoxTunes_data();
    void enterInTheBoxTunes();
    void keyFilter_data();
    void keyFilter();
    void stepsFrom14025_data();
    void stepsFrom14025();
    void presets_data();
    void presets();
    void modeButtons_data();
    void modeButtons();
    void scanFromAnEmptyBox();
    void scanSteps_data();
    void scanSteps();
    void ctrlGOpensItModally();
};

void TestRigTune::opensWithTheDesignValues()
{
    RigStation s;
    // The scan timer runs from load.
    QVERIFY(s.t.owner.window<frmRigTune>()->Timer1->isActive());
    QCOMPARE(s.t.owner.window<frmRigTune>()->Timer1->interval(), 299);
    // Panel stops the timer, so the two timer checks have to come before it.
    Panel p(s);
    QCOMPARE(p.w->windowTitle(), QStringLiteral(" Change Frequency and Mode (Ctrl G (Go))"));
    QCOMPARE(p.focused(), QStringLiteral("txtFreq"));   // first in the tab order
    QCOMPARE(p.box()->text(), QString());
    QCOMPARE(p.box("txtFrom")->text(), QStringLiteral("1.8"));
    QCOMPARE(p.box("txtTo")->text(), QStringLiteral("54"));
    QVERIFY(p.stepsEnabled(false));
    QVERIFY(!p.c<QCheckBox>("chkScan")->isChecked());
    QVERIFY(p.c<QRadioButton>("Option4")->isChecked());
    QCOMPARE(p.c<QRadioButton>("Option4")->text(), QStringLiteral("10 Hz"));
    QCOMPARE(p.c<QPushButton>("cmdBand_12")->text(), QStringLiteral("1.25"));
    QCOMPARE(p.c<QPushButton>("cmdTune_7")->text(), QStringLiteral("1 KHz"));
    QCOMPARE(p.c<QPushButton>("Command1")->text(), QStringLiteral("&Go"));
    QCOMPARE(p.c<QPushButton>("cmdDone")->text(), QStringLiteral("&Done"));
    // Done's access key hides the panel; Esc does not.
    QTest::keyClick(p.w, Qt::Key_Escape);
    QVERIFY(p.w->isVisible());
    QTest::keyClick(p.w, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(!p.w->isVisible());   // an access key clicks its button a moment later
}

void TestRigTune::enterInTheBoxTunes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accessKey");   // Go by Alt+G, else Enter in the box
    // Each write is its time in milliseconds, a colon and the command, with bars between writes. A
    // Kenwood frequency sent alone goes out at 205; after a mode command at 99 it follows 205
    // later, at 304.
    QTest::addColumn<QString>("writes");
    QTest::newRow("Kenwood, Enter") << "Kenwood" << false << "99:MD3;|304:FA00014025000;";
    QTest::newRow("Kenwood, Alt+G") << "Kenwood" << true << "99:MD3;|304:FA00014025000;";
    // The CI-V mode command, then 140 ms later the frequency.
    QTest::newRow("Icom, Enter") << "Icom" << false
                                 << "99:FE FE 64 E0 06 03 FD|239:FE FE 64 E0 05 00 50 02 14 00 FD";
}

void TestRigTune::enterInTheBoxTunes()
{
    QFETCH(QString, entry);
    QFETCH(bool, accessKey);
    QFETCH(QString, writes);
    TunedRig s(qPrintable(entry));
    Panel p(s);
    p.type("txtFreq", "14.025");
    QVERIFY(p.stepsEnabled(true));
    // writes() reports only what came after mark(), so the typing and polling so far do not count.
    s.mark();
    if (accessKey) {
        QTest::keyClick(p.w, Qt::Key_G, Qt::AltModifier);
        // The access key clicks its button a moment later, so the test waits for a first write.
        // Enter acts at once and needs no wait.
        QTRY_VERIFY(!s.writes().isEmpty());
    } else {
        // The cursor starts in the middle so that its place afterwards means something: 6 is the
        // end of "14.025", where Enter puts it.
        p.box()->setCursorPosition(2);
        QTest::keyClick(p.box(), Qt::Key_Return);
        QCOMPARE(p.focused(), QStringLiteral("txtFreq"));
        QCOMPARE(p.box()->cursorPosition(), 6);
    }
    QCOMPARE(s.writes(), writes);
    QCOMPARE(p.box()->text(), QStringLiteral("14.025"));
    // Tuning and polling share the port, so polling has to be running again once the commands are
    // out.
    QVERIFY(s.polling());
    QCOMPARE(s.dialogs(), QStringList());
}

void TestRigTune::keyFilter_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");   // what the box shows
    QTest::addColumn<QString>("sent");   // the frequency command of Enter

    QTest::newRow("letters, minus and blanks dropped") << "1a4 .-0x25" << "14.025"
                                                       << "FA00014025000;";
    // Two backspaces take "14.0299" back to "14.02", and the 5 completes 14.025.
    QTest::newRow("backspace edits") << "14.0299\b\b5" << "14.025" << "FA00014025000;";
    QTest::newRow("trailing point: the whole number") << "14." << "14." << "FA00014000000;";
    // The filter checks characters, not numbers. Text such as 14/025 or 14.0.25 gets through it
    // and is refused later: the step buttons stay disabled and Enter sends nothing.
    QTest::newRow("the slash passes, no number") << "14/025" << "14/025" << "";
    QTest::newRow("a point alone") << "." << "." << "";
    QTest::newRow("two points") << "14.0.25" << "14.0.25" << "";
}

void TestRigTune::keyFilter()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, sent);
    TunedRig s("Kenwood");
    Panel p(s);
    p.box()->setFocus();
    // Keys go in one by one because a backspace has to be sent as a key of its own, not as a
    // character.
    for (QChar ch : keys) {
        if (ch == QLatin1Char('\b'))
            QTest::keyClick(p.box(), Qt::Key_Backspace);
        else
            QTest::keyClicks(p.box(), QString(ch));
    }
    QCOMPARE(p.box()->text(), text);
    // The rows with nothing to send are those whose text is no number, so one column serves both
    // checks.
    QVERIFY(p.stepsEnabled(!sent.isEmpty()));
    s.mark();
    QTest::keyClick(p.box(), Qt::Key_Return);
    const QString writes = s.writes();
    // Takes what follows the last colon, which is the last command without its time:
    // "99:MD3;|304:FA00014025000;" gives "FA00014025000;". No writes give an empty string.
    QCOMPARE(writes.section(QLatin1Char(':'), -1), sent);
    // Enter tunes the rig here; it must not log a contact as well.
    QCOMPARE(s.t.owner.log.LogCount, 0);

    // The scan limits take the same keys.
    p.type("txtTo", "6x0");
    QCOMPARE(p.box("txtTo")->text(), QStringLiteral("60"));
    // A letter held with Alt that is no access key reaches the box with its
    // character: it is dropped all the same.
    QTest::keyClick(p.box("txtTo"), Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(p.box("txtFrom"), Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(p.box("txtTo")->text(), QStringLiteral("60"));
    QCOMPARE(p.box("txtFrom")->text(), QStringLiteral("1.8"));
    // An access key typed in a box still clicks its button (Done).
    QTest::keyClick(p.box("txtTo"), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(!p.w->isVisible());
}

void TestRigTune::stepsFrom14025_data()
{
    // The index is the number at the end of the button's name. Even numbers step up and odd ones
    // down, and each row starts again from 14.025.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");

    QTest::newRow("up 1 MHz") << 2 << "15.025" << "FA00015025000;";
    QTest::newRow("down 1 MHz") << 3 << "13.025" << "FA00013025000;";
    // The box drops trailing zeros, so 14.025 plus 0.005 shows as 14.03, while the command still
    // carries eleven digits of hertz.
    QTest::newRow("up 5 KHz") << 4 << "14.03" << "FA00014030000;";
    QTest::newRow("down 5 KHz") << 5 << "14.02" << "FA00014020000;";
    QTest::newRow("up 1 KHz") << 6 << "14.026" << "FA00014026000;";
    QTest::newRow("down 1 KHz") << 7 << "14.024" << "FA00014024000;";
    QTest::newRow("up 100 Hz") << 8 << "14.0251" << "FA00014025100;";
    QTest::newRow("down 100 Hz") << 9 << "14.0249" << "FA00014024900;";
    QTest::newRow("up 10 Hz") << 0 << "14.02501" << "FA00014025010;";
    QTest::newRow("down 10 Hz") << 1 << "14.02499" << "FA00014024990;";
}

void TestRigTune::stepsFrom14025()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, sent);
    TunedRig s("Kenwood");
    Panel p(s);
    p.type("txtFreq", "14.025");
    s.mark();
    p.click(QStringLiteral("cmdTune_%1").arg(index));
    QCOMPARE(p.box()->text(), text);
    QCOMPARE(s.writes().section(QLatin1Char(':'), -1), sent);
    // A step moves the focus on to Done. A band button, in contrast, keeps it.
    QCOMPARE(p.focused(), QStringLiteral("cmdDone"));
}

void TestRigTune::presets_data()
{
    QTest::addColumn<QString>("rig");   // empty: no rig chosen
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("writes");

    // 223.5 and 146 lie in no band-plan row of the fixture: no mode first.
    QTest::newRow("1.25") << "Kenwood" << 12 << "223.5" << "205:FA00223500000;";
    QTest::newRow("2") << "Kenwood" << 11 << "146" << "205:FA00146000000;";
    QTest::newRow("20 sets the band plan's mode")
        << "Icom" << 5 << "14.175"
        << "99:FE FE 64 E0 06 03 FD|239:FE FE 64 E0 05 00 50 17 14 00 FD";
    // Without a rig a band button still fills the box, but there is nothing to send to.
    QTest::newRow("no rig chosen: the box only") << "" << 11 << "146" << "";
}

void TestRigTune::presets()
{
    QFETCH(QString, rig);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, writes);
    // Just one of the two stations is made for a row. Both are declared out here so that the one
    // in use outlives the panel that refers to it.
    std::unique_ptr<RigStation> plain;
    std::unique_ptr<TunedRig> tuned;
    if (rig.isEmpty())
        plain = std::make_unique<RigStation>();
    else
        tuned = std::make_unique<TunedRig>(qPrintable(rig));
    // A TunedRig is a RigStation, so the rest of the test can use either through one reference.
    RigStation& station = tuned ? *tuned : *plain;
    if (tuned)
        tuned->rig()->RigBandPlan = {{"20", "E", "CW", 14.0f, 14.35f}};
    Panel p(station);
    const QString name = QStringLiteral("cmdBand_%1").arg(index);
    p.click(name);
    QCOMPARE(p.box()->text(), text);
    QCOMPARE(p.focused(), name);
    if (tuned)
        QCOMPARE(tuned->writes(), writes);
    else
        QVERIFY(!station.t.owner.isLoaded<RigControlfrm>());   // nothing to tune
}

void TestRigTune::modeButtons_data()
{
    // The access letter of the mode button, pressed with Alt.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("writes");
    QTest::newRow("Kenwood USB") << "Kenwood" << int(Qt::Key_U) << "99:MD2;";
    QTest::newRow("Kenwood RTTY") << "Kenwood" << int(Qt::Key_R) << "99:MD6;";
    QTest::newRow("Icom LSB") << "Icom" << int(Qt::Key_L) << "99:FE FE 64 E0 06 00 FD";
    // This entry has no mode command to send, but the focus still moves to Done, which is the sign
    // the test waits for.
    QTest::newRow("Icom 735: no mode command") << "Icom 735" << int(Qt::Key_C) << "";
}

void TestRigTune::modeButtons()
{
    QFETCH(QString, entry);
    QFETCH(int, key);
    QFETCH(QString, writes);
    TunedRig s(qPrintable(entry));
    Panel p(s);
    QTest::keyClick(p.w, Qt::Key(key), Qt::AltModifier);
    // Waits until the delayed click has been handled. Comparing the writes straight after the key
    // would look too early, and for the row without a command it would pass before anything had
    // happened.
    QTRY_COMPARE(p.focused(), QStringLiteral("cmdDone"));
    QCOMPARE(s.writes(), writes);
    QVERIFY(s.polling());
}

void TestRigTune::scanFromAnEmptyBox()
{
    TunedRig s("Kenwood");
    Panel p(s);
    QVERIFY(p.stepsEnabled(false));
    // Called directly in place of the stopped timer. Without Scan checked, a tick neither changes
    // the box nor tunes.
    p.w->Timer1_Timer();   // Scan clear: nothing
    QCOMPARE(s.writes(), QString());

    p.click("chkScan");
    QVERIFY(p.c<QCheckBox>("chkScan")->isChecked());
    // An empty box takes the From value when the scan starts, so the first step has a number to
    // add to.
    QCOMPARE(p.box()->text(), QStringLiteral("1.8"));
    QCOMPARE(p.focused(), QStringLiteral("Command1"));
    p.w->Timer1_Timer();
    // A tick steps first and tunes afterwards. Option4 is the preset step of 10 Hz, so 1.8 becomes
    // 1.80001 and the command carries 1800010 Hz.
    QCOMPARE(p.box()->text(), QStringLiteral("1.80001"));
    QCOMPARE(s.writes(), QStringLiteral("205:FA00001800010;"));

    // A digit typed into To stops the scan before the box takes it.
    QLineEdit* to = p.box("txtTo");
    to->setFocus();
    // The cursor goes behind the 54, so the typed 4 makes 544.
    to->end(false);
    QTest::keyClick(to, Qt::Key_4);
    QVERIFY(!p.c<QCheckBox>("chkScan")->isChecked());
    // The focus has moved to Go, yet the digit still arrived in the To box: the key stops the scan
    // without being lost.
    QCOMPARE(p.focused(), QStringLiteral("Command1"));
    QCOMPARE(to->text(), QStringLiteral("544"));
    s.mark();
    p.w->Timer1_Timer();
    QCOMPARE(p.box()->text(), QStringLiteral("1.80001"));
    QCOMPARE(s.writes(), QString());

    // Any character key stops it, wherever the focus is; the box keeps a
    // number it holds.
    p.click("chkScan");
    QCOMPARE(p.box()->text(), QStringLiteral("1.80001"));
    // X is a letter the boxes would drop and the focus is on a button, but the scan stops all the
    // same.
    QTest::keyClick(p.c<QPushButton>("Command1"), Qt::Key_X);
    QVERIFY(!p.c<QCheckBox>("chkScan")->isChecked());
}

void TestRigTune::scanSteps_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("ticks");   // the box after each tick

    // Option5 adds 0.0025, so 49.9975 lands on 50, which is shown with its point.
    QTest::newRow("a whole number keeps its point")
        << "49.9975" << "Option5" << "54" << QStringList{"50.", "50.0025"};
    // 53.999 plus 0.0025 is 54.0015, past the limit. The scan starts again at 1.8 exactly and does
    // not carry the excess of 0.0015 over.
    QTest::newRow("past To: From exactly") << "53.999" << "Option5" << "54"
                                           << QStringList{"1.8", "1.8025"};
    QTest::newRow("below From it climbs") << ".5" << "Option1" << "54"
                                          << QStringList{".5005", ".501"};
    // Single precision stopped here: 10 Hz at 256 MHz, 30 Hz at 512 MHz.
    QTest::newRow("10 Hz past 256 MHz") << "255.99999" << "Option4" << "300"
                                        << QStringList{"256.", "256.00001", "256.00002"};
    // Near 512 neighbouring floats lie about 0.000061 apart, so adding 0.00003, less than half of
    // that, would round back to 512. Near 256 the gap is about 0.0000305 and a step of 0.00001 is
    // lost in the same way. The stepping needs more than float precision.
    QTest::newRow("30 Hz past 512 MHz") << "512" << "Option3" << "600"
                                        << QStringList{"512.00003", "512.00006"};
    // With no option chosen the step is zero: the box stays at 14. and each tick tunes to it
    // again.
    QTest::newRow("no step chosen") << "14" << "" << "54" << QStringList{"14.", "14."};
}

void TestRigTune::scanSteps()
{
    QFETCH(QString, start);
    QFETCH(QString, option);
    QFETCH(QString, to);
    QFETCH(QStringList, ticks);
    TunedRig s("Kenwood");
    Panel p(s);
    // The texts are typed before Scan is clicked, because a character key stops a running scan.
    p.type("txtTo", to);
    p.type("txtFreq", start);
    if (option.isEmpty()) {
        auto* o4 = p.c<QRadioButton>("Option4");
        // A radio button in an exclusive group cannot be unchecked while it is the chosen one, so
        // the grouping is switched off first.
        o4->setAutoExclusive(false);
        o4->setChecked(false);
    } else {
        p.click(option);
    }
    p.click("chkScan");
    QStringList seen;
    int tunes = 0;
    for (int i = 0; i < ticks.size(); ++i) {
        // Marked anew for each tick, so a tick that sends nothing is not covered by the command of
        // the one before.
        s.mark();
        p.w->Timer1_Timer();
        seen << p.box()->text();
        tunes += s.writes().contains(QLatin1String("FA")) ? 1 : 0;
    }
    QCOMPARE(seen, ticks);
    QCOMPARE(tunes, ticks.size());   // every tick tunes the box's value
}

void TestRigTune::ctrlGOpensItModally()
{
    TunedRig s("Kenwood");
    s.rig()->hide();
    // Kept to compare the log file byte for byte after the tuning.
    const QByteArray log = s.t.readStationFile("log.txt");
    s.logging->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.logging, StateWaitMs));
    auto* call = s.logging->findChild<QLineEdit*>(QStringLiteral("txtCall"));
    call->setFocus();
    bool opened = false;
    // The Ctrl+G key click below does not return until the modal panel closes. The work inside the
    // panel is therefore queued first and runs from the panel's own event loop.
    QTimer::singleShot(0, s.logging, [&] {
        auto* w = qobject_cast<frmRigTune*>(QApplication::activeModalWidget());
        QVERIFY(w);
        // A check that fails in here leaves only this function. The flag tells the test outside
        // that the panel really was found.
        opened = true;
        QVERIFY(w->isModal());
        w->Timer1->stop();
        QVERIFY(QTest::qWaitForWindowActive(w, StateWaitMs));
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtFreq"));
        box->setFocus();
        QTest::keyClicks(box, "7.025");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_D, Qt::AltModifier);   // Done
    });
    s.mark();
    QTest::keyClick(call, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(opened);
    QCOMPARE(call->text(), QString());   // the key types nothing
    // Done ends the modal loop, and the panel is unloaded, not just hidden. That is why the next
    // opening finds an empty box.
    QVERIFY(!s.t.owner.isLoaded<frmRigTune>());
    QCOMPARE(s.writes(), QStringLiteral("205:FA00007025000;"));
    // Tuning never touches the log.
    QCOMPARE(s.t.readStationFile("log.txt"), log);
    QCOMPARE(s.t.owner.log.LogCount, 0);
    // Each opening starts from the design values.
    QTimer::singleShot(0, s.logging, [&] {
        auto* w = qobject_cast<frmRigTune*>(QApplication::activeModalWidget());
        QVERIFY(w);
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtFreq"))->text(), QString());
        // Closing the panel ends the modal loop; without it the second Ctrl+G would not return.
        w->close();
    });
    call->setFocus();
    QTest::keyClick(call, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!s.t.owner.isLoaded<frmRigTune>());
}

// Widgets, focus and real key events need a full QApplication, unlike tests that can run without a
// GUI.
QTEST_MAIN(TestRigTune)
#include "tst_rigtune.moc"
