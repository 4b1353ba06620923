// Spot input in bursts, into the running program: the in-state logging
// window shown with its band map, the spotting window's link open, and a
// peer in a thread of its own sending "DX de" lines:
//   - a Telnet cluster on the loopback interface at 20 KB/s, at 1 MB/s and
//     as fast as the link takes them,
//   - a TNC at the far end of a pty, written at 1 MB/s (the link reads at
//     most a block each 333 ms poll, so the pty holds the writer back),
//   - a packet engine flooding monitored frames (the link fetches one frame
//     a poll).
// Figures of each: the longest stall of the event loop (the largest gap
// between two turns of a 10 ms timer while the spots come), the spots
// handled per second, the time from the peer's last write to its last spot
// in the spot list, and the growth of the resident memory. The floor is the
// same timer's largest gap with the link open and nothing coming.
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "app/Owner.h"
#include "logging/LoggingWindow.h"
#include "logstore/RefTables.h"
#include "platform/AgwFrame.h"
#include "platform/RealPlatform.h"
#include "platform/fake/FakePlatform.h"
#include "spotting/PacketSpotfrm.h"
#include "ui/FontSubstitutes.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace zr;
using Steady = std::chrono::steady_clock;

namespace {

double msBetween(Steady::time_point a, Steady::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Spot i is of the call Q<i>X.
QByteArray spotLine(int i)
{
    return "DX de K1ABC:     14025.0  " + QStringLiteral("Q%1X").arg(i).leftJustified(13).toLatin1()
           + "CQ up 2, ZR QSO Party           1830Z\r\n";
}

QByteArray spotLines(int count)
{
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += spotLine(i);
    return out;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(fd, data, size_t(size));
            if (w <= 0)
                return false;
            data += w;
            size -= w;
            continue;
        }
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool readAll(int fd, char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Writes the bytes at the rate in 10 ms slices on absolute deadlines; a
// peer that takes them slower holds the writer back. Returns when the last
// write returned.
Steady::time_point pacedWrite(int fd, const QByteArray& bytes, int bytesPerSecond)
{
    const qsizetype slice = std::max(1, bytesPerSecond / 100);
    auto next = Steady::now();
    for (qsizetype at = 0; at < bytes.size(); at += slice) {
        if (!writeAll(fd, bytes.constData() + at, std::min(slice, bytes.size() - at)))
            break;
        next += std::chrono::milliseconds(10);
        if (at + slice < bytes.size())
            std::this_thread::sleep_until(next);
    }
    return Steady::now();
}

// A listening loopback socket; its port.
int listenLoopback(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 1) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return -1;
    port = ntohs(a.sin_port);
    return fd;
}

// "PackSpot.txt" choosing a link: the TNC on COM 5 at 9600,N,8,1 without
// handshaking, or the Telnet host and port; the band map on the logging
// window.
QByteArray spotSettings(const char* type, quint16 telnetPort = 0)
{
    return QByteArray("\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n5\r\n\"N\"\r\n\"") + type
           + "\"\r\n0\r\n1\r\n0\r\n#FALSE#\r\n\"03\"\r\n\"" + QByteArray::number(telnetPort)
           + "\"\r\n\"127.0.0.1\"\r\n";
}

// The program as it runs: a station folder, the logging window shown, the
// real sockets, serial ports and packet engine.
struct Station {
    QTemporaryDir dir;
    FakePlatform fake{dir.path()};
    RealClock clock;
    QtSocketFactory sockets;
    QtSerialPorts ports{&fake.settings};
    AgwTcpEngines engines{&fake.settings};
    std::unique_ptr<Owner> owner;
    LoggingWindow* logging = nullptr;
    QTreeWidget* list = nullptr;

    explicit Station(const QByteArray& settings)
    {
        Platform p = fake.platform();
        p.clock = &clock;
        p.sockets = &sockets;
        p.serialPorts = &ports;
        p.packetEngines = &engines;
        owner = std::make_unique<Owner>(p);
        Owner& o = *owner;
        o.WorkDir = fake.env.current;
        o.exitProgram = [](int) { std::fprintf(stderr, "log not readable\n"); };
        const QDir data(QStringLiteral(ZR_DATA_DIR));
        QFile::copy(data.filePath(QStringLiteral("county2.txt")), o.workFile(QStringLiteral("county2.txt")));
        QFile prefixes(data.filePath(QStringLiteral("arrlpre2.txt")));
        if (prefixes.open(QIODevice::ReadOnly))
            readPrefixTable(prefixes.readAll(), o.prefixes);
        const QString base = fake.env.documents + QStringLiteral("/Corvane Software");
        o.DataDir = base + QStringLiteral("/Kerrowan");
        o.SharedDir = base + QStringLiteral("/Shared");
        QDir().mkpath(o.DataDir + QStringLiteral("/BACKUP"));
        QDir().mkpath(o.SharedDir);
        Preferences& pr = o.prefs;
        pr.OwnCall = QStringLiteral("K0ZZ");
        pr.OwnCounty = QStringLiteral("Alderwick");
        pr.CurrentMode = QStringLiteral("CW");
        pr.CurrentBand = QStringLiteral("20");
        pr.FormSizePercent = 100;
        pr.PartyState = QStringLiteral("ZR");
        pr.RigType = QStringLiteral("None");
        QFile log(o.workFile(QStringLiteral("log.txt")));
        log.open(QIODevice::WriteOnly);
        log.close();
        QFile spot(o.workFile(QStringLiteral("PackSpot.txt")));
        if (spot.open(QIODevice::WriteOnly))
            spot.write(settings);
        spot.close();
        logging = o.window<Infrm>();
        logging->show();
        list = logging->findChild<QTreeWidget*>(QStringLiteral("txtDX"));
    }
    // The spotting window loads, restores and opens its link; Done lays out
    // the band map and hides it.
    PacketSpotfrm* openSpotting()
    {
        owner->showPacketSpot();
        PacketSpotfrm* w = owner->window<PacketSpotfrm>();
        w->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
        return w;
    }
    // The number of the newest spot stored.
    int newest() const
    {
        const QString c = owner->spots.SpotCalls[SpotStore::Newest];
        return c.size() > 2 ? c.mid(1, c.size() - 2).toInt() : 0;
    }
    bool listTopIs(int i) const
    {
        return list->topLevelItemCount() > 0
               && list->topLevelItem(0)->text(0) == QStringLiteral("Q%1X").arg(i);
    }
};

// What one run measured.
struct Run {
    double stallMs = 0;
    double spotsPerSecond = 0;
    double lastSpotMs = -1;   // from the peer's last write to the last spot listed
    double memoryGrowthMb = 0;
};

// Runs the event loop until done() or the time is up, with the 10 ms
// timer noting its largest gap, the first spot's arrival and the memory.
struct Watch {
    double largestGapMs = 0;
    double startMb = residentMb();
    double peakMb = startMb;
    Steady::time_point firstSpot{};
    Steady::time_point doneAt{};
    int firstIndex = 0;
    bool timedOut = false;

    void run(const std::function<bool()>& done, int maxMs, const std::function<int()>& newest)
    {
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(10);
        tick.setTimerType(Qt::PreciseTimer);
        auto last = Steady::now();
        const auto deadline = last + std::chrono::milliseconds(maxMs);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const auto now = Steady::now();
            largestGapMs = std::max(largestGapMs, msBetween(last, now));
            last = now;
            peakMb = std::max(peakMb, residentMb());
            if (firstIndex == 0 && newest() > 0) {
                firstIndex = newest();
                firstSpot = now;
            }
            if (done()) {
                doneAt = now;
                loop.quit();
            }
            else if (now > deadline) {
                timedOut = true;
                doneAt = now;
                loop.quit();
            }
        });
        tick.start();
        loop.exec();
    }
};

