// Times Morse keying on a serial port's RTS line: the keyer's own send loop
// (the sender as the keyer window runs it, echoing the unsent text on a shown
// status line and yielding to the event loop after each character) keying a
// pseudo terminal, and beside it, in the same run, the floor ("floor
// keyer"): a keyer that switches the line at each edge's absolute deadline
// from the first edge, straight on the terminal. A pseudo terminal refuses
// the modem-line calls, so the bench runs with the modem-line shim the tests
// use preloaded, which stamps every call; the figures come from those stamps.
//
// For each keyer and speed, over the key-down and key-up spans from the
// first key-down to the last key-up: the mean and the largest difference
// from the span's ideal length, the share of spans longer than ideal, the
// whole text's length against ideal, the shortest key-down span as a share
// of its ideal length and the count of key-down spans shorter than ideal by
// more than 0.1 ms.
//
// The busy rows key "PARIS" six times at 40 WPM while the machine is busy:
// the bench starts busy processes of its own, twice as many as there are
// processors, for those rows only, and stops them after; the load average
// at their end is printed as a row of its own.
//
//   LD_PRELOAD=<build>/tests/libtiocmshim.so bench_cwtiming [runs]
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "keying/CwSender.h"
#include "keying/MorseTiming.h"
#include "logstore/RefTables.h"
#include "platform/RealPlatform.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace zr;

namespace {

const QString Text = QStringLiteral("CQ TEST DE W1AW");
const QString BusyText = QStringLiteral("PARIS PARIS PARIS PARIS PARIS PARIS");

struct Controls : CwKeyerControls {
    QString speed;
    CwTiming method = CwTiming::Timer;
    QString message(int) const override { return {}; }
    QString repeatSecondsText() const override { return QStringLiteral("0"); }
    QString speedText() const override { return speed; }
    QString wordSpaceText() const override { return QStringLiteral("0"); }
    QString portText() const override { return QStringLiteral("3"); }
    QString printerAddressText() const override { return QStringLiteral("&H378"); }
    CwTiming timing() const override { return method; }
    bool echo() const override { return true; }
    void startRepeat() override {}
    void showForPortChoice() override {}
};

// The RTS edges the shim stamped (ns), from the first key-down on.
std::vector<long long> rtsEdges(const QString& record)
{
    QFile f(record);
    std::vector<long long> edges;
    if (!f.open(QIODevice::ReadOnly))
        return edges;
    bool down = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> item = line.split(' ');
        if (item.size() != 3 || !(item[2].toInt() & TIOCM_RTS))
            continue;
        const bool d = item[1] == "S";
        if (d != down && (d || !edges.empty()))
            edges.push_back(item[0].toLongLong());
        down = d;
    }
    return edges;
}

struct Figures {
    std::vector<double> meanError, maxError, latePercent, textPercent, shortestDown, shortDowns;
};

// Compares the spans between the edges with the ideal timeline of the text
// (its last key-up, which ends at no edge, left out).
bool measure(const std::vector<long long>& edges, const QString& text, double wpm, Figures& f)
{
    const QVector<KeySpan> ideal = keyTimeline(text, wpm);
    if (edges.size() != size_t(ideal.size())) {
        std::fprintf(stderr, "%zu edges keyed, %lld expected\n", edges.size(),
                     static_cast<long long>(ideal.size()));
        return false;
    }
    double sum = 0, largest = 0, idealTotal = 0, shortestDown = 1e9;
    int late = 0, shortDowns = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const double ms = (edges[i + 1] - edges[i]) / 1e6;
        const KeySpan& want = ideal[qsizetype(i)];
        const double error = ms - want.ms;
        sum += std::fabs(error);
        largest = std::max(largest, std::fabs(error));
        late += error > 0;
        idealTotal += want.ms;
        if (want.down) {
            shortestDown = std::min(shortestDown, ms / want.ms);
            shortDowns += error < -0.1;
        }
    }
    const double spans = double(edges.size() - 1);
    f.meanError.push_back(sum / spans);
    f.maxError.push_back(largest);
    f.latePercent.push_back(100.0 * late / spans);
    f.textPercent.push_back(100.0 * ((edges.back() - edges.front()) / 1e6 - idealTotal) / idealTotal);
    f.shortestDown.push_back(shortestDown);
    f.shortDowns.push_back(shortDowns);
    return true;
}

