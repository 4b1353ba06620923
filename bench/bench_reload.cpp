// Times the full reload of the logging windows' figures over a log of 11000
// records: "log.txt" read into the log store, every count, list, mark and
// score rebuilt and shown, the recent-contacts list refilled.
#include "bench/BenchData.h"
#include "app/Owner.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "platform/RealPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace zr;


int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    RealClock clock;
    RealDialogs dialogs;
    Platform platform;
    platform.clock = &clock;
    platform.dialogs = &dialogs;
    Owner owner(platform);
    owner.WorkDir = dir.path();
    owner.exitProgram = [](int) { std::fprintf(stderr, "log not readable\n"); };
    owner.prefs.UtcOffsetHours = 0;
    fillBenchCounties(owner.counties);

    QByteArray bytes;
    for (int i = 1; i <= LogCapacity; ++i) {
        LogRecord r = benchContact(i, owner.counties);
        r.LogCountySent = QStringLiteral("ZRCounty001");
        bytes += logRecordLine(r);
    }
    QFile f(owner.workFile(LogFileName));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return 1;
    f.close();

    for (bool inState : {true, false}) {
        // The window is built but not shown, so its load step (with its
        // question) does not run; its figures reload as after a band change.
        std::unique_ptr<LoggingWindow> window;
        if (inState)
            window = std::make_unique<Infrm>(owner);
        else
            window = std::make_unique<Outfrm>(owner);
        LiveFigures& live = window->figures();
        for (bool all : {false, true}) {
            live.ListAllContacts = all ? 1 : 0;
            double bestReload = 1e9, bestRefresh = 1e9;
            for (int run = 0; run < 10; ++run) {
                QElapsedTimer t;
                t.start();
                if (!live.ReloadAndRefresh())
                    return 1;
                bestReload = std::min(bestReload, t.nsecsElapsed() / 1e6);
                t.restart();
                live.refreshFromLog();
                bestRefresh = std::min(bestRefresh, t.nsecsElapsed() / 1e6);
            }
            std::printf("%s, list %s: ReloadAndRefresh of %d records %.2f ms "
                        "(recount and displays alone %.2f ms), score %s\n",
                        inState ? "in-state" : "out-of-state", all ? "all" : "last 20", owner.log.LogCount,
                        bestReload, bestRefresh, qPrintable(window->label("lblTotScore")->text()));
            // LoadLog alone, while the window's lists hold the figures of
            // the previous reloads: first, median and last of 30 runs.
            std::vector<double> load;
            for (int run = 0; run < 30; ++run) {
                QElapsedTimer t;
                t.start();
                if (!LoadLog(owner))
                    return 1;
                load.push_back(t.nsecsElapsed() / 1e6);
                live.refreshFromLog();
            }
            const double first = load.front(), last = load.back();
            std::sort(load.begin(), load.end());
            std::printf("    LoadLog alone between refreshes: first %.2f  median %.2f  last %.2f  "
                        "worst %.2f ms\n",
                        first, load[load.size() / 2], last, load.back());
        }
    }
    return 0;
}
