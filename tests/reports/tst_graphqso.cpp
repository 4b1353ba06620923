// The rate graph window: its layout on the work area, the message for a short
// log, the curve and band strip where the figures put them, and the switch
// between the black and the white background.

#include "logging/LoggingWindow.h"
#include "logging/WinColor.h"
#include "reports/GraphLine.h"
#include "reports/GraphQSO.h"
#include "tests/support/Grabs.h"
#include "tests/support/TableHelpers.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace zr;

namespace {

const QColor Grey(0x80, 0x80, 0x80);

// Contacts every two minutes on 20 m for two hours, then after an hour's
// silence every two minutes on 40 m for two hours.
void fillLog(LogStore& log, int count = 120)
{
    const QDateTime base(QDate(2026, 3, 7), QTime(18, 0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const bool second = i >= count / 2;
        const QDateTime t = base.addSecs(i * 120 + (second ? 3600 : 0));
        LogRecord& r = log.rec[++log.LogCount];
        r.LogCall = QStringLiteral("K%1AA").arg(i);
        r.LogDate = t.toString(QStringLiteral("yyyy/MM/dd"));
        r.LogTime = t.toString(QStringLiteral("hh:mm:ss"));
        r.LogBand = second ? QStringLiteral("40") : QStringLiteral("20");
    }
}

QLabel* label(QWidget* w, const QString& name)
{
    return w->findChild<QLabel*>(name);
}

QColor textColour(QWidget* w, const QString& name)
{
    return label(w, name)->palette().color(QPalette::WindowText);
}

int pixel(double twips)
{
    return static_cast<int>(std::lrint(twips / 15.0));
}

// Whether a row of the window shows a colour somewhere between x0 and x1.
bool rowShows(const QImage& image, int y, int x0, int x1, const QColor& c)
{
    for (int x = x0; x <= x1; ++x)
        if (image.pixelColor(x, y) == c)
            return true;
    return false;
}

} // namespace

class TestGraphQso : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void fewContactsShowTheMessage();
    void layoutFillsTheWorkArea();
    void curveAndStripAtTheirPoints();
    void backgroundSwitch();
    void graphMenuShowsAndUnloads();
};

void TestGraphQso::fewContactsShowTheMessage()
{
    TestOwner t;
    fillLog(t.owner.log, 6);
    auto graph = std::make_unique<GraphQSO>(t.owner);
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Not Enough Contacts to Graph."});
    QCOMPARE(t.fake.dialogs.messages(),
             QStringList{"The graph will not display with less than 7 contacts.  The graph "
                         "becomes more meaningful as several hours of contest logging are "
                         "accumulated."});
    QCOMPARE(label(graph.get(), "lblY_16")->text(), QString("0"));
    QCOMPARE(label(graph.get(), "lblTime_7")->text(), QString("00:00"));
    QCOMPARE(label(graph.get(), "lblDate_7")->text(), QString("MM/DD"));
    // Nothing drawn: the whole picture is background.
    QImage plain(graph->canvas().size(), QImage::Format_RGB32);
    plain.fill(Qt::black);
    QCOMPARE(graph->canvas(), plain);
}

