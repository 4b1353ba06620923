/*
 * Drives a rig window on a scripted serial port through frequency changes, port faults and the
 * command test window, then compares the commands written, the dialogs told and the polling state
 * with expected values. The tests build a TunedRig of their own, so no polling state or written
 * data passes from one to the next. Where a test has a data table, its rows supply the rig entry,
 * fault or typed text, and the body runs once per row.
 */
#include "rig/frmFrequencyTest.h"
#include "tests/rig/TunedRig.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

using namespace zr;

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for its namesake, so a pair must be renamed together.
class TestRigTuning : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changeFrequency_data();
    void changeFrequency();
    void nothingWhenNotPolling();
    void portFaultStopsPolling_data();
    void portFaultStopsPolling();
    void commandTestWindow_data();
    void commandTestWindow();
    void commandTestWindowTunes();
};

void TestRigTuning::changeFrequency_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("writes");

    // The expected commands carry the test's 14.025 MHz as 14025000 Hz in eleven digits here, and
    // in the Icom rows as digit pairs with the lowest pair first, 00 50 02 14 00.
    QTest::newRow("Kenwood") << "Kenwood" << "99:MD3;|304:FA00014025000;";
    QTest::newRow("Elecraft") << "Elecraft" << "99:MD3;|1304:FA00014025000;";
    QTest::newRow("Icom") << "Icom"
                          << "99:FE FE 64 E0 06 03 FD|239:FE FE 64 E0 05 00 50 02 14 00 FD";
    QTest::newRow("Omni VI") << "Ten Tec Omni VI"
                             << "99:FE FE 04 E0 06 03 FD|459:FE FE 04 E0 05 00 50 02 14 00 FD";
    QTest::newRow("Yaesu 1000") << "Yaesu 1000" << "99:00 00 00 02 0C|109:00 25 40 01 0A";
    QTest::newRow("Icom 735: no mode command") << "Icom 735"
                                               << "239:FE FE 64 E0 05 00 50 02 14 00 FD";
}

void TestRigTuning::changeFrequency()
{
    QFETCH(QString, entry);
    QFETCH(QString, writes);
    TunedRig s(qPrintable(entry));
    QVERIFY(s.polling());
    s.peer(1)->input = "stale reply";
    s.rig()->poll.RigReplyBuffer = "half";

    // A second tune arriving during a yield finds the poll paused.
    float other = 7.0f;
    // Zero delay does not mean now: the lambda runs when the tune below first lets events through.
    // The expected writes hold nothing for 7 MHz, so that second call must be dropped, not queued.
    QTimer::singleShot(0, s.rig(), [&] { s.t.owner.rigChangeFrequency(other); });
    float mhz = 14.025f;
    s.t.owner.rigChangeFrequency(mhz);

    QCOMPARE(s.writes(), writes);
    QCOMPARE(mhz, 14.025f);
    QVERIFY(s.peer(1)->input.isEmpty());
    QVERIFY(s.rig()->poll.RigReplyBuffer.isEmpty());
    QVERIFY(s.polling());
    QCOMPARE(s.dialogs(), QStringList());
}

void TestRigTuning::nothingWhenNotPolling()
{
    TunedRig s("Kenwood");
    s.click("Command2");   // "End Test"
    QVERIFY(!s.polling());
    float mhz = 14.025f;
    s.t.owner.rigChangeFrequency(mhz);
    QCOMPARE(s.writes(), QString());
    QCOMPARE(mhz, 14.025f);
    QVERIFY(!s.polling());
}

void TestRigTuning::portFaultStopsPolling_data()
{
    QTest::addColumn<bool>("unplugged");   // else the open port refuses writes
    QTest::addColumn<QString>("fault");
    QTest::newRow("writes refused") << false << "COM1: write refused";
    QTest::newRow("device gone") << true << "COM1: Input/output error";
}

