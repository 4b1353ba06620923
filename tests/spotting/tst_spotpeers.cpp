// The spot links against real peers: a Telnet cluster served by the test on
// the loopback interface of its own network namespace (a burst of it while
// the operator types), and a TNC at the far end of a socat pty pair.

#include "logging/SpotStore.h"
#include "platform/QtSerialPort.h"
#include "platform/QtTcpSocket.h"
#include "tests/spotting/SpotFixture.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <fcntl.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

using namespace zr;

namespace {

constexpr quint16 ClusterPort = 7300;

QString spotLine(const QString& call)
{
    return QStringLiteral("DX de K1ABC:     14025.0  ") + call.leftJustified(13)
           + QStringLiteral("CQ          1830Z\r\n");
}

QByteArray telnetFile(const QString& host, quint16 port)
{
    return "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n#FALSE#\r\n"
           "\"\"\r\n\"" + QByteArray::number(port) + "\"\r\n\"" + host.toLatin1() + "\"\r\n";
}

// A station whose spotting window talks through the real socket and ports.
struct PeerStation : SpotStation {
    QtSocketFactory sockets;
    QtSerialPorts ports{&t.fake.settings};
    PeerStation()
    {
        t.owner.platform.sockets = &sockets;
        t.owner.platform.serialPorts = &ports;
    }
};

} // namespace

class TestSpotPeers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void telnetCluster();
    void telnetFailures_data();
    void telnetFailures();
    void telnetInputBounded();
    void keysDuringABurst();
    void tncOnAPty();
    void cleanupTestCase();

private:
    QProcess socat_;
    QTemporaryDir ptys_;
};

void TestSpotPeers::initTestCase()
{
    // A network of our own: fixed ports collide with nothing, and there is
    // no name server.
    if (::unshare(CLONE_NEWNET) != 0)
        QSKIP("a network namespace of its own needs root");
    QCOMPARE(QProcess::execute("ip", {"link", "set", "lo", "up"}), 0);
}

void TestSpotPeers::telnetCluster()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, ClusterPort));
    PeerStation s;
    s.t.writeStationFile(SpotSettingsFile, telnetFile("127.0.0.1", ClusterPort));
    s.shown();
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    QCOMPARE(s.pane(), QStringLiteral("Attempting connection to: 127.0.0.1:7300\r\n\r\n"));

    peer->write("login: ");
    QTRY_VERIFY(s.pane().endsWith("login: "));
    s.sendLine("K0ZZ");
    QByteArray got;
    QTRY_VERIFY2((got += peer->readAll()) == "K0ZZ\r\n", qPrintable(s.pane() + got));

    // Two spots in one write, then one spot in two writes.
    peer->write(("\r\n" + spotLine("Q2XYZ") + spotLine("K9AAA")).toLatin1());
    QTRY_COMPARE(s.t.owner.spots.SpotCalls[49], QStringLiteral("K9AAA"));
    QCOMPARE(s.t.owner.spots.SpotCalls[48], QStringLiteral("Q2XYZ"));
    const QByteArray split = spotLine("K9XYZ").toLatin1();
    peer->write(split.left(28));
    peer->flush();
    QTRY_VERIFY(s.pane().endsWith(QString::fromLatin1(split.left(28))));
    peer->write(split.mid(28));
    QTRY_COMPARE(s.t.owner.spots.SpotCalls[49], QStringLiteral("K9XYZ"));

    // The cluster says goodbye and ends the session: its last line is
    // shown, then the link closes.
    peer->write("73 de cluster\r\n");
    peer->close();
    QTRY_VERIFY(!s.listening());
    QVERIFY2(s.pane().endsWith("73 de cluster\r\n\r\n\r\n** Port Closed **"), qPrintable(s.pane()));
}

void TestSpotPeers::telnetFailures_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused") << "127.0.0.1" << "ERROR: Connection is forcefully rejected.";
    QTest::newRow("unknown host") << "cluster.invalid"
                                  << "ERROR: Authoritative answer: Host not found.";
}

