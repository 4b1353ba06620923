// Times the full reload of the logging windows' figures over a log of 11000
// records: "log.txt" read into the log store, every count, list, mark and
// score rebuilt and shown, the recent-contacts list refilled.
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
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
            std::vector<double> reload, refresh;
            for (int run = 0; run < 10; ++run) {
                QElapsedTimer t;
                t.start();
                if (!live.ReloadAndRefresh())
                    return 1;
                reload.push_back(t.nsecsElapsed() / 1e6);
                t.restart();
                live.refreshFromLog();
                refresh.push_back(t.nsecsElapsed() / 1e6);
            }
            const QString what = QStringLiteral("%1, list %2: ")
                                     .arg(inState ? QStringLiteral("in-state") : QStringLiteral("out-of-state"),
                                          all ? QStringLiteral("all") : QStringLiteral("last 20"));
            std::printf("%s score %s\n", qPrintable(what), qPrintable(window->label("lblTotScore")->text()));
            printRow((what + QStringLiteral("ReloadAndRefresh, 11000 records")).toLatin1().constData(), reload);
            printRow((what + QStringLiteral("recount and displays alone")).toLatin1().constData(), refresh);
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
            printRow((what + QStringLiteral("LoadLog alone between refreshes")).toLatin1().constData(), load);
        }
    }
    return 0;
}
