// The WinKey window driving a keyer: Open and its reports, the settings it
// sends, the hand-over of the send buffer paced on the keyer's status, Test,
// Stop, and the logging window closing under a waiting hand-over. Byte-exact
// cases talk to a keyer on a pseudo terminal; the rest to the in-process fake.

#include "keying/CWFrm.h"
#include "keying/frmWinKey.h"
#include "platform/QtSerialPort.h"
#include "platform/RealPlatform.h"
#include "tests/support/Controls.h"
#include "tests/support/TestOwner.h"
#include "tests/support/WinKeyPeer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace zr;

static const QStringList DefaultSettings = {"wpm 18", "weight 50", "leadtail 0 0", "ratio 50",
                                            "pincfg 6", "mode 0"};

// A station whose WinKey keyer is on COM 3, behind a pty keyer when asked.
struct KeyerStation {
    explicit KeyerStation(WinKeyPeer* peer = nullptr)
    {
        t.makeUserFolders();
        t.owner.keying.WinKeyComPort = 3;
        if (peer) {
            t.fake.settings.save("Corvane_Software", "Ports", "COM3", peer->hostEnd());
            t.owner.platform.winKeyers = &keyers;
        }
        wk = t.owner.window<frmWinKey>();
    }
    TestOwner t;
    QtSerialPorts ports{&t.fake.settings};
    SerialWinKeyers keyers{&ports};
    frmWinKey* wk = nullptr;
    KeyingState& k() { return t.owner.keying; }
    QString status() { return child<QLabel>(wk, "lblOpenStatus")->text(); }
};

class TestWinKeyWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void open_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("open");
        QTest::newRow("success") << 0 << 23 << "WK Success!" << false << true << 23;
        QTest::newRow("success without version") << 0 << 0 << "WK Success!" << true << true << 0;
        QTest::newRow("no echo") << -1 << 0 << "No Echo Response" << true << true << 0;
        QTest::newRow("port fails") << -4 << 0 << "Com Open Failed" << true << true << 0;
        QTest::newRow("unknown code") << -7 << 0 << "Closed" << true << true << 0;
        QTest::newRow("already open") << -8 << 0 << "WK Already Open" << false << false << 0;
    }
    void open()
    {
        QFETCH(int, code);
        QFETCH(int, version);
        QFETCH(QString, status);
        QFETCH(bool, box);
        QFETCH(bool, sent);
        QFETCH(int, open);
        KeyerStation s;
        s.t.fake.winKeyers.openCode = code;
        s.t.fake.winKeyers.openVersion = std::uint8_t(version);
        int phoneClosed = 0;
        s.k().closePhonePort = [&] { ++phoneClosed; };
        child<QPushButton>(s.wk, "cmdOpenWinkey")->click();
        QCOMPARE(phoneClosed, 1);
        QCOMPARE(s.status(), status);
        QCOMPARE(s.t.fake.dialogs.messages(),
                 box ? QStringList{"Unable to establish connection with WinKey on com port 3.  Please check to "
                                   "make sure that you have specified the correct port and that the Winkey "
                                   "device is properly connected."}
                     : QStringList());
        if (box) {
            QCOMPARE(s.t.fake.dialogs.titles().first(), QString("Unable to establish connection with Winkey."));
            QVERIFY(!s.t.fake.dialogs.shown.first().byItself);   // the answer to the button
        }
        QCOMPARE(s.t.fake.winKeyers.calls, QStringList{"open 3"} + (sent ? DefaultSettings : QStringList()));
        QCOMPARE(s.k().WinKeyOpen, open);
        QCOMPARE(child<QLabel>(s.wk, "lblVersion")->text(),
                 open ? QString("Version # %1").arg(open) : QString("Version #"));
        child<QPushButton>(s.wk, "cmdCloseWinkey")->click();
        QCOMPARE(s.status(), QString("Closed"));
        QCOMPARE(s.k().WinKeyOpen, 0);
    }

    // An option click resends every setting, each box checked as when it is
    // left: out of range stays and is not sent, not a number is reset.
    void optionResendsAllChecked_data()
    {
        QTest::addColumn<QStringList>("boxes");   // wpm weight lead tail ratio
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("all valid") << QStringList{"25", "60", "1", "2", "67"} << QStringList{"25", "60", "1", "2", "67"}
                                   << QStringList{"wpm 25", "weight 60", "leadtail 1 2", "ratio 67", "pincfg 6", "mode 48"};
        QTest::newRow("out of range") << QStringList{"100", "", "300", "0", "31"}
                                      << QStringList{"100", "50", "0", "0", "31"}
                                      << QStringList{"pincfg 6", "mode 48"};
        QTest::newRow("tail empty, ratio empty") << QStringList{"x", "50", "5", "", ""}
                                                 << QStringList{"18", "50", "0", "", "50"}
                                                 << QStringList{"weight 50", "pincfg 6", "mode 48"};
    }
    void optionResendsAllChecked()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, after);
        QFETCH(QStringList, calls);
        KeyerStation s;
        child<QPushButton>(s.wk, "cmdOpenWinkey")->click();
        const char* names[] = {"txtWKWPM", "txtWeight", "txtLeadIn", "txtTail", "txtRatio"};
        for (int i = 0; i < 5; ++i)
            child<QLineEdit>(s.wk, names[i])->setText(boxes[i]);
        s.t.fake.winKeyers.calls.clear();
        child<QRadioButton>(s.wk, "optBug")->click();
        QCOMPARE(s.t.fake.winKeyers.calls, calls);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(child<QLineEdit>(s.wk, names[i])->text(), after[i]);
    }

    // Mode 7 selects no option; it is still what the keyer gets.
    void storedModeWithoutOptionIsSent()
    {
        TestOwner t;
        t.makeUserFolders();
        QFile f(QDir(t.owner.DataDir).filePath("WK.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("3\r\n\"18\"\r\n\"50\"\r\n\"0\"\r\n\"0\"\r\n\"50\"\r\n5\r\n7\r\n");
        f.close();
        frmWinKey* wk = t.owner.window<frmWinKey>();
        QVERIFY(child<QRadioButton>(wk, "optIambicB")->isChecked());
        child<QPushButton>(wk, "cmdOpenWinkey")->click();
        QCOMPARE(t.fake.winKeyers.calls.mid(1).join(','), QString("wpm 18,weight 50,leadtail 0 0,ratio 50,pincfg 5,mode 7"));
    }

    // The first message opens a closed keyer; one that stays closed drops it.
    void handOverOpensOrDrops()
    {
        KeyerStation s;
        s.t.fake.winKeyers.openVersion = 0;
        s.k().CwSendBuffer = "CQ";
        s.wk->WKTransmit();
        QVERIFY(s.k().CwSendBuffer.isEmpty());
        QCOMPARE(s.t.fake.winKeyers.calls.filter("char").size(), 0);
        s.t.fake.winKeyers.openVersion = 23;
        s.k().CwSendBuffer = "A\rB";
        s.wk->WKTransmit();
        // Enter is a command to the keyer: it never goes as text.
        QCOMPARE(s.t.fake.winKeyers.calls.filter("char"), (QStringList{"char 65", "char 66"}));
    }

    // A port that failed under the keyer: the text is dropped, the keyer
    // counts as closed and the next message opens it again.
    void failedPortClosesKeyer()
    {
        KeyerStation s;
        child<QPushButton>(s.wk, "cmdOpenWinkey")->click();
        s.t.fake.winKeyers.statuses.enqueue(WkNotOpen);
        s.k().CwSendBuffer = "TEST";
        s.wk->WKTransmit();
        QVERIFY(s.k().CwSendBuffer.isEmpty());
        QCOMPARE(s.k().WinKeyOpen, 0);
        QCOMPARE(s.status(), QString("WK Not Open"));
    }

    // Test appends to a running hand-over; Stop clears keyer and buffer.
    void testAndStop()
    {
        KeyerStation s;
        s.t.owner.prefs.OwnCall = "K0ZZ";
        child<QPushButton>(s.wk, "cmdOpenWinkey")->click();
        s.t.fake.winKeyers.calls.clear();
        s.t.fake.winKeyers.status = 5;   // the keyer's buffer stays full
        s.k().CwSendBuffer = "CQ";
        bool appended = false;
        QTimer::singleShot(0, [&] {
            child<QPushButton>(s.wk, "Command3")->click();
            appended = s.k().CwSendBuffer == "CQVVV TEST DE K0ZZ";
            s.t.fake.winKeyers.status = 0;
        });
        s.wk->WKTransmit();
        QVERIFY(appended);
        QCOMPARE(s.t.fake.winKeyers.calls.filter("char").size(), 18);
        s.t.fake.winKeyers.calls.clear();
        s.k().CwSendBuffer = "X";
        child<QPushButton>(s.wk, "cmdStop")->click();
        QCOMPARE(s.t.fake.winKeyers.calls, QStringList{"clearbuf"});
        QVERIFY(s.k().CwSendBuffer.isEmpty());
    }

    // The window unloads while the hand-over waits on a full keyer: the
    // hand-over ends, the keyer is closed.
    void unloadUnderHandOver()
    {
        KeyerStation s;
        child<QPushButton>(s.wk, "cmdOpenWinkey")->click();
        s.t.fake.winKeyers.status = 5;
        s.k().CwSendBuffer = "CQ CQ";
        QTimer::singleShot(0, [&] { s.t.owner.unload(s.wk); });
        s.k().WKTransmit();
        QVERIFY(!s.t.owner.isLoaded<frmWinKey>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(s.t.fake.winKeyers.calls.last(), QString("close"));
        QCOMPARE(s.k().WinKeyOpen, 0);
    }

    // Against a keyer on a pty: the open and the settings byte for byte (the
    // speed is the CW keyer's), then a long text paced on the keyer's XOFF.
    void ptyKeyer()
    {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is needed (scripts/deps.sh --tests)");
        WinKeyPeer peer({.capacity = 32, .xoffAt = 16, .charMs = 30});
        QVERIFY(peer.started());
        KeyerStation s(&peer);
        RealClock clock;   // the hand-over's pauses are real here
        s.t.owner.platform.clock = &clock;
        s.t.owner.window<CWFrm>()->findChild<QLineEdit*>("Text11")->setText("22");
        s.t.owner.unload(s.wk);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.wk = s.t.owner.window<frmWinKey>();
        child<QRadioButton>(s.wk, "optPTT")->click();
        child<QPushButton>(s.wk, "cmdOpenWinkey")->click();
        QCOMPARE(s.status(), QString("WK Success!"));
        QCOMPARE(s.k().WinKeyOpen, 23);
        QTRY_COMPARE(peer.received(),
                     QByteArray("\x00\x04\x55\x00\x02\x02\x16\x03\x32\x04\x00\x00\x17\x32\x09\x05\x0E\x00", 18));
        peer.clearReceived();
        const QByteArray text = "CQ CQ CQ DE K0ZZ K0ZZ TEST 5NN ALDR 5NN ALDR TU QRZ? DE K0ZZ";
        s.k().CwSendBuffer = QString::fromLatin1(text);
        // The keyer keys nothing until it has reported XOFF, however quick
        // the hand-over is here: it must stop there. Its wait runs events.
        peer.holdKeying(true);
        QTimer letGo;
        QObject::connect(&letGo, &QTimer::timeout, [&] {
            if (peer.xoffPeriods() >= 1)
                peer.holdKeying(false);
        });
        letGo.start(1);
        s.wk->WKTransmit();
        QTRY_COMPARE(peer.keyed(), text);
        QVERIFY(!peer.overflowed());
        QVERIFY(peer.xoffPeriods() >= 1);
        // The XOFF at 16 stops the hand-over once its status byte is back;
        // on a busy machine that can take a few characters' pauses, so the
        // bound leaves room below the keyer's 32 for that, not for sending
        // on regardless (which overflows it).
        QVERIFY2(peer.maxBuffered() <= 24, qPrintable(QString::number(peer.maxBuffered())));
        peer.clearReceived();
        child<QPushButton>(s.wk, "cmdStop")->click();
        s.k().wk_backspace();
        QTRY_COMPARE(peer.received(), QByteArray("\x0A\x08"));
    }

    // The keyer on the pty goes away under the open keyer: the hand-over
    // drops its text and reports the keyer closed; plugged in again, the
    // next message opens it and goes out.
    void ptyKeyerUnplugged()
    {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is needed (scripts/deps.sh --tests)");
        auto peer = std::make_unique<WinKeyPeer>();
        QVERIFY(peer->started());
        KeyerStation s(peer.get());
        child<QPushButton>(s.wk, "cmdOpenWinkey")->click();
        QCOMPARE(s.k().WinKeyOpen, 23);
        peer->stop();
        s.k().CwSendBuffer = "TEST";
        s.wk->WKTransmit();
        QVERIFY(s.k().CwSendBuffer.isEmpty());
        QCOMPARE(s.k().WinKeyOpen, 0);
        QCOMPARE(s.status(), QString("WK Not Open"));

        peer = std::make_unique<WinKeyPeer>();
        QVERIFY(peer->started());
        s.t.fake.settings.save("Corvane_Software", "Ports", "COM3", peer->hostEnd());
        s.k().CwSendBuffer = "E";
        s.wk->WKTransmit();
        QCOMPARE(s.status(), QString("WK Success!"));
        QCOMPARE(s.k().WinKeyOpen, 23);
        QTRY_COMPARE(peer->keyed(), QByteArray("E"));
    }
};

QTEST_MAIN(TestWinKeyWindow)
#include "tst_winkeywindow.moc"
