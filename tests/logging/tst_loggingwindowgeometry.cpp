// The logging window's sizing arithmetic and colour values, without a window.

#include "logging/FormGeometry.h"
#include "logging/WinColor.h"

#include <QtTest>

using namespace zr;

namespace {

// A window at its design size with a label, a side list pair and the guide line.
FormGeometry designForm()
{
    // Lengths are in units of 15 to the pixel, so 9600 by 7200 stands for a 640 by 480 screen, the
    // base of the scaling ratios below.
    FormGeometry f;
    f.width = 9600;
    f.height = 7200;
    f.fontSize = 8.25;
    ControlGeometry label{QStringLiteral("lblDialog"), ControlKind::Label, 60, 2895, 2790, 600};
    label.fontSize = 11.25;
    ControlGeometry list1{QStringLiteral("List1"), ControlKind::ListBox, 2910, 3150, 1110, 1500};
    ControlGeometry list2{QStringLiteral("List2"), ControlKind::ListBox, 4065, 3150, 1110, 1500};
    // A line is placed by its end points, so its rectangle is left unset. That is why the tests
    // read x2 and y1 for it and the loop over controls stops before it.
    ControlGeometry line3{QStringLiteral("Line3"), ControlKind::Line};
    line3.x1 = 60;
    line3.x2 = 9420;
    line3.y1 = line3.y2 = 5977.5;
    // The tests reach controls by position: 0 is the label, 1 and 2 are the lists, 3 is the guide
    // line. A new control belongs at the end.
    f.controls = {label, list1, list2, line3};
    f.recentColumns = {530, 850};
    f.spotColumns = {1040, 0};
    return f;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The sizing functions change the form they are given, so each test that needs a form
// builds its own.
class TestLoggingWindowGeometry : public QObject {
    Q_OBJECT
private slots:
    void scalesFromDesignToScreen_data()
    {
        QTest::addColumn<double>("screenW");
        QTest::addColumn<double>("screenH");
        // 1920 x 1080: wider than the design's 4:3, fonts follow the height.
        QTest::newRow("1920x1080") << 28800.0 << 16200.0;
        // 1024 x 768: the same ratio both ways.
        QTest::newRow("1024x768") << 15360.0 << 11520.0;
        // 1280 x 1024: taller, fonts follow the width.
        QTest::newRow("1280x1024") << 19200.0 << 15360.0;
    }
    void scalesFromDesignToScreen()
    {
        QFETCH(double, screenW);
        QFETCH(double, screenH);
        FormGeometry f = designForm();
        // At 1920 x 1080 the width ratio is 3, giving 28440 of 28800 units and a left edge of 180.
        // The height is still the full design height, so the top is 0.
        f.width = 9480;   // a window narrower than the design screen is centred
        scaleFormToScreen(f, screenW, screenH);
        const double rw = screenW / 9600, rh = screenH / 7200;
        QCOMPARE(f.width, 9480 * rw);
        QCOMPARE(f.height, screenH);
        QCOMPARE(f.left, (screenW - 9480 * rw) / 2);
        QCOMPARE(f.top, 0.0);
        // The window's own font follows its scaled width against 9600, here 8.25 * 28440 / 9600 =
        // 24.44, and not the smaller ratio that its controls use.
        QVERIFY(qFuzzyCompare(f.fontSize, 8.25 * f.width / 9600));
        const ControlGeometry& label = f.controls[0];
        QVERIFY(qFuzzyCompare(label.left, 60 * rw));
        QVERIFY(qFuzzyCompare(label.top, 2895 * rh));
        QVERIFY(qFuzzyCompare(label.width, 2790 * rw));
        QVERIFY(qFuzzyCompare(label.height, 600 * rh));
        // With ratios of 3 and 2.25 the label's font becomes 11.25 * 2.25 = 25.31; the larger
        // ratio would let the text outgrow the label's height.
        QVERIFY(qFuzzyCompare(label.fontSize, 11.25 * std::min(rw, rh)));
        const ControlGeometry& line = f.controls[3];
        QVERIFY(qFuzzyCompare(line.x2, 9420 * rw));
        QVERIFY(qFuzzyCompare(line.y1, 5977.5 * rh));
        // Column widths are a share of the scaled window's width.
        QCOMPARE(columnWidths({530, 0}, 28800), (std::vector<double>{1590, 0}));
    }

    void shrinksToAPercentOfTheScreen()
    {
        FormGeometry f = designForm();
        scaleFormToScreen(f, 28800, 16200);
        // A copy of the screen-sized layout, because the percentage applies to that and not to the
        // design.
        const FormGeometry full = f;
        scaleFormToPercent(f, 80, 28800, 16200);
        // 80 % of 28800 by 16200, with half of what remains on each side: (28800 - 23040) / 2 =
        // 2880 and (16200 - 12960) / 2 = 1620.
        QCOMPARE(f.width, 23040.0);
        QCOMPARE(f.height, 12960.0);
        QCOMPARE(f.left, 2880.0);
        QCOMPARE(f.top, 1620.0);
        QVERIFY(qFuzzyCompare(f.fontSize, full.fontSize * 0.8));
        for (std::size_t i = 0; i < 3; ++i) {
            // qFuzzyCompare is relative and cannot match a value against zero; adding 1 to both
            // sides keeps it usable for a left edge at or near zero.
            QVERIFY(qFuzzyCompare(f.controls[i].left + 1, full.controls[i].left * 0.8 + 1));
            QVERIFY(qFuzzyCompare(f.controls[i].top, full.controls[i].top * 0.8));
            QVERIFY(qFuzzyCompare(f.controls[i].height, full.controls[i].height * 0.8));
            QVERIFY(qFuzzyCompare(f.controls[i].fontSize, full.controls[i].fontSize * 0.8));
        }
        QVERIFY(qFuzzyCompare(f.controls[3].y1, full.controls[3].y1 * 0.8));
        QVERIFY(qFuzzyCompare(f.recentColumns[1], full.recentColumns[1] * 0.8));
        QVERIFY(qFuzzyCompare(f.spotColumns[0], full.spotColumns[0] * 0.8));
    }

    void fitsToTheWorkAreaAndBack()
    {
        FormGeometry f = designForm();
        scaleFormToScreen(f, 28800, 16200);
        f.spotColumns = {3120, 0};
        f.recentColumns = {1590};
        const FormGeometry full = f;
        fitFormToArea(f, 28800, 15600);   // a 40-pixel taskbar
        QCOMPARE(f.left, 0.0);
        QCOMPARE(f.top, 0.0);
        QCOMPARE(f.height, 15600.0);
        // Only the height differs, so only vertical values change: the first list's top goes from
        // 7087.5 to 7087.5 * 15600 / 16200 = 6825.
        const double rh = 15600.0 / 16200.0;
        QVERIFY(qFuzzyCompare(f.controls[1].top, full.controls[1].top * rh));
        QVERIFY(qFuzzyCompare(f.controls[1].height, full.controls[1].height * rh));
        QCOMPARE(f.controls[1].width, full.controls[1].width);
        QCOMPARE(f.controls[0].fontSize, full.controls[0].fontSize);   // fonts stay
        QVERIFY(qFuzzyCompare(f.controls[3].y1, full.controls[3].y1 * rh));
        QCOMPARE(f.recentColumns, full.recentColumns);
        // Back to the whole screen: scaled from the present layout.
        fitFormToArea(f, 28800, 16200);
        QVERIFY(qFuzzyCompare(f.controls[1].top, full.controls[1].top));
        QVERIFY(qFuzzyCompare(f.controls[3].y1, full.controls[3].y1));
    }

    void sideListsEndAtTheGuideLine()
    {
        FormGeometry f = designForm();
        f.find(QStringLiteral("Line3"))->y1 = 5962;
        // The first list reaches from its top to the line: 5962 - 3150 = 2812. The second list is
        // cut to whole pixels: 2812 / 15 is 187.47, and 187 * 15 = 2805.
        QVERIFY(sizeSideLists(f, {QStringLiteral("List2")}));
        QCOMPARE(f.find(QStringLiteral("List1"))->height, 2812.0);
        // The second list takes the first one's height as the window applies it.
        QCOMPARE(f.find(QStringLiteral("List2"))->height, 2805.0);

        f.find(QStringLiteral("Line3"))->y1 = 3000;   // above the lists
        // The height would be 3000 - 3150 = -150, so the call reports false and leaves the earlier
        // height in place.
        QVERIFY(!sizeSideLists(f, {QStringLiteral("List2")}));
        QCOMPARE(f.find(QStringLiteral("List1"))->height, 2812.0);
    }

    void formSizeAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("stored");
        // Accepted answers are held within 30 to 100; -1 marks an answer that is refused.
        QTest::newRow("above 100") << "120" << 100;
        QTest::newRow("below 30") << "10" << 30;
        // Both 95.5 and 96.5 give 96, which tells rounding to even apart from rounding halves up.
        QTest::newRow("half rounds to even, up") << "95.5" << 96;
        QTest::newRow("half rounds to even, down") << "96.5" << 96;
        QTest::newRow("just over 100") << "100.4" << 100;
        QTest::newRow("spaces") << " 75 " << 75;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("empty or cancelled") << "" << -1;
        // The whole answer must be a number; leading digits are not enough.
        QTest::newRow("number then letters") << "90%" << -1;
    }
    void formSizeAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(int, stored);
        QCOMPARE(formSizeFromAnswer(answer), stored);
    }