long long nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The floor: every edge at its absolute deadline from the first, the
// processor spinning until it.
bool keyAtDeadlines(const QString& device, const QString& text, double wpm)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;
    const int rts = TIOCM_RTS;
    const long long origin = nowNs();
    double at = 0;
    bool ok = true;
    for (const KeySpan& s : keyTimeline(text, wpm)) {
        const long long deadline = origin + std::llround(at * 1e6);
        while (nowNs() < deadline) {
        }
        ok = ok && ::ioctl(fd, s.down ? TIOCMBIS : TIOCMBIC, &rts) == 0;
        at += s.ms;
    }
    ::close(fd);
    return ok;
}

// The program's keyer: the send loop over the whole text, its echo on a
// status line that is shown.
bool keyWithSender(Platform platform, QLabel& status, const QString& text, CwTiming method, double wpm)
{
    KeyingState k;
    k.CwInterface = 1;
    k.activeStatus = [&status](const QString& t) { status.setText(t); };
    Controls controls;
    controls.speed = QString::number(wpm);
    controls.method = method;
    CountyTable counties;
    CwSender sender(k, controls, platform, counties);
    if (method == CwTiming::Loop)
        sender.CalibrateCwLoop();   // as choosing "Loop" does the first time
    k.CwSendBuffer = text;
    sender.LoopThroughCWBuffer();
    sender.closePort();
    return k.CwSendBuffer.isEmpty();
}

