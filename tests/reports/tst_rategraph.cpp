// The rate graph's figures: rates at the contacts, gap bridging, smoothing,
// band colours and the label texts, over small logs whose records sit at
// chosen seconds after 2026/03/07 18:00:00.

#include "reports/RateGraph.h"

#include <QDateTime>
#include <QtTest>
#include <vector>

using namespace zr;

namespace {

// Colours are packed as 0xBBGGRR with red in the low byte, which is why Blue is 0xFF0000 and Red
// is 0x0000FF.
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Blue = 0xFF0000;     // 80 m
constexpr std::uint32_t Red = 0x0000FF;      // 40 m
constexpr std::uint32_t Green = 0x00FF00;    // 20 m
constexpr std::uint32_t Yellow = 0x00FFFF;   // any other band
const BandColours Legend{White, Blue, Red, Green, 0xFFFF80, 0xFF00FF, Yellow};

struct Rec {
    int secs;   // after the first record's time; -1: an unreadable time
    const char* band = "20";
};

// One expectation at a point: 'R' RawRate, 'P' PlotRate, 'C' PointColour.
struct At {
    int point;
    char what;
    double value;
};

struct Case {
    const char* name;
    std::vector<Rec> recs;
    std::uint32_t background;
    GraphStop stop;
    // The two flags tell how far the computation got: a stop at a bad point leaves the time labels
    // set and the rate labels unset, while an unreadable first time leaves both unset.
    bool timeLabels;
    bool rateLabels;
    std::vector<At> checks;
};

// The last record at 15000 s makes each point 10 seconds wide.
std::vector<Rec> spanOf15000(std::vector<Rec> recs)
{
    // The graph needs at least seven records, so a short list is filled to six before the last is
    // added. A list of two gets fillers at 14020 to 14050 s, points 1402 to 1405, far from the
    // points such cases check. A list of six or more gets no filler.
    while (recs.size() < 6)
        recs.push_back({14000 + static_cast<int>(recs.size()) * 10});
    recs.push_back({15000});
    return recs;
}

// Contacts at points 1, 100, 116, 200, 217 and 800: a gap of 15 empty points
// (101..115), one of 16 (201..216) and a long one before point 100.
const std::vector<Rec> Gaps = {{0}, {1000}, {1160}, {2000}, {2170}, {8000}, {15000}};

// A raw rate is six times the contacts in the 600 s up to a record. In Gaps, point 100 reads 6 and
// point 116 reads 12; the 15 empty points between start at 6 and rise by 6 / 15 = 0.4, which gives
// 6 + 7 x 0.4 = 8.8 at point 108. After the longer gap the rise starts from 0 at point 202 in
// steps of 12 / 15 = 0.8, so point 210 reads 8 x 0.8 = 6.4.
const Case cases[] = {
    {"six records draw nothing", {{0}, {60}, {120}, {180}, {240}, {300}}, Black,
     GraphStop::TooFewContacts, false, false, {}},
    {"seven records draw", spanOf15000({{0}}), Black, GraphStop::Complete, true, true, {}},
    {"the first point is 6", Gaps, Black, GraphStop::Complete, true, true,
     {{1, 'R', 6}, {1, 'P', 6}}},
    // Ten records a minute apart: the tenth, at point 54, counts all ten.
    {"ten records in ten minutes give 60",
     spanOf15000({{0}, {60}, {120}, {180}, {240}, {300}, {360}, {420}, {480}, {540}}), Black,
     GraphStop::Complete, true, true, {{54, 'R', 60}, {48, 'R', 54}}},
    // The record at 610 s lies exactly 600 s after the one at 10 s.
    {"a record 600 seconds earlier is not counted", spanOf15000({{0}, {10}, {610}}), Black,
     GraphStop::Complete, true, true, {{61, 'R', 6}}},
    {"a record 599 seconds earlier is counted", spanOf15000({{0}, {11}, {610}}), Black,
     GraphStop::Complete, true, true, {{61, 'R', 12}}},
    {"two records on one point keep the later", spanOf15000({{0}, {100, "40"}, {104, "80"}}),
     Black, GraphStop::Complete, true, true, {{10, 'R', 18}, {10, 'C', Blue}}},
    {"a gap of 15 points is bridged", Gaps, Black, GraphStop::Complete, true, true,
     {{101, 'R', 6}, {108, 'R', 8.8}, {115, 'R', 11.6}, {116, 'R', 12}}},
    {"a longer gap falls to 0 and rises over 15 points", Gaps, Black, GraphStop::Complete,
     true, true,
     {{84, 'R', 0}, {84, 'P', 0}, {90, 'R', 2}, {99, 'R', 5.6}, {201, 'R', 0}, {202, 'R', 0},
      {210, 'R', 6.4}, {216, 'R', 11.2}}},
    // Smoothing: the mean of the non-empty raw values of the last 7 points.
    {"seven points are smoothed", Gaps, Black, GraphStop::Complete, true, true,
     {{88, 'P', (0.4 + 0.8 + 1.2) / 3}, {1500, 'P', (3.6 + 4.0 + 4.4 + 4.8 + 5.2 + 5.6 + 6) / 7}}},
    {"6 m is yellow", spanOf15000({{0}, {100, "6"}, {2000, "2"}}), Black, GraphStop::Complete,
     true, true, {{10, 'C', Yellow}, {200, 'C', Yellow}}},
    // On white, 160 m counts as no colour: it takes the colour before it,
    // white at the start of a later run and black at point 1.
    {"160 m on white takes the colour before it",
     spanOf15000({{0, "160"}, {20, "40"}, {30, "160"}, {5000, "160"}}), White,
     GraphStop::Complete, true, true,
     {{1, 'C', Black}, {2, 'C', Red}, {3, 'C', Red}, {500, 'C', White}}},
    {"160 m on black is white", spanOf15000({{0, "160"}, {30, "160"}}), Black,
     GraphStop::Complete, true, true, {{1, 'C', White}, {3, 'C', White}}},
    {"gap points show the band before them", spanOf15000({{0, "80"}, {100, "40"}}), Black,
     GraphStop::Complete, true, true, {{5, 'C', Blue}, {10, 'C', Red}, {11, 'C', Red}}},
    {"first and last at the same time", {{0}, {0}, {0}, {0}, {0}, {0}, {0}}, Black,
     GraphStop::ZeroSpan, true, false, {}},
    {"a record at the first record's time lands on point 0",
     spanOf15000({{0}, {0, "40"}, {100}}), Black, GraphStop::Complete, true, true,
     {{1, 'R', 6}, {0, 'R', 12}, {0, 'C', Red}}},
    {"a later-timed record before it in the log counts",
     spanOf15000({{0}, {300}, {200}}), Black, GraphStop::Complete, true, true,
     {{20, 'R', 18}, {30, 'R', 12}}},
    {"a record before the first one stops the drawing", spanOf15000({{100}, {50}}), Black,
     GraphStop::PointOutOfRange, true, false, {}},
    {"a record past point 1600 stops the drawing", spanOf15000({{0}, {16010}}), Black,
     GraphStop::PointOutOfRange, true, false, {}},
    {"a record past the last one within 100 points is kept", spanOf15000({{0}, {15990}}),
     Black, GraphStop::Complete, true, true, {{1599, 'R', 6}}},
    {"an unreadable time stops the drawing", spanOf15000({{0}, {-1}}), Black,
     GraphStop::BadTime, true, false, {}},
    {"an unreadable first time changes no label", spanOf15000({{-1}, {0}}), Black,
     GraphStop::BadTime, false, false, {}},
};

LogStore logOf(const std::vector<Rec>& recs)
{
    // UTC has no clock changes, so adding seconds moves the written time by the same amount: 50400
    // s after 18:00 is 08:00 the next day.
    const QDateTime base(QDate(2026, 3, 7), QTime(18, 0, 0), Qt::UTC);
    LogStore log;
    for (const Rec& r : recs) {
        // The index is raised before use, so the first record goes to slot 1 and slot 0 stays
        // unused, as log records count from 1.
        LogRecord& rec = log.rec[++log.LogCount];
        if (r.secs < 0) {
            rec.LogDate = QStringLiteral("2026/03/07");
            rec.LogTime = QStringLiteral("24:00:00");
        } else {
            const QDateTime t = base.addSecs(r.secs);
            rec.LogDate = t.toString(QStringLiteral("yyyy/MM/dd"));
            rec.LogTime = t.toString(QStringLiteral("hh:mm:ss"));
        }
        rec.LogBand = QString::fromLatin1(r.band);
    }
    return log;
}

} // namespace

