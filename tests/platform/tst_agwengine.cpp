// The packet engine over its TCP API, against a scripted engine in the test:
// the bytes of registration, connect, data and disconnect frames, how
// received frames are handed on, and an engine that answers no, sends broken
// frames or goes away.

#include "platform/AgwTcpEngine.h"
#include "platform/fake/FakePlatform.h"

#include <QtEndian>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace zr;

namespace {

// Builds packet frames, a 36-byte header with data behind it, and uses them both as input for the
// engine under test and as the expected copy of what it sent. A scripted peer on its own thread
// accepts one client, records its frames and answers the registration, on which AGWStartPoll
// waits. After that the test pushes frames from its own side and collects what is handed on by
// polling AGWGetData. The peer's answer settings are read without a lock, so they must be set
// before AGWStartPoll; the recorded frames are shared under a mutex.
QByteArray frameOfLength(char kind, const QByteArray& from, const QByteArray& to,
                         const QByteArray& data, quint32 length, quint8 pid = 0)
{
    // Starting from zeros leaves unset fields and the rest of a short call as NUL: K7ABC fills
    // bytes 8 to 12, and 13 to 17 stay zero.
    QByteArray f(36, '\0');
    f[4] = kind;
    f[6] = char(pid);
    // Replacing as many bytes as are put in keeps the header at 36 bytes. A call of ten characters
    // fills its field and leaves no NUL.
    f.replace(8, int(qMin<qsizetype>(from.size(), 10)), from.left(10));
    f.replace(18, int(qMin<qsizetype>(to.size(), 10)), to.left(10));
    // The length is written as given, not measured, so a header can announce data that never
    // follows.
    qToLittleEndian<quint32>(length, f.data() + 28);
    return f + data;
}
QByteArray frame(char kind, const QByteArray& from, const QByteArray& to = {},
                 const QByteArray& data = {}, quint8 pid = 0)
{
    return frameOfLength(kind, from, to, data, quint32(data.size()), pid);
}

// An engine on a loopback port, in a thread of its own since registering
// blocks the caller: it records the frames it receives, answers a
// registration with the set byte (or not at all), and sends what the test
// pushes.
class ScriptedEngine {
public:
    // Sent as the one data byte of the reply: 1 accepts the registration, 0 refuses it.
    int answer = 1;   // -1: never answers
    QByteArray beforeAnswer;   // sent ahead of the registration's answer

    ScriptedEngine()
    {
        // The address leaves the port at zero, so the system picks a free one and getsockname
        // reads it back. Listening starts before the thread does, so a client may connect as soon
        // as the constructor returns: the connection waits in the backlog until accept is reached.
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 1);
        socklen_t n = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    // The two shutdowns wake the thread from accept or recv; without them join could wait forever.
    // The listening descriptor is closed after the join, when the thread can no longer be using
    // it.
    ~ScriptedEngine()
    {
        ::shutdown(listen_, SHUT_RDWR);
        closeClient();
        thread_.join();
        ::close(listen_);
    }
    quint16 port = 0;

    // Sends to the registered client (blocking while the client's side is full).
    void push(const QByteArray& bytes)
    {
        // send may take just part of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a signal that
        // would end the test program.
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t n = ::send(client_, bytes.constData() + at, size_t(bytes.size() - at),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                return;
            at += n;
        }
    }
    void closeClient()
    {
        // Leaving -2 behind makes a second call do nothing and tells a thread still in accept that
        // it came too late. The socket is only shut down here; run() closes it once its recv
        // returns.
        const int c = client_.exchange(-2);
        if (c >= 0)
            ::shutdown(c, SHUT_RDWR);
    }
    QList<QByteArray> received()
    {
        // The copy is taken under the lock, so the caller can examine it while the thread goes on
        // recording.
        std::lock_guard lock(mutex_);
        return frames_;
    }

private:
    void run()
    {
        const int c = ::accept(listen_, nullptr, nullptr);
        if (c < 0)
            return;
        int expected = -1;
        // If closeClient() ran before the client was accepted, the value is -2 and the exchange
        // fails. The thread then drops the connection and ends, rather than sitting in a recv that
        // nobody would wake.
        if (!client_.compare_exchange_strong(expected, c)) {
            ::close(c);
            return;
        }
        QByteArray buf;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            buf.append(chunk, int(n));
            // One recv may bring part of a frame or several at once. With 46 bytes buffered and a
            // first frame of 36, that frame is cut off and the other 10 wait for more.
            while (buf.size() >= 36) {
                const quint32 len = qFromLittleEndian<quint32>(buf.constData() + 28);
                if (buf.size() < 36 + qsizetype(len))
                    break;
                const QByteArray f = buf.left(36 + len);
                buf.remove(0, 36 + len);
                {
                    std::lock_guard lock(mutex_);
                    frames_ << f;
                }
                // The frame is recorded before the answer goes out, so when AGWStartPoll returns
                // on that answer the registration is already in received() and can be counted
                // without waiting.
                if (f[4] == 'X')
                    sendAll(c, beforeAnswer);
                if (f[4] == 'X' && answer >= 0) {
                    // The reply repeats the call field of the request, bytes 8 to 17.
                    const QByteArray reply = frame('X', f.mid(8, 10), {}, QByteArray(1, char(answer)));
                    ::send(c, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
                }
            }
        }
        ::close(c);
    }

