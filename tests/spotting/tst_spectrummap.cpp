// The spectrum map: its rows and zoomed scales, where each spot stands and in
// which colour, the walk that stops at the first spot an hour old, the
// stretch to the screen and the work area, and the mouse on the spot labels.

#include "app/Owner.h"
#include "logging/LoggingWindow.h"
#include "spotting/SpectrumLayout.h"
#include "spotting/SpectrumMap.h"
#include "tests/support/TestOwner.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace zr;

namespace {

// Tests the map at two levels. The earlier cases build a SpotStore and a SpectrumLayout by hand
// and pass them through free functions: drawSpectrumScales fills the captions, and
// placeSpectrumSpots takes those captions to place the labels, so the calls come in that order.
// The later cases open the real window through TestOwner and drive it with a fake clock and
// simulated mouse clicks. Spot ages are counted back from the fixed time kNow, so the results do
// not depend on when the tests run.
const QDateTime kNow(QDate(2026, 9, 12), QTime(13, 30, 0));

// One spot as a test case writes it. The defaults let a case give only slot and frequency, as in
// {10, 14.020f}; the spot is then 60 seconds old, well inside the hour.
struct Spot {
    int slot;
    float mhz;
    int ageSecs = 60;
    QString call = QStringLiteral("K1ABC");
};

// Builds a store from the listed spots. The slot is used directly as an index, so it must lie
// within the store, and a slot listed twice keeps its last entry.
SpotStore storeOf(const QList<Spot>& list)
{
    SpotStore s;
    for (const Spot& sp : list) {
        s.SpotCalls[sp.slot] = sp.call;
        s.SpotFreqs[sp.slot] = sp.mhz;
        // Age turns into an arrival time before kNow: 3600 gives 12:30:00, exactly an hour old.
        s.SpotTimes[sp.slot] = kNow.addSecs(-sp.ageSecs);
        s.SpotLabels[sp.slot] = QStringLiteral("K1");
    }
    // Slots not named hold spots removed long ago but recent enough to keep
    // the walk going, so each case shows only its own spots.
    for (int i = 0; i < SpotStore::Slots; ++i)
        if (!s.SpotTimes[i].isValid())
            s.SpotTimes[i] = kNow.addSecs(-30);
    return s;
}

// The design layout stretched to a 640 x 480 pixel screen that is its own
// work area: twips as designed.
SpectrumLayout designScreen()
{
    // At 15 twips to the pixel, 640 x 480 is 9600 x 7200. The work area passed next equals the
    // design window size, so the fit changes no proportions and only moves the window to the
    // corner.
    SpectrumLayout l = spectrumDesignLayout();
    scaleSpectrumToScreen(l, 9600, 7200);
    fitSpectrumToWorkArea(l, 9480, 6795);
    return l;
}

// Picks one row's five captions out of the flat array, where row 4 holds entries 20 to 24.
QStringList rowCaptions(const std::array<QString, SpectrumLayout::ScaleLabels>& c, int row)
{
    QStringList out;
    for (int j = 0; j < 5; ++j)
        out << c[5 * row + j];
    return out;
}

} // namespace

// QtTest carries column values as QVariant, so these types must be declared as metatypes, at
// global scope. Declaring Spot also makes QList<Spot> usable as a column type.
Q_DECLARE_METATYPE(Spot)
Q_DECLARE_METATYPE(zr::SpotStore)

class TestSpectrumMap : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs these slots in the order declared and calls a slot ending in _data first, to
    // supply the rows for the test of the same name.
    void scales_data();
    void scales();
    void placement_data();
    void placement();
    void ageColours_data();
    void ageColours();
    void walkEndsAtAnHourOldSlot_data();
    void walkEndsAtAnHourOldSlot();
    void toolTipGivesUtcArrival();
    void stretchToScreenAndWorkArea();
    void leftClickRemovesSpot();
    void activationRedraws();
    void rightClickTunesFillsCallAndCloses();
    void visibleNeverLoadsTheMap();
};

