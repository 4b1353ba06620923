// Serial devices that come and go, on the real thing: each user of a serial
// port (the rig poll, CW line keying, the WinKey keyer, the voice keyer's
// push-to-talk) works a socat pty pair whose socat is then killed, so that
// the program's end hangs up as an unplugged USB-serial adapter's does, and
// started again on the same path. After the loss the program asks next to
// nothing of the device (counted through the serial layer), tells the
// operator once where it should, and works again once the device is back.
// Modem-line changes go through the preloaded shim, which fails them with
// EIO once the pty has hung up.

#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "keying/frmWinKey.h"
#include "rig/frmRigTune.h"
#include "platform/RealKeyLines.h"
#include "platform/RealPlatform.h"
#include "tests/rig/RigStation.h"
#include "tests/support/Controls.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScriptedRig.h"
#include "tests/support/WinKeyPeer.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

#include <sys/ioctl.h>

using namespace zr;

namespace {

// One user of a serial port on COM 3, on a pty that can be unplugged.
struct User {
    virtual ~User() = default;
    // Uses the port once; the device answers.
    virtual void useOnce() = 0;
    // Pulls the cable, while the port is in use or while it is idle.
    virtual void unplug(bool inUse) = 0;
    virtual bool noticed() = 0;
    // What the operator sees once the program noticed.
    virtual void checkLoss(bool inUse) = 0;
    virtual void plugIn() = 0;
    // The next use reaches the device that is back.
    virtual void checkWorksAgain(bool inUse) = 0;
    virtual const SerialPorts& ports() = 0;
    virtual FakeDialogs& dialogs() = 0;
    // The timer that tries the device again while it is gone, if any.
    virtual QTimer* retryTimer() { return nullptr; }
};

// The rig polled every 100 ms; "in use" also tunes it while it is gone.
struct RigUser : User {
    RigStation s;
    PtyPair pty;
    std::unique_ptr<ScriptedRig> rig;

    void useOnce() override
    {
        rig = std::make_unique<ScriptedRig>(ScriptedRig::Ftdx9000, pty.peerEnd());
        s.mapRealPort(3, pty.programEnd());
        s.t.copyData({"BandPlan.txt"});   // a tune sends the band plan's mode first
        s.shown();
        s.choose("Yaesu FTdx9000");
        s.click("optComm_2");
        s.click("optPollFast");
        s.click("Command1");
        QVERIFY(s.polling());
        QTRY_COMPARE(s.text("lblFreq"), QString("14.02500"));
        QTRY_COMPARE(s.t.owner.prefs.CurrentBand, QString("20"));
        s.t.fake.dialogs.shown.clear();   // the logging window's question at its start
    }
    void unplug(bool) override
    {
        rig.reset();
        pty.unplug();
    }
    bool noticed() override { return !s.rig()->port()->isOpen(); }
    void checkLoss(bool inUse) override
    {
        QVERIFY(s.polling());   // it goes on, reopening once a poll cycle
        QCOMPARE(s.t.owner.prefs.CurrentBand, QString("20"));
        if (!inUse)
            return;
        // Tuned from the tune panel: the mode command meets the lost device
        // and says so, the frequency command is still tried and says so too.
        QPointer<frmRigTune> panel(s.t.owner.window<frmRigTune>());
        panel->Timer1->stop();
        panel->show();
        QLineEdit* box = child<QLineEdit>(panel, "txtFreq");
        box->setFocus();
        QTest::keyClicks(box, "7.025");
        QTest::keyClick(box, Qt::Key_Return);
        s.t.owner.unload(panel.data());
        QCOMPARE(s.t.fake.dialogs.titles(),
                 (QStringList{"Error Changing Mode", "Error Changing Frequency"}));
        // Each names the device's own fault: gone, then missing at the
        // poll's reopening.
        const QStringList texts = s.t.fake.dialogs.messages();
        const QString fault = texts.value(1);
        QVERIFY2(fault.startsWith(pty.programEnd() + ": "), qPrintable(fault));
        QCOMPARE(texts.value(0), fault + " CW");   // 7.025 MHz is in the CW segment
        QVERIFY(!s.polling());   // a failed tune stops polling until "Test"
        QVERIFY(!s.rig()->port()->isOpen());
    }
    void plugIn() override
    {
        QVERIFY(pty.plugIn());
        rig = std::make_unique<ScriptedRig>(ScriptedRig::Ftdx9000, pty.peerEnd());
        rig->hz = 7025000;
    }
    void checkWorksAgain(bool inUse) override
    {
        if (inUse)
            s.click("Command1");
        QTRY_COMPARE(s.t.owner.prefs.CurrentBand, QString("40"));
        QVERIFY(s.polling());
    }
    const SerialPorts& ports() override { return *s.realPorts; }
    FakeDialogs& dialogs() override { return s.t.fake.dialogs; }
    QTimer* retryTimer() override { return s.rig()->tmrGetData; }
};

// The owner of a keyer on a real serial port of COM 3.
struct KeyerOwner {
    TestOwner t;
    QtSerialPorts serialPorts{&t.fake.settings};
    RealKeyLinePorts keyLines{&serialPorts};
    SerialWinKeyers keyers{&serialPorts};