    static void sendAll(int c, const QByteArray& bytes)
    {
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t n = ::send(c, bytes.constData() + at, size_t(bytes.size() - at),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                return;
            at += n;
        }
    }

    int listen_ = -1;
    // -1 before a client is accepted, its descriptor afterwards, -2 once closeClient() has been
    // called.
    std::atomic<int> client_{-1};
    std::thread thread_;
    std::mutex mutex_;
    QList<QByteArray> frames_;
};

struct Got {
    int kind = 0;
    QByteArray call, data;
};

// Waits for the next frame the engine hands on.
std::optional<Got> next(PacketEngine& e)
{
    Got g;
    int length = -1;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < StateWaitMs) {
        if (e.AGWGetData(g.call, g.data, g.kind, length)) {
            // The reported length must agree with the data; a mismatch gives no frame, so the
            // caller's check fails.
            if (length != g.data.size())
                return std::nullopt;
            return g;
        }
        // Waiting this way keeps the event loop running between polls.
        QTest::qWait(5);
    }
    return std::nullopt;
}

// Nothing more is handed on and the engine is gone.
bool polledToTheEnd(PacketEngine& e)
{
    Got g;
    int length = 0;
    // The order matters: the queue is asked first and the connection only when it is empty. A
    // frame that does turn up is used up and gives false.
    return !e.AGWGetData(g.call, g.data, g.kind, length) && e.connectionLost();
}

} // namespace

class TestAgwEngine : public QObject {
    Q_OBJECT
private slots:
    void registersThenMonitors();
    void refusedOrUnreachable_data();
    void refusedOrUnreachable();
    void framesSent();
    void framesReceived();
    void monitorCopiesOfTheConnectedStationDropped();
    void connectionLostAfterWaitingFrames_data();
    void connectionLostAfterWaitingFrames();
    void manyFramesAllArriveInOrder();
    void framesBeforeTheAnswer_data();
    void framesBeforeTheAnswer();
    void closeUnregisters();
    void hostAndPortFromSettings();
};

void TestAgwEngine::registersThenMonitors()
{
    ScriptedEngine peer;
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), peer.port);
    QCOMPARE(e.AGWStartPoll("ZR1TST", "Form1"), std::int16_t(1));
    // The peer does not answer the monitor request, so its arrival has to be waited for.
    QTRY_COMPARE(peer.received().size(), 2);
    QCOMPARE(peer.received()[0], frame('X', "ZR1TST"));
    QCOMPARE(peer.received()[1], frame('m', "ZR1TST"));
    QVERIFY(!e.connectionLost());
}

void TestAgwEngine::refusedOrUnreachable_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("framesSent");
    QTest::newRow("refused") << 0 << QByteArray("ZR1TST") << true << 1;
    // Ten characters would fill the call field with no closing NUL; the call is turned down before
    // anything is sent.
    QTest::newRow("call of 10 characters") << 1 << QByteArray("ZR1TSTLONG") << true << 0;
    QTest::newRow("empty call") << 1 << QByteArray() << true << 0;
    QTest::newRow("no engine") << 1 << QByteArray("ZR1TST") << false << 0;
}

void TestAgwEngine::refusedOrUnreachable()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, call);
    QFETCH(bool, reachable);
    QFETCH(int, framesSent);
    ScriptedEngine peer;
    peer.answer = answer;
    quint16 port = peer.port;
    if (!reachable) {
        // The inner peer is destroyed at the end of this block, before the engine tries its port.
        ScriptedEngine gone;   // a port nobody listens on once it is closed
        port = gone.port;
    }
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), port);
    QCOMPARE(e.AGWStartPoll(call, "Form1"), std::int16_t(0));
    QCOMPARE(peer.received().size(), framesSent);
    // After a failed registration, sending fails as well.
    QCOMPARE(e.AGWPutData("K7ABC", "hi\r", u'D'), std::int16_t(0));
}

