// The county map: the surface fill, the label table, and the window that
// paints the worked counties over the shipped map.

#include "logging/LoggingWindow.h"
#include "logstore/RefTables.h"
#include "reports/CountyMapRules.h"
#include "reports/CountyMapZR.h"
#include "tests/support/Grabs.h"
#include "tests/support/TableHelpers.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace zr;

namespace {

// qRgb sets full alpha, which is also what QImage::pixel returns for a Format_RGB32 image, so the
// tests can compare pixels with these values directly.
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Paint = qRgb(10, 200, 30);

// A picture drawn in characters: '.' white, '#' black, 'g' near-white grey.
QImage picture(const QStringList& rows)
{
    // The first row sets the width, so rows must not be empty and all rows must be equally long: a
    // new QImage is uninitialised, and a short row would leave random pixels.
    QImage image(rows.first().size(), rows.size(), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x) {
            const QChar c = rows[y][x];
            // The grey is one step below white in each channel, so a fill that tolerated nearly
            // equal colours would run over it and fail.
            image.setPixel(x, y, c == '#' ? Black : c == 'g' ? qRgb(254, 254, 254) : White);
        }
    return image;
}

// The picture back in characters, painted pixels as '*'.
QStringList rowsOf(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, leaving the three colour channels to compare. Any
            // colour that is not paint, black or white comes back as 'g'.
            const QRgb p = image.pixel(x, y) & RGB_MASK;
            row += p == (Paint & RGB_MASK)   ? '*'
                   : p == (Black & RGB_MASK) ? '#'
                   : p == (White & RGB_MASK) ? '.'
                                             : 'g';
        }
        rows << row;
    }
    return rows;
}

// A file that cannot be opened gives an empty array, which then shows up in the callers as a wrong
// picture size or too few labels.
QByteArray shipped(const QString& name)
{
    QFile f(QDir(shippedDataDir()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A station with the shipped counties and map.
void prepare(TestOwner& t)
{
    t.copyData({"county2.txt", "CountyMapZR.png", "CountyMapZR.txt"});
    t.owner.prefs.PartyState = QStringLiteral("ZR");
    QVERIFY(LoadCountyList(t.owner));
}

QLabel* countyLabel(QWidget* map, int i)
{
    // Label names count from 0. The result is null when no such label exists, and some tests rely
    // on that to prove a label absent.
    return map->findChild<QLabel*>(QStringLiteral("lblCounty_%1").arg(i));
}

// The seeds of the shipped labels, label i at index i.
std::vector<QPoint> shippedSeeds()
{
    // The position in the vector equals the label's index only while no shipped row is skipped,
    // because a skipped row still uses up an index in readMapLabels. The size passed is that of
    // the shipped picture, which fillKeepsToEachShippedCounty checks.
    std::vector<QPoint> seeds;
    for (const MapLabel& l : readMapLabels(shipped("CountyMapZR.txt"), QSize(616, 241)))
        seeds.push_back(labelSeed(l.rect));
    return seeds;
}

} // namespace

// The tests build on each other: first floodFill on tiny pictures, then the same fill on the
// shipped map, then the label table reader, and last the window that joins them. The window tests
// look at the pixel under a label's seed to tell whether its county is painted, so they depend on
// the shipped seeds lying in separate closed areas.
class TestCountyMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fill_data();
    void fill();
    void fillKeepsToEachShippedCounty();
    void labelTable_data();
    void labelTable();
    void hintAndToolTips();
    void paintsTheWorkedCounties();
    void moreCountiesThanLabels();
    void missingMapFiles();
    void mapMenuPaintsTheWorkedList_data();
    void mapMenuPaintsTheWorkedList();
};

void TestCountyMap::fill_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("painted");
    // Three pixels in the second row and two in the third make the 5; the black pixel between
    // those two stays.
    QTest::newRow("stops at the border") << QStringList{"#####", "#...#", "#.#.#", "#####"}
                                         << QPoint(1, 1)
                                         << QStringList{"#####", "#***#", "#*#*#", "#####"} << 5;
    // The white pixels (1,1) and (2,2) touch only at a corner. The fill goes sideways, up and down
    // but not diagonally, so it stops after the 2 by 2 block.
    QTest::newRow("no leak through a corner") << QStringList{"..#..", "..#..", "##...", "....."}
                                              << QPoint(0, 0)
                                              << QStringList{"**#..", "**#..", "##...", "....."}
                                              << 4;
    QTest::newRow("stops at any other colour") << QStringList{"...", ".g.", "..."} << QPoint(0, 0)
                                               << QStringList{"***", "*g*", "***"} << 8;
    // The fill replaces whatever colour the seed has, not just white: here the five joined black
    // pixels change and the white ones stay.
    QTest::newRow("a seed on a line fills the line") << QStringList{"#.#", "###", "..."}
                                                     << QPoint(1, 1)
                                                     << QStringList{"*.*", "***", "..."} << 5;
    // One path runs from the bottom right up the last column, along the top, down the middle and
    // up the first column, so the fill must turn back on itself to reach all 14 white pixels.
    QTest::newRow("winding area") << QStringList{".#...", ".#.#.", ".#.#.", "...#."}
                                  << QPoint(4, 3)
                                  << QStringList{"*#***", "*#*#*", "*#*#*", "***#*"} << 14;
    // The picture is two pixels wide, so x = 2 is the first column outside it. Such a seed must
    // paint nothing and return 0.
    QTest::newRow("seed outside") << QStringList{"..", ".."} << QPoint(2, 0)
                                  << QStringList{"..", ".."} << 0;
    QTest::newRow("seed already painted") << QStringList{"..", ".."} << QPoint(-1, 5)
                                          << QStringList{"..", ".."} << 0;
}