void TestGraphQso::layoutFillsTheWorkArea()
{
    TestOwner t;
    fillLog(t.owner.log);
    GraphQSO graph(t.owner);
    QCOMPARE(graph.windowTitle(),
             QString(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const double wr = work.width() / 640.0;
    const double hr = work.height() / 480.0;
    QCOMPARE(graph.width(), qRound(632 * wr));
    QCOMPARE(graph.height(), qRound(464 * hr));
    QCOMPARE(graph.minimumSize(), graph.maximumSize());
    QCOMPARE(graph.x(), work.x() + (work.width() - graph.width()) / 2);

    // The frame lines' ends follow the window's change of size.
    const GraphFrame f = graph.frame();
    QCOMPARE(f.left, 480 * double(graph.width()) / 632);
    QCOMPARE(f.right, 9240 * double(graph.width()) / 632);
    QCOMPARE(f.axis, 5880 * double(graph.height()) / 464);
    QCOMPARE(f.stripTop, 5900 * double(graph.height()) / 464);

    for (int k = 0; k <= 16; ++k)
        QVERIFY(label(&graph, QString("lblY_%1").arg(k)));
    for (int i = 0; i <= 14; ++i)
        QVERIFY(label(&graph, QString("lblDate_%1").arg(i)));
    QCOMPARE(label(&graph, "Label1")->text(), QString("Band "));
    QCOMPARE(graph.findChildren<GraphLine*>().size(), 21);
    QCOMPARE(graph.findChild<GraphLine*>("Line12")->lineColor(), Grey);

    struct Legend { const char* caption; QColor colour; };
    const Legend legend[] = {{"160", Qt::white}, {"80", Qt::blue},      {"40", Qt::red},
                             {"20", Qt::green},  {"15", QColor(128, 255, 255)},
                             {"10", Qt::magenta}, {"Other", Qt::yellow}};
    for (int i = 0; i < 7; ++i) {
        const QString name = QString("lblBnd_%1").arg(i);
        QCOMPARE(label(&graph, name)->text(), QString(legend[i].caption));
        QCOMPARE(textColour(&graph, name), legend[i].colour);
        QVERIFY(label(&graph, name)->font().bold());
    }
    // Every caption fits its label.
    for (QLabel* l : graph.findChildren<QLabel*>())
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
                 qPrintable(l->objectName()));
    auto* button = graph.findChild<QPushButton*>("Command1");
    QCOMPARE(button->text(), QString("Black Background"));
    QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
}

void TestGraphQso::curveAndStripAtTheirPoints()
{
    TestOwner t;
    fillLog(t.owner.log);
    GraphQSO graph(t.owner);
    graph.show();
    QVERIFY(t.fake.dialogs.shown.isEmpty());

    const BandColours bands{0xFFFFFF, 0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF80, 0xFF00FF, 0x00FFFF};
    const RateGraph g = computeRateGraph(t.owner.log, bands, 0x000000);
    QCOMPARE(g.stop, GraphStop::Complete);
    for (int k = 0; k <= 16; ++k)
        QCOMPARE(label(&graph, QString("lblY_%1").arg(k))->text(), g.rateLabels[k]);
    for (int i = 0; i <= 14; ++i) {
        QCOMPARE(label(&graph, QString("lblTime_%1").arg(i))->text(), g.timeLabels[i]);
        QCOMPARE(label(&graph, QString("lblDate_%1").arg(i))->text(), g.dateLabels[i]);
    }
    // The locale does not change the patterns.
    QCOMPARE(label(&graph, "lblY_16")->text(), QString("30.0"));
    QCOMPARE(label(&graph, "lblDate_0")->text(), QString("03/07"));
    QCOMPARE(label(&graph, "lblTime_14")->text(), QString("22:58"));

    const GraphFrame f = graph.frame();
    const GraphGeometry at(f, g.PlotMin, g.PlotMax);
    const QImage& canvas = graph.canvas();
    const int stripRow = pixel((f.stripTop + f.stripBottom) / 2);
    // The curve passes through each point; the strip shows the band of the
    // stretch (20 m, then 40 m) and nothing over the silent hour.
    for (int i : {40, 300, 700, 1000, 1400}) {
        QCOMPARE(canvas.pixelColor(pixel(at.x(i)), pixel(at.y(g.PlotRate[i]))), QColor(Qt::blue));
    }
    QCOMPARE(canvas.pixelColor(pixel(at.x(300)), stripRow), QColor(Qt::green));
    QCOMPARE(canvas.pixelColor(pixel(at.x(1000)), stripRow), QColor(Qt::red));
    QCOMPARE(g.PlotRate[700], 0.0f);
    QCOMPARE(canvas.pixelColor(pixel(at.x(700)), stripRow), QColor(Qt::black));
    // The flat top of the curve lies 99.75 % up the plot.
    QCOMPARE(pixel(at.y(g.PlotMax)), pixel(f.axis - 0.9975 * (f.axis - f.top)));
    QVERIFY(rowShows(canvas, pixel(at.y(g.PlotMax)), pixel(at.x(300)), pixel(at.x(310)),
                     Qt::blue));

    // What the window shows is the drawing, and it survives a repaint.
    graph.repaint();
    QCOMPARE(graph.grab().toImage().pixelColor(pixel(at.x(300)), stripRow), QColor(Qt::green));
    QVERIFY(keepGrab(&graph, "GraphQSO-black"));
}

void TestGraphQso::backgroundSwitch()
{
    TestOwner t;
    fillLog(t.owner.log);
    GraphQSO graph(t.owner);
    graph.show();
    auto* button = graph.findChild<QPushButton*>("Command1");
    auto* grid = graph.findChild<GraphLine*>("Line12");
    const int gridRow = pixel(grid->y1());
    const int x0 = pixel(grid->x1()), x1 = pixel(grid->x2());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QString("White Background"));
    QCOMPARE(graph.backgroundColour(), std::uint32_t(0xFFFFFF));
    QCOMPARE(graph.canvas().pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(textColour(&graph, "lblY_3"), QColor(Qt::black));
    QCOMPARE(textColour(&graph, "lblTime_3"), QColor(Qt::black));
    QCOMPARE(textColour(&graph, "lblDate_3"), QColor(Qt::black));
    QCOMPARE(textColour(&graph, "Label1"), QColor(Qt::black));
    QCOMPARE(textColour(&graph, "lblBnd_0"), QColor(Qt::white));   // the legend keeps its colours
    for (GraphLine* line : graph.findChildren<GraphLine*>())
        QCOMPARE(line->lineColor(), QColor(Qt::black));
    // Redrawn on white: the curve is there again.
    const RateGraph g = computeRateGraph(
        t.owner.log, {0xFFFFFF, 0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF80, 0xFF00FF, 0x00FFFF},
        0xFFFFFF);
    const GraphGeometry at(graph.frame(), g.PlotMin, g.PlotMax);
    QCOMPARE(graph.canvas().pixelColor(pixel(at.x(300)), pixel(at.y(g.PlotRate[300]))),
             QColor(Qt::blue));
    QVERIFY(rowShows(graph.grab().toImage(), gridRow, x0, x1, Qt::black));
    QVERIFY(keepGrab(&graph, "GraphQSO-white"));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QString("Black Background"));
    QCOMPARE(graph.canvas().pixelColor(1, 1), QColor(Qt::black));
    QCOMPARE(textColour(&graph, "lblY_3"), QColor(Qt::white));
    // The grid comes back white, not grey.
    QCOMPARE(grid->lineColor(), QColor(Qt::white));
    const QImage shown = graph.grab().toImage();
    QVERIFY(rowShows(shown, gridRow, x0, x1, Qt::white));
    QVERIFY(!rowShows(shown, gridRow, x0, x1, Grey));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(keepGrab(&graph, "GraphQSO-black-again"));
}

