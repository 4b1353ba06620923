// The packet engine layer against Dire Wolf: the test moves into a network
// namespace of its own, starts the engine there without a sound card (audio
// in on standard input), and feeds it packets made by gen_packets.

#include "platform/AgwTcpEngine.h"
#include "tests/peers/EngineFrames.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zr;

// The configuration is written once, but init and cleanup give each test a new engine process and
// a new FIFO, so no registration or leftover audio passes from one test to the next.
class TestAgwDirewolf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void registers();
    void monitoredPacketsHandedOn();
    void connectToNobodyRetriesThenDisconnects();

private:
    void sendPackets(const QStringList& lines);

    QTemporaryDir dir_;
    QProcess engine_;
    int fifo_ = -1;
};

void TestAgwDirewolf::initTestCase()
{
    if (QStandardPaths::findExecutable("direwolf").isEmpty()
        || QStandardPaths::findExecutable("gen_packets").isEmpty())
        QSKIP("direwolf is not installed (scripts/deps.sh --tests)");
    // Root is checked first, so unshare is not tried without it. The engine started later inherits
    // the namespace, which keeps its port 8000 apart from the machine's own.
    if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0)
        QSKIP("a network namespace of our own needs root");
    QCOMPARE(QProcess::execute("ip", {"link", "set", "lo", "up"}), 0);
    // There is no explicit close: the QFile goes out of scope at the end of the function and
    // writes its buffer out, before init starts the engine that reads it.
    QFile conf(dir_.filePath("dw.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // Transmitted audio goes to the null device, so no station can ever answer. FRACK 1 and RETRY
    // 2 make the engine give up on an unanswered connect within seconds, which the last test waits
    // for.
    conf.write("ADEVICE stdin null\nCHANNEL 0\nMYCALL ZR1DW\nAGWPORT 8000\nKISSPORT 0\n"
               "DWAIT 0\nSLOTTIME 1\nPERSIST 255\nTXDELAY 5\nTXTAIL 1\nFRACK 1\nRETRY 2\n");
}

void TestAgwDirewolf::init()
{
    // The FIFO stays open for writing here, so the engine never sees its end.
    const QString fifo = dir_.filePath("audio");
    ::unlink(QFile::encodeName(fifo).constData());
    // mkfifo fails on a name that exists, so the FIFO of the test before had to be removed first.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening for both directions returns at once although no engine reads yet. The descriptor
    // stays blocking, which sendPackets relies on.
    fifo_ = ::open(QFile::encodeName(fifo).constData(), O_RDWR);
    QVERIFY(fifo_ >= 0);
    engine_.setWorkingDirectory(dir_.path());
    engine_.setStandardInputFile(fifo);
    engine_.setStandardOutputFile(dir_.filePath("direwolf.log"));
    engine_.start("direwolf", {"-c", "dw.conf", "-t", "0", "-"});
    QVERIFY(engine_.waitForStarted());
}

// The descriptor goes back to -1 so that a later cleanup does not close a stale number if init
// fails before opening a new one.
void TestAgwDirewolf::cleanup()
{
    engine_.kill();
    engine_.waitForFinished();
    if (fifo_ >= 0)
        ::close(fifo_);
    fifo_ = -1;
}

// Turns monitor-style lines such as "ZR2AB>APRS:hello" into audio: gen_packets renders them to a
// WAV file, whose samples are then written into the engine's standard input. Call it after
// registering, or the packets may be decoded before the client can see them.
void TestAgwDirewolf::sendPackets(const QStringList& lines)
{
    QFile msgs(dir_.filePath("msgs.txt"));
    QVERIFY(msgs.open(QIODevice::WriteOnly));
    msgs.write(lines.join('\n').toLatin1() + '\n');
    msgs.close();
    QProcess gen;
    gen.setWorkingDirectory(dir_.path());
    gen.start("gen_packets", {"-o", "packets.wav", "msgs.txt"});
    QVERIFY(gen.waitForFinished());
    QFile wav(dir_.filePath("packets.wav"));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    const QByteArray pcm = wav.readAll().mid(44);   // the samples after the RIFF header
    // The audio can be larger than the FIFO holds. The blocking write then waits for the engine to
    // read on, and returns the full count when the last samples are in.
    QCOMPARE(::write(fifo_, pcm.constData(), size_t(pcm.size())), ssize_t(pcm.size()));
}

// Registers once the engine listens (it takes a moment to start).
static bool registerWith(PacketEngine& e, const QByteArray& call)
{
    // Repeats the whole registration every 100 ms, as a failed attempt may just mean that the port
    // is not open yet. The other tests rely on this instead of waiting after init.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < StateWaitMs) {
        if (e.AGWStartPoll(call, "Form1"))
            return true;
        QTest::qWait(100);
    }
    return false;
}

void TestAgwDirewolf::registers()
{
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), 8000);
    QVERIFY(registerWith(e, "ZR1TST"));
    QVERIFY(!e.connectionLost());
    e.AGWClose();
    // A call the engine would cut is refused before it is sent.
    QCOMPARE(e.AGWStartPoll("ZR1TSTLONG", "Form1"), std::int16_t(0));
}

void TestAgwDirewolf::monitoredPacketsHandedOn()
{
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), 8000);
    QVERIFY(registerWith(e, "ZR1TST"));
    const QByteArray spot = "DX de ZR1DX:     14025.0  K7ABC        cq cq                  1805Z";
    sendPackets({"ZR1DX>APRS:" + QString::fromLatin1(spot), "ZR2AB>APRS:hello from ZR2AB"});
    // ZR2AB is sent second, so its frame marks the end of the wait. The exact count of two then
    // shows that the spot was neither lost nor handed on twice.
    const QList<Got> got = framesUntil(e, StateWaitMs, [](const Got& g) { return g.call == "ZR2AB"; });
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].kind, int('U'));
    QCOMPARE(got[0].call, QByteArray("ZR1DX"));
    // The engine's channel 0 appears as port 1 in the monitor header. The packet's text follows
    // that header after a carriage return, and no zero byte may remain in what is handed on.
    QVERIFY2(got[0].data.startsWith(" 1:Fm ZR1DX To APRS "), got[0].data.constData());
    QVERIFY(got[0].data.contains("\r" + spot));
    QVERIFY(!got[0].data.contains('\0'));
    QCOMPARE(got[1].call, QByteArray("ZR2AB"));
    QVERIFY(got[1].data.contains("hello from ZR2AB"));
}

void TestAgwDirewolf::connectToNobodyRetriesThenDisconnects()
{
    AgwTcpEngine e(QStringLiteral("127.0.0.1"), 8000);
    QVERIFY(registerWith(e, "ZR1TST"));
    QVERIFY(e.AGWPutData("ZR9ZZ", {}, u'c'));
    QVERIFY(e.AGWPutData("ZR9ZZ", {}, u'P'));
    // With no station to answer, the engine repeats its request until the retries run out and then
    // reports the disconnect. The frames gathered on the way must start with a transmitted one and
    // end with that report.
    const QList<Got> got = framesUntil(e, StateWaitMs, [](const Got& g) { return g.kind == 'd'; });
    QVERIFY(!got.isEmpty());
    QCOMPARE(got.last().kind, int('d'));
    QCOMPARE(got.last().call, QByteArray("ZR9ZZ"));
    QVERIFY2(got.last().data.contains("*** DISCONNECTED RETRYOUT"), got.last().data.constData());
    QVERIFY(got.first().kind == 'T');   // the connect requests as sent
}

QTEST_GUILESS_MAIN(TestAgwDirewolf)
#include "tst_agwdirewolf.moc"
