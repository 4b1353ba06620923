// Times the recount of the contest figures over a full log of 11000 records.
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "logging/Score.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace zr;

// Fills one log in memory, then runs the recount 20 times as an in-state station and 20 times as
// an out-of-state one, printing a row of times for each.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CountyTable counties;
    fillBenchCounties(counties);
    LogStore log;
    for (int i = 1; i <= LogCapacity; ++i)
        log.rec[i] = benchContact(i, counties);
    log.LogCount = LogCapacity;

    for (bool inState : {true, false}) {
        // One object serves all 20 runs, so later recounts start from figures already filled.
        ContestFigures f;
        f.inState = inState;
        std::vector<double> times;
        for (int run = 0; run < 20; ++run) {
            QElapsedTimer t;
            t.start();
            f.recount(log, counties);
            const ScoreTexts s = scoreTexts(f);
            // Read before the score is printed, so console output stays out of the time.
            times.push_back(t.nsecsElapsed() / 1e6);
            if (run == 0)
                std::printf("%s score %s\n", inState ? "in-state" : "out-of-state", qPrintable(s.lblTotScore));
        }
        printRow(inState ? "recount of 11000 records, in-state" : "recount of 11000 records, out-of-state",
                 times);
    }
    return 0;
}