    explicit KeyerOwner(const QString& device)
    {
        t.makeUserFolders();
        t.fake.settings.save("Corvane_Software", "Ports", "COM3", device);
        t.owner.platform.serialPorts = &serialPorts;
        t.owner.platform.keyLines = &keyLines;
        t.owner.platform.winKeyers = &keyers;
    }
};

// The key-downs of RTS the shim recorded so far (the keyer writes the line
// at every unit, also when it does not change).
int rtsKeyDowns()
{
    QFile f(qEnvironmentVariable("ZR_TIOCM_LOG"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int downs = 0;
    bool down = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3 || !(parts[2].toInt() & TIOCM_RTS))
            continue;
        downs += parts[1] == "S" && !down;
        down = parts[1] == "S";
    }
    return downs;
}

// CW keyed on RTS of COM 3 by the program's own send loop; "in use": the
// cable is pulled in the middle of a message.
struct CwUser : User {
    PtyPair pty;
    KeyerOwner o{pty.programEnd()};
    CWFrm* cw = o.t.owner.window<CWFrm>();
    int downsBefore = 0;

    void useOnce() override
    {
        child<QRadioButton>(cw, "Option1")->setChecked(true);   // RTS
        child<QLineEdit>(cw, "Text10")->setText("3");
        child<QLineEdit>(cw, "Text1")->setText("CQ TEST");
        child<QLineEdit>(cw, "Text2")->setText("TU");
        const int before = rtsKeyDowns();
        cw->sender().FKeyCW(112);
        QVERIFY(cw->sender().isPortOpen());
        QCOMPARE(rtsKeyDowns() - before, 14);   // the dots and dashes of "CQ TEST"
    }
    void unplug(bool inUse) override
    {
        if (!inUse) {
            pty.unplug();
            return;
        }
        int characters = 0;
        cw->sender().yield = [this, &characters] {
            if (++characters == 2)
                pty.unplug();
            QCoreApplication::processEvents();
        };
        downsBefore = rtsKeyDowns();
        cw->sender().FKeyCW(112);
        cw->sender().yield = [] { QCoreApplication::processEvents(); };
    }
    bool noticed() override { return !cw->sender().isPortOpen(); }
    void checkLoss(bool inUse) override
    {
        QVERIFY(o.t.owner.keying.CwSendBuffer.isEmpty());
        QCOMPARE(o.t.owner.keying.CwSending, 0);
        if (inUse)   // "C" and "Q" went out; the rest of the message was dropped
            QCOMPARE(rtsKeyDowns() - downsBefore, 8);
        const QStringList told{"The port you have selected for CW keying is invalid.  Please select another or "
                               "enter 0 for none.\n"
                               + pty.programEnd() + ": Input/output error"};
        QCOMPARE(o.t.fake.dialogs.messages(), told);
        // Keyboard CW with the device still gone: each typed character is a
        // message that finds the port missing, and none is told in a box.
        KeyingState& k = o.t.owner.keying;
        for (QChar typed : QString("TEST")) {
            k.CwSendBuffer += typed;
            cw->LoopThroughCWBuffer();
        }
        QVERIFY(k.CwSendBuffer.isEmpty());
        QCOMPARE(o.t.fake.dialogs.messages(), told);
    }
    void plugIn() override { QVERIFY(pty.plugIn()); }
    void checkWorksAgain(bool) override
    {
        const int before = rtsKeyDowns();
        cw->sender().FKeyCW(113);
        QCOMPARE(rtsKeyDowns() - before, 4);   // "TU"
    }
    const SerialPorts& ports() override { return o.serialPorts; }
    FakeDialogs& dialogs() override { return o.t.fake.dialogs; }
};

// Push-to-talk on RTS of COM 3 for a message that plays one second of the
// fake clock; "in use": the cable is pulled while the message plays.
struct PttUser : User {
    PtyPair pty;
    KeyerOwner o{pty.programEnd()};
    PhoneFrm* phone = o.t.owner.window<PhoneFrm>();