void TestAgwEngine::framesSent()
{
    ScriptedEngine peer;
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), peer.port);
    QVERIFY(e.AGWStartPoll("ZR1TST", "Form1"));
    QVERIFY(e.AGWPutData("K7ABC", {}, u'c'));
    // This is accepted but puts no frame on the wire: the data frame comes straight after the
    // connect frame below.
    QVERIFY(e.AGWPutData("K7ABC", {}, u'P'));
    QVERIFY(e.AGWPutData("K7ABC", "hello\r", u'D'));
    QVERIFY(e.AGWPutData("K7ABC", {}, u'd'));
    QCOMPARE(e.AGWPutData("K7ABCDEFGH", {}, u'c'), std::int16_t(0));   // the engine would cut it
    // Registration, monitor, connect, data and disconnect make five; the refused call of ten
    // characters adds none.
    QTRY_COMPARE(peer.received().size(), 5);
    const QList<QByteArray> got = peer.received().mid(2);
    QCOMPARE(got[0], frame('C', "ZR1TST", "K7ABC"));
    // The data frame carries 0xF0 in its pid byte, while the connect and disconnect frames leave
    // it zero.
    QCOMPARE(got[1], frame('D', "ZR1TST", "K7ABC", "hello\r", quint8(0xF0)));
    QCOMPARE(got[2], frame('d', "ZR1TST", "K7ABC"));
}

void TestAgwEngine::framesReceived()
{
    ScriptedEngine peer;
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), peer.port);
    QVERIFY(e.AGWStartPoll("ZR1TST", "Form1"));
    struct Case {
        QByteArray sent;
        int kind;
        QByteArray call, data;
    };
    const QByteArray big(5000, 'x');
    // The explicit sizes keep the closing NUL in the array: the first text has 32 characters, so
    // 33 takes in the NUL.
    const Case cases[] = {
        // A monitored frame: the text's closing NUL is not part of the data.
        {frame('U', "ZR1DX", "APRS", QByteArray(" 1:Fm ZR1DX To APRS\rDX de ZR1DX\r\0", 33)),
         'U', "ZR1DX", " 1:Fm ZR1DX To APRS\rDX de ZR1DX\r"},
        // The engine's connected notice becomes 'c', the remote station's call.
        {frame('C', "K7ABC", "ZR1TST", QByteArray("*** CONNECTED With Station K7ABC\r\0", 34)),
         'c', "K7ABC", "*** CONNECTED With Station K7ABC\r"},
        // Data as sent, a NUL at its end included.
        {frame('D', "K7ABC", "ZR1TST", QByteArray("hi\0", 3), quint8(0xF0)), 'D', "K7ABC", QByteArray("hi\0", 3)},
        // A call field without NUL gives its ten characters.
        {frame('U', "ABCDEFGHIJ", "APRS", "x"), 'U', "ABCDEFGHIJ", "x"},
        // Data beyond 4000 bytes is cut.
        {frame('U', "ZR1DX", "APRS", big), 'U', "ZR1DX", big.left(4000)},
        {frame('d', "K7ABC", "ZR1TST", QByteArray("*** DISCONNECTED From Station K7ABC\r\0", 37)),
         'd', "K7ABC", "*** DISCONNECTED From Station K7ABC\r"},
    };
    // All frames are sent before the first is read, so their order is checked along with their
    // content.
    for (const Case& c : cases)
        peer.push(c.sent);
    for (const Case& c : cases) {
        const auto g = next(e);
        QVERIFY(g);
        QCOMPARE(g->kind, c.kind);
        QCOMPARE(g->call, c.call);
        QCOMPARE(g->data, c.data);
    }
}

void TestAgwEngine::monitorCopiesOfTheConnectedStationDropped()
{
    ScriptedEngine peer;
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), peer.port);
    QVERIFY(e.AGWStartPoll("ZR1TST", "Form1"));
    peer.push(frame('C', "K7ABC", "ZR1TST", "*** CONNECTED With Station K7ABC\r"));
    // The monitored copy repeats the line that the data frame below delivers, so handing on both
    // would show it twice.
    peer.push(frame('I', "K7ABC", "ZR1TST", "1:Fm K7ABC To ZR1TST\rDX de K7ABC\r"));
    peer.push(frame('D', "K7ABC", "ZR1TST", "DX de K7ABC\r"));
    // The lower-case call still counts as the connected station, so this copy is dropped too.
    peer.push(frame('T', "ZR1TST", "k7abc", "1:Fm ZR1TST To K7ABC\rhi\r"));
    // A second station connecting does not take the first one's place.
    peer.push(frame('C', "W1AW", "ZR1TST", "*** CONNECTED With Station W1AW\r"));
    peer.push(frame('I', "W1AW", "ZR1TST", "from W1AW\r"));
    peer.push(frame('d', "K7ABC", "ZR1TST", "*** DISCONNECTED\r"));
    // K7ABC has disconnected by now, so its monitored frames are handed on again.
    peer.push(frame('I', "K7ABC", "ZR1TST", "after\r"));
    QList<QByteArray> got;
    // Eight frames went in and two are dropped. The last one pushed is also the last expected, so
    // a copy let through would shift the list.
    for (int i = 0; i < 6; ++i) {
        const auto g = next(e);
        QVERIFY(g);
        got << QByteArray(1, char(g->kind)) + ' ' + g->call;
    }
    QCOMPARE(got, (QList<QByteArray>{"c K7ABC", "D K7ABC", "c W1AW", "I W1AW", "d K7ABC", "I K7ABC"}));
}

