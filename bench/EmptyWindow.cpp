// The floors of the start-up benches: an empty Qt Widgets window in a program
// that links Qt Widgets alone. Prints when main began and when the window
// was painted (CLOCK_MONOTONIC, microseconds), then its resident memory, all
// and read from files.
//
//   bench_emptywindow          the window is bare: no text, so no fonts load
//   bench_emptywindow --text   it shows one line of text in a QLabel, and
//                              pays the font set-up any window with a
//                              caption pays
//   bench_emptywindow --line   it holds one QLineEdit, with the keyboard
//                              focus: the floor of a key echoed on screen
//   ... --stay                 prints nothing and stays open until it is
//                              ended, for a bench that watches it from
//                              outside (the X server's damage reports)
#include "bench/BenchPaint.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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
    const QStringList args = QCoreApplication::arguments();
    QWidget w;
    w.resize(400, 300);
    if (args.contains(QStringLiteral("--text")))
        (new QLabel(QStringLiteral("ZR State QSO Party"), &w))->move(20, 20);
    if (args.contains(QStringLiteral("--line"))) {
        // Where bench_onscreen looks for its echo: 20, 20, 200 x 30.
        auto* line = new QLineEdit(&w);
        line->setGeometry(20, 20, 200, 30);
        line->setFocus();
    }
    w.show();
    if (args.contains(QStringLiteral("--stay"))) {
        w.activateWindow();
        return app.exec();
    }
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
