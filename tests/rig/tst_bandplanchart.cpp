#include "rig/BandPlanChart.h"
#include "rig/frmBandPlan.h"
#include "tests/rig/RigStation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace zr;

namespace {

// Four bands, each there for a reason: 80 m with Extra and Technician rows
// (a bar in both classes); 2 m with a Technician row only (no Extra bar);
// 23 cm for the grouped thousands; 630 m for edges below 1 MHz, its Extra
// row in lower-case "cw" (drawn as phone).
const QByteArray kPlan =
    "\"January 1, 2026\"\r\n"
    "\"80\",\"O\",\"PH\",3.5,4\r\n"
    "\"80\",\"T\",\"CW\",3.525,3.6\r\n"
    "\"80\",\"E\",\"CW\",3.5,3.6\r\n"
    "\"80\",\"E\",\"PH\",3.6,4\r\n"
    "\"2\",\"O\",\"PH\",144,148\r\n"
    "\"2\",\"T\",\"PH\",144.1,148\r\n"
    "\"23\",\"O\",\"PH\",1240,1300\r\n"
    "\"23\",\"E\",\"PH\",1240,1300\r\n"
    "\"630\",\"O\",\"CW\",.472,.479\r\n"
    "\"630\",\"E\",\"cw\",.472,.479\r\n";

// A date and n rows: bands "B1", "B2", ... each an "O" row and an Extra row,
// the last band short of its Extra row when n is odd.
QByteArray rowsFile(int n)
{
    QByteArray out = "\"May 2026\"\r\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray band = "\"B" + QByteArray::number(i / 2 + 1) + "\"";
        out += band + (i % 2 ? ",\"E\",\"CW\",10.1,10.15\r\n" : ",\"O\",\"CW\",10,11\r\n");
    }
    return out;
}

struct Chart {
    TestOwner t;
    frmBandPlan* w = nullptr;

    // Opens the chart on a station folder holding this "BandPlan.txt" (none
    // when null; a folder of that name instead when asked).
    explicit Chart(const QByteArray& plan, bool folderInstead = false)
    {
        if (folderInstead)
            QDir(t.fake.env.current).mkdir("BandPlan.txt");
        else if (!plan.isNull())
            t.writeStationFile("BandPlan.txt", plan);
        w = t.owner.window<frmBandPlan>();
        w->show();
    }
    QLabel* label(const QString& name) const { return w->findChild<QLabel*>(name); }
    QString text(const char* name) const { return label(QString::fromLatin1(name))->text(); }
    // The captions of one family of chart labels, "blbl1", "blbl2", ...,
    // checking that they are numbered from 1 without a gap.
    QStringList family(const char* prefix) const
    {
        QStringList captions;
        int count = 0;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->objectName().startsWith(QLatin1String(prefix)))
                ++count;
        for (int n = 1; n <= count; ++n) {
            QLabel* l = label(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n));
            if (!l)
                return {QStringLiteral("gap at %1").arg(n)};
            captions << l->text();
        }
        return captions;
    }
    void click(const char* button) const
    {
        QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    QStringList messages() const { return t.fake.dialogs.messages(); }
};

} // namespace

class TestBandPlanChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void edgeText_data();
    void edgeText();
    void layoutRules();
    void opensOnExtra();
    void shippedPlanDraws();
    void classButtonTwice();
    void fileThatDoesNotRead_data();
    void fileThatDoesNotRead();
    void equalEdgesDrawTheBar();
    void twentyOneBands();
    void openedFromLoggingWindow_data();
    void openedFromLoggingWindow();
};

void TestBandPlanChart::edgeText_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("text");
    struct Case {
        float mhz;
        const char* text;
    };
    const Case cases[] = {
        {1240.0f, "1,240.000"}, {0.5f, ".500"},     {3.5f, "3.500"},
        {3.525f, "3.525"},      {7.175f, "7.175"},  {0.0f, ".000"},
        {10368.0f, "10,368.000"}, {1234567.0f, "1,234,567.000"}, {999.9996f, "1,000.000"},
        {-0.5f, "-.500"},
    };
    for (const Case& c : cases)
        QTest::newRow(c.text) << c.mhz << QString::fromLatin1(c.text);
}