void TestCountyMap::fill()
{
    QFETCH(QStringList, before);
    QFETCH(QPoint, seed);
    QFETCH(QStringList, after);
    QFETCH(int, painted);
    QImage image = picture(before);
    // The count and the picture are checked separately, as a fill could return the right number
    // and still paint the wrong pixels.
    QCOMPARE(floodFill(image, seed, Paint), painted);
    QCOMPARE(rowsOf(image), after);
    // Filling with the colour already there changes nothing.
    if (painted > 0)
        QCOMPARE(floodFill(image, seed, Paint), 0);
}

// From every label's seed the fill stays inside one closed county: it reaches
// neither the picture's edge nor any other label's seed.
void TestCountyMap::fillKeepsToEachShippedCounty()
{
    // A PNG can load with a palette or another pixel layout; converting it gives the fill and the
    // comparisons below plain opaque colours.
    const QImage map = QImage::fromData(shipped("CountyMapZR.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(map.size(), QSize(616, 241));
    const std::vector<QPoint> seeds = shippedSeeds();
    QCOMPARE(int(seeds.size()), 100);
    for (size_t i = 0; i < seeds.size(); ++i) {
        // Each label starts from an unpainted copy, so any Paint found below comes from this one
        // fill. QImage shares its data until written, so map itself stays unchanged.
        QImage image = map;
        // More than 20 pixels rules out a seed caught in a tiny enclosed speck.
        QVERIFY(floodFill(image, seeds[i], Paint) > 20);
        // Paint in an outermost row or column would mean that the county's border has a gap or
        // that the seed lies outside the state.
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(image.pixel(x, 0) != Paint && image.pixel(x, image.height() - 1) != Paint);
        for (int y = 0; y < image.height(); ++y)
            QVERIFY(image.pixel(0, y) != Paint && image.pixel(image.width() - 1, y) != Paint);
        // The label's own seed is painted by definition and is passed over. Any other painted seed
        // means that two labels share one area, so working one county would colour both.
        for (size_t j = 0; j < seeds.size(); ++j)
            QVERIFY2(j == i || image.pixel(seeds[j]) != Paint,
                     qPrintable(QString("label %1 reaches label %2").arg(i).arg(j)));
    }
}

void TestCountyMap::labelTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("placed");   // "index:ABBR:l,t,w,h"
    QTest::newRow("rows in order") << QByteArray("\"AB\",1,2,30,14\r\n\"CD\",40,50,26,12\r\n")
                                   << QStringList{"0:AB:1,2,30,14", "1:CD:40,50,26,12"};
    QTest::newRow("line feeds only") << QByteArray("\"AB\",1,2,30,14\n\"CD\",40,50,26,12")
                                     << QStringList{"0:AB:1,2,30,14", "1:CD:40,50,26,12"};
    // In turn the rows have three numbers, an unquoted name, a letter for a number, and five
    // numbers. The good row keeps index 4 rather than moving up to 0, because the index ties a
    // label to its row in the county table.
    QTest::newRow("malformed rows are skipped")
        << QByteArray("\"AB\",1,2,30\r\nAB,1,2,30,14\r\n\"CD\",x,2,30,14\r\n\"EF\",1,2,30,14,5\r\n"
                      "\"GH\",3,4,5,6\r\n")
        << QStringList{"4:GH:3,4,5,6"};
    // The picture is 616 by 241. AB ends at 600 + 30 = 630, CD starts at -1, EF ends at 230 + 14 =
    // 244 and GH has no width. IJ ends at exactly 616 and 241 and is the one that fits.
    QTest::newRow("outside the picture or empty")
        << QByteArray("\"AB\",600,2,30,14\r\n\"CD\",-1,2,30,14\r\n\"EF\",1,230,30,14\r\n"
                      "\"GH\",1,2,0,14\r\n\"IJ\",586,227,30,14\r\n")
        << QStringList{"4:IJ:586,227,30,14"};
    // A cut inside the last number still leaves four numbers, so the row counts, with height 1 in
    // place of 14.
    QTest::newRow("cut short") << QByteArray("\"AB\",1,2,30,1") << QStringList{"0:AB:1,2,30,1"};
    QTest::newRow("cut in the name") << QByteArray("\"AB") << QStringList{};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QByteArray many;
    // The 102 rows are two more than the reader returns. The empty list given as expected is not
    // compared; labelTable checks the count and the last name instead.
    for (int i = 0; i < 102; ++i)
        many += "\"X" + QByteArray::number(i) + "\",1,1,9,9\r\n";
    QTest::newRow("rows past the last label") << many << QStringList{};
}

void TestCountyMap::labelTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, placed);
    const std::vector<MapLabel> labels = readMapLabels(table, QSize(616, 241));
    QStringList got;
    for (const MapLabel& l : labels) {
        const QRect r = l.rect;
        got << QString("%1:%2:%3,%4,%5,%6").arg(l.index).arg(l.abbrev)
                   .arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    }
    // Comparing with a QByteArray compares the text of the tag, where two plain char pointers
    // would compare addresses.
    if (QTest::currentDataTag() == QByteArray("rows past the last label")) {
        QCOMPARE(int(labels.size()), 100);
        QCOMPARE(labels.back().abbrev, QString("X99"));
        return;
    }
    QCOMPARE(got, placed);
}

