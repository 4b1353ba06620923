// Times the full reload of the logging windows' figures over a log of 11000
// records: "log.txt" read into the log store as last read (a band or mode
// change, which keeps the counts), and every count, list, mark and score
// rebuilt and shown and the recent-contacts list refilled after a change of
// the log.
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "app/Owner.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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
    BenchStation station;
    Owner& owner = station.owner;
    owner.prefs.UtcOffsetHours = 0;
    const QByteArray bytes = benchLog(LogCapacity, owner.counties, QStringLiteral("ZRCounty001"));
    // The same log with one byte changed: a reload of it parses the file.
    QByteArray other = bytes;
    other[other.indexOf("K11000AB") + 1] = '2';
    if (!station.writeLog(bytes))
        return 1;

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
                // As after an edit: the store changed, so everything is
                // counted again.
                ++owner.log.changes;
                t.restart();
                live.refreshFromLog();
                refresh.push_back(t.nsecsElapsed() / 1e6);
            }
            const QString what = QStringLiteral("%1, list %2: ")
                                     .arg(inState ? QStringLiteral("in-state") : QStringLiteral("out-of-state"),
                                          all ? QStringLiteral("all") : QStringLiteral("last 20"));
            std::printf("%s score %s\n", qPrintable(what), qPrintable(window->label("lblTotScore")->text()));
            printRow((what + QStringLiteral("ReloadAndRefresh, log as last read")).toLatin1().constData(), reload);
            printRow((what + QStringLiteral("recount and displays, log changed")).toLatin1().constData(), refresh);
            // LoadLog alone, while the window's lists hold the figures of
            // the previous reloads: the file is as last read.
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
            // The file changed between reloads (a contact logged by another
            // copy, a restore): LoadLog parses it.
            std::vector<double> parse;
            for (int run = 0; run < 30; ++run) {
                if (!station.writeLog(run % 2 ? bytes : other))
                    return 1;
                QElapsedTimer t;
                t.start();
                if (!LoadLog(owner))
                    return 1;
                parse.push_back(t.nsecsElapsed() / 1e6);
                live.refreshFromLog();
            }
            if (!station.writeLog(bytes) || !LoadLog(owner))
                return 1;
            printRow((what + QStringLiteral("LoadLog of a changed file (parsed)")).toLatin1().constData(), parse);
        }
    }
    return 0;
}
