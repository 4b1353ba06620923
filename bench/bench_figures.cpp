// Times the recount of the contest figures over a full log of 11000 records.
#include "logging/Score.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace zr;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CountyTable counties;
    for (int i = 1; i <= 100; ++i) {
        counties.CountyName[i] = QStringLiteral("ZRCounty%1").arg(i, 3, 10, QLatin1Char('0'));
        counties.CountyCount = i;
    }
    const char* spcs[] = {"ZR", "OH", "TX", "ME", "QU", "Japan", "Italy", "ZR", "CA", "ZR"};
    const char* bands[] = {"80", "40", "20", "15", "10", "6", "2"};
    LogStore log;
    for (int i = 1; i <= LogCapacity; ++i) {
        LogRecord& r = log.rec[i];
        r.LogCall = QStringLiteral("K%1AB").arg(i);
        r.LogSpc = QString::fromLatin1(spcs[i % 10]);
        r.LogCounty = r.LogSpc == "ZR" ? counties.CountyName[1 + i % 100] : QString();
        r.LogMode = i % 3 ? "CW" : "PH";
        r.LogBand = QString::fromLatin1(bands[i % 7]);
        r.LogDate = "2026/09/12";
        r.LogTime = "14:00:00";
    }
    log.LogCount = LogCapacity;

    for (bool inState : {true, false}) {
        ContestFigures f;
        f.inState = inState;
        double best = 1e9;
        for (int run = 0; run < 20; ++run) {
            QElapsedTimer t;
            t.start();
            f.recount(log, counties);
            const ScoreTexts s = scoreTexts(f);
            best = std::min(best, t.nsecsElapsed() / 1e6);
            if (run == 0)
                std::printf("%s score %s\n", inState ? "in-state" : "out-of-state", qPrintable(s.lblTotScore));
        }
        std::printf("recount of %d records (%s): %.2f ms\n", log.LogCount,
                    inState ? "in-state" : "out-of-state", best);
    }
    return 0;
}