void TestSpectrumMap::scales_data()
{
    QTest::addColumn<QList<Spot>>("spots");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("captions");
    const QList<Spot> none;
    // Captions are the two band edges and the quarter points between, to three decimals. The
    // quarters here are 10.1125, 10.125 and 10.1375, so the expected text also pins how halfway
    // values round.
    QTest::newRow("30 m empty") << none << 3
                                << QStringList{"10.100", "10.113", "10.125", "10.137", "10.150"};
    QTest::newRow("20 m empty") << none << 4
                                << QStringList{"14.000", "14.088", "14.175", "14.263", "14.350"};
    QTest::newRow("17 m empty") << none << 5
                                << QStringList{"18.068", "18.093", "18.118", "18.143", "18.168"};
    QTest::newRow("6 m empty") << none << 9
                               << QStringList{"50.000", "51.000", "52.000", "53.000", "54.000"};
    // Two different frequencies zoom the row to just beyond them: 14.020 and 14.080 give 14.019 to
    // 14.081, with quarter steps of 0.0155.
    QTest::newRow("two spots zoom")
        << QList<Spot>{{10, 14.020f}, {20, 14.080f}} << 4
        << QStringList{"14.019", "14.035", "14.050", "14.066", "14.081"};
    QTest::newRow("one spot keeps edges")
        << QList<Spot>{{10, 14.020f}} << 4
        << QStringList{"14.000", "14.088", "14.175", "14.263", "14.350"};
    // Two spots on one frequency have no span between them to zoom onto.
    QTest::newRow("one frequency keeps edges")
        << QList<Spot>{{10, 14.020f}, {11, 14.020f}} << 4
        << QStringList{"14.000", "14.088", "14.175", "14.263", "14.350"};
    // If slot 0 counted, 14.020 and 14.300 would be two frequencies and the row would zoom.
    QTest::newRow("slot 0 takes no part")
        << QList<Spot>{{0, 14.300f}, {10, 14.020f}} << 4
        << QStringList{"14.000", "14.088", "14.175", "14.263", "14.350"};
    QTest::newRow("an edge is outside the row")
        << QList<Spot>{{10, 14.000f}, {11, 14.350f}} << 4
        << QStringList{"14.000", "14.088", "14.175", "14.263", "14.350"};
}

void TestSpectrumMap::scales()
{
    QFETCH(QList<Spot>, spots);
    QFETCH(int, row);
    QFETCH(QStringList, captions);
    SpectrumLayout l = designScreen();
    std::array<QString, SpectrumLayout::ScaleLabels> c;
    drawSpectrumScales(l, storeOf(spots), c);
    QCOMPARE(rowCaptions(c, row), captions);
    // The scale labels are centred on the line's quarter points, just under it.
    const SpectrumLine& line = l.lines[row];
    // Entry 2 of a row's five is the middle label, so its centre must match the midpoint of the
    // line.
    const SpectrumBox& mid = l.scale[5 * row + 2];
    QCOMPARE(mid.left + mid.width / 2, (line.x1 + line.x2) / 2);
    QCOMPARE(mid.top, line.y1 + 0.004 * l.window.height);
}

void TestSpectrumMap::placement_data()
{
    QTest::addColumn<QList<Spot>>("spots");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("fraction");   // of the way along the row's line
    // The zoomed row runs from 14.019 to 14.081, so 14.020 stands at 0.001 / 0.062 = 0.016 of the
    // line and 14.080 at 0.061 / 0.062 = 0.984.
    QTest::newRow("14.020 of two") << QList<Spot>{{10, 14.020f}, {20, 14.080f}} << 10 << true << 0.016;
    QTest::newRow("14.080 of two") << QList<Spot>{{10, 14.020f}, {20, 14.080f}} << 20 << true << 0.984;
    // A spot exactly on a band edge is not shown, while 14.001 is, at 0.001 / 0.350 = 0.0029. The
    // fraction in rows that are not shown is only a filler.
    QTest::newRow("14.000") << QList<Spot>{{10, 14.000f}} << 10 << false << 0.0;
    QTest::newRow("14.350") << QList<Spot>{{10, 14.350f}} << 10 << false << 0.0;
    QTest::newRow("14.001") << QList<Spot>{{10, 14.001f}} << 10 << true << 0.0029;
    QTest::newRow("5 MHz in no row") << QList<Spot>{{10, 5.0f}} << 10 << false << 0.0;
    // Slot 0 is placed but does not widen the zoom, so it can land past the end of the line:
    // (14.300 - 14.019) / 0.062 = 4.532.
    QTest::newRow("slot 0 beyond the zoomed line")
        << QList<Spot>{{0, 14.300f}, {10, 14.020f}, {20, 14.080f}} << 0 << true << 4.532;
}