void TestRigTuning::portFaultStopsPolling()
{
    // The mode command's fault is told and the frequency command is still
    // tried; its fault is told too, and polling stays stopped.
    QFETCH(bool, unplugged);
    QFETCH(QString, fault);
    TunedRig s("Kenwood");
    if (unplugged)
        s.t.fake.serialPorts.unplug(1);
    else
        s.peer(1)->failWrites = true;
    // Still polling with the fault in place, so the stop checked at the end comes from the tune.
    QVERIFY(s.polling());
    float mhz = 14.025f;
    s.rig()->ChangeFrequency(mhz);
    QCOMPARE(s.dialogs(), (QStringList{"Error Changing Mode: " + fault + " CW",
                                       "Error Changing Frequency: " + fault}));
    QCOMPARE(s.writes(), QString());
    QCOMPARE(mhz, 14.025f);
    QVERIFY(!s.polling());
}

void TestRigTuning::commandTestWindow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("default") << QString() << false << QByteArray("FA00028475000;");
    QTest::newRow("hex") << "FE FE 64 E0 03 FD" << true << QByteArray::fromHex("FEFE64E003FD");
    QTest::newRow("as typed") << "FE FE 64 E0 03 FD" << false << QByteArray("FE FE 64 E0 03 FD");
    QTest::newRow("final single digit") << "FE F" << true << QByteArray::fromHex("FE0F");
    // FEFE gives FE 0E: the result fits two digits taken, the third character passed over as a
    // separator, and the E left over read as 0E.
    QTest::newRow("pairs without separators") << "FEFE" << true << QByteArray::fromHex("FE0E");
    QTest::newRow("not hex") << "ZZ 01" << true << QByteArray();
    QTest::newRow("blanks inside kept, around dropped") << "  F A;  " << false
                                                        << QByteArray("F A;");
    QTest::newRow("blanks only") << "   " << false << QByteArray();
}

void TestRigTuning::commandTestWindow()
{
    QFETCH(QString, typed);
    QFETCH(bool, hex);
    QFETCH(QByteArray, sent);
    TunedRig s("Kenwood");
    // The peer may already hold commands from before the window opens; only bytes after this mark
    // are compared.
    const qsizetype before = s.peer(1)->written.size();

    auto* w = s.t.owner.window<frmFrequencyTest>();
    w->show();
    QCOMPARE(w->windowTitle(), QStringLiteral("Test Change Frequency Function"));
    auto* text1 = w->findChild<QLineEdit*>("Text1");
    QCOMPARE(text1->text(), QStringLiteral("FA00028475000;"));
    QCOMPARE(w->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("28.475"));
    // Null, not empty, marks the default row, which leaves the window's own text in the box.
    if (!typed.isNull()) {
        text1->selectAll();
        QTest::keyClick(text1, Qt::Key_Delete);
        QTest::keyClicks(text1, typed);
    }
    if (hex) {
        QTest::keyClick(text1, Qt::Key_Tab);
        QTest::keyClick(w->findChild<QCheckBox*>("Check1"), Qt::Key_Space);
        QVERIFY(w->findChild<QCheckBox*>("Check1")->isChecked());
    }
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCOMPARE(s.peer(1)->written.mid(before), sent);
}

void TestRigTuning::commandTestWindowTunes()
{
    TunedRig s("Kenwood");
    bool opened = false;
    // Command3 opens the window modally, so the click below returns only after the window closes.
    // This has to be queued first, and it runs inside the window's own event loop.
    QTimer::singleShot(0, s.rig(), [&] {
        auto* w = qobject_cast<frmFrequencyTest*>(QApplication::activeModalWidget());
        QVERIFY(w);
        opened = true;
        auto* text2 = w->findChild<QLineEdit*>("Text2");
        QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        text2->selectAll();
        QTest::keyClicks(text2, "abc");
        // abc is no frequency: the one write expected at the end comes from the first click,
        // 28.475 MHz as FA00028475000.
        QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        w->close();
    });
    QTest::mouseClick(s.child<QPushButton>("Command3"), Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(!s.t.owner.isLoaded<frmFrequencyTest>());
    QCOMPARE(s.writes(), QStringLiteral("205:FA00028475000;"));
}

QTEST_MAIN(TestRigTuning)
#include "tst_rigtuning.moc"
