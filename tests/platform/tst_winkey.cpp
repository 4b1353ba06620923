// The WinKey layer against a keyer on a pseudo terminal that speaks the
// maker's host protocol: the open's answers and codes, and the exact bytes
// of every command.

#include "platform/QtSerialPort.h"
#include "platform/WinKey.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/WinKeyPeer.h"

#include <QStandardPaths>
#include <QTest>

using namespace zr;

namespace {

// The layer on COM n, which names the host end of a pty keyer (or a device
// that is not there).
struct PtyKeyer {
    explicit PtyKeyer(int com, WinKeyPeerScript script = {}, bool missing = false) : peer(script)
    {
        settings.save("Corvane_Software", "Ports", QStringLiteral("COM%1").arg(com),
                      missing ? peer.hostEnd() + "-gone" : peer.hostEnd());
    }
    WinKeyPeer peer;
    FakeSettingsStore settings;
    QtSerialPorts ports{&settings};
    SerialWinKeyers keyers{&ports};
    std::unique_ptr<WinKeyer> wk = keyers.create();
};

} // namespace

class TestWinKey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is needed (scripts/deps.sh --tests)");
    }

    void open_data()
    {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<bool>("wrongEcho");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("versionByte");
        QTest::addColumn<QByteArray>("sent");
        const QByteArray echo("\x00\x04\x55", 3);
        const QByteArray both = echo + QByteArray("\x00\x02", 2);
        QTest::newRow("keyer answers") << true << false << true << false << 0 << 23 << both;
        QTest::newRow("no echo") << false << false << true << false << -1 << 0 << echo;
        QTest::newRow("another byte back") << true << true << true << false << -2 << 0 << echo;
        QTest::newRow("no version") << true << false << false << false << -3 << 0 << both;
        QTest::newRow("no device") << true << false << true << true << -4 << 0 << QByteArray();
    }
    void open()
    {
        QFETCH(bool, echo);
        QFETCH(bool, wrongEcho);
        QFETCH(bool, version);
        QFETCH(bool, missing);
        QFETCH(int, code);
        QFETCH(int, versionByte);
        QFETCH(QByteArray, sent);
        PtyKeyer k(4, {.echo = echo, .wrongEcho = wrongEcho, .version = version}, missing);
        WinKeyPeer& peer = k.peer;
        QVERIFY(peer.started());
        auto& wk = k.wk;
        std::uint8_t v = 99;
        QCOMPARE(wk->wk_open(v, 4), code);
        QCOMPARE(int(v), versionByte);
        QTRY_COMPARE(peer.received(), sent);
        // A failed open leaves the port closed, so a keyer that answers later
        // is opened; a good one is open already.
        QCOMPARE(wk->wk_open(v, 4), code == 0 ? -8 : code);
    }

    void commands()
    {
        PtyKeyer k(2);
        WinKeyPeer& peer = k.peer;
        QVERIFY(peer.started());
        auto& wk = k.wk;
        // Closed: nothing goes out, nothing fails.
        wk->wk_wpm(20);
        wk->wk_char('A');
        QCOMPARE(wk->wk_getstatus(), 0);
        std::uint8_t v = 0;
        QCOMPARE(wk->wk_open(v, 2), 0);
        QTRY_COMPARE(peer.received().size(), 5);
        peer.clearReceived();
        wk->wk_wpm(18);
        wk->wk_weight(50);
        wk->wk_ptt_leadtail(1, 2);
        wk->wk_ditdah_ratio(67);
        wk->wk_pincfg(6);
        wk->wk_setmode(48);
        wk->wk_clearbuf();
        wk->wk_backspace();
        wk->wk_char(0xC4);
        QTRY_COMPARE(peer.received(), QByteArray("\x02\x12\x03\x32\x04\x01\x02\x17\x43\x09\x06\x0E\x30\x0A\x08\xC4", 16));
        QTRY_COMPARE(peer.keyed(), QByteArray("\xC4"));
        // Written and not yet reported idle: busy (the keyer holds the
        // character until the test has looked).
        peer.holdKeying(true);
        wk->wk_char('E');
        QCOMPARE(wk->wk_getstatus(), 4);
        peer.holdKeying(false);
        QTRY_COMPARE(peer.keyed(), QByteArray("\xC4" "E"));
        QTRY_COMPARE(wk->wk_getstatus(), 0);
        peer.clearReceived();
        wk->wk_close();
        QTRY_COMPARE(peer.received(), QByteArray("\x00\x03", 2));
        QVERIFY(!peer.hostOpen());
        wk->wk_char('T');
        QTest::qWait(50);
        QCOMPARE(peer.received(), QByteArray("\x00\x03", 2));
    }

    void unpluggedKeyer_data()
    {
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("keptPower");   // the keyer, still in host mode, reports its status
        QTest::newRow("idle") << false << false;
        QTest::newRow("sending") << true << false;
        QTest::newRow("sending, keyer kept its power") << true << true;
    }
    // The keyer unplugged under the open layer, idle or while a character
    // goes out: the port is closed, the user told once, the status says -9
    // from then on and commands send nothing; the next open reports the
    // missing device, and once the keyer is back the next open reaches it.
    void unpluggedKeyer()
    {
        QFETCH(bool, sending);
        QFETCH(bool, keptPower);
        PtyKeyer k(2);
        WinKeyPeer& peer = k.peer;
        QVERIFY(peer.started());
        auto& wk = k.wk;
        int told = 0;
        wk->lost = [&told] { ++told; };
        std::uint8_t v = 0;
        QCOMPARE(wk->wk_open(v, 2), 0);
        QCOMPARE(wk->wk_getstatus(), 0);
        peer.unplug();
        if (sending) {
            wk->wk_char('E');
            QCOMPARE(wk->wk_getstatus(), -9);
        }
        QTRY_COMPARE(told, 1);
        QCOMPARE(wk->wk_getstatus(), -9);
        wk->wk_clearbuf();
        wk->wk_wpm(20);
        QCOMPARE(wk->wk_getstatus(), -9);
        const qint64 calls = k.ports.deviceCalls();
        QTest::qWait(200);
        QCOMPARE(k.ports.deviceCalls(), calls);
        QCOMPARE(told, 1);
        QCOMPARE(wk->wk_open(v, 2), -4);

        QVERIFY(peer.plugIn(keptPower));
        QCOMPARE(wk->wk_open(v, 2), 0);
        QCOMPARE(int(v), 23);
        wk->wk_char('T');
        QTRY_COMPARE(peer.keyed(), QByteArray("T"));
        QCOMPARE(told, 1);
    }
};

QTEST_GUILESS_MAIN(TestWinKey)
#include "tst_winkey.moc"