void TestSpotPeers::telnetFailures()
{
    QFETCH(QString, host);
    QFETCH(QString, text);
    PeerStation s;   // nothing listens on the port
    s.t.writeStationFile(SpotSettingsFile, telnetFile(host, ClusterPort + 1));
    s.shown();
    const QString attempt = QStringLiteral("Attempting connection to: %1:%2\r\n\r\n")
                                .arg(host)
                                .arg(ClusterPort + 1);
    QTRY_COMPARE(s.pane(), attempt + text + "\r\n\r\n** Port Closed **");
    QVERIFY(!s.listening());
    QCOMPARE(s.t.fake.beeper.count, 1);
}

void TestSpotPeers::telnetInputBounded()
{
    // A peer writing far more than a block: every byte arrives, in order, at
    // most a block a take.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, ClusterPort + 2));
    QtTcpSocket socket;
    QByteArray got;
    int largestTake = 0;
    QObject::connect(&socket, &TcpSocket::dataArrived, &socket, [&] {
        const QByteArray block = socket.takeAll();
        largestTake = std::max(largestTake, int(block.size()));
        got += block;
    });
    socket.connectToHost("127.0.0.1", ClusterPort + 2);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray sent;
    for (int i = 0; i < 300 * 1024; ++i)
        sent += char('A' + i % 26);
    peer->write(sent);
    QTRY_COMPARE(got.size(), sent.size());
    QVERIFY(got == sent);
    QVERIFY2(largestTake <= TcpSocket::maxTake, qPrintable(QString::number(largestTake)));
}

void TestSpotPeers::keysDuringABurst()
{
    // The cluster dumps a long backlog at once while the operator types a
    // call. The spots are handled a few a turn of the event loop: a key
    // reaches the call box at the next turn, in order, while the burst is
    // still being handled, and the last spot reaches the list.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, ClusterPort + 3));
    PeerStation s;
    s.t.writeStationFile(SpotSettingsFile, telnetFile("127.0.0.1", ClusterPort + 3));
    s.shown();
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    s.click("cmdDone");   // the logging window shows its band map
    LoggingWindow* logging = s.t.owner.window<Infrm>();
    logging->activateWindow();
    QLineEdit* call = logging->findChild<QLineEdit*>("txtCall");

    // Spot i is of the call Q<i>X.
    constexpr int Spots = 5000;
    auto index = [&s] {
        const QString c = s.t.owner.spots.SpotCalls[SpotStore::Newest];
        return c.isEmpty() ? 0 : c.mid(1, c.size() - 2).toInt();
    };
    // A timer of no interval counts the spots handled between two of its
    // turns.
    int largestTurn = 0;
    int lastIndex = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const int now = index();
        largestTurn = std::max(largestTurn, now - lastIndex);
        lastIndex = now;
    });
    // Every 10 ms the operator presses the next key: calls of ten letters,
    // each rubbed out again. The keys pressed before are in the box by then.
    const QString call10 = QStringLiteral("ZR1ABCDEFG");
    QList<int> typed;
    for (int round = 0; round < 30; ++round) {
        for (QChar c : call10)
            typed << c.unicode();
        typed << QList<int>(call10.size(), Qt::Key_Backspace);
    }
    auto boxAfter = [&](int keys) {
        QString box;
        for (int k = 0; k < keys; ++k) {
            if (typed[k] == Qt::Key_Backspace)
                box.chop(1);
            else
                box.append(QChar(typed[k]));
        }
        return box;
    };
    int pressed = 0;
    int seenDuringBurst = 0;   // turns that found the keys in the box mid-burst
    bool inOrder = true;
    qint64 longestGap = 0;
    QElapsedTimer gap;
    QTimer keys;
    keys.setInterval(10);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (gap.isValid())
            longestGap = std::max(longestGap, gap.restart());
        else
            gap.start();
        inOrder = inOrder && call->text() == boxAfter(pressed);
        if (pressed > 0 && index() < Spots)
            ++seenDuringBurst;
        if (pressed == typed.size())
            return;
        const int key = typed[pressed++];
        const QString text = key == Qt::Key_Backspace ? QStringLiteral("\b") : QString(QChar(key));
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(call, new QKeyEvent(type, key, Qt::NoModifier, text));
    });
    turns.start();
    keys.start();

    QByteArray burst;
    for (int i = 1; i <= Spots; ++i)
        burst += spotLine(QStringLiteral("Q%1X").arg(i)).toLatin1();
    peer->write(burst);
    const QTreeWidget* list = logging->findChild<QTreeWidget*>("txtDX");
    QTRY_VERIFY_WITH_TIMEOUT(list->topLevelItemCount() > 0
                                 && list->topLevelItem(0)->text(0) == QStringLiteral("Q%1X").arg(Spots),
                             4 * StateWaitMs);
    keys.stop();
    turns.stop();
    qInfo("%d spots, at most %d a turn; keys found in the box %d times during the burst; "
          "longest gap between 10 ms turns %lld ms",
          Spots, largestTurn, seenDuringBurst, longestGap);
    QVERIFY2(largestTurn <= LinesPerTurn, qPrintable(QString::number(largestTurn)));
    QVERIFY(inOrder);
    QVERIFY2(seenDuringBurst >= 3, qPrintable(QString::number(seenDuringBurst)));
    QTRY_COMPARE(call->text(), boxAfter(pressed));
}