void TestCountyMap::hintAndToolTips()
{
    TestOwner t;
    prepare(t);
    auto map = std::make_unique<CountyMapZR>(t.owner);
    QCOMPARE(map->windowTitle(), QString(" Kerrowan County Map"));
    QCOMPARE(map->minimumSize(), map->maximumSize());
    QCOMPARE(map->size(), QSize(623, 251));
    auto* hint = map->findChild<QLabel*>("Label1");
    QCOMPARE(hint->text(), QString("Counties will change color when worked."));
    // isHidden tells whether the label was hidden explicitly. isVisible would be false here in
    // either case, since the window has not been shown yet.
    QVERIFY(!hint->isHidden());
    // The shipped label table follows the county table row for row.
    for (int i = 0; i < 100; ++i) {
        QLabel* l = countyLabel(map.get(), i);
        QVERIFY(l);
        // The county table counts from 1 and the labels from 0, so label i belongs to county i +
        // 1.
        QCOMPARE(l->toolTip(), t.owner.counties.CountyName[i + 1]);
        QCOMPARE(l->text(), QString());
        QVERIFY(!l->autoFillBackground());
    }
    QVERIFY(!countyLabel(map.get(), 100));
    map->show();
    QVERIFY(keepGrab(map.get(), "CountyMapZR-hint"));

    // The hint follows the contact count at construction, so the count is set first and a new
    // window built.
    t.owner.log.LogCount = 1;
    map = std::make_unique<CountyMapZR>(t.owner);
    QVERIFY(map->findChild<QLabel*>("Label1")->isHidden());
}

