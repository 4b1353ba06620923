/*
 * Checks how the spot area at the bottom of a window is planned, placed and given room.
 * planSpotArea turns the area shown, the user's choice and the connection into a new state plus
 * step flags. placeSpotArea computes the panel, axis and scale positions, and spotLabelLeft and
 * spotLabelTop then place labels from that axis. scaleControlsVertically squeezes the form's
 * controls and stretches them back.
 */
#include "logging/SpotAreaRules.h"

#include <QtTest>

using namespace zr;

// Lets the enum travel through QVariant, which holds the values of the test table. The macro has
// to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(zr::SpotArea)

class TestSpotAreaRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transitions_data();
    void transitions();
    void placementFillsBottomOfWindow();
    void squeezeAndStretchEveryControl();
};

void TestSpotAreaRules::transitions_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("listChosen");
    QTest::addColumn<SpotArea>("before");
    QTest::addColumn<SpotArea>("after");
    QTest::addColumn<QString>("steps");   // s switch, o open, r remove
    QTest::addColumn<int>("flag");        // -1 unchanged, 0 cleared, 1 set

    using A = SpotArea;
    struct Case { const char* name; const char* conn; bool list; A before, after; const char* steps; int flag; };
    // A connection of None, in any letter case, always ends with no area; the other names used
    // here allow one. If the area shown is not the chosen kind, a switch is planned even when the
    // area is then removed, as in the two "sr" rows. The flag is set when the plan ends in a newly
    // shown band map, cleared on other changes, and left alone when nothing changes.
    const Case cases[] = {
        {"none stays none (list)", "None", true, A::None, A::None, "", -1},
        {"none stays none (map)", "none", false, A::None, A::None, "", -1},
        {"none removes list", "None", true, A::List, A::None, "r", 0},
        {"none removes band map", "None", false, A::BandMap, A::None, "r", 0},
        {"none switches then removes", "NONE", false, A::List, A::None, "sr", 0},
        {"none, map shown, list wanted", "None", true, A::BandMap, A::None, "sr", 0},
        {"opens list", "Telnet", true, A::None, A::List, "o", 0},
        {"opens band map", "TNC", false, A::None, A::BandMap, "o", 1},
        {"band map to list", "Telnet", true, A::BandMap, A::List, "s", 0},
        {"list to band map", "AGW Packet Engine", false, A::List, A::BandMap, "s", 1},
        {"list again", "Telnet", true, A::List, A::List, "", -1},
        {"band map again", "Telnet", false, A::BandMap, A::BandMap, "", -1},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << QString(c.conn) << c.list << c.before << c.after
                              << QString(c.steps) << c.flag;
}

void TestSpotAreaRules::transitions()
{
    QFETCH(QString, connection);
    QFETCH(bool, listChosen);
    QFETCH(SpotArea, before);
    QFETCH(SpotArea, after);
    QFETCH(QString, steps);
    QFETCH(int, flag);
    const SpotAreaPlan p = planSpotArea(before, listChosen, connection);
    QCOMPARE(p.after, after);
    // The letters are added in a fixed order, so "sr" proves that both steps are planned, not
    // which of them runs first.
    QString got;
    if (p.switchForm) got += 's';
    if (p.openArea) got += 'o';
    if (p.removeArea) got += 'r';
    QCOMPARE(got, steps);
    // The flag is optional: no value means it must be left as it is, which the table writes as -1.
    QCOMPARE(p.bandMapFlag ? int(*p.bandMapFlag) : -1, flag);
}

void TestSpotAreaRules::placementFillsBottomOfWindow()
{
    // The panel starts at 6000 and ends at 6600, hence a height of 600. Left and width are 1 % and
    // 97 % of 9600.
    const SpotAreaPlacement p =
        placeSpotArea(6000, 9600, 7200, 6600, 300, {600, 600, 600, 600, 600});
    QCOMPARE(p.top, 6000.0);
    QCOMPARE(p.height, 600.0);
    QCOMPARE(p.left, 96.0);
    QCOMPARE(p.width, 9312.0);
    // The axis is inset by 150 on both sides, half of the 300 passed for the label width, so it
    // runs from 246 to 9258.
    QCOMPARE(p.axisX1, 246.0);
    QCOMPARE(p.axisX2, 96.0 + 9312.0 - 150.0);
    QCOMPARE(p.axisY, 6300.0);
    // The gap of 28.8 is 0.4 % of the height 7200; spotLabelTop uses the same gap on the other
    // side of the axis.
    QCOMPARE(p.scaleTop, 6300.0 + 28.8);
    // Scale texts are 600 wide and centred on their points, so half of that is taken off. The
    // first one starts at -54: it is not pushed back inside the panel.
    QCOMPARE(p.scaleLeft[0], 246.0 - 300.0);
    QCOMPARE(p.scaleLeft[2], (246.0 + 9258.0) / 2 - 300.0);
    QCOMPARE(p.scaleLeft[4], 9258.0 - 300.0);
    // A spot label centred on the axis' ends stays inside the panel.
    QCOMPARE(spotLabelLeft(p.axisX1, p.axisX2, 0.0, 300), p.left);
    QCOMPARE(spotLabelLeft(p.axisX1, p.axisX2, 1.0, 300), p.left + p.width - 300);
    QCOMPARE(spotLabelTop(p.axisY, 200, 7200), 6300.0 - 200.0 - 28.8);
}

void TestSpotAreaRules::squeezeAndStretchEveryControl()
{
    FormGeometry form;
    ControlGeometry label{.name = "Label1", .kind = ControlKind::Label,
                          .left = 100, .top = 1000, .width = 500, .height = 300};
    ControlGeometry list{.name = "List1", .kind = ControlKind::ListBox,
                         .left = 100, .top = 4000, .width = 500, .height = 2000};
    ControlGeometry line{.name = "Line3", .kind = ControlKind::Line,
                         .x1 = 0, .y1 = 7000, .x2 = 900, .y2 = 7000};
    // The controls are copied into the form, so results must be read from form.controls and not
    // from the three local variables.
    form.controls = {label, list, line};

    // The lowest bottom edge counts controls, not lines.
    QCOMPARE(scaleControlsVertically(form, SpotAreaSqueeze), 5400.0);
    // Squeezing multiplies vertical positions and sizes by 0.9. The list box ends at (4000 + 2000)
    // * 0.9 = 5400, which is the returned value, although the line lies lower at 6300.
    QCOMPARE(form.controls[0].top, 900.0);
    QCOMPARE(form.controls[0].height, 270.0);
    QCOMPARE(form.controls[0].left, 100.0);   // across, nothing moves
    QCOMPARE(form.controls[0].width, 500.0);
    QCOMPARE(form.controls[2].y1, 6300.0);
    QCOMPARE(form.controls[2].x2, 900.0);

    // Stretching has to undo the squeeze closely, since the form keeps no original sizes here to
    // go back to.
    scaleControlsVertically(form, SpotAreaStretch);
    // A small tolerance allows for rounding in the two factors, but not for a coarse one: 3600 *
    // 1.11 would give 3996 instead of 4000.
    QVERIFY(qAbs(form.controls[1].top - 4000) < 0.001);
    QVERIFY(qAbs(form.controls[1].height - 2000) < 0.001);
    QVERIFY(qAbs(form.controls[2].y2 - 7000) < 0.001);
}

QTEST_MAIN(TestSpotAreaRules)
#include "tst_spotarearules.moc"
