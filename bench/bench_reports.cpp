// Times the rate graph over a full log of 11000 records (figures and drawing)
// and the painting of all 100 counties on the shipped county map.
#include "reports/CountyMapRules.h"
#include "reports/RateGraph.h"
#include "logstore/RefTables.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace zr;

namespace {

// A file that can't be opened gives an empty array, the same result as an empty file.
QByteArray dataFile(const char* name)
{
    QFile f(QDir(QStringLiteral(ZR_DATA_DIR)).filePath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // 11000 contacts over 36 hours, in bursts, on the six HF bands.
    LogStore log;
    const QDateTime base(QDate(2026, 9, 12), QTime(14, 0, 0), Qt::UTC);
    static const char* const bands[] = {"80", "40", "20", "15", "10", "160"};
    // Records are numbered from 1, so the last one written is rec[LogCapacity] and slot 0 stays
    // untouched.
    for (int i = 1; i <= LogCapacity; ++i) {
        // Contacts come 11 s apart, with 300 s more at each 500th: record 499 falls at 5489 s,
        // record 500 at 5800 s.
        const QDateTime t = base.addSecs(i * 11 + (i / 500) * 300);
        LogRecord& r = log.rec[i];
        r.LogDate = t.toString(QStringLiteral("yyyy/MM/dd"));
        r.LogTime = t.toString(QStringLiteral("hh:mm:ss"));
        // The band changes every 700 records and wraps after six: record 700 moves to "40", record
        // 4200 is back on "80".
        r.LogBand = QString::fromLatin1(bands[(i / 700) % 6]);
    }
    // The records were filled in directly, so the count has to be set by hand.
    log.LogCount = LogCapacity;
    const BandColours legend{0xFFFFFF, 0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF80, 0xFF00FF, 0x00FFFF};
    GraphFrame frame{600, 11550, 150, 7350, 7375, 7500};   // a 800 x 600 work area
    // Starts above any real run time, so the first run replaces it; the fastest run is kept
    // because other load on the machine only adds time.
    double bestGraph = 1e9;
    for (int run = 0; run < 20; ++run) {
        QImage canvas(790, 580, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QElapsedTimer t;
        t.start();
        const RateGraph g = computeRateGraph(log, legend, 0x000000);
        paintRateGraph(canvas, g, frame);
        bestGraph = std::min(bestGraph, t.nsecsElapsed() / 1e6);
        if (run == 0)
            std::printf("rate graph: peak %.1f QSOs an hour\n", double(g.PlotMax));
    }
    std::printf("rate graph of %d records: %.2f ms\n", log.LogCount, bestGraph);

    const QImage map = QImage::fromData(dataFile("CountyMapZR.png"));
    CountyTable counties;
    readCountyList(dataFile("county2.txt"), QStringLiteral("ZR"), counties);
    std::vector<std::optional<CountyLabel>> labels(MapLabelCount);
    // The labels are read against the map's size, so the image must be loaded first. Slots that no
    // label names stay empty.
    for (const MapLabel& l : readMapLabels(dataFile("CountyMapZR.txt"), map.size()))
        labels[l.index] = CountyLabel{l.rect, CountyNameFromAbbrev(counties, l.abbrev)};
    QStringList worked;
    for (int i = 1; i <= counties.CountyCount; ++i)
        worked << counties.CountyName[i];
    double bestMap = 1e9;
    for (int run = 0; run < 20; ++run) {
        // Each run paints its own picture, so map stays uncoloured for the next one.
        QImage picture = map.convertToFormat(QImage::Format_RGB32);
        QElapsedTimer t;
        t.start();
        int n = 0;
        // n restarts at 0 in each run, so every run gets the same colour sequence; red repeats
        // only after 254 calls.
        colourWorkedCounties(picture, labels, counties.CountyCount, worked,
                             [&n] { ++n; return qRgb(n % 254, 100, 200); });
        bestMap = std::min(bestMap, t.nsecsElapsed() / 1e6);
    }
    // The cast makes the argument match %lld whatever integer type size() returns.
    std::printf("painting %lld worked counties: %.2f ms\n", static_cast<long long>(worked.size()),
                bestMap);
    return 0;
}