// "&Graph" shows the graph modally, always on black, and unloads it when it
// closes; a short log gets the message first.
void TestGraphQso::graphMenuShowsAndUnloads()
{
    TestOwner t;
    t.makeLoggingStation(false);
    t.writeStationFile(LogFileName, logRecordLine(homeStateContact("W1AW")));
    t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
    Outfrm* w = t.owner.window<Outfrm>();
    w->show();
    QStringList captions;
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto* graph = qobject_cast<GraphQSO*>(QApplication::activeModalWidget())) {
            auto* button = graph->findChild<QPushButton*>("Command1");
            captions << button->text();
            if (captions.size() == 1)
                button->click();   // to white; the next opening starts on black again
            graph->close();
        }
    });
    answer.start();
    for (int opening = 0; opening < 2; ++opening) {
        w->findChild<QAction*>("mnuGraph")->trigger();
        QTRY_VERIFY(!t.owner.isLoaded<GraphQSO>());
    }
    QCOMPARE(captions, (QStringList{"Black Background", "Black Background"}));
    // At each opening and at the redraw after the switch.
    QCOMPARE(t.fake.dialogs.titles().count("Not Enough Contacts to Graph."), 3);
}

QTEST_MAIN(TestGraphQso)
#include "tst_graphqso.moc"
