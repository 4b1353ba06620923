// Window scaling: sizes, positions and fonts for a given screen, without a
// real screen (the screen size is passed in).

#include "platform/fake/FakePlatform.h"
#include "ui/ResizeForm.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QtTest>

using namespace zr;

namespace {

QFont font(double points)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    return f;
}

// A small window at design size: 200 x 100 pixels (3000 x 1500 twips).
struct Window {
    QDialog w;
    QPushButton* button = new QPushButton(&w);
    QComboBox* combo = new QComboBox(&w);
    QLabel* image = new QLabel(&w);
    QGroupBox* frame = new QGroupBox(&w);
    QLabel* inFrame = new QLabel(frame);
    QTreeWidget* listView = new QTreeWidget(&w);
    QFrame* line = new QFrame(&w);
    QSlider* other = new QSlider(&w);

    Window()
    {
        w.setFont(font(8));
        w.resize(200, 100);
        button->setGeometry(10, 20, 50, 30);
        button->setFont(font(8));
        combo->setGeometry(10, 60, 80, 21);
        combo->setFont(font(10));
        QPixmap pm(4, 4);
        pm.fill(Qt::black);
        image->setPixmap(pm);
        image->setGeometry(100, 10, 40, 20);
        frame->setGeometry(100, 40, 90, 50);
        inFrame->setGeometry(5, 10, 40, 20);   // inherits the window's 8 pt
        listView->setGeometry(0, 0, 10, 10);
        listView->setColumnCount(2);
        listView->header()->setMinimumSectionSize(1);
        listView->header()->setStretchLastSection(false);
        listView->header()->resizeSection(0, 40);
        listView->header()->resizeSection(1, 20);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(0, 90, 200, 3);
        other->setGeometry(150, 0, 20, 40);
    }
};

} // namespace

