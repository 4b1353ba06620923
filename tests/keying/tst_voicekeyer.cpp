// The voice keyer: F1 to F9 key push-to-talk and play their wave files, the
// 40 ms watch releases PTT at the end, the F1 repeat, the PTT port and its
// exclusion with the CW keyer and the WinKey, the unload. Players and key
// lines are the recording fakes; the fake clock decides when a sound ends.

#include "app/Owner.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "logging/LoggingWindow.h"
#include "tests/support/TestOwner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace zr;

namespace {

// The voice keyer with "f1.wav" .. "f9.wav" in its boxes and messages that
// play for one second of the fake clock.
struct Voice {
    TestOwner t;
    PhoneFrm* p = nullptr;

    Voice()
    {
        t.fake.audio.playMs = 1000;
        p = t.owner.window<PhoneFrm>();
        for (int i = 1; i <= 9; ++i)
            box(QString("Text%1").arg(i))->setText(QString("f%1.wav").arg(i));
    }
    QLineEdit* box(const QString& name) const { return p->findChild<QLineEdit*>(name); }
    void line(const char* option) const { p->findChild<QRadioButton*>(option)->setChecked(true); }
    // Line changes after the port's opening, as "RTS1", "DTR0", "P3@890".
    QStringList keyed() const
    {
        QStringList out;
        for (const KeyLineChange& c : t.fake.keyLines.changes) {
            if (c.line == KeyLineId::Printer)
                out << QString("P%1@%2").arg(c.value).arg(c.address);
            else
                out << QString(c.line == KeyLineId::Rts ? "RTS%1" : "DTR%1").arg(c.value);
        }
        // The opening sets both serial lines off first.
        if (out.size() >= 2 && out[0] == "DTR0" && out[1] == "RTS0")
            out.remove(0, 2);
        return out;
    }
    QStringList played() const
    {
        QStringList names;
        for (const QString& path : t.fake.audio.played)
            names << QFileInfo(path).fileName();
        return names;
    }
    // The message ends; the watch sees it at its next tick.
    void endMessage()
    {
        t.fake.clock.mono += t.fake.audio.playMs;
        QTRY_VERIFY(!p->Timer1->isActive());
    }
    void leave(QLineEdit* b)
    {
        p->show();
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p, StateWaitMs));
        b->setFocus();
        p->findChild<QPushButton*>("Command1")->setFocus();
    }
};

} // namespace

class TestVoiceKeyer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyCodes_data();
    void keyCodes();
    void pttLines_data();
    void pttLines();
    void messageCutOff_data();
    void messageCutOff();
    void repeatAfterPause();
    void failedOrUnplayableMessage_data();
    void failedOrUnplayableMessage();
    void portExclusion();
    void invalidPort();
    void lostPortToldOncePerLoss();
    void unloadReleasesPtt();
    void loggingWindowKeys();
};

void TestVoiceKeyer::keyCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("111") << 111 << QStringList();
    QTest::newRow("112 F1") << 112 << QStringList{"f1.wav"};
    QTest::newRow("120 F9") << 120 << QStringList{"f9.wav"};
    QTest::newRow("121 F10") << 121 << QStringList();
}

void TestVoiceKeyer::keyCodes()
{
    QFETCH(int, code);
    QFETCH(QStringList, played);
    Voice v;
    v.box("Text10")->setText("1");
    v.p->FKeyPhone(code);
    QCOMPARE(v.played(), played);
    QCOMPARE(v.keyed(), played.isEmpty() ? QStringList() : QStringList{"RTS1"});
    QCOMPARE(v.p->Timer1->isActive(), !played.isEmpty());
}

void TestVoiceKeyer::pttLines_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("keyed");
    QTest::newRow("no port, RTS: nothing keyed")
        << "0" << "Option1" << "&H378" << QStringList();
    QTest::newRow("COM 2 DTR") << "2" << "Option2" << "&H378" << QStringList{"DTR1", "DTR0"};
    QTest::newRow("COM 3 and the printer port")
        << "3" << "Option3" << "&H378" << QStringList{"RTS1", "P3@890", "RTS0", "P2@890"};
    QTest::newRow("printer port at &H278") << "0" << "Option3" << "&H278" << QStringList{"P3@634", "P2@634"};
}

void TestVoiceKeyer::pttLines()
{
    QFETCH(QString, port);
    QFETCH(QString, option);
    QFETCH(QString, address);
    QFETCH(QStringList, keyed);
    Voice v;
    v.t.fake.keyLines.printerBase = address == "&H278" ? 0x278 : 0x378;
    v.box("Text10")->setText(port);
    v.box("Text11")->setText(address);
    v.line(option.toLatin1().constData());
    v.p->findChild<QPushButton*>("Command11")->click();   // Test: F1
    QCOMPARE(v.played(), QStringList{"f1.wav"});
    QCOMPARE(v.keyed(), keyed.mid(0, keyed.size() / 2));
    v.endMessage();
    QCOMPARE(v.keyed(), keyed);
}