// Qt Test runs the private slots as tests; a slot named after another with _data added fills that
// test's rows and is not a test itself. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TestRateGraph : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figures_data();
    void figures();
    void labels();
    void flatCurve();
    void moments_data();
    void moments();
    void geometry();
};

void TestRateGraph::figures_data()
{
    QTest::addColumn<int>("index");
    // The row holds just the index, so Case need not be registered with Qt's type system; the case
    // name labels the row in the output.
    for (int i = 0; i < int(std::size(cases)); ++i)
        QTest::newRow(cases[i].name) << i;
}

void TestRateGraph::figures()
{
    QFETCH(int, index);
    const Case& c = cases[index];
    const RateGraph g = computeRateGraph(logOf(c.recs), Legend, c.background);
    QCOMPARE(g.stop, c.stop);
    QCOMPARE(g.timeLabelsSet, c.timeLabels);
    QCOMPARE(g.rateLabelsSet, c.rateLabels);
    for (const At& at : c.checks) {
        const QByteArray where = QByteArray(1, at.what) + " at point " + QByteArray::number(at.point);
        if (at.what == 'C') {
            QVERIFY2(g.PointColour[at.point] == std::uint32_t(at.value),
                     where + ": " + QByteArray::number(g.PointColour[at.point], 16));
        } else {
            const float v = at.what == 'R' ? g.RawRate[at.point] : g.PlotRate[at.point];
            QVERIFY2(std::fabs(v - at.value) < 1e-4, where + ": " + QByteArray::number(v));
        }
    }
    // The smoothed rate is a mean of the non-empty values among seven points, and a window of
    // empty points has none to divide by. The loop would catch a NaN from 0 / 0 there; a graph
    // that stopped early is passed over.
    for (int i = 1; i <= GraphPoints && c.stop == GraphStop::Complete; ++i)
        QVERIFY(std::isfinite(g.PlotRate[i]));
}