class TestResizeForm : public QObject {
    Q_OBJECT
private slots:
    void designScreenChangesNothingButLiftsTheWindow()
    {
        Window t;
        FakeDialogs dialogs;
        ResizeForm(t.w, QSize(640, 480), &dialogs);
        QCOMPARE(t.w.size(), QSize(200, 100));
        // left (640 - 200) / 2; top (480 - 100) / 2 less 170 twips (11.33 px)
        QCOMPARE(t.w.pos(), QPoint(220, 179));
        QCOMPARE(t.button->geometry(), QRect(10, 20, 50, 30));
        QCOMPARE(t.w.font().pointSizeF(), 8.0);
        QCOMPARE(t.button->font().pointSizeF(), 8.0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void fontsFollowTheSmallerRatio_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("windowFont");    // always by the height ratio
        QTest::addColumn<double>("controlFont");   // by the smaller ratio
        QTest::newRow("wide 1920x1080: wr 3, hr 2.25") << QSize(1920, 1080) << 18.0 << 18.0;
        QTest::newRow("narrow 800x1200: wr 1.25, hr 2.5") << QSize(800, 1200) << 20.0 << 10.0;
        QTest::newRow("4:3 1280x960: equal ratios") << QSize(1280, 960) << 16.0 << 16.0;
    }
    void fontsFollowTheSmallerRatio()
    {
        QFETCH(QSize, screen);
        QFETCH(double, windowFont);
        QFETCH(double, controlFont);
        Window t;
        ResizeForm(t.w, screen, nullptr);
        QCOMPARE(t.w.font().pointSizeF(), windowFont);
        QCOMPARE(t.button->font().pointSizeF(), controlFont);
        // A control that only inherited the window's font is scaled once, not twice.
        QCOMPARE(t.inFrame->font().pointSizeF(), controlFont);
    }

    void sizesAndPositionsScaleByTheirOwnRatio()
    {
        Window t;
        ResizeForm(t.w, QSize(1920, 1080), nullptr);   // wr 3, hr 2.25
        QCOMPARE(t.w.size(), QSize(600, 225));
        // left (1920 - 600) / 2 = 660; top (1080 - 225) / 2 - 11.33 = 416.17
        QCOMPARE(t.w.pos(), QPoint(660, 416));
        QCOMPARE(t.button->geometry(), QRect(30, 45, 150, 68));
        // The combo box keeps its height; its font scales.
        QCOMPARE(t.combo->geometry(), QRect(30, 135, 240, 21));
        QCOMPARE(t.combo->font().pointSizeF(), 22.5);
        // An image is moved and sized but keeps its font.
        QCOMPARE(t.image->geometry(), QRect(300, 23, 120, 45));
        QCOMPARE(t.image->font().pointSizeF(), 8.0 * 2.25);   // only the window's, inherited
        // Controls inside a frame keep their place in it.
        QCOMPARE(t.frame->geometry(), QRect(300, 90, 270, 113));
        QCOMPARE(t.inFrame->geometry(), QRect(15, 23, 120, 45));
        // List view columns follow the width ratio.
        QCOMPARE(t.listView->header()->sectionSize(0), 120);
        QCOMPARE(t.listView->header()->sectionSize(1), 60);
        // A line's ends move; its thickness stays.
        QCOMPARE(t.line->geometry(), QRect(0, 203, 600, 3));
        // Anything else is left as designed.
        QCOMPARE(t.other->geometry(), QRect(150, 0, 20, 40));
    }

    void emptyScreenIsReportedAndLeavesTheWindow()
    {
        Window t;
        FakeDialogs dialogs;
        ResizeForm(t.w, QSize(0, 0), &dialogs);
        QCOMPARE(dialogs.titles(), QStringList{"Form Resize Error"});
        QCOMPARE(t.w.size(), QSize(200, 100));
        QCOMPARE(t.button->geometry(), QRect(10, 20, 50, 30));
    }

    void resizeToKeepSizeTakesTheTarget()
    {
        Window t;
        // 9000 x 6000 twips = 600 x 400 pixels, centred exactly on the target.
        ResizeFormTo(t.w, 9000, 6000, 9600, 7200, 1, 1.0f, QString(), nullptr);
        QCOMPARE(t.w.size(), QSize(600, 400));
        QCOMPARE(t.w.pos(), QPoint(0, 0));
        // Controls follow the client area: x 3, y 4.
        QCOMPARE(t.button->geometry(), QRect(30, 80, 150, 120));
        QCOMPARE(t.combo->geometry().height(), 84);
        QCOMPARE(t.button->font().pointSizeF(), 24.0);
    }

    void resizeToFontFactor_data()
    {
        QTest::addColumn<float>("target");      // twips, both ways, design 9600 x 7200
        QTest::addColumn<float>("fontScale");
        QTest::addColumn<double>("controlFont");
        // Grown to twice the size: F = (2 - 1) x 0.5 + 1 = 1.5.
        QTest::newRow("grown, damped") << 2.0f << 0.5f << 12.0;
        QTest::newRow("grown, undamped") << 2.0f << 1.0f << 16.0;
        // Shrunk to half: the new height is not above the old one, F = r.
        QTest::newRow("shrunk, damping ignored") << 0.5f << 0.5f << 4.0;
    }
    void resizeToFontFactor()
    {
        QFETCH(float, target);
        QFETCH(float, fontScale);
        QFETCH(double, controlFont);
        Window t;
        ResizeFormTo(t.w, 9600 * target, 7200 * target, 9600, 7200, 0, fontScale, QString(),
                     nullptr);
        QCOMPARE(t.w.size(), QSize(qRound(200 * target), qRound(100 * target)));
        QCOMPARE(t.button->font().pointSizeF(), controlFont);
        QCOMPARE(t.w.font().pointSizeF(), controlFont);
        QCOMPARE(t.button->font().family(), QStringLiteral("Liberation Sans"));
    }

    void resizeToSetsTheFontName()
    {
        Window t;
        ResizeFormTo(t.w, 9600, 7200, 9600, 7200, 0, 1.0f, QStringLiteral("Arial"), nullptr);
        QCOMPARE(t.w.font().family(), QStringLiteral("Arial"));
        QCOMPARE(t.button->font().family(), QStringLiteral("Arial"));
        QCOMPARE(t.image->font().family(), QStringLiteral("Arial"));   // inherited only
        QCOMPARE(t.w.size(), QSize(200, 100));
        QCOMPARE(t.w.pos(), QPoint(220, 190));   // exactly centred, no lift
    }
};

QTEST_MAIN(TestResizeForm)
#include "tst_resizeform.moc"
