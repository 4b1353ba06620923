// A connected session between two Dire Wolf engines: the spotting window
// on one (own call K0ZZ), a plain packet-engine client on the other
// (ZR2BB). The engines send their audio through an ALSA file device into a
// FIFO each; a relay thread here plays each one's output into the other's
// standard input in real time, 10 ms at a time, with silence between
// packets. Everything runs in a network namespace of the test's own.

#include "platform/AgwTcpEngine.h"
#include "tests/peers/EngineFrames.h"
#include "tests/spotting/SpotFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

using namespace zr;

namespace {

// At 44100 samples a second, 10 ms holds 441 samples, and two bytes each make 882. The size is
// tied to the 10 ms step in Relay::run: a larger chunk would feed the engines faster than real
// time, a smaller one slower.
constexpr int ChunkBytes = 882;   // 10 ms of 16-bit mono at 44100 Hz

// Probes by connecting, because an engine that has started may not have opened its port yet. The
// time is checked between attempts, so the wait can run past StateWaitMs by one attempt of up to
// 500 ms and its pause.
bool listening(quint16 port)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < StateWaitMs) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (s.waitForConnected(500))
            return true;
        QTest::qWait(100);
    }
    return false;
}

// Plays each engine's transmitted audio into the other's receiver.
class Relay {
public:
    // The links are crossed here: what comes out of engine 1 goes into engine 2, and the reverse.
    // The thread starts in the body, when the links and the stop flag are already in place.
    Relay(int out1, int in2, int out2, int in1) : links_{{{out1, in2, {}}, {out2, in1, {}}}}
    {
        thread_ = std::thread([this] { run(); });
    }
    // The flag is read once per 10 ms round, so the join is short. Without the join, destroying a
    // running std::thread would end the program.
    ~Relay()
    {
        stop_ = true;
        thread_.join();
    }

private:
    // The descriptors are borrowed: the fixture closes them after the relay is gone. What has been
    // read but not yet played waits in pending.
    struct Link {
        int from, to;
        QByteArray pending;
    };
    void run()
    {
        timespec next{};
        clock_gettime(CLOCK_MONOTONIC, &next);
        char buf[65536];
        while (!stop_) {
            for (Link& l : links_) {
                // Empties the FIFO into pending until read reports that nothing is left. This
                // needs the descriptors to be non-blocking; otherwise the first silent engine
                // would hold up the thread and the other direction with it.
                for (;;) {
                    const ssize_t n = ::read(l.from, buf, sizeof buf);
                    if (n <= 0)
                        break;
                    l.pending.append(buf, n);
                }
                // A burst is spread over rounds and a short rest is filled with zeros, which are
                // silence in signed samples. With 1000 bytes pending, this round plays 882 and the
                // next plays 118 followed by 764 zeros.
                QByteArray chunk = l.pending.left(ChunkBytes);
                l.pending.remove(0, chunk.size());
                chunk.append(QByteArray(ChunkBytes - chunk.size(), '\0'));
                // An engine that stopped reading loses the chunk; the relay
                // never blocks.
                const ssize_t written = ::write(l.to, chunk.constData(), size_t(chunk.size()));
                Q_UNUSED(written);
            }
            // The deadline moves on from the previous deadline, not from the current time, so the
            // time spent copying does not add up to a drift. A sum of 1,005,000,000 ns carries
            // over as one second and 5,000,000 ns.
            next.tv_nsec += 10'000'000;
            if (next.tv_nsec >= 1'000'000'000) {
                next.tv_nsec -= 1'000'000'000;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        }
    }

    std::array<Link, 2> links_;
    // Set by the destructor on the test's thread and read by the relay thread, hence atomic. The
    // links need no lock, as the relay thread alone uses them once it runs.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

class TestAgwConnected : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void connectedExchange();

private:
    int fifo(const QString& name, int flags);
    void startEngine(QProcess& p, int n);

    QTemporaryDir dir_;
    // Filled by fifo() and closed in cleanupTestCase; the relay works on the same descriptors.
    QList<int> fds_;
    QProcess engine1_, engine2_;
    std::unique_ptr<Relay> relay_;
};

// Gives -1 if the FIFO can't be made or opened; the caller checks. Opening for both directions
// also means that Linux does not wait here for a partner at the other end.
int TestAgwConnected::fifo(const QString& name, int flags)
{
    const QByteArray path = QFile::encodeName(dir_.filePath(name));
    if (::mkfifo(path.constData(), 0600) != 0)
        return -1;
    // Held open for reading and writing: neither side ever sees an end.
    const int fd = ::open(path.constData(), O_RDWR | flags);
    if (fd >= 0)
        fds_ << fd;
    return fd;
}

// The number n selects everything that keeps the engines apart: 1 gives dw1.conf, station ZR1DW,
// port 8000, input in1 and output aout1. A failed QVERIFY in here leaves just this helper, so
// initTestCase goes on to its port checks.
void TestAgwConnected::startEngine(QProcess& p, int n)
{
    const QString conf = QStringLiteral("dw%1.conf").arg(n);
    QFile f(dir_.filePath(conf));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // KISSPORT 0 turns that service off, so the two engines don't compete for its port. The short
    // channel timings and PERSIST 255 let an engine transmit with little delay once the channel is
    // free.
    f.write(QStringLiteral("ADEVICE stdin aout%1\nCHANNEL 0\nMYCALL ZR%1DW\nAGWPORT %2\n"
                           "KISSPORT 0\nDWAIT 0\nSLOTTIME 1\nPERSIST 255\nTXDELAY 5\nTXTAIL 1\n"
                           "FRACK 1\nRETRY 2\n")
                .arg(n)
                .arg(7999 + n)
                .toLatin1());
    f.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.path());   // its .asoundrc
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir_.path());
    p.setStandardInputFile(dir_.filePath(QStringLiteral("in%1").arg(n)));
    p.setStandardOutputFile(dir_.filePath(QStringLiteral("direwolf%1.log").arg(n)));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("direwolf", {"-c", conf, "-t", "0", "-"});
    QVERIFY(p.waitForStarted());
}

