// A program whose folder holds no network module (built into a folder of its
// own): a Telnet connection fails as on a network that is down, a packet
// engine registration fails, and why is said once.

#include "platform/AgwTcpEngine.h"
#include "platform/QtTcpSocket.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace zr;

class TestNoNetModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectionsFailWithoutTheModule();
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
    socket.send("K1ABC\r\n");
    QCOMPARE(socket.takeAll(), QByteArray());

    // Said once: the packet engine's registration fails without a word.
    QTest::failOnWarning(QRegularExpression("Network links are unavailable"));
    AgwTcpEngines engines(nullptr);
    const std::unique_ptr<PacketEngine> engine = engines.create();
    QCOMPARE(engine->AGWStartPoll("K1ABC", "ZR"), std::int16_t(0));
    QVERIFY(!engine->connectionLost());
}

QTEST_MAIN(TestNoNetModule)
#include "tst_nonetmodule.moc"