// The figures of a burst of count spots whose last byte the peer wrote at end.
Run burstRun(const Watch& w, int count, Steady::time_point end)
{
    Run r;
    r.stallMs = w.largestGapMs;
    r.lastSpotMs = w.timedOut ? -1 : std::max(0.0, msBetween(end, w.doneAt));
    r.spotsPerSecond = (count - w.firstIndex) / std::max(1e-3, msBetween(w.firstSpot, w.doneAt) / 1000);
    r.memoryGrowthMb = w.peakMb - w.startMb;
    return r;
}

// The event loop with nothing coming.
double idleFloor()
{
    Station s(spotSettings("None"));
    s.openSpotting();
    Watch w;
    w.run([] { return false; }, 1000, [] { return 0; });
    return w.largestGapMs;
}

// A Telnet cluster sending count spots at the rate.
Run telnetBurst(int count, int bytesPerSecond)
{
    quint16 port = 0;
    const int server = listenLoopback(port);
    if (server < 0)
        std::exit(2);
    std::atomic<Steady::rep> endTicks{0};
    const QByteArray bytes = spotLines(count);
    std::thread peer([&] {
        const int fd = ::accept(server, nullptr, nullptr);
        endTicks = pacedWrite(fd, bytes, bytesPerSecond).time_since_epoch().count();
        ::close(fd);
    });
    Station s(spotSettings("Telnet", port));
    s.openSpotting();
    Watch w;
    w.run([&] { return s.listTopIs(count); }, 60000, [&] { return s.newest(); });
    peer.join();
    ::close(server);
    return burstRun(w, count, Steady::time_point(Steady::duration(endTicks.load())));
}