void TestAgwEngine::connectionLostAfterWaitingFrames_data()
{
    QTest::addColumn<bool>("broken");
    QTest::newRow("DataLen over 64 KiB") << true;
    QTest::newRow("engine closes the socket") << false;
}

void TestAgwEngine::connectionLostAfterWaitingFrames()
{
    QFETCH(bool, broken);
    ScriptedEngine peer;
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), peer.port);
    QVERIFY(e.AGWStartPoll("ZR1TST", "Form1"));
    peer.push(frame('U', "ZR1DX", "APRS", "last words"));
    // The header announces 65537 bytes, one over the limit, and none follow: the length alone must
    // end the connection.
    if (broken)
        peer.push(frameOfLength('U', "ZR1DX", "APRS", {}, 64 * 1024 + 1));
    else
        peer.closeClient();
    // The loss must not be reported while the earlier frame is still to be collected.
    QVERIFY(!e.connectionLost());
    const auto g = next(e);
    QVERIFY(g);
    QCOMPARE(g->data, QByteArray("last words"));
    QTRY_VERIFY(polledToTheEnd(e));
}

void TestAgwEngine::manyFramesAllArriveInOrder()
{
    // More than the queue holds: the rest wait in the socket, none is lost.
    ScriptedEngine peer;
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), peer.port);
    QVERIFY(e.AGWStartPoll("ZR1TST", "Form1"));
    QByteArray all;
    const int count = AgwTcpEngine::MaxWaiting + 500;
    for (int i = 0; i < count; ++i)
        all += frame('U', "ZR1DX", "APRS", QByteArray::number(i) + QByteArray(200, '.'));
    // push() blocks once the socket is full, and this thread is the one that empties it, so
    // sending from here could hang.
    std::thread sender([&] { peer.push(all); });
    int i = 0;
    for (; i < count; ++i) {
        const auto g = next(e);
        // The dot ends the number, so frame 1 is not mistaken for frame 10. A failure leaves the
        // loop instead of returning, because destroying a thread that was not joined ends the
        // program.
        if (!g || !g->data.startsWith(QByteArray::number(i) + '.'))
            break;
    }
    sender.join();
    QCOMPARE(i, count);
}

void TestAgwEngine::framesBeforeTheAnswer_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("registered");
    QTest::newRow("a few, kept") << 3 << true;
    // Nobody can collect frames while AGWStartPoll is waiting, so a queue that fills up then
    // cannot drain and the registration fails.
    QTest::newRow("a full queue: a broken engine") << AgwTcpEngine::MaxWaiting + 500 << false;
}

void TestAgwEngine::framesBeforeTheAnswer()
{
    QFETCH(int, count);
    QFETCH(bool, registered);
    ScriptedEngine peer;
    for (int i = 0; i < count; ++i)
        peer.beforeAnswer += frame('U', "ZR1DX", "APRS", QByteArray::number(i));
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), peer.port);
    // The flag becomes the expected return value, 1 or 0.
    QCOMPARE(e.AGWStartPoll("ZR1TST", "Form1"), std::int16_t(registered));
    if (!registered)
        return;
    for (int i = 0; i < count; ++i) {
        const auto g = next(e);
        QVERIFY(g);
        QCOMPARE(g->data, QByteArray::number(i));
    }
}

void TestAgwEngine::closeUnregisters()
{
    ScriptedEngine peer;
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), peer.port);
    QVERIFY(e.AGWStartPoll("ZR1TST", "Form1"));
    e.AGWClose();
    QTRY_COMPARE(peer.received().size(), 3);
    QCOMPARE(peer.received()[2], frame('x', "ZR1TST"));
    // Closing on purpose does not count as losing the connection.
    QVERIFY(!e.connectionLost());
}

void TestAgwEngine::hostAndPortFromSettings()
{
    ScriptedEngine peer;
    FakeSettingsStore settings;
    AgwTcpEngines engines(&settings);
    // The settings are stored after the factory is built but before create(), so they must not be
    // read in its constructor. The port was picked by the system, so registering succeeds only if
    // the stored value is used.
    settings.save("Corvane_Software", "Agw", "Host", "localhost");
    settings.save("Corvane_Software", "Agw", "Port", QString::number(peer.port));
    auto e = engines.create();
    QVERIFY(e->AGWStartPoll("ZR1TST", "Form1"));
}

QTEST_GUILESS_MAIN(TestAgwEngine)
#include "tst_agwengine.moc"