void TestCountyMap::paintsTheWorkedCounties()
{
    TestOwner t;
    prepare(t);
    // The count is set without filling in records, because the names to paint come from the
    // workedCounties callback below.
    t.owner.log.LogCount = 3;
    const CountyTable& c = t.owner.counties;
    // Rows 3, 40 (in other letter case) and 100 worked, and a name that is no county.
    const QStringList worked{c.CountyName[40].toUpper(), "Nowhere", c.CountyName[3],
                             c.CountyName[100]};
    const std::vector<QPoint> seeds = shippedSeeds();

    QList<QRgb> firstColours;
    for (int opening = 0; opening < 2; ++opening) {
        auto map = std::make_unique<CountyMapZR>(t.owner);
        map->workedCounties = [&] { return worked; };
        // Nothing is painted before the window is shown.
        QCOMPARE(map->picture().pixel(seeds[2]), White);
        map->show();
        // Painting is driven by Timer1 once the window is shown. The event loop has to run until
        // the timer stops, or the picture would be read too early.
        QTRY_VERIFY(!map->findChild<QTimer*>("Timer1")->isActive());
        const QImage& p = map->picture();
        QList<QRgb> colours;
        for (int i = 0; i < 100; ++i) {
            const QRgb px = p.pixel(seeds[i]);
            // County rows 3, 40 and 100 are labels 2, 39 and 99. The unknown name in the list must
            // neither paint a county nor stop the ones after it.
            if (i == 2 || i == 39 || i == 99) {
                QVERIFY2(px != White, qPrintable(QString("label %1").arg(i)));
                // With each channel at 253 or less, a painted county can never look like an
                // unworked white one.
                QVERIFY(qRed(px) <= 253 && qGreen(px) <= 253 && qBlue(px) <= 253);
                colours << px;
            } else {
                QCOMPARE(p.pixel(seeds[i]), White);
            }
        }
        QCOMPARE(p.pixel(0, 0), White);       // outside the state
        QCOMPARE(p.pixel(2, 120), White);
        // The window shows the painted picture (Picture1 stands 8 pixels left).
        const QImage shown = map->grab().toImage();
        // Map column x appears at window column x - 8. The first colour collected is that of label
        // 2, the lowest index painted, and the mask ignores any difference in alpha.
        QCOMPARE(shown.pixel(seeds[2] - QPoint(8, 0)) & RGB_MASK, colours[0] & RGB_MASK);
        if (opening == 0) {
            firstColours = colours;
            QVERIFY(keepGrab(map.get(), "CountyMapZR-painted"));
        } else {
            QVERIFY(colours != firstColours);   // new colours at every opening
        }
    }
}

// A county table longer than the labels: a worked county without a label
// paints nothing and the next one is still painted.
void TestCountyMap::moreCountiesThanLabels()
{
    TestOwner t;
    prepare(t);
    CountyTable& c = t.owner.counties;
    c.CountyCount = 102;
    c.CountyName[101] = QStringLiteral("Farfield");
    c.CountyAbbrev[101] = QStringLiteral("FARF");
    c.CountyName[102] = QStringLiteral("Nearfield");
    c.CountyAbbrev[102] = QStringLiteral("NEAR");
    CountyMapZR map(t.owner);
    // The county without a label comes first, so the check on county 5, label 4, fails if the
    // painting gives up at it.
    map.workedCounties = [&] { return QStringList{"Farfield", c.CountyName[5]}; };
    map.show();
    QTRY_VERIFY(!map.findChild<QTimer*>("Timer1")->isActive());
    QVERIFY(map.picture().pixel(shippedSeeds()[4]) != White);
}