void TestAgwConnected::initTestCase()
{
    if (QStandardPaths::findExecutable("direwolf").isEmpty())
        QSKIP("direwolf is not installed (scripts/deps.sh --tests)");
    // The namespace has to be entered before the engines start, since child processes inherit it.
    // Ports 8000 and 8001 then can't clash with an engine already running on the machine.
    if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0)
        QSKIP("a network namespace of our own needs root");
    QCOMPARE(QProcess::execute("ip", {"link", "set", "lo", "up"}), 0);
    QFile rc(dir_.filePath(".asoundrc"));
    QVERIFY(rc.open(QIODevice::WriteOnly));
    // The null slave takes the place of a sound card, while the file plugin writes the raw samples
    // to the FIFO out1 or out2.
    for (int n : {1, 2})
        rc.write(QStringLiteral("pcm.aout%1 { type file; slave.pcm \"null\"; file \"%2\"; "
                                "format \"raw\" }\n")
                     .arg(n)
                     .arg(dir_.filePath(QStringLiteral("out%1").arg(n)))
                     .toLatin1());
    rc.close();
    // The FIFOs come before the engines, which open them by name as input and as audio output.
    const int in1 = fifo("in1", O_NONBLOCK), in2 = fifo("in2", O_NONBLOCK);
    const int out1 = fifo("out1", O_NONBLOCK), out2 = fifo("out2", O_NONBLOCK);
    QVERIFY(in1 >= 0 && in2 >= 0 && out1 >= 0 && out2 >= 0);
    relay_ = std::make_unique<Relay>(out1, in2, out2, in1);
    startEngine(engine1_, 1);
    startEngine(engine2_, 2);
    QVERIFY(listening(8000));
    QVERIFY(listening(8001));
}

// The relay has to stop before the descriptors are closed, or it could read from or write to a
// number that is closed or used again.
void TestAgwConnected::cleanupTestCase()
{
    for (QProcess* p : {&engine1_, &engine2_}) {
        p->kill();
        p->waitForFinished();
    }
    relay_.reset();
    for (int fd : fds_)
        ::close(fd);
}

// The logs vanish with the temporary directory, so after a failure the last 4000 bytes of both are
// printed while they still exist.
void TestAgwConnected::cleanup()
{
    if (!QTest::currentTestFailed())
        return;
    for (int n : {1, 2}) {
        QFile log(dir_.filePath(QStringLiteral("direwolf%1.log").arg(n)));
        if (log.open(QIODevice::ReadOnly))
            qWarning("engine %d:\n%s", n, log.readAll().right(4000).constData());
    }
}

void TestAgwConnected::connectedExchange()
{
    AgwStation s;
    AgwTcpEngines engines(&s.t.fake.settings);   // 127.0.0.1:8000, the first engine
    // Set before the window opens, so that its registration goes to the real engine on port 8000.
    s.t.owner.platform.packetEngines = &engines;
    AgwTcpEngine other(QStringLiteral("127.0.0.1"), 8001);
    // The peer registers with the second engine first, so that a station answers to ZR2BB when the
    // call comes in.
    QVERIFY(other.AGWStartPoll("ZR2BB", "peer"));

    s.open();
    QVERIFY(s.pane().endsWith("** Successfully connected to AGW Packet Engine **\r\n\r\n"));
    QVERIFY(s.window()->timerOn());

    // Typed in lower case on purpose: the caption and the pane must show the call in capitals.
    s.sendLine(":C zr2bb");
    QTRY_COMPARE(s.caption(), QStringLiteral("DX Spotting Setup - Connected to ZR2BB"));
    QVERIFY(s.pane().contains("** Connected to ZR2BB **"));
    QVERIFY(frameWhere(other, StateWaitMs, [](const Got& g) { return g.kind == 'c' && g.call == "K0ZZ"; }));

    s.sendLine("hello from K0ZZ");
    const auto data = frameWhere(other, StateWaitMs, [](const Got& g) { return g.kind == 'D'; });
    QVERIFY(data);
    QCOMPARE(data->call, QByteArray("K0ZZ"));
    // The line arrives with a carriage return that was not typed; in the other direction the pane
    // shows a received one as a full line end.
    QCOMPARE(data->data, QByteArray("hello from K0ZZ\r"));

    QVERIFY(other.AGWPutData("K0ZZ", "hello back\r", u'D'));
    QTRY_VERIFY(s.pane().contains("hello back\r\n"));
    // The monitor's copy of the station's frame is not shown besides.
    QCOMPARE(s.pane().count("hello back"), 1);

    s.sendLine(":D");
    QTRY_COMPARE(s.caption(), QStringLiteral("DX Spotting Setup"));
    QVERIFY(s.pane().endsWith("\r\n** Disconnected from ZR2BB **\r\n"));
    // The hang-up is checked at the far end too, which shows that it crossed the audio link and
    // did not just change the window.
    QVERIFY(frameWhere(other, StateWaitMs, [](const Got& g) { return g.kind == 'd' && g.call == "K0ZZ"; }));

    s.click("Command2");
    QVERIFY(!s.listening());
    other.AGWClose();
}

QTEST_MAIN(TestAgwConnected)
#include "tst_agwconnected.moc"