void TestSpectrumMap::placement()
{
    QFETCH(QList<Spot>, spots);
    QFETCH(int, slot);
    QFETCH(bool, shown);
    QFETCH(double, fraction);
    SpectrumLayout l = designScreen();
    std::array<QString, SpectrumLayout::ScaleLabels> c;
    const SpotStore store = storeOf(spots);
    drawSpectrumScales(l, store, c);
    const auto placed = placeSpectrumSpots(l, c, store, kNow, 0);
    QCOMPARE(placed[slot].shown, shown);
    if (!shown)
        return;
    // The row is fixed at 4, so a data row that expects a shown spot must use a 20 m frequency.
    const SpectrumLine& line = l.lines[4];
    const SpectrumBox& b = l.spots[slot];
    QCOMPARE(b.top + b.height, line.y1);   // stands on the line
    // Turns the label's centre back into a share of the line's length, which makes the check
    // independent of the layout's units.
    const double along = (b.left + b.width / 2 - line.x1) / (line.x2 - line.x1);
    QVERIFY2(qAbs(along - fraction) < 0.001, qPrintable(QString::number(along)));
}

// Ages sit on both sides of the limits at 600, 1800 and 3600 seconds; reaching a limit already
// puts the spot in the next group.
void TestSpectrumMap::ageColours_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<QColor>("colour");   // invalid: not shown
    QTest::newRow("599 s") << 599 << QColor(0xFF, 0xFF, 0x80);
    QTest::newRow("600 s") << 600 << QColor(Qt::white);
    QTest::newRow("1799 s") << 1799 << QColor(Qt::white);
    QTest::newRow("1800 s") << 1800 << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("3599 s") << 3599 << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("3600 s") << 3600 << QColor();
}

void TestSpectrumMap::ageColours()
{
    QFETCH(int, age);
    QFETCH(QColor, colour);
    SpectrumLayout l = designScreen();
    std::array<QString, SpectrumLayout::ScaleLabels> c;
    const SpotStore store = storeOf({{SpotStore::Newest, 14.025f, age}});
    drawSpectrumScales(l, store, c);
    const auto placed = placeSpectrumSpots(l, c, store, kNow, 0);
    QCOMPARE(placed[SpotStore::Newest].shown, colour.isValid());
    if (colour.isValid())
        QCOMPARE(placed[SpotStore::Newest].colour, colour);
}

// Three states of slot 30 that must end the walk alike. Slots 20 and 0 hold fresh spots on other
// bands, which would show up if the walk went on.
void TestSpectrumMap::walkEndsAtAnHourOldSlot_data()
{
    QTest::addColumn<SpotStore>("store");
    SpotStore old = storeOf({{40, 14.025f}, {30, 7.010f, 3600}, {20, 21.010f}, {0, 28.010f}});
    QTest::newRow("hour-old spot in slot 30") << old;
    SpotStore removed = old;
    // Zero frequency marks a removed spot; its old arrival time remains and still ends the walk.
    removed.SpotFreqs[30] = 0;
    QTest::newRow("removed spot an hour old") << removed;
    SpotStore never = old;
    never.SpotFreqs[30] = 0;
    never.SpotCalls[30].clear();
    // An invalid time stands for a slot that was never used. It is set after storeOf, which would
    // otherwise fill it with a recent one.
    never.SpotTimes[30] = QDateTime();
    QTest::newRow("slot never filled") << never;
}

void TestSpectrumMap::walkEndsAtAnHourOldSlot()
{
    QFETCH(SpotStore, store);
    SpectrumLayout l = designScreen();
    std::array<QString, SpectrumLayout::ScaleLabels> c;
    drawSpectrumScales(l, store, c);
    const auto placed = placeSpectrumSpots(l, c, store, kNow, 0);
    QVERIFY(placed[40].shown);
    // The slot that ends the walk is itself looked at but not shown. Slot 29 has a recent time, so
    // only the stop at 30 can leave it unvisited.
    QVERIFY(placed[30].visited);
    for (int i = 30; i >= 0; --i)
        QVERIFY2(!placed[i].shown, qPrintable(QString::number(i)));
    QVERIFY(!placed[29].visited);
}