void TestBandPlanChart::edgeText()
{
    QFETCH(float, mhz);
    QFETCH(QString, text);
    QCOMPARE(chartEdgeText(mhz), text);
}

void TestBandPlanChart::layoutRules()
{
    // A "T" row that does not follow its band's "O" row directly makes no
    // bar; a band listed twice gets two bars, each with every segment of its
    // name; a row past its band's edges is drawn past the bar's ends.
    const ChartBandPlan plan = ReadChartBandPlan(
        "\"d\"\r\n"
        "\"40\",\"O\",\"PH\",7,7.3\r\n"
        "\"20\",\"O\",\"PH\",14,14.35\r\n"
        "\"40\",\"T\",\"CW\",7.025,7.125\r\n"
        "\"10\",\"O\",\"PH\",28,29.7\r\n"
        "\"10\",\"T\",\"CW\",28,28.3\r\n"
        "\"10\",\"O\",\"PH\",28,29.7\r\n"
        "\"10\",\"T\",\"PH\",27.7,28.5\r\n");
    QVERIFY(plan.ok);
    QCOMPARE(plan.rows.size(), 7);
    const PrivilegesChart chart = layoutPrivileges(plan.rows, "T", 1000, 600, 100);
    QCOMPARE(chart.bars.size(), 2);
    for (const ChartBar& b : chart.bars) {
        QCOMPARE(b.band, QStringLiteral("10"));
        QCOMPARE(b.toolTip, QStringLiteral("10  28.000 - 29.700"));
        QCOMPARE(b.bar.left, 100.0);
        QCOMPARE(b.bar.width, 850.0);
        QCOMPARE(b.bar.height, 24.0);
        QCOMPARE(b.tag.left, 40.0);
        QCOMPARE(b.tag.width, 50.0);
    }
    // Two bars share 80% of the 500 pixels below the rule.
    QCOMPARE(chart.bars[0].bar.top, 300.0);
    QCOMPARE(chart.bars[1].bar.top, 500.0);
    QCOMPARE(chart.segments.size(), 4);   // two rows on each of two bars
    const ChartSegment& cw = chart.segments[0];
    QVERIFY(cw.cw);
    QCOMPARE(cw.toolTip, QStringLiteral("CW  28.000 - 28.300"));
    QCOMPARE(cw.rect.left, 100.0);
    QCOMPARE(qRound(cw.rect.width), 150);   // 0.3 of 1.7 MHz
    QCOMPARE(cw.rect.top, 300.0);
    QCOMPARE(chart.segments[1].rect.top, 500.0);
    const ChartSegment& past = chart.segments[2];
    QCOMPARE(past.toolTip, QStringLiteral("PH  27.700 - 28.500"));
    QCOMPARE(qRound(past.rect.left), 100 - 150);
}