    void coloursAreBlueGreenRed_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<QColor>("colour");
        // The highest of the three bytes is blue, so 0x800000 is blue 128 with no red.
        QTest::newRow("navy") << uint(0x800000) << QColor(0, 0, 128);
        QTest::newRow("teal") << uint(0xC0C000) << QColor(0, 192, 192);
        QTest::newRow("dupe red") << uint(255) << QColor(255, 0, 0);
        QTest::newRow("dark red") << uint(0x0000C0) << QColor(192, 0, 0);
        // Three different bytes show up any swap of channels that a grey or a single-channel
        // colour would hide.
        QTest::newRow("mixed") << uint(0x123456) << QColor(0x56, 0x34, 0x12);
    }
    void coloursAreBlueGreenRed()
    {
        QFETCH(uint, value);
        QFETCH(QColor, colour);
        QCOMPARE(colorFromBgr(value), colour);
        QCOMPARE(bgrFromColor(colour), value);
    }

    void buttonFaceIsTheSystemColour()
    {
        // The palette holds a colour of its own, so a match proves the value is looked up there
        // and not split into bytes.
        QPalette pal;
        pal.setColor(QPalette::Button, QColor(1, 2, 3));
        QCOMPARE(colorFromBgr(ColorButtonFace, pal), QColor(1, 2, 3));
    }
};

// The guiless main creates no QApplication, so a test that needs a widget does not belong here.
QTEST_GUILESS_MAIN(TestLoggingWindowGeometry)
#include "tst_loggingwindowgeometry.moc"