void TestVoiceKeyer::messageCutOff_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("stopped") << "stop";
    QTest::newRow("key with an empty box") << "empty";
}

void TestVoiceKeyer::messageCutOff()
{
    QFETCH(QString, how);
    Voice v;
    v.box("Text10")->setText("1");
    v.box("Text3")->clear();
    v.p->FKeyPhone(112);
    v.p->FKeyPhone(113);   // F2 while F1 plays: PTT stays keyed for the new message
    QCOMPARE(v.played(), (QStringList{"f1.wav", "f2.wav"}));
    QCOMPARE(v.keyed(), (QStringList{"RTS1", "RTS1"}));   // never released between
    if (how == "stop")
        v.p->stopMessage();
    else
        v.p->FKeyPhone(114);
    QVERIFY(!v.p->isPlaying());
    QTRY_VERIFY(!v.p->Timer1->isActive());   // the next tick, no clock moved
    QCOMPARE(v.keyed(), (QStringList{"RTS1", "RTS1", "RTS0"}));
}

void TestVoiceKeyer::repeatAfterPause()
{
    Voice v;
    VoiceKeyerSettings s = v.p->settings();
    s.pttPort = "1";
    s.repeatSeconds = "0.5";
    v.p->applySettings(s, VoiceSettingsValues);
    v.p->FKeyPhone(112);
    QCOMPARE(v.t.owner.keying.PhoneRepeatOn, 1);
    v.endMessage();
    QCOMPARE(v.p->tmrRepeat->interval(), 500);
    QVERIFY(v.p->tmrRepeat->isActive());
    QTRY_COMPARE(v.played().size(), 2);
    QCOMPARE(v.keyed(), (QStringList{"RTS1", "RTS0", "RTS1"}));
    // F2 during the cycle: it ends after that message.
    v.t.owner.keying.PhoneRepeatOn = 0;
    v.p->FKeyPhone(113);
    v.endMessage();
    QVERIFY(!v.p->tmrRepeat->isActive());
}

void TestVoiceKeyer::failedOrUnplayableMessage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("keyed");
    QTest::addColumn<bool>("plays");
    // A file that cannot be played: keyed, then released at the next tick.
    QTest::newRow("missing file") << "&H378" << QStringList{"RTS1", "P3@890", "RTS0", "P2@890"} << false;
    // A printer port that cannot be written: what was keyed drops at once.
    QTest::newRow("no printer port there") << "&H3BC" << QStringList{"RTS1", "RTS0"} << false;
    QTest::newRow("address beyond the register range") << "32766" << QStringList{"RTS1", "RTS0"} << false;
}

void TestVoiceKeyer::failedOrUnplayableMessage()
{
    QFETCH(QString, address);
    QFETCH(QStringList, keyed);
    QFETCH(bool, plays);
    Voice v;
    v.t.fake.audio.requireFiles = true;
    v.box("Text1")->setText(v.t.stationFile("no such file.wav"));
    v.box("Text10")->setText("1");
    v.box("Text11")->setText(address);
    v.line("Option3");
    v.p->FKeyPhone(112);
    QCOMPARE(v.p->isPlaying(), plays);
    QTRY_VERIFY(!v.p->Timer1->isActive());
    QCOMPARE(v.keyed(), keyed);
    QVERIFY(v.t.fake.dialogs.messages().isEmpty());
}

void TestVoiceKeyer::portExclusion()
{
    Voice v;
    KeyingState& k = v.t.owner.keying;
    CWFrm* cw = v.t.owner.window<CWFrm>();
    cw->findChild<QLineEdit*>("Text10")->setText("1");
    QVERIFY(cw->sender().CWSetup());
    int winKeyClosed = 0;
    k.WinKeyOpen = 1;
    k.cmdCloseWinkey_Click = [&] { ++winKeyClosed; };

    v.box("Text10")->setText("x3");
    v.leave(v.box("Text10"));   // letters: "0", no port touched
    QCOMPARE(v.box("Text10")->text(), QString("0"));
    QCOMPARE(winKeyClosed, 0);
    QVERIFY(cw->sender().isPortOpen());

    v.box("Text10")->setText("3");
    v.leave(v.box("Text10"));
    QCOMPARE(winKeyClosed, 1);
    QVERIFY(!cw->sender().isPortOpen());
    QCOMPARE(v.t.fake.keyLines.opened, (QVector<int>{1, 3}));

    // The CW keyer opening its port closes the PTT port.
    QVERIFY(cw->sender().CWSetup());
    QCOMPARE(v.t.fake.keyLines.closes, 2);
}

