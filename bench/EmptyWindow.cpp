// The floor of the start-up bench: an empty Qt Widgets window in a program
// that links Qt Widgets alone. Prints when main began and when the window
// was painted (CLOCK_MONOTONIC, microseconds), then its resident memory, all
// and read from files.
//
//   bench_emptywindow          the window is bare: no text, so no fonts load
//   bench_emptywindow --text   it shows one line of text in a QLabel, and
//                              pays the font set-up any window with a
//                              caption pays
#include "bench/BenchPaint.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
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

} // namespace

int main(int argc, char** argv)
{
    const long long mainStart = monotonicUs();
    QApplication app(argc, argv);
    QWidget w;
    w.resize(400, 300);
    if (argc > 1 && QByteArray(argv[1]) == "--text")
        (new QLabel(QStringLiteral("ZR State QSO Party"), &w))->move(20, 20);
    w.show();
    if (!zr::waitPainted(&w))
        return 3;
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
