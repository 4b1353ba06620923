// The program's processor time while a rig is polled every 100 ms over a
// real serial device, and after that device has gone (its cable pulled: the
// port hangs up), beside the floor of the same station doing nothing. The
// rig is a Kenwood answerer on one end of a socat pty pair (this program,
// started by socat with --answer-kenwood, so that its time is not counted);
// the rig window polls the other end as COM 1. Pulling the cable is killing
// socat. Figures are milliseconds of processor time per second; the floors
// are the same station idle, and idle with a timer ticking as the poll's.
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "app/Owner.h"
#include "logging/LoggingWindow.h"
#include "platform/QtSerialPort.h"
#include "platform/fake/FakePlatform.h"
#include "rig/RigControlfrm.h"
#include "rig/RigSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace zr;

namespace {

// The rig: answers "FA;" and "MD;" on standard input and output, until the
// input ends.
int answerKenwood()
{
    std::string request;
    char c = 0;
    while (::read(0, &c, 1) == 1) {
        request += c;
        if (c != ';')
            continue;
        const char* answer = request == "FA;" ? "FA00014025000;" : request == "MD;" ? "MD2;" : "";
        const size_t n = std::strlen(answer);
        if (n > 0 && ::write(1, answer, n) != ssize_t(n))
            return 1;
        request.clear();
    }
    return 0;
}

double cpuMs()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Processor milliseconds per second of the event loop running, one figure
// per second, five seconds.
std::vector<double> cpuPerSecond()
{
    std::vector<double> figures;
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        wall.start();
        const double before = cpuMs();
        loop.exec();
        figures.push_back((cpuMs() - before) * 1000.0 / double(wall.elapsed()));
    }
    return figures;
}

bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return condition();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--answer-kenwood")
        return answerKenwood();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchStation station;
    Owner& owner = station.owner;
    PrintingDialogs dialogs;
    owner.platform.dialogs = &dialogs;
    owner.prefs.IsOutOfState = 0;
    owner.prefs.CurrentBand = QStringLiteral("20");
    owner.prefs.CurrentMode = QStringLiteral("PH");
    if (!station.writeLog(benchLog(1000, owner.counties)))
        return 1;
    owner.window<Infrm>();   // built, not shown

    const QString device = station.dir.filePath(QStringLiteral("com1"));
    FakeSettingsStore ports;
    ports.save(QStringLiteral("Corvane_Software"), QStringLiteral("Ports"), QStringLiteral("COM1"), device);
    QtSerialPorts serialPorts(&ports);
    owner.platform.serialPorts = &serialPorts;
    RigSettings s;
    s.RigBaud = padBaud(QStringLiteral("4800"));
    s.RigParity = QStringLiteral("N");
    s.RigDataBits = QStringLiteral("8");
    s.RigStopBits = QStringLiteral("2");
    s.RigFreqRequest = QStringLiteral("FA;");
    s.RigModeRequest = QStringLiteral("MD;");
    s.CommSettings = QStringLiteral("4800,N,8,2");
    s.RigComPort = 1;
    s.RigPower = QStringLiteral("N");
    s.RigPollRate = QStringLiteral("F");
    s.RigType = QStringLiteral("Kenwood");
    s.UseFrequency = 1;
    QFile file(owner.workFile(QStringLiteral("RigCntrl.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(writeRigSettings(s)) < 0)
        return 1;
    file.close();
    RigControlfrm* rig = owner.window<RigControlfrm>();

    const std::vector<double> idle = cpuPerSecond();
    std::vector<double> ticking;
    {
        QTimer tick;   // what the poll's timer costs by itself
        QObject::connect(&tick, &QTimer::timeout, [] {});
        tick.start(50);
        ticking = cpuPerSecond();
    }

    QProcess socat;
    socat.start(QStringLiteral("socat"),
                {QStringLiteral("pty,raw,echo=0,link=") + device,
                 QStringLiteral("EXEC:%1 --answer-kenwood").arg(QCoreApplication::applicationFilePath())});
    if (!socat.waitForStarted() || !waitFor([&] { return QFile::exists(device); })) {
        std::fprintf(stderr, "socat did not start\n");
        return 1;
    }
    rig->Command1_Click();
    if (!rig->isPolling() || !waitFor([&] { return owner.RigFrequencyText == QLatin1String("14.025"); })) {
        std::fprintf(stderr, "the rig did not answer the poll\n");
        return 1;
    }
    const std::vector<double> polled = cpuPerSecond();

    socat.kill();
    socat.waitForFinished();
    QFile::remove(device);
    if (!waitFor([&] { return !rig->port()->isOpen(); })) {
        std::fprintf(stderr, "the lost device went unnoticed\n");
        return 1;
    }
    const std::vector<double> gone = cpuPerSecond();
    const bool stillPolling = rig->isPolling();
    owner.unload(rig);

    std::printf("rig device: polling %s after the loss\n", stillPolling ? "went on" : "stopped");
    printRow("CPU ms a second, station idle, rig not polled (floor)", idle);
    printRow("CPU ms a second, idle with an empty 50 ms timer (floor)", ticking);
    printRow("CPU ms a second, rig polled every 100 ms on a serial device", polled);
    printRow("CPU ms a second, polled every 100 ms, the device gone", gone);
    return 0;
}