// Processes that keep every processor busy: twice as many as there are
// processors, each spinning, from construction to destruction (or the
// bench's end, whichever comes first).
class BusyMachine {
public:
    BusyMachine()
    {
        const long processors = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
        for (long i = 0; i < 2 * processors; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                volatile unsigned long n = 0;
                for (;;)
                    n = n + 1;
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
        // Let them take the processors before the keying starts.
        timespec settle{0, 300000000};
        ::nanosleep(&settle, nullptr);
    }
    ~BusyMachine()
    {
        for (pid_t pid : pids_)
            ::kill(pid, SIGKILL);
        for (pid_t pid : pids_)
            ::waitpid(pid, nullptr, 0);
    }
    size_t count() const { return pids_.size(); }

private:
    std::vector<pid_t> pids_;
};

// The one-minute load average.
double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readLine().split(' ').value(0).toDouble();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::fprintf(stderr, "no pseudo terminal\n");
        return 1;
    }
    const QString device = QString::fromLocal8Bit(::ptsname(master));
    QTemporaryDir dir;
    {
        // Without the shim the terminal refuses the call.
        qputenv("ZR_TIOCM_LOG", QFile::encodeName(dir.filePath(QStringLiteral("check.log"))));
        const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY);
        const int rts = TIOCM_RTS;
        const bool shim = fd >= 0 && ::ioctl(fd, TIOCMBIC, &rts) == 0;
        if (fd >= 0)
            ::close(fd);
        qunsetenv("ZR_TIOCM_LOG");
        if (!shim) {
            std::fprintf(stderr, "run with the modem-line shim preloaded (LD_PRELOAD=.../libtiocmshim.so)\n");
            return 1;
        }
    }
    FakeSettingsStore settings;
    settings.save(QStringLiteral("Corvane_Software"), QStringLiteral("Ports"), QStringLiteral("COM3"), device);
    QtSerialPorts serialPorts{&settings};
    RealKeyLinePorts keyLines{&serialPorts};
    RealClock clock;
    PrintingDialogs dialogs;
    Platform platform;
    platform.clock = &clock;
    platform.dialogs = &dialogs;
    platform.settings = &settings;
    platform.keyLines = &keyLines;

    QWidget window;
    auto* status = new QLabel(QStringLiteral("CW"), &window);
    (new QVBoxLayout(&window))->addWidget(status);
    window.resize(400, 60);
    window.show();
    QCoreApplication::processEvents();

    std::printf("\"%s\" keyed %d times on the RTS line of %s, and \"%s\" with the machine busy; "
                "spans from the first key-down to the last key-up\n",
                qPrintable(Text), runs, qPrintable(device), qPrintable(BusyText));
    int record = 0;
    auto recorded = [&](const std::function<bool()>& key, const QString& text, double wpm, Figures& f) {
        const QString file = dir.filePath(QStringLiteral("tiocm%1.log").arg(++record));
        qputenv("ZR_TIOCM_LOG", QFile::encodeName(file));
        const bool keyed = key();
        qunsetenv("ZR_TIOCM_LOG");
        return keyed && measure(rtsEdges(file), text, wpm, f);
    };
    struct Row {
        double wpm;
        const char* who;
        CwTiming method;
        bool floor;
        bool busy;
        Figures f;
    };
    std::vector<Row> rows = {{20, "keyer, Timer", CwTiming::Timer, false, false, {}},
                             {20, "floor keyer", CwTiming::Timer, true, false, {}},
                             {40, "keyer, Timer", CwTiming::Timer, false, false, {}},
                             {40, "keyer, Sleep", CwTiming::Sleep, false, false, {}},
                             {40, "keyer, Loop", CwTiming::Loop, false, false, {}},
                             {40, "floor keyer", CwTiming::Timer, true, false, {}},
                             {40, "keyer, Timer", CwTiming::Timer, false, true, {}},
                             {40, "keyer, Sleep", CwTiming::Sleep, false, true, {}},
                             {40, "keyer, Loop", CwTiming::Loop, false, true, {}},
                             {40, "floor keyer", CwTiming::Timer, true, true, {}}};
    std::vector<double> quietLoad, busyLoad;
    size_t busyProcesses = 0;
    auto key = [&](Row& r) {
        const QString& text = r.busy ? BusyText : Text;
        const bool ok = r.floor ? recorded([&] { return keyAtDeadlines(device, text, r.wpm); }, text, r.wpm, r.f)
                                : recorded([&] { return keyWithSender(platform, *status, text, r.method, r.wpm); },
                                           text, r.wpm, r.f);
        if (!ok)
            std::fprintf(stderr, "%s at %g WPM%s: not keyed\n", r.who, r.wpm, r.busy ? ", busy" : "");
        return ok;
    };
    for (int run = 0; run < runs; ++run) {
        for (Row& r : rows)
            if (!r.busy && !key(r))
                return 1;
        quietLoad.push_back(loadAverage());
        BusyMachine busy;
        busyProcesses = busy.count();
        for (Row& r : rows)
            if (r.busy && !key(r))
                return 1;
        busyLoad.push_back(loadAverage());
    }
    for (Row& r : rows) {
        auto row = [&](const char* what, const std::vector<double>& v, const char* unit) {
            const QByteArray label = QStringLiteral("CW %1 WPM%2, %3: %4")
                                         .arg(r.wpm)
                                         .arg(QLatin1String(r.busy ? " busy" : ""), QLatin1String(r.who),
                                              QLatin1String(what))
                                         .toLatin1();
            printRow(label.constData(), v, unit);
        };
        row("mean |span error|", r.f.meanError, "ms");
        row("largest |span error|", r.f.maxError, "ms");
        row("spans longer than ideal", r.f.latePercent, "%");
        row("whole text against ideal", r.f.textPercent, "%");
        row("shortest key-down / ideal", r.f.shortestDown, "");
        row("key-downs >0.1 ms short", r.f.shortDowns, "");
    }
    printRow("CW rows: load average at the end of the other rows", quietLoad, "");
    const QByteArray loadLabel =
        QStringLiteral("CW busy rows: load average with %1 busy processes").arg(busyProcesses).toLatin1();
    printRow(loadLabel.constData(), busyLoad, "");
    ::close(master);
    return 0;
}