void TestVoiceKeyer::invalidPort()
{
    Voice v;
    v.t.fake.keyLines.missingPorts = {7};
    v.box("Text10")->setText("7");
    // Hidden: after the message the window opens modally for a new port.
    QTimer::singleShot(0, v.p, [&] {
        QVERIFY(v.p->isVisible());
        v.box("Text10")->setText("0");
        v.p->accept();
    });
    v.p->FKeyPhone(112);
    QCOMPARE(v.t.fake.beeper.count, 1);
    QCOMPARE(v.t.fake.dialogs.titles(), QStringList{"Invalid port."});
    QCOMPARE(v.t.fake.dialogs.messages(),
             QStringList{"The port you have selected for Phone keying is invalid.  Please select another or "
                         "enter 0 for none."});
    QVERIFY(v.t.fake.dialogs.shown.first().byItself);   // a message opened the port, not the operator
    QCOMPARE(v.played(), QStringList{"f1.wav"});   // the message goes on without PTT
    QCOMPARE(v.keyed(), QStringList());
}

// The PTT port's device goes away while a message plays: the message stops,
// PTT is released and the operator told once, naming the device; messages
// while it is still gone play without PTT, say so on the status line and
// open no window; once it is back PTT keys again; a second loss is told.
void TestVoiceKeyer::lostPortToldOncePerLoss()
{
    Voice v;
    v.t.fake.settings.save("Corvane_Software", "Ports", "COM3", "/dev/ttyUSB1");
    QStringList statuses;
    v.t.owner.keying.activeStatus = [&](const QString& text) { statuses << text; };
    v.box("Text10")->setText("3");
    v.p->FKeyPhone(112);
    QCOMPARE(v.keyed(), QStringList{"RTS1"});
    v.t.fake.keyLines.unplug(3);
    const QString lost = "The port you have selected for Phone keying is invalid.  Please select another or "
                         "enter 0 for none.\n/dev/ttyUSB1: Input/output error";
    QTRY_COMPARE(v.t.fake.dialogs.messages(), QStringList{lost});
    QCOMPARE(v.t.fake.dialogs.titles(), QStringList{"Invalid port."});
    QVERIFY(v.t.fake.dialogs.shown.first().byItself);
    QCOMPARE(v.t.fake.beeper.count, 1);
    QVERIFY(!v.p->isPlaying());
    QVERIFY(!v.p->Timer1->isActive());

    for (int code : {113, 114}) {
        v.p->FKeyPhone(code);
        v.endMessage();
    }
    QCOMPARE(v.played(), (QStringList{"f1.wav", "f2.wav", "f3.wav"}));
    QCOMPARE(v.t.fake.dialogs.messages(), QStringList{lost});
    QVERIFY(!v.p->isVisible());
    QCOMPARE(statuses, QStringList(2, "No push-to-talk: the port /dev/ttyUSB1 does not open (No such port: COM3)."));
    QCOMPARE(v.keyed(), QStringList{"RTS1"});

    v.t.fake.keyLines.plugIn(3);
    v.p->FKeyPhone(115);
    QCOMPARE(v.keyed(), (QStringList{"RTS1", "DTR0", "RTS0", "RTS1"}));   // opened, keyed
    v.endMessage();
    v.t.fake.keyLines.unplug(3);
    QTRY_COMPARE(v.t.fake.dialogs.messages(), (QStringList{lost, lost}));
}

void TestVoiceKeyer::unloadReleasesPtt()
{
    Voice v;
    v.box("Text10")->setText("3");
    v.line("Option3");
    v.p->FKeyPhone(112);
    QCOMPARE(v.keyed(), (QStringList{"RTS1", "P3@890"}));
    delete v.p;
    QCOMPARE(v.keyed(), (QStringList{"RTS1", "P3@890", "RTS0", "P2@890"}));
    QCOMPARE(v.t.fake.keyLines.closes, 1);
    QVERIFY(!v.t.owner.keying.FKeyPhone);
}

void TestVoiceKeyer::loggingWindowKeys()
{
    Voice v;
    v.t.makeLoggingStation(true);
    v.t.owner.prefs.CurrentMode = "PH";
    v.t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
    v.t.writeStationFile(LogFileName, QByteArray());
    v.box("Text10")->setText("1");
    LoggingWindow* w = v.t.owner.window<Infrm>();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, StateWaitMs));
    QLineEdit* call = w->findChild<QLineEdit*>("txtCall");
    call->setFocus();
    QTest::keyClicks(call, "w1aw");
    QTest::keyClick(call, Qt::Key_F10);
    QVERIFY(v.played().isEmpty());
    QTest::keyClick(call, Qt::Key_F9);
    QCOMPARE(v.played(), QStringList{"f9.wav"});
    QTest::keyClick(call, Qt::Key_Escape);   // stops the message, keeps the entry
    QCOMPARE(call->text(), QString("W1AW"));
    QTRY_VERIFY(!v.p->Timer1->isActive());
    QCOMPARE(v.keyed(), (QStringList{"RTS1", "RTS0"}));
}

QTEST_MAIN(TestVoiceKeyer)
#include "tst_voicekeyer.moc"