// Fourteen hours over midnight: one label an hour, the date turning at the
// seventh; the rate labels split PlotMin..PlotMax in sixteen.
void TestRateGraph::labels()
{
    // 50400 s is 14 x 3600, which puts the time labels an hour apart. The first three contacts
    // give 3 x 6 = 18; at 600 s the count is three again, as the contact at 0 s is exactly 600 s
    // old. The short gap between is bridged at 18, long enough for the seven-point mean to reach
    // 18 too.
    const RateGraph g = computeRateGraph(
        logOf({{0}, {60}, {120}, {600}, {3000}, {40000}, {50400}}), Legend, Black);
    QCOMPARE(g.stop, GraphStop::Complete);
    QCOMPARE(g.timeLabels[0], QString("18:00"));
    QCOMPARE(g.dateLabels[0], QString("03/07"));
    QCOMPARE(g.timeLabels[5], QString("23:00"));
    QCOMPARE(g.timeLabels[6], QString("00:00"));
    QCOMPARE(g.dateLabels[6], QString("03/08"));
    QCOMPARE(g.timeLabels[14], QString("08:00"));
    QCOMPARE(g.PlotMin, 0.0f);
    QCOMPARE(g.PlotMax, 18.0f);
    QCOMPARE(g.rateLabels[0], QString("0.0"));
    QCOMPARE(g.rateLabels[1], QString("1.1"));   // 1.125
    QCOMPARE(g.rateLabels[3], QString("3.4"));   // 3.375
    QCOMPARE(g.rateLabels[8], QString("9.0"));
    QCOMPARE(g.rateLabels[16], QString("18.0"));
}