void TestCountyMap::missingMapFiles()
{
    // Each file is removed in turn with the other still there. Either loss must leave the window
    // without labels, let the timer run out and raise no dialog.
    for (const char* missing : {"CountyMapZR.png", "CountyMapZR.txt"}) {
        TestOwner t;
        prepare(t);
        QFile::remove(t.stationFile(missing));
        CountyMapZR map(t.owner);
        map.workedCounties = [&] { return QStringList{t.owner.counties.CountyName[1]}; };
        map.show();
        QTRY_VERIFY(!map.findChild<QTimer*>("Timer1")->isActive());
        QVERIFY(!countyLabel(&map, 0));
        QVERIFY(t.fake.dialogs.shown.isEmpty());
    }
}

void TestCountyMap::mapMenuPaintsTheWorkedList_data()
{
    QTest::addColumn<bool>("inState");
    QTest::newRow("in-state window") << true;
    QTest::newRow("out-of-state window") << false;
}

// "M&ap" shows the map modally over the logging window's counties worked and
// unloads it when it closes.
void TestCountyMap::mapMenuPaintsTheWorkedList()
{
    QFETCH(bool, inState);
    TestOwner t;
    t.makeLoggingStation(inState);
    t.copyData({"CountyMapZR.png", "CountyMapZR.txt"});
    QVERIFY(LoadCountyList(t.owner));
    // The second contact gets county 20, label 19. The first keeps the county homeStateContact
    // gives it, which the checks at the end expect to be Alderwick.
    LogRecord second = homeStateContact("W2AW");
    second.LogCounty = t.owner.counties.CountyName[20];
    t.writeStationFile(LogFileName, logRecordLine(homeStateContact("W1AW")) + logRecordLine(second));
    // The answer is queued before the window exists, since the question comes up while the window
    // opens and nobody is there to reply.
    t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
    LoggingWindow* w = inState ? static_cast<LoggingWindow*>(t.owner.window<Infrm>())
                               : t.owner.window<Outfrm>();
    w->show();

    // Once the map has painted, keep its picture and close it.
    QImage painted;
    // Triggering the menu action blocks until the modal map closes, so a timer started beforehand
    // has to do the looking and closing from inside that loop.
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* map = qobject_cast<CountyMapZR*>(QApplication::activeModalWidget());
        if (map && !map->findChild<QTimer*>("Timer1")->isActive()) {
            // The picture is copied before the close, because the window and its own picture are
            // gone once it unloads.
            painted = map->picture();
            map->close();
        }
    });
    answer.start();
    w->findChild<QAction*>("mnuMap")->trigger();
    answer.stop();
    QVERIFY(!painted.isNull());
    QTRY_VERIFY(!t.owner.isLoaded<CountyMapZR>());

    const std::vector<QPoint> seeds = shippedSeeds();
    const int alderwick = [&] {
        for (int i = 1; i <= t.owner.counties.CountyCount; ++i)
            if (t.owner.counties.CountyName[i] == "Alderwick")
                return i - 1;
        // Without a match the result is -1, which the check below catches before it is used as an
        // index.
        return -1;
    }();
    QVERIFY(alderwick >= 0);
    QVERIFY(painted.pixel(seeds[alderwick]) != White);
    QVERIFY(painted.pixel(seeds[19]) != White);
    for (int i = 0; i < 100; ++i)
        if (i != alderwick && i != 19)
            QCOMPARE(painted.pixel(seeds[i]), White);
}

QTEST_MAIN(TestCountyMap)
#include "tst_countymap.moc"