void TestSpectrumMap::toolTipGivesUtcArrival()
{
    SpotStore store = storeOf({{SpotStore::Newest, 14.025f, 0, QStringLiteral("W9XYZ")}});
    // Replaces the arrival time with 13:05:09, about 25 minutes before kNow and so still within
    // the hour.
    store.SpotTimes[SpotStore::Newest] = QDateTime(kNow.date(), QTime(13, 5, 9));
    SpectrumLayout l = designScreen();
    std::array<QString, SpectrumLayout::ScaleLabels> c;
    drawSpectrumScales(l, store, c);
    // The last argument is the hours to add to local time for UTC: 13:05:09 plus 5 gives 18:05:09.
    const auto placed = placeSpectrumSpots(l, c, store, kNow, 5);
    QCOMPARE(placed[SpotStore::Newest].toolTip, QStringLiteral("W9XYZ  14.025  18:05:09"));
    QCOMPARE(placed[SpotStore::Newest].caption, QStringLiteral("K1"));
}

void TestSpectrumMap::stretchToScreenAndWorkArea()
{
    // A screen twice the design width: horizontal places double, label fonts
    // grow by 1.5 only.
    SpectrumLayout l = spectrumDesignLayout();
    scaleSpectrumToScreen(l, 19200, 7200);
    QCOMPARE(l.window.width, 2 * 9480.0);
    // The doubled window is centred on the screen, leaving (19200 - 18960) / 2 = 120 twips at the
    // left.
    QCOMPARE(l.window.left, (19200 - 2 * 9480.0) / 2);
    QCOMPARE(l.window.top, (7200 - 6795.0) / 2);
    QCOMPARE(l.strips[2].left, 240.0);
    QCOMPARE(l.strips[2].width, 2 * 9255.0);
    QCOMPARE(l.strips[2].top, 1320.0);
    QCOMPARE(l.lines[2].x2, 2 * 9120.0);
    QCOMPARE(l.labelFontPt, 6.75 * 1.5);
    // Unlike the label font, the window font follows the window width over the 9600 design screen:
    // 8.25 * 1.975, about 16.3 points.
    QCOMPARE(l.windowFontPt, 8.25 * 2 * 9480 / 9600);

    // A work area below a top task bar: the map still sits at the corner,
    // with the work area's size, and its controls follow.
    fitSpectrumToWorkArea(l, 18960, 6000);
    QCOMPARE(l.window.left, 0.0);
    QCOMPARE(l.window.top, 0.0);
    QCOMPARE(l.window.width, 18960.0);
    QCOMPARE(l.window.height, 6000.0);
    // The work area is as wide as the window already was, so widths stay put; only vertical places
    // shrink, by 6000 / 6795, taking the strip's top from 1320 to about 1165.6.
    QCOMPARE(l.strips[2].width, 2 * 9255.0);
    QCOMPARE(l.strips[2].top, 1320.0 * 6000 / 6795);
    QCOMPARE(l.labelFontPt, 6.75 * 1.5);
}

void TestSpectrumMap::leftClickRemovesSpot()
{
    TestOwner t;
    t.owner.spots = storeOf({{48, 14.020f}, {SpotStore::Newest, 14.080f}});
    // 18:30 UTC with an offset of minus five hours gives a local time of 13:30, equal to kNow, so
    // the stored spots are 60 seconds old to the map.
    t.fake.clock.utc = kNow.addSecs(5 * 3600);
    t.fake.clock.localOffsetSecs = -5 * 3600;
    auto* map = t.owner.window<SpectrumMap>();
    map->show();
    auto* label = map->findChild<QLabel*>("lblDXSpot_48");
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(map->windowTitle(), QStringLiteral(" HF Spectrum Map"));
    QCOMPARE(map->pos(), QPoint(0, 0));
    QTest::mouseClick(label, Qt::LeftButton);
    QTRY_VERIFY(!label->isVisible());
    // Removal only zeroes the frequency and leaves the call in its slot.
    QCOMPARE(t.owner.spots.SpotFreqs[48], 0.0f);
    QCOMPARE(t.owner.spots.SpotCalls[48], QStringLiteral("K1ABC"));
    QVERIFY(map->findChild<QLabel*>("lblDXSpot_49")->isVisible());
    // The row no longer zooms onto the removed spot.
    QCOMPARE(map->findChild<QLabel*>("lblFreqSpot_20")->text(), QStringLiteral("14.000"));
}