    void useOnce() override
    {
        o.t.fake.audio.playMs = 1000;
        child<QLineEdit>(phone, "Text1")->setText("f1.wav");
        child<QLineEdit>(phone, "Text2")->setText("f2.wav");
        child<QLineEdit>(phone, "Text10")->setText("3");
        const int before = rtsKeyDowns();
        phone->FKeyPhone(112);
        QCOMPARE(rtsKeyDowns() - before, 1);
        QVERIFY(phone->isPlaying());
    }
    void unplug(bool inUse) override
    {
        if (!inUse)
            endMessage();
        pty.unplug();
    }
    void endMessage()
    {
        o.t.fake.clock.mono += 1000;
        QTRY_VERIFY(!phone->Timer1->isActive());
    }
    bool noticed() override { return !o.t.fake.dialogs.shown.isEmpty(); }
    void checkLoss(bool) override
    {
        QVERIFY(!phone->isPlaying());
        QVERIFY(!phone->Timer1->isActive());
        QCOMPARE(o.t.fake.dialogs.messages(),
                 QStringList{"The port you have selected for Phone keying is invalid.  Please select another or "
                             "enter 0 for none.\n"
                             + pty.programEnd() + ": Input/output error"});
    }
    void plugIn() override { QVERIFY(pty.plugIn()); }
    void checkWorksAgain(bool) override
    {
        const int before = rtsKeyDowns();
        phone->FKeyPhone(113);
        QCOMPARE(rtsKeyDowns() - before, 1);
        QVERIFY(phone->isPlaying());
        endMessage();
    }
    const SerialPorts& ports() override { return o.serialPorts; }
    FakeDialogs& dialogs() override { return o.t.fake.dialogs; }
};

// The WinKey keyer on COM 3 handed a message; "in use": the cable is pulled
// while the keyer sends it.
struct WinKeyUser : User {
    WinKeyPeer peer{{.capacity = 32, .xoffAt = 16, .charMs = 20}};
    KeyerOwner o{peer.hostEnd()};
    RealClock clock;   // the hand-over's pauses are real here
    frmWinKey* wk = nullptr;
    // Long enough that the hand-over waits on the keyer's XOFF.
    const QByteArray text = "CQ CQ CQ DE K0ZZ K0ZZ TEST CQ CQ CQ DE K0ZZ K0ZZ TEST CQ CQ";