void TestBandPlanChart::opensOnExtra()
{
    Chart c(kPlan);
    QCOMPARE(c.w->windowTitle(), QStringLiteral("Frequency Privileges"));
    QCOMPARE(c.w->size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    QCOMPARE(c.text("Label1"), QStringLiteral("Frequencies Effective: January 1, 2026"));
    QCOMPARE(c.text("Label2"), QStringLiteral("Extra Frequency Privileges"));
    QCOMPARE(c.family("blbl"), (QStringList{"80", "23", "630"}));
    QCOMPARE(c.family("bnlb"), (QStringList{"80", "23", "630"}));
    QCOMPARE(c.family("priv"), (QStringList{"3.500 - 3.600", "3.600 - 4.000",
                                             "1,240.000 - 1,300.000", ".472 - .479"}));
    QCOMPARE(c.label("blbl2")->toolTip(), QStringLiteral("23  1,240.000 - 1,300.000"));
    QCOMPARE(c.label("priv1")->toolTip(), QStringLiteral("CW  3.500 - 3.600"));
    QCOMPARE(c.label("priv4")->toolTip(), QStringLiteral("PH  .472 - .479"));   // "cw"
    QCOMPARE(c.label("priv1")->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(c.label("priv4")->palette().color(QPalette::Window), QColor(0, 255, 0));
    QCOMPARE(c.label("bnlb1")->palette().color(QPalette::Window), QColor(255, 255, 0));
    // The segments lie on their bar, in front of it; the tag left of it.
    const QRect bar = c.label("blbl1")->geometry();
    const QRect cw = c.label("priv1")->geometry();
    QCOMPARE(cw.top(), bar.top());
    QCOMPARE(cw.left(), bar.left());
    QCOMPARE(c.w->childAt(cw.center()), c.label("priv1"));
    QVERIFY(c.label("bnlb1")->geometry().right() < bar.left());
    QVERIFY(c.label("blbl3")->geometry().bottom() < c.w->height());
    QCOMPARE(c.messages(), QStringList());
}

void TestBandPlanChart::shippedPlanDraws()
{
    // The shipped file reads whole and draws every class.
    TestOwner t;
    t.copyData({"BandPlan.txt"});
    frmBandPlan* w = t.owner.window<frmBandPlan>();
    QCOMPARE(t.fake.dialogs.messages(), QStringList());
    QVERIFY(w->findChild<QLabel*>("blbl1"));
    QVERIFY(w->findChild<QLabel*>("priv1"));
    for (const ChartClass& c : ChartClasses) {
        QTest::mouseClick(w->findChild<QPushButton*>(c.button), Qt::LeftButton);
        QVERIFY2(w->findChild<QLabel*>("priv1"), c.letter);
        QVERIFY2(!w->findChild<QLabel*>("blbl21"), c.letter);
    }
}

void TestBandPlanChart::classButtonTwice()
{
    Chart c(kPlan);
    c.click("Command2");
    QCOMPARE(c.text("Label2"), QStringLiteral("Technician Frequency Privileges"));
    QCOMPARE(c.family("blbl"), (QStringList{"80", "2"}));
    QCOMPARE(c.family("priv"), (QStringList{"3.525 - 3.600", "144.100 - 148.000"}));
    const QPointer<QLabel> first = c.label("priv1");

    c.click("Command2");
    QVERIFY(!first);   // the first drawing's labels are gone
    QCOMPARE(c.family("blbl"), (QStringList{"80", "2"}));
    QCOMPARE(c.family("bnlb"), (QStringList{"80", "2"}));
    QCOMPARE(c.family("priv"), (QStringList{"3.525 - 3.600", "144.100 - 148.000"}));

    c.click("Command1");   // no Novice rows: an empty chart
    QCOMPARE(c.text("Label2"), QStringLiteral("Novice Frequency Privileges"));
    QCOMPARE(c.family("blbl") + c.family("bnlb") + c.family("priv"), QStringList());
    c.click("Command6");
    QCOMPARE(c.family("blbl"), (QStringList{"80", "23", "630"}));
}

void TestBandPlanChart::fileThatDoesNotRead_data()
{
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<bool>("folder");   // a folder stands where the file should be
    QTest::addColumn<QString>("label1");
    QTest::addColumn<int>("bars");      // -1: the message and no chart
    QTest::newRow("200 rows") << rowsFile(200) << false << "Frequencies Effective: May 2026" << 20;
    QTest::newRow("only the date") << QByteArray("\"May 2026\"\r\n") << false
                                   << "Frequencies Effective: May 2026" << 0;
    QTest::newRow("201 rows") << rowsFile(201) << false << "Frequencies Effective: May 2026" << -1;
    QTest::newRow("missing") << QByteArray() << false << "Frequencies Effective" << -1;
    QTest::newRow("empty") << QByteArray("") << false << "Frequencies Effective" << -1;
    QTest::newRow("unreadable") << QByteArray() << true << "Frequencies Effective" << -1;
    QTest::newRow("row cut short") << QByteArray("\"May 2026\"\r\n\"20\",\"O\",\"PH\",14\r\n")
                                   << false << "Frequencies Effective: May 2026" << -1;
    QTest::newRow("edge beyond single precision")
        << QByteArray("\"May 2026\"\r\n\"20\",\"O\",\"PH\",14,1e39\r\n") << false
        << "Frequencies Effective: May 2026" << -1;
}

void TestBandPlanChart::fileThatDoesNotRead()
{
    QFETCH(QByteArray, plan);
    QFETCH(bool, folder);
    QFETCH(QString, label1);
    QFETCH(int, bars);
    Chart c(plan, folder);
    QCOMPARE(c.text("Label1"), label1);
    if (bars >= 0) {
        QCOMPARE(c.messages(), QStringList());
        QCOMPARE(c.text("Label2"), QStringLiteral("Extra Frequency Privileges"));
        QCOMPARE(c.family("blbl").size(), bars);
        return;
    }
    QCOMPARE(c.messages(), QStringList{"Band data not available."});
    QCOMPARE(c.t.fake.dialogs.titles(), QStringList{"Band Data Not Available."});
    QCOMPARE(c.text("Label2"), QStringLiteral("Privelages"));
    c.click("Command4");
    QCOMPARE(c.text("Label2"), QStringLiteral("General Frequency Privileges"));
    QCOMPARE(c.family("blbl") + c.family("priv"), QStringList());
    c.click("Command7");
    QVERIFY(!c.w->isVisible());
}

void TestBandPlanChart::equalEdgesDrawTheBar()
{
    // 6 m's "O" row has equal edges: its bar and tag are drawn, its segments
    // cannot be placed; the band after it is drawn whole.
    Chart c("\"d\"\r\n"
            "\"6\",\"O\",\"PH\",50,50\r\n"
            "\"6\",\"E\",\"PH\",50.1,54\r\n"
            "\"2\",\"O\",\"PH\",144,148\r\n"
            "\"2\",\"E\",\"CW\",144,144.1\r\n");
    QCOMPARE(c.family("blbl"), (QStringList{"6", "2"}));
    QCOMPARE(c.family("bnlb"), (QStringList{"6", "2"}));
    QCOMPARE(c.family("priv"), QStringList{"144.000 - 144.100"});
    QCOMPARE(c.label("priv1")->geometry().top(), c.label("blbl2")->geometry().top());
    QCOMPARE(c.messages(), QStringList());
}

void TestBandPlanChart::twentyOneBands()
{
    // 21 bands in 42 rows: the first 20 are drawn whole, inside the window.
    Chart c(rowsFile(42));
    QStringList twenty;
    for (int n = 1; n <= 20; ++n)
        twenty << QStringLiteral("B%1").arg(n);
    QCOMPARE(c.family("blbl"), twenty);
    QCOMPARE(c.family("bnlb"), twenty);
    QCOMPARE(c.family("priv").size(), 20);
    QCOMPARE(c.label("priv20")->geometry().top(), c.label("blbl20")->geometry().top());
    QVERIFY(c.label("blbl20")->geometry().bottom() < c.w->height());
    QVERIFY(c.label("blbl1")->geometry().top() > c.w->findChild<QWidget*>("Line1")->y());
}

void TestBandPlanChart::openedFromLoggingWindow_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("Ctrl+F") << false;
    QTest::newRow("&Privileges") << true;
}

void TestBandPlanChart::openedFromLoggingWindow()
{
    QFETCH(bool, menu);
    RigStation s;
    s.t.writeStationFile("BandPlan.txt", kPlan);
    // Another folder is current: the chart finds the file only when the
    // working folder is made current first.
    s.t.fake.env.current = QDir::tempPath();
    s.logging->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.logging, StateWaitMs));
    auto* call = s.logging->findChild<QLineEdit*>("txtCall");
    call->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), call);

    QString title;
    bool modal = false;
    QTimer::singleShot(0, s.logging, [&] {
        auto* chart = qobject_cast<frmBandPlan*>(QApplication::activeModalWidget());
        if (!chart)
            return;
        modal = chart->isModal();
        title = chart->findChild<QLabel*>("Label2")->text();
        QTest::mouseClick(chart->findChild<QPushButton*>("Command7"), Qt::LeftButton);
    });
    if (menu)
        s.logging->findChild<QAction*>("mnuPrivileges")->trigger();
    else
        QTest::keyClick(call, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(modal);
    QCOMPARE(title, QStringLiteral("Extra Frequency Privileges"));
    QCOMPARE(s.t.fake.env.current, s.t.owner.WorkDir);
    QVERIFY(!s.t.owner.isLoaded<frmBandPlan>());
    QCOMPARE(call->text(), QString());   // no control character typed
}

QTEST_MAIN(TestBandPlanChart)
#include "tst_bandplanchart.moc"