void TestSpectrumMap::activationRedraws()
{
    TestOwner t;
    // 3000 seconds old at first; moving the clock on by 600 brings it to exactly 3600, the first
    // age that is not shown.
    t.owner.spots = storeOf({{SpotStore::Newest, 14.080f, 3000}});
    t.fake.clock.utc = kNow;
    t.fake.clock.localOffsetSecs = 0;
    auto* map = t.owner.window<SpectrumMap>();
    map->show();
    QVERIFY(QTest::qWaitForWindowActive(map, StateWaitMs));
    auto* label = map->findChild<QLabel*>("lblDXSpot_49");
    QVERIFY(label->isVisible());
    // The spot ages past the hour while the operator is in another window;
    // coming back to the map drops it.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, StateWaitMs));
    t.fake.clock.utc = kNow.addSecs(600);
    // Moving the clock alone must not redraw the map, which ties the later change to the
    // activation.
    QVERIFY(label->isVisible());
    map->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(map, StateWaitMs));
    QVERIFY(!label->isVisible());
}

void TestSpectrumMap::rightClickTunesFillsCallAndCloses()
{
    TestOwner t;
    t.makeLoggingStation(true);
    t.writeStationFile("log.txt", QByteArray());
    // The answer is queued before the logging window opens, so that it is ready when the question
    // about the log file comes up.
    t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // open the existing log
    auto* logging = t.owner.window<Infrm>();
    logging->show();
    t.owner.spots = storeOf({{SpotStore::Newest, 14.025f, 60, QStringLiteral("W9XYZ")}});
    t.fake.clock.utc = kNow.addSecs(5 * 3600);
    QList<float> tuned;
    t.owner.rigChangeFrequency = [&](float& mhz) {
        // Records the frequency before zeroing the argument. The later check on SpotFreqs shows
        // that the change does not reach the store.
        tuned << mhz;
        mhz = 0;   // the rig command may change its argument
    };
    bool clicked = false;
    // showSpectrumMap blocks, so the click is queued beforehand and runs inside the modal event
    // loop. The locals captured by reference stay alive because this function is still waiting
    // there.
    QTimer::singleShot(0, [&] {
        auto* map = t.owner.window<SpectrumMap>();
        auto* label = map->findChild<QLabel*>("lblDXSpot_49");
        QTRY_VERIFY(label->isVisible());
        QTest::mouseClick(label, Qt::RightButton);
        clicked = true;
    });
    t.owner.showSpectrumMap();   // modal until the right click hides it
    // A failed check inside the lambda returns only from the lambda; the flag shows that it ran to
    // its end.
    QVERIFY(clicked);
    QCOMPARE(tuned, QList<float>{14.025f});
    QCOMPARE(t.owner.spots.SpotFreqs[SpotStore::Newest], 14.025f);
    auto* call = logging->findChild<QLineEdit*>("txtCall");
    QCOMPARE(call->text(), QStringLiteral("W9XYZ"));
    QTRY_COMPARE(logging->focusWidget(), call);
    // The right click must leave the map unloaded, not merely hidden.
    QVERIFY(!t.owner.isLoaded<SpectrumMap>());
}

void TestSpectrumMap::visibleNeverLoadsTheMap()
{
    TestOwner t;
    QVERIFY(!t.owner.spectrumMapVisible());
    // Neither asking for visibility nor refreshing the labels may create the window. The window
    // call below does load it, so it has to come last.
    t.owner.spectrumMapLabelDisplay();
    QVERIFY(!t.owner.isLoaded<SpectrumMap>());
    t.owner.window<SpectrumMap>()->show();
    QVERIFY(t.owner.spectrumMapVisible());
}

// Supplies main with the application object that widgets need; the moc output is included because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSpectrumMap)
#include "tst_spectrummap.moc"