    void useOnce() override
    {
        o.t.owner.platform.clock = &clock;
        o.t.owner.keying.WinKeyComPort = 3;
        o.t.owner.keying.CwInterface = 5;
        wk = o.t.owner.window<frmWinKey>();
        o.t.owner.keying.CwSendBuffer = "E";
        wk->WKTransmit();
        QCOMPARE(status(), QString("WK Success!"));
        QTRY_COMPARE(peer.keyed(), QByteArray("E"));
    }
    QString status() { return child<QLabel>(wk, "lblOpenStatus")->text(); }
    void unplug(bool inUse) override
    {
        if (!inUse) {
            peer.unplug();
            return;
        }
        // The keyer keys nothing until it has reported XOFF, so the
        // hand-over waits on it (and runs events) however quick it is here.
        peer.holdKeying(true);
        QTimer pull;
        QObject::connect(&pull, &QTimer::timeout, [this, &pull] {
            if (peer.xoffPeriods() >= 1)
                peer.holdKeying(false);
            if (peer.keyed().size() >= 3) {
                peer.unplug();
                pull.stop();
            }
        });
        pull.start(2);
        o.t.owner.keying.CwSendBuffer = QString::fromLatin1(text);
        wk->WKTransmit();
        QVERIFY(!pull.isActive());   // the hand-over ran into the loss
    }
    bool noticed() override { return o.t.owner.keying.WinKeyOpen == 0; }
    void checkLoss(bool) override
    {
        QCOMPARE(status(), QString("WK Not Open"));
        QVERIFY(o.t.owner.keying.CwSendBuffer.isEmpty());
        QCOMPARE(o.t.fake.dialogs.shown.size(), 0);
    }
    void plugIn() override { QVERIFY(peer.plugIn()); }
    void checkWorksAgain(bool) override
    {
        o.t.owner.keying.CwSendBuffer = "TU";
        wk->WKTransmit();
        QCOMPARE(status(), QString("WK Success!"));
        QTRY_COMPARE(peer.keyed().right(2), QByteArray("TU"));
    }
    const SerialPorts& ports() override { return o.serialPorts; }
    FakeDialogs& dialogs() override { return o.t.fake.dialogs; }
};

} // namespace

class TestDeviceLost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void deviceGoesAndComesBack_data();
    void deviceGoesAndComesBack();

private:
    QTemporaryDir dir_;
};

void TestDeviceLost::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("socat").isEmpty(), "scripts/deps.sh --tests installs socat");
    QVERIFY2(qEnvironmentVariableIsSet("ZR_TIOCM_LOG"), "run with the modem-line shim preloaded");
    qputenv("ZR_TIOCM_LOG", QFile::encodeName(dir_.filePath("tiocm.log")));
}

void TestDeviceLost::deviceGoesAndComesBack_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("inUse");   // else idle when the cable is pulled
    for (const char* user : {"rig poll", "cw line", "push-to-talk", "winkey"}) {
        QTest::addRow("%s, idle", user) << QString(user) << false;
        QTest::addRow("%s, in use", user) << QString(user) << true;
    }
}

void TestDeviceLost::deviceGoesAndComesBack()
{
    QFETCH(QString, user);
    QFETCH(bool, inUse);
    std::unique_ptr<User> u;
    if (user == "rig poll")
        u = std::make_unique<RigUser>();
    else if (user == "cw line")
        u = std::make_unique<CwUser>();
    else if (user == "push-to-talk")
        u = std::make_unique<PttUser>();
    else
        u = std::make_unique<WinKeyUser>();
    u->useOnce();
    if (QTest::currentTestFailed())
        return;

    u->unplug(inUse);
    QTRY_VERIFY(u->noticed());
    // For two seconds after the loss the program asks next to nothing of
    // the device: the rig poll tries to open it at most once a tick of its
    // timer, the others not at all (beyond a few calls while the loss is
    // handled). A busy retry makes thousands a second.
    const qint64 calls = u->ports().deviceCalls();
    std::optional<QSignalSpy> ticks;
    if (QTimer* retry = u->retryTimer())
        ticks.emplace(retry, &QTimer::timeout);
    QTest::qWait(2000);
    const qint64 made = u->ports().deviceCalls() - calls;
    const qint64 allowed = (ticks ? ticks->size() : 0) + 5;
    QVERIFY2(made <= allowed, qPrintable(QString("%1 calls, %2 allowed").arg(made).arg(allowed)));
    u->checkLoss(inUse);
    if (QTest::currentTestFailed())
        return;
    const int told = int(u->dialogs().shown.size());

    u->plugIn();
    u->checkWorksAgain(inUse);
    QCOMPARE(int(u->dialogs().shown.size()), told);
}

QTEST_MAIN(TestDeviceLost)
#include "tst_devicelost.moc"