// A TNC on a pty written at 1 MB/s.
Run tncBurst(int count)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        std::exit(3);
    const QString device = QString::fromLocal8Bit(::ptsname(master));
    Station s(spotSettings("TNC"));
    s.fake.settings.save(QStringLiteral("Corvane_Software"), QStringLiteral("Ports"),
                         QStringLiteral("COM5"), device);
    s.openSpotting();   // the port is open, in raw mode, before the TNC writes
    std::atomic<Steady::rep> endTicks{0};
    const QByteArray bytes = spotLines(count);
    std::thread tnc([&] { endTicks = pacedWrite(master, bytes, 1 << 20).time_since_epoch().count(); });
    Watch w;
    w.run([&] { return s.listTopIs(count); }, 120000, [&] { return s.newest(); });
    tnc.join();
    ::close(master);
    return burstRun(w, count, Steady::time_point(Steady::duration(endTicks.load())));
}

// A packet engine that accepts the registration and then sends monitored
// frames, each one spot, as fast as the link takes them, for the time.
Run engineFlood(int ms)
{
    quint16 port = 0;
    const int server = listenLoopback(port);
    if (server < 0)
        std::exit(4);
    std::atomic<bool> stop{false};
    std::atomic<int> client{-1};
    std::thread engine([&] {
        const int fd = ::accept(server, nullptr, nullptr);
        client = fd;
        // Registration: an 'X' frame, answered with 1; then 'm' (monitor on).
        char header[AgwHeaderSize];
        for (int frame = 0; frame < 2; ++frame) {
            if (!readAll(fd, header, sizeof header))
                return;
            const QByteArray reply = encodeAgwFrame('X', "K0ZZ", {}, QByteArray(1, '\x01'));
            if (frame == 0 && !writeAll(fd, reply.constData(), reply.size()))
                return;
        }
        for (int i = 1; !stop; ++i) {
            const QByteArray data = " 1:Fm K1ABC To DX <UI pid=F0 Len=80 >[18:30:00]\r"
                                    + spotLine(i).replace("\r\n", "\r");
            const QByteArray frame = encodeAgwFrame('U', "K1ABC", "DX", data);
            if (!writeAll(fd, frame.constData(), frame.size()))
                break;
        }
    });
    Station s(spotSettings("AGW Packet Engine"));
    s.fake.settings.save(QStringLiteral("Corvane_Software"), QStringLiteral("Agw"),
                         QStringLiteral("Port"), QString::number(port));
    PacketSpotfrm* w = s.openSpotting();
    Watch watch;
    watch.run([] { return false; }, ms, [&] { return s.newest(); });
    const int handled = s.newest() - watch.firstIndex;
    const double seconds = msBetween(watch.firstSpot, Steady::now()) / 1000;
    stop = true;
    w->Command2_Click();   // Close Port ends the registration
    if (client >= 0)
        ::shutdown(client, SHUT_RDWR);
    engine.join();
    ::close(client);
    ::close(server);
    Run r;
    r.stallMs = watch.largestGapMs;
    r.spotsPerSecond = handled / std::max(1e-3, seconds);
    r.memoryGrowthMb = watch.peakMb - watch.startMb;
    return r;
}

void printRuns(const char* what, const std::vector<Run>& runs)
{
    std::vector<double> stall, rate, last, memory;
    for (const Run& r : runs) {
        stall.push_back(r.stallMs);
        rate.push_back(r.spotsPerSecond);
        if (r.lastSpotMs >= 0)
            last.push_back(r.lastSpotMs);
        memory.push_back(r.memoryGrowthMb);
    }
    const std::string w(what);
    printRow((w + ": longest event-loop stall").c_str(), stall);
    printRow((w + ": spots handled per second").c_str(), rate, "/s");
    if (!last.empty())
        printRow((w + ": last write to last spot listed").c_str(), last);
    printRow((w + ": resident memory growth").c_str(), memory, "MB");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    installFontSubstitutes();
    constexpr int Runs = 3;

    std::vector<double> floor;
    std::vector<Run> slow, fast, unpaced, tnc, agw;
    for (int run = 0; run < Runs; ++run) {
        floor.push_back(idleFloor());
        slow.push_back(telnetBurst(800, 20 * 1024));       // 20 KB/s for about 3 s
        fast.push_back(telnetBurst(40000, 1 << 20));       // 1 MB/s for about 3 s
        unpaced.push_back(telnetBurst(40000, 1 << 30));    // as fast as the link takes them
        tnc.push_back(tncBurst(13000));                    // 1 MB
        agw.push_back(engineFlood(4000));
    }
    std::printf("spots: a line is %d bytes; 1 MB/s is %d spots a second; resident memory %.1f MB\n",
                int(spotLine(1).size()), int((1 << 20) / spotLine(1).size()), residentMb());
    printRow("spots: event-loop stall, nothing coming (floor)", floor);
    printRuns("spots, Telnet 20 KB/s", slow);
    printRuns("spots, Telnet 1 MB/s", fast);
    printRuns("spots, Telnet as fast as taken", unpaced);
    printRuns("spots, TNC on a pty, 1 MB/s offered", tnc);
    printRuns("spots, packet engine flooding", agw);
    return 0;
}
