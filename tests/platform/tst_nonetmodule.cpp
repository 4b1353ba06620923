// A program whose folder holds no network module (built into a folder of its
// own): a Telnet connection fails as on a network that is down, a packet
// engine registration fails, and why is said once on standard error and, in
// the spotting window, at each failure, naming the missing module.

#include "platform/AgwTcpEngine.h"
#include "platform/QtTcpSocket.h"
#include "tests/spotting/SpotFixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace zr;

namespace {

const QString Why = QStringLiteral("Network links are unavailable: libzrnet.so is neither in ");

} // namespace

class TestNoNetModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectionsFailWithoutTheModule();
    void spottingWindowNamesTheMissingModule();
};

void TestNoNetModule::connectionsFailWithoutTheModule()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Network links are unavailable: libzrnet\\.so is neither in "
                                            "\\S+/nonetmodule nor in \\S+/lib/zrqso\\. Telnet and AGW "
                                            "spotting cannot connect\\.$"));
    QtTcpSocket socket;
    QSignalSpy failed(&socket, &TcpSocket::failed);
    socket.connectToHost(QStringLiteral("127.0.0.1"), 23);
    QVERIFY(!socket.isConnected());
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toInt(), 10050);
    QVERIFY(socket.unavailable().startsWith(Why));
    socket.send("K1ABC\r\n");
    QCOMPARE(socket.takeAll(), QByteArray());

    // Said once: the packet engine's registration fails without a word.
    QTest::failOnWarning(QRegularExpression("Network links are unavailable"));
    AgwTcpEngines engines(nullptr);
    const std::unique_ptr<PacketEngine> engine = engines.create();
    QCOMPARE(engine->AGWStartPoll("K1ABC", "ZR"), std::int16_t(0));
    QVERIFY(!engine->connectionLost());
    QCOMPARE(engine->unavailable(), socket.unavailable());
}

// The spotting window on the real sockets and engines: a Telnet link that
// cannot connect shows the network error and then which module is missing;
// so does a packet engine link, in its message and its pane.
void TestNoNetModule::spottingWindowNamesTheMissingModule()
{
    SpotStation s;
    QtSocketFactory sockets;
    AgwTcpEngines engines(nullptr);
    s.t.owner.platform.sockets = &sockets;
    s.t.owner.platform.packetEngines = &engines;
    s.t.owner.prefs.OwnCall = QStringLiteral("K1ABC");
    s.t.writeStationFile(SpotSettingsFile,
                         "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n0\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n1\r\n#FALSE#\r\n"
                         "\"03\"\r\n\"7300\"\r\n\"dxc.example.org\"\r\n");
    s.shown();
    QTRY_VERIFY(s.pane().contains("** Port Closed **"));
    const QString pane = s.pane();
    const qsizetype error = pane.indexOf("ERROR: Network subsystem failed.\r\n\r\n" + Why);
    QVERIFY2(error >= 0, qPrintable(pane));
    QVERIFY(pane.indexOf(" Telnet and AGW spotting cannot connect.\r\n\r\n** Port Closed **", error) > error);
    QVERIFY(!s.listening());

    s.choose(SpotAgw);
    s.click("Command1");
    QVERIFY(s.pane().contains("To use the AGW Packet Engine to send and receive packet with your soundcard or "
                              "devices such a Baypac:\r\n\r\n" + Why));
    QCOMPARE(s.t.fake.dialogs.titles().filter("Unable to connect to the AGW Packet Engine.").size(), 1);
    QVERIFY(s.t.fake.dialogs.messages().filter(Why).size() == 1);
}

QTEST_MAIN(TestNoNetModule)
#include "tst_nonetmodule.moc"