// A contact every ten minutes for 1000 minutes: every point reads 6, so the
// curve is flat and is not drawn, but the rate labels are set.
void TestRateGraph::flatCurve()
{
    std::vector<Rec> recs;
    // A contact exactly 600 s old no longer counts, so each rate is 1 x 6. The points are 60000 /
    // 1500 = 40 s wide, which leaves 14 empty points between contacts, within the 15 that are
    // bridged; a wider spacing would bring zeros into the curve.
    for (int s = 0; s <= 60000; s += 600)
        recs.push_back({s});
    const RateGraph g = computeRateGraph(logOf(recs), Legend, Black);
    QCOMPARE(g.stop, GraphStop::FlatCurve);
    QCOMPARE(g.PlotMin, 6.0f);
    QCOMPARE(g.PlotMax, 6.0f);
    QVERIFY(g.rateLabelsSet);
    QCOMPARE(g.rateLabels[8], QString("6.0"));
}

void TestRateGraph::moments_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<qint64>("secsAfterBase");   // -1: does not read
    // The qint64 casts are needed: Qt Test checks a value against the type of its column, and a
    // plain int would be a mismatch.
    QTest::newRow("seconds") << "2026/03/07" << "18:00:05" << qint64(5);
    QTest::newRow("minutes only") << "2026/03/07" << "18:01" << qint64(60);
    QTest::newRow("next day") << "2026/03/08" << "00:00:00" << qint64(6 * 3600);
    QTest::newRow("short numbers") << "2026/3/7" << "18:0:0" << qint64(0);
    QTest::newRow("hour 24") << "2026/03/07" << "24:00:00" << qint64(-1);
    QTest::newRow("minute 60") << "2026/03/07" << "18:60" << qint64(-1);
    QTest::newRow("30 February") << "2026/02/30" << "18:00" << qint64(-1);
    QTest::newRow("empty time") << "2026/03/07" << "" << qint64(-1);
    QTest::newRow("hour alone") << "2026/03/07" << "18" << qint64(-1);
    // A colon calls for another number: 18:00 reads without seconds, but 18: and 18:00: do not.
    QTest::newRow("cut after colon") << "2026/03/07" << "18:" << qint64(-1);
    QTest::newRow("cut seconds") << "2026/03/07" << "18:00:" << qint64(-1);
    QTest::newRow("cut date") << "2026/03" << "18:00" << qint64(-1);
    QTest::newRow("letters") << "2026/03/07" << "1a:00" << qint64(-1);
    QTest::newRow("trailing text") << "2026/03/07x" << "18:00" << qint64(-1);
}

void TestRateGraph::moments()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(qint64, secsAfterBase);
    const auto base = graphMoment(u"2026/03/07", u"18:00:00");
    QVERIFY(base);
    const auto m = graphMoment(date, time);
    if (secsAfterBase < 0)
        QVERIFY(!m);
    else
        QCOMPARE(*m - *base, secsAfterBase);
}

void TestRateGraph::geometry()
{
    GraphFrame f;
    f.left = 480;
    f.right = 9240;
    f.top = 120;
    f.axis = 5880;
    // The frame is 8760 wide and 5760 high, with y growing downwards. Points 2 and 1502 are one
    // full width apart, shifted 10 to the right. The rate range takes 99.5 % of the height and
    // leaves 0.25 %, or 14.4, at each end: rate 0 lies at 5865.6 and rate 60 at 134.4.
    const GraphGeometry at(f, 0.0f, 60.0f);
    QCOMPARE(at.x(2), 490.0);
    QCOMPARE(at.x(1502), 480 + 8760 + 10.0);
    QCOMPARE(at.y(0.0f), 5880 - 0.0025 * 5760);
    QCOMPARE(at.y(60.0f), 5880 - 5760 * 0.995 - 0.0025 * 5760);
}

QTEST_GUILESS_MAIN(TestRateGraph)
#include "tst_rategraph.moc"
