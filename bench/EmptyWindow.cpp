// The floor of the start-up bench: an empty Qt Widgets window in a program
// that links Qt Widgets alone. Prints when main began and when the window
// was painted (CLOCK_MONOTONIC, microseconds), then its resident memory, all
// and read from files.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long monotonicUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

struct PaintSpy : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const long long mainStart = monotonicUs();
    QApplication app(argc, argv);
    QWidget w;
    PaintSpy spy;
    w.installEventFilter(&spy);
    w.resize(400, 300);
    w.show();
    QElapsedTimer t;
    t.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed() && spy.paints > 0)) {
        if (t.elapsed() > 10000)
            return 3;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const long long ready = monotonicUs();
    double rssMb = 0, fileMb = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            const double mb = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
            if (line.startsWith("VmRSS:"))
                rssMb = mb;
            else if (line.startsWith("RssFile:"))
                fileMb = mb;
        }
    std::printf("ready %lld main %lld\nrss %.1f file %.1f\n", ready, mainStart, rssMb, fileMb);
    std::fflush(stdout);
    std::_Exit(0);
}