void TestSpotPeers::tncOnAPty()
{
    const QString a = ptys_.filePath("tnc");
    const QString b = ptys_.filePath("com5");
    socat_.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
    QVERIFY(socat_.waitForStarted());
    QTRY_VERIFY(QFile::exists(a) && QFile::exists(b));

    PeerStation s;
    s.t.fake.settings.save("Corvane_Software", "Ports", "COM5", b);
    s.shown();
    s.choose(SpotTnc);
    // A pty keeps eight data bits and no parity whatever it is asked for.
    for (const char* name : {"optComm_4", "optBaud48", "optStop2", "Option4"})
        QTest::mouseClick(s.child<QRadioButton>(name), Qt::LeftButton);
    s.click("Command1");
    QVERIFY2(s.pane().endsWith("** TNC Serial Port Open **\r\n\r\n"), qPrintable(s.pane()));

    // The settings as the device holds them.
    const int fd = ::open(b.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    termios t{};
    QCOMPARE(::tcgetattr(fd, &t), 0);
    ::close(fd);
    QCOMPARE(::cfgetospeed(&t), speed_t(B4800));
    QVERIFY(!(t.c_cflag & PARENB));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(t.c_cflag & CSTOPB);
    QVERIFY(t.c_cflag & CRTSCTS);
    QVERIFY((t.c_iflag & IXON) && (t.c_iflag & IXOFF));

    // The TNC's traffic, polled by the timer.
    QFile tnc(a);
    QVERIFY(tnc.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    tnc.write(("cmd:\r\n" + spotLine("Q2XYZ")).toLatin1());
    QTRY_COMPARE(s.t.owner.spots.SpotCalls[49], QStringLiteral("Q2XYZ"));
    QVERIFY(s.pane().contains("cmd:\r\n"));

    // A second open of the device fails: the port is in use.
    PeerStation other;
    other.t.fake.settings.save("Corvane_Software", "Ports", "COM5", b);
    other.shown();
    other.choose(SpotTnc);
    QTest::mouseClick(other.child<QRadioButton>("optComm_4"), Qt::LeftButton);
    other.click("Command1");
    QVERIFY(other.pane().contains("** Unable to open TNC Serial Port **"));
    QCOMPARE(other.t.fake.dialogs.titles(), QStringList{"Invalid Comm Settings."});
    QVERIFY(!other.listening());
}

void TestSpotPeers::cleanupTestCase()
{
    if (socat_.state() != QProcess::NotRunning) {
        socat_.terminate();
        socat_.waitForFinished();
    }
}

QTEST_MAIN(TestSpotPeers)
#include "tst_spotpeers.moc"
