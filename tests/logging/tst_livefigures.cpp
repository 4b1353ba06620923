/*
 * Checks the running score, worked lists, rates, clocks and recent-contacts table that LiveFigures
 * keeps on a logging window. Station writes a log built from short text specs, sets the
 * preferences, builds a bare window with the expected object names and attaches LiveFigures to it.
 * Tests then call ReloadAndRefresh to bring the log into memory and onto the window, act through
 * menus, clicks or direct handler calls, and read back the labels, lists and station files. Time
 * comes from a fake clock, so record ages and operating time change only when a test moves it.
 */
#include "logging/BandMode.h"
#include "logging/LiveFigures.h"
#include "logging/RecentContacts.h"
#include "logstore/LogStore.h"
#include "logstore/Preferences.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace zr;

namespace {

// A window carrying the controls the live figures work on, under their names.
std::unique_ptr<QMainWindow> figuresWindow(bool inState)
{
    // The widgets below are created with a parent inside this window, so deleting the window
    // deletes them too.
    auto w = std::make_unique<QMainWindow>();
    auto* central = new QWidget(w.get());
    w->setCentralWidget(central);
    int placed = 0;   // labels side by side, none covering another
    auto label = [&](const QString& name) {
        auto* l = new QLabel(central);
        l->setObjectName(name);
        // Eight labels to a row: the tenth has placed = 9 and lands at (45, 18). The clicks and
        // hovers in the tests need each label uncovered.
        l->setGeometry((placed % 8) * 45, (placed / 8) * 18, 40, 15);
        ++placed;
    };
    for (const char* n : {"lblTotCon", "lblSectogo", "lblTotSec", "lblTotScore", "Label15", "lblAQSO20",
                          "lblAQSO60", "lblutctime", "lblCurTime", "Label16", "lblttrack", "lblDialog",
                          "lblDupe", "lblStation_5", "lblStation_7", "lblStation_8", "Label24", "Label30"})
        label(QLatin1String(n));
    // The section board is numbered from 1, which is the numbering the tests use with
    // sectionRowOf.
    if (inState)
        for (int i = 1; i <= SectionCount; ++i)
            label(QStringLiteral("Label10_%1").arg(i));
    int lists = 0;
    for (const char* n : {"List1", "List2", "List3"}) {
        auto* l = new QListWidget(central);
        l->setObjectName(QLatin1String(n));
        l->setGeometry(520, 200 * lists++, 150, 180);
    }
    auto* tree = new QTreeWidget(central);
    tree->setObjectName("ListView1");
    // The in-state table has two more columns, SPC and County Sent. County is therefore column 3
    // in state but column 2 out of state.
    tree->setHeaderLabels(recentContactHeaders(inState));
    tree->setGeometry(0, 220, 500, 300);
    int x = 0;
    for (const char* n : {"cmdEdit", "cmdDelete", "cmdList", "cmdLogOn"}) {
        auto* b = new QPushButton(central);
        b->setObjectName(QLatin1String(n));
        b->setGeometry(x, 540, 70, 25);
        x += 75;
    }
    // x carries on from the buttons, so the first box starts at 300, right after the four buttons
    // of 75 each.
    for (const char* n : {"txtCall", "txtCntry", "txtSec", "txtRSTR", "txtRSTS"}) {
        auto* e = new QLineEdit(central);
        e->setObjectName(QLatin1String(n));
        e->setGeometry(x, 540, 70, 25);
        x += 75;
    }
    w->resize(800, 650);
    QMenu* bands = w->menuBar()->addMenu("&Band");
    for (const BandItem& b : bandItems()) {
        const char* name = inState ? b.inStateItem : b.outStateItem;
        // A null name means this kind of window has no menu item for the band.
        if (!name)
            continue;
        QAction* a = bands->addAction(QLatin1String(b.band));
        a->setObjectName(QLatin1String(name));
        // addAction makes the menu the action's parent. Reparenting hands it to the window, and
        // the menu still lists it.
        a->setParent(w.get());
    }
    QMenu* modes = w->menuBar()->addMenu("&Mode");
    for (const ModeItem& m : modeItems()) {
        QAction* a = modes->addAction(QLatin1String(m.inStateCaption));
        a->setObjectName(QLatin1String(m.item));
        a->setParent(w.get());
    }
    QMenu* file = w->menuBar()->addMenu("&File");
    for (const char* n : {"mnuCopyListtoClipboard", "mnuListPrevious"}) {
        QAction* a = file->addAction(QLatin1String(n));
        a->setObjectName(QLatin1String(n));
        a->setParent(w.get());
    }
    for (const char* n : {"Timer1", "Timer2"}) {
        auto* t = new QTimer(w.get());
        t->setObjectName(QLatin1String(n));
    }
    return w;
}

// "spc|county|mode|band|minutes before now" -> one record of "log.txt".
QByteArray logFile(const QStringList& specs, const QDateTime& utcNow)
{
    QByteArray bytes;
    int n = 0;
    for (const QString& spec : specs) {
        const QStringList f = spec.split('|');
        LogRecord r;
        // Calls are numbered by position, K1AB, K2AB and so on, so records with equal specs still
        // have different calls.
        r.LogCall = QStringLiteral("K%1AB").arg(++n);
        r.LogSpc = f.value(0);
        r.LogCounty = f.value(1);
        r.LogMode = f.value(2);
        r.LogBand = f.value(3);
        // A spec without a fifth field is 600 minutes old, well outside the 60 and 20 minute
        // rates. Date and time both come from the shifted moment, so an age that crosses midnight
        // gets the previous day.
        const QDateTime t = utcNow.addSecs(-60 * f.value(4, "600").toInt());
        r.LogDate = t.toString("yyyy/MM/dd");
        r.LogTime = t.toString("hh:mm:ss");
        bytes += logRecordLine(r);
    }
    return bytes;
}

QStringList prefLines(const TestOwner& t)
{
    return QString::fromLatin1(t.readStationFile("QSOpref.txt")).split("\r\n");
}

QStringList listEntries(QWidget* w, const char* name)
{
    QStringList out;
    auto* l = w->findChild<QListWidget*>(QLatin1String(name));
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

QString text(QWidget* w, const QString& name)
{
    if (auto* l = w->findChild<QLabel*>(name))
        return l->text();
    if (auto* b = w->findChild<QPushButton*>(name))
        return b->text();
    return QStringLiteral("<none>");
}

// Reads the rows from top to bottom as displayed, so the result also checks the sort order.
QStringList recentColumn(QWidget* w, int column)
{
    QStringList out;
    auto* tree = w->findChild<QTreeWidget*>("ListView1");
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(column);
    return out;
}

// A station folder with a county table of five counties, the preferences
// and a log.
struct Station {
    TestOwner t;
    // Declared after t and so destroyed before it: the window goes while the owner it works on
    // still exists.
    std::unique_ptr<QMainWindow> window;
    LiveFigures* live = nullptr;

    Station(bool inState, const QStringList& records)
    {
        const QStringList counties = {"ZRAlder", "ZRBirch", "ZRCedar", "ZRDunmore", "ZRElm"};
        for (const QString& c : counties) {
            // The count is raised before the name is stored, so the counties fill slots 1 to 5 and
            // slot 0 stays unused.
            ++t.owner.counties.CountyCount;
            t.owner.counties.CountyName[t.owner.counties.CountyCount] = c;
        }
        Preferences& p = t.owner.prefs;
        p.OwnCall = "K0ZZ";
        p.CurrentMode = "CW";
        p.CurrentBand = "20";
        p.UtcOffsetHours = 5;   // the fake clock's local time is UTC - 5 h
        p.FormSizePercent = 100;
        p.PartyState = "ZR";
        // Must agree with the inState flag given to the window and to LiveFigures, or preferences
        // and controls would describe different kinds of station.
        p.IsOutOfState = inState ? 0 : 1;
        p.RigType = "None";
        p.OperatingSeconds = 7200;
        // Record ages are fixed against the fake clock at this moment. Moving the clock later
        // makes the same records older.
        t.writeStationFile("log.txt", logFile(records, t.fake.clock.utcNow()));
        window = figuresWindow(inState);
        live = new LiveFigures(t.owner, window.get(), inState);
    }
    QWidget* w() const { return window.get(); }
};

} // namespace

// A slot with a _data partner runs once per data row. Each run builds its own Station, so no log
// or preference change carries over to the next.
class TestLiveFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale so that text formatted through it does not vary with the machine's
    // settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void reloadShowsTheLog_data();
    void reloadShowsTheLog();
    void loggedContactScoresAsTheReload_data();
    void loggedContactScoresAsTheReload();
    void clocksAndOperatingTime();
    void ratesFollowTheClock();
    void bandAndModeSaveAndReload_data();
    void bandAndModeSaveAndReload();
    void recentContactsListAndButtons();
    void deleteActsOnTheSortedRowsRecord();
    void copiesTheListedRows();
    void listPreviousIsRemembered();
    void listAndBoardClicksFillTheEntryBoxes();
};

// In these rows lblTotCon shows the phone contacts, lblSectogo the CW contacts and lblTotSec the
// multipliers. The score is points times multipliers, with 2 points for phone and 3 for CW or DG.
void TestLiveFigures::reloadShowsTheLog_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("labels");   // name=text
    QTest::addColumn<QStringList>("worked");
    QTest::addColumn<QStringList>("dx");

    // With nothing worked, the counties still to go are the whole table of five.
    QTest::newRow("in: empty log") << true << QStringList{}
        << QStringList{"lblTotCon=0", "lblSectogo=0", "lblTotSec=0", "lblTotScore=0",
                       "lblStation_8=Cnty Wkd - 0", "lblStation_7=Cnty Rem - 5", "lblStation_5=DX All - 0",
                       "Label15=States and Provinces Worked: 0", "lblAQSO60=0", "lblAQSO20=0"}
        << QStringList{} << QStringList{};
    // Two phone, five CW and one DG contact give 4 + 15 + 3 = 22 points. Two counties, one state
    // and a single multiplier for all four DX countries make 4, so 88. The home state does not
    // count among the states. The rates fit a count back from the newest record that stops at the
    // first one too old: the 90 minute record ends it after five, although the 5 and 30 minute
    // records before it are recent enough.
    QTest::newRow("in: counties, sections, many DX countries, DG") << true
        << QStringList{"ZR|ZRBirch|CW|20|5", "ZR|zralder|PH|40|30", "OH||PH|20|90", "Japan||CW|20|2",
                       "Italy||CW|40|3", "Kenya||CW|2|4", "USA||CW|20|5", "ZR|ZRBirch|DG|20|6"}
        << QStringList{"lblTotCon=2", "lblSectogo=5", "lblTotSec=4", "lblTotScore=88",
                       "lblStation_8=Cnty Wkd - 2", "lblStation_7=Cnty Rem - 3", "lblStation_5=DX All - 4",
                       "Label15=States and Provinces Worked: 1", "lblAQSO60=5", "lblAQSO20=15"}
        << QStringList{"zralder", "ZRBirch"} << QStringList{"Italy", "Japan", "Kenya", "USA"};
    QTest::newRow("out: empty log") << false << QStringList{}
        << QStringList{"lblTotCon=0", "lblSectogo=0", "lblTotSec=0", "lblTotScore=0",
                       "lblStation_5=Counties Worked - 0", "lblStation_7=Counties To Go - 5", "Label15="}
        << QStringList{} << QStringList{};
    // One phone, two CW and one DG contact give 2 + 6 + 3 = 11 points, times three counties is 33.
    // ZRCedar and ZRCEDAR are one county, listed in the spelling logged first.
    QTest::newRow("out: counties only, DG counts 3 points") << false
        << QStringList{"|ZRCedar|CW|20", "|ZRAlder|PH|20", "|ZRCEDAR|CW|40", "|ZRElm|DG|20"}
        << QStringList{"lblTotCon=1", "lblSectogo=2", "lblTotSec=3", "lblTotScore=33",
                       "lblStation_5=Counties Worked - 3", "lblStation_7=Counties To Go - 2", "Label15="}
        << QStringList{"ZRAlder", "ZRCedar", "ZRElm"} << QStringList{};
}

void TestLiveFigures::reloadShowsTheLog()
{
    QFETCH(bool, inState);
    QFETCH(QStringList, records);
    QFETCH(QStringList, labels);
    Station s(inState, records);
    QVERIFY(s.live->ReloadAndRefresh());
    QCOMPARE(s.t.owner.log.LogCount, records.size());
    for (const QString& l : labels) {
        const QString name = l.section('=', 0, 0);
        // The name is put on both sides so that a failure shows which label was wrong.
        QCOMPARE(name + "=" + text(s.w(), name), l);
    }
    QTEST(listEntries(s.w(), "List2"), "worked");
    // Out of state, List1 holds the counties still to work instead of DX, so there is no DX list
    // to compare.
    if (inState)
        QTEST(listEntries(s.w(), "List1"), "dx");
    // Worked and remaining counties must together make up the table of five: a county in both
    // lists or in neither would change the sum.
    QCOMPARE(listEntries(s.w(), inState ? "List3" : "List1").size() + listEntries(s.w(), "List2").size(), 5);
    QCOMPARE(s.w()->findChild<QTreeWidget*>("ListView1")->topLevelItemCount(), records.size());
}

void TestLiveFigures::loggedContactScoresAsTheReload_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("score");
    // Every row starts from one CW contact with ZRAlder, worth 3 points and one multiplier. USA
    // counts as DX: 6 points times 2 is 12. Canada on phone adds 2 points instead of 3, so 5 times
    // 2 is 10.
    QTest::newRow("in: USA in the state box") << true << "USA||CW|20" << "12";
    QTest::newRow("in: Canada on 2 m") << true << "Canada||PH|2" << "10";
    QTest::newRow("in: a new section") << true << "TX||CW|20" << "12";
    QTest::newRow("in: a new county") << true << "ZR|ZRElm|CW|40" << "12";
    QTest::newRow("out: a new county") << false << "|ZRElm|CW|40" << "12";
}

// The score after a contact is logged is the score the log gives when it is
// read again, so reopening the log never changes it.
void TestLiveFigures::loggedContactScoresAsTheReload()
{
    QFETCH(bool, inState);
    QFETCH(QString, record);
    Station s(inState, {"ZR|ZRAlder|CW|20"});
    QVERIFY(s.live->ReloadAndRefresh());

    const QStringList f = record.split('|');
    // Records are numbered from 1 and LogCount is the last one in use, so it is raised first.
    // AppendLastRecord below then writes this record.
    LogRecord& r = s.t.owner.log.rec[++s.t.owner.log.LogCount];
    r.LogCall = "W1XYZ";
    r.LogSpc = f[0];
    r.LogCounty = f[1];
    r.LogMode = f[2];
    r.LogBand = f[3];
    r.LogDate = "2026/09/12";
    r.LogTime = "13:59:00";
    // The record has to be in log.txt before the reload further down, or the reloaded figures
    // would lack it.
    QVERIFY(AppendLastRecord(s.t.owner));
    s.live->recordLogged();

    const QStringList names = {"lblTotCon", "lblSectogo", "lblTotSec", "lblTotScore", "Label15",
                               "lblStation_5", "lblStation_7", "lblStation_8"};
    QStringList logged;
    for (const QString& n : names)
        logged << text(s.w(), n);
    // Taken before the reload and joined in a fixed order, so a change in content or sorting of
    // the three lists is noticed.
    const QStringList lists = listEntries(s.w(), "List1") + listEntries(s.w(), "List2") + listEntries(s.w(), "List3");
    QTEST(text(s.w(), "lblTotScore"), "score");
    QCOMPARE(recentColumn(s.w(), 1).first(), QString("W1XYZ"));

    QVERIFY(s.live->ReloadAndRefresh());
    QStringList reloaded;
    for (const QString& n : names)
        reloaded << text(s.w(), n);
    QCOMPARE(reloaded, logged);
    QCOMPARE(listEntries(s.w(), "List1") + listEntries(s.w(), "List2") + listEntries(s.w(), "List3"), lists);
}

void TestLiveFigures::clocksAndOperatingTime()
{
    Station s(true, {});
    FakeClock& clock = s.t.fake.clock;
    clock.utc = QDateTime(QDate(2026, 9, 12), QTime(3, 30, 10), Qt::UTC);   // local 22:30:10
    s.live->ShowOperatingTime();
    QCOMPARE(text(s.w(), "lblttrack"), QString("02:00:00"));
    // The test calls the timer handler itself after setting the clock, so no real time has to
    // pass. Local time is shown on a 12 hour clock, 22:30:10 as 10:30:10, with PM in its own
    // label.
    s.live->Timer2_Timer();
    QCOMPARE(text(s.w(), "lblutctime"), QString("03:30:10"));
    QCOMPARE(text(s.w(), "lblCurTime"), QString("10:30:10"));
    QCOMPARE(text(s.w(), "Label16"), QString("PM"));
    clock.advanceMs(5000);
    s.live->Timer2_Timer();   // the clock is off: the operating time stays
    QCOMPARE(text(s.w(), "lblttrack"), QString("02:00:00"));

    QTest::mouseClick(s.w()->findChild<QPushButton*>("cmdLogOn"), Qt::LeftButton);
    // The caption offers the next action: once time is running, the button logs "Time Off".
    QCOMPARE(text(s.w(), "cmdLogOn"), QString("&Log \"Time Off\""));
    QCOMPARE(text(s.w(), "lblDialog"), QString(" "));
    clock.advanceMs(90 * 1000);
    s.live->Timer2_Timer();
    // Only the 90 seconds since logging on are added to the 7200. The 5 seconds before that do not
    // count.
    QCOMPARE(text(s.w(), "lblttrack"), QString("02:01:30"));

    QTest::mouseClick(s.w()->findChild<QPushButton*>("cmdLogOn"), Qt::LeftButton);
    QCOMPARE(text(s.w(), "cmdLogOn"), QString("&Log \"Time On\""));
    QVERIFY(text(s.w(), "lblDialog").startsWith("Logged Off at "));
    // 03:30:10 plus the 5 and 90 seconds is 03:31:45, so the log-off message gives UTC and not
    // local time.
    QVERIFY(text(s.w(), "lblDialog").endsWith(" 03:31:45"));
    QCOMPARE(s.t.owner.prefs.OperatingSeconds, 7290.0f);
    QCOMPARE(prefLines(s.t).value(17), QString("7290"));

    // Past 99 hours the hours show their last two digits.
    s.t.owner.prefs.OperatingSeconds = 123 * 3600 + 245;
    s.live->ShowOperatingTime();
    // 123 hours shows as 23, and the remaining 245 seconds as 04:05.
    QCOMPARE(text(s.w(), "lblttrack"), QString("23:04:05"));
}

void TestLiveFigures::ratesFollowTheClock()
{
    // Contacts 2, 9, 15, 30 and 50 minutes ago, one 61 minutes ago.
    Station s(false, {"|ZRAlder|CW|20|61", "|ZRAlder|CW|20|50", "|ZRAlder|CW|20|30", "|ZRAlder|CW|20|15",
                      "|ZRAlder|CW|20|9", "|ZRAlder|CW|20|2"});
    QVERIFY(s.live->ReloadAndRefresh());
    // Five contacts fall within the hour. Three fall within 20 minutes, and lblAQSO20 shows them
    // as an hourly rate, 3 x 3 = 9.
    QCOMPARE(text(s.w(), "lblAQSO60"), QString("5"));
    QCOMPARE(text(s.w(), "lblAQSO20"), QString("9"));
    // The ages become 14, 21, 27, 42, 62 and 73 minutes. Four are left in the hour and one in the
    // last 20 minutes, giving 4 and 1 x 3 = 3, without reading the log again.
    s.t.fake.clock.advanceMs(12 * 60 * 1000);
    s.live->UpdateQsoRate();
    QCOMPARE(text(s.w(), "lblAQSO60"), QString("4"));
    QCOMPARE(text(s.w(), "lblAQSO20"), QString("3"));
}

void TestLiveFigures::bandAndModeSaveAndReload_data()
{
    QTest::addColumn<bool>("inState");
    QTest::newRow("in-state") << true;
    QTest::newRow("out-of-state") << false;
}

void TestLiveFigures::bandAndModeSaveAndReload()
{
    QFETCH(bool, inState);
    Station s(inState, {"|ZRAlder|CW|20"});
    QVERIFY(s.live->ReloadAndRefresh());
    QWidget* w = s.w();
    // Another contact reaches the file behind the window's back: a band
    // change reads the log again.
    s.t.writeStationFile("log.txt", logFile({"|ZRAlder|CW|20", "|ZRBirch|CW|40"}, s.t.fake.clock.utcNow()));

    w->findChild<QAction*>("mnuBand40Ch")->trigger();
    QCOMPARE(s.t.owner.prefs.CurrentBand, QString("40"));
    QCOMPARE(prefLines(s.t).value(9), QString("\"40\""));
    QCOMPARE(text(w, "Label24"), QString("40"));
    QVERIFY(w->findChild<QAction*>("mnuBand40Ch")->isChecked());
    QVERIFY(!w->findChild<QAction*>("mnuBand20Ch")->isChecked());
    QCOMPARE(s.t.owner.log.LogCount, 2);
    // Two CW contacts in two counties: 6 points times 2. The old one-record log would still show
    // 3.
    QCOMPARE(text(w, "lblTotScore"), QString("12"));

    // The band label steps to the next band; after "2" comes "80".
    QTest::mouseClick(w->findChild<QLabel*>("Label24"), Qt::LeftButton);
    QCOMPARE(prefLines(s.t).value(9), QString("\"20\""));
    // Sets the last band of the cycle directly, so that the next click tests the wrap back to the
    // first.
    s.live->selectBand("2");
    QTest::mouseClick(w->findChild<QLabel*>("Label24"), Qt::LeftButton);
    QCOMPARE(text(w, "Label24"), QString("80"));
    QVERIFY(w->findChild<QAction*>("mnuBand80Ch")->isChecked());
    QCOMPARE(prefLines(s.t).value(9), QString("\"80\""));

    // Picking the checked item again saves and reloads again.
    QFile::remove(s.t.stationFile("QSOpref.txt"));
    w->findChild<QAction*>("mnuBand80Ch")->trigger();
    // The file was removed above, so finding the band in it proves that picking the checked item
    // wrote it again.
    QCOMPARE(prefLines(s.t).value(9), QString("\"80\""));
    // Triggering a checkable action can toggle it, so picking the current band must not leave its
    // item unchecked.
    QVERIFY(w->findChild<QAction*>("mnuBand80Ch")->isChecked());

    w->findChild<QAction*>("mnuSSB")->trigger();
    QCOMPARE(prefLines(s.t).value(8), QString("\"PH\""));
    QCOMPARE(text(w, "Label30"), QString("PH"));
    QVERIFY(w->findChild<QAction*>("mnuSSB")->isChecked());
    // mnu160 is the object name of the CW item in the mode menu, despite looking like a band.
    QVERIFY(!w->findChild<QAction*>("mnu160")->isChecked());
    // Out of state the report boxes follow the mode: two characters for phone, three for CW.
    if (!inState)
        QCOMPARE(w->findChild<QLineEdit*>("txtRSTS")->maxLength(), 2);

    s.live->selectMode("DG");
    QTest::mouseClick(w->findChild<QLabel*>("Label30"), Qt::LeftButton);   // DG -> CW
    QCOMPARE(prefLines(s.t).value(8), QString("\"CW\""));
    QVERIFY(w->findChild<QAction*>("mnu160")->isChecked());
    QVERIFY(!w->findChild<QAction*>("mnuDigital")->isChecked());
    if (!inState)
        QCOMPARE(w->findChild<QLineEdit*>("txtRSTR")->maxLength(), 3);
}

void TestLiveFigures::recentContactsListAndButtons()
{
    QStringList records;
    for (int i = 0; i < 25; ++i)
        records << "ZR|ZRAlder|CW|20";
    Station s(true, records);
    QVERIFY(s.live->ReloadAndRefresh());
    QWidget* w = s.w();
    // The table starts with the last 20 contacts, newest first: 25 down to 6. The list button
    // switches between that and the whole log, and its caption names the view now shown.
    QCOMPARE(recentColumn(w, 0).first(), QString("25"));
    QCOMPARE(recentColumn(w, 0).last(), QString("6"));
    QTest::mouseClick(w->findChild<QPushButton*>("cmdList"), Qt::LeftButton);
    QCOMPARE(text(w, "cmdList"), QString("All"));
    QCOMPARE(recentColumn(w, 0).size(), 25);
    QTest::mouseClick(w->findChild<QPushButton*>("cmdList"), Qt::LeftButton);
    QCOMPARE(text(w, "cmdList"), QString("Last 20"));
    QCOMPARE(recentColumn(w, 0).size(), 20);

    // A click on the list shows the buttons; No to "Are you sure?" deletes nothing.
    auto* tree = w->findChild<QTreeWidget*>("ListView1");
    w->show();
    // The row position and isVisible() below are only meaningful once the window is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* edit = w->findChild<QPushButton*>("cmdEdit");
    // Hidden by hand first, so that only the click on the list can make it visible again.
    edit->hide();
    // Item views take mouse events on their viewport, so the click goes there, at the centre of
    // the third row.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(2)).center());
    QVERIFY(edit->isVisible());
    // The answer must be queued before the click, because the question is asked and answered while
    // the click is being handled.
    s.t.fake.dialogs.messageAnswers.enqueue(MsgResult::No);
    QTest::mouseClick(w->findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);
    QCOMPARE(s.t.fake.dialogs.titles().last(), QString("Are you sure?"));
    QVERIFY(!edit->isVisible());
    QCOMPARE(s.t.owner.log.LogCount, 25);
}

void TestLiveFigures::deleteActsOnTheSortedRowsRecord()
{
    Station s(false, {"|ZRCedar|CW|20", "|ZRAlder|CW|20", "|ZRBirch|PH|20", "|ZRAlder|CW|40"});
    QVERIFY(s.live->ReloadAndRefresh());
    QWidget* w = s.w();
    auto* tree = w->findChild<QTreeWidget*>("ListView1");
    QCOMPARE(recentColumn(w, 2), QStringList({"ZRAlder", "ZRBirch", "ZRAlder", "ZRCedar"}));
    // Emitting the header's signal stands in for a click on the column title.
    tree->header()->sectionClicked(2);   // sort by "County", once
    QCOMPARE(recentColumn(w, 2), QStringList({"ZRAlder", "ZRAlder", "ZRBirch", "ZRCedar"}));
    // Rows with the same county keep their earlier order, so record 4 stays ahead of record 2.
    QCOMPARE(recentColumn(w, 0), QStringList({"4", "2", "3", "1"}));
    tree->setCurrentItem(tree->topLevelItem(3));   // record 1, ZRCedar
    // Making a row current in code is not a click, so the click handler is called before the
    // delete.
    s.live->ListView1_Click();
    s.t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);
    s.live->cmdDelete_Click();
    // The remaining records close up and are renumbered 1 to 3, as the record column shows at the
    // end.
    QCOMPARE(s.t.owner.log.LogCount, 3);
    QVERIFY(!s.t.readStationFile("log.txt").contains("ZRCedar"));
    QCOMPARE(text(w, "lblStation_5"), QString("Counties Worked - 2"));
    // Two CW contacts and one phone contact make 8 points, times two counties is 16.
    QCOMPARE(text(w, "lblTotScore"), QString("16"));
    // Refills come newest first again.
    QCOMPARE(recentColumn(w, 0), QStringList({"3", "2", "1"}));
}

void TestLiveFigures::copiesTheListedRows()
{
    Station s(true, {});
    QVERIFY(s.live->ReloadAndRefresh());
    s.w()->findChild<QAction*>("mnuCopyListtoClipboard")->trigger();
    // An empty log still copies the heading row, with tabs between columns and a CRLF at the end.
    QCOMPARE(QApplication::clipboard()->text(), QString("Rec#\tCall\tSPC\tCounty\tDate/Time\tMo\tBnd\tCounty Sent\r\n"));

    // An age of 0 puts the contact at the fake clock's present time. The copied text leaves out
    // the year and the seconds.
    Station o(false, {"|ZRAlder|CW|20|0"});
    QVERIFY(o.live->ReloadAndRefresh());
    o.w()->findChild<QAction*>("mnuCopyListtoClipboard")->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QString("Rec#\tCall\tCounty\tDate/Time\tMo\tBnd\r\n1\tK1AB\tZRAlder\t09/12 14:00\tCW\t20\r\n"));
}

void TestLiveFigures::listPreviousIsRemembered()
{
    Station s(false, {});
    auto* a = s.w()->findChild<QAction*>("mnuListPrevious");
    // Each trigger flips the check mark and writes it to the preferences at once, as 1 or 0.
    a->trigger();
    QVERIFY(a->isChecked());
    QCOMPARE(prefLines(s.t).value(24), QString("1"));
    a->trigger();
    QVERIFY(!a->isChecked());
    QCOMPARE(prefLines(s.t).value(24), QString("0"));
}

void TestLiveFigures::listAndBoardClicksFillTheEntryBoxes()
{
    Station s(true, {"ZR|ZRBirch|CW|20", "zr|ZRAlder|CW|20", "Japan||CW|20"});
    QVERIFY(s.live->ReloadAndRefresh());
    QWidget* w = s.w();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* sec = w->findChild<QLineEdit*>("txtSec");
    auto* cntry = w->findChild<QLineEdit*>("txtCntry");
    auto clickEntry = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    // Alder and Birch are worked, which leaves Cedar at the top. The click also fills the state
    // box with the party state, since a county only goes with the home state.
    clickEntry(w->findChild<QListWidget*>("List3"), 0);   // still to work: ZRCedar first
    QCOMPARE(sec->text(), QString("ZRCedar"));
    QCOMPARE(cntry->text(), QString("ZR"));
    QTRY_VERIFY(sec->hasFocus());
    clickEntry(w->findChild<QListWidget*>("List1"), 0);   // DX
    QCOMPARE(cntry->text(), QString("Japan"));
    QTRY_VERIFY(cntry->hasFocus());

    // The board: a click puts the code in the state box; hovering counts its records.
    const int home = sectionRowOf("ZR");
    auto* zr = w->findChild<QLabel*>(QStringLiteral("Label10_%1").arg(home));
    zr->setText("ZR");
    QTest::mouseClick(zr, Qt::LeftButton);
    // The box held Japan from the previous click, so ZR can only have come from the board.
    QCOMPARE(cntry->text(), QString("ZR"));
    QTest::mouseMove(zr);
    // The count ignores case: the "ZR" and "zr" records both belong to the home state, and Japan
    // does not.
    QTRY_COMPARE(text(w, "lblDupe"), QString("Kerrowan      Total = 2"));
    QTest::mouseMove(w->findChild<QLabel*>(QStringLiteral("Label10_%1").arg(sectionRowOf("DC"))));
    QTRY_COMPARE(text(w, "lblDupe"), QString("DC      Total = 0"));

    // Out of state, a county list click sends the focus to the call box.
    Station o(false, {"|ZRAlder|CW|20"});
    QVERIFY(o.live->ReloadAndRefresh());
    o.w()->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.w()));
    // Out of state, List2 holds the worked counties, so row 0 is the one county in the log.
    clickEntry(o.w()->findChild<QListWidget*>("List2"), 0);
    QCOMPARE(o.w()->findChild<QLineEdit*>("txtSec")->text(), QString("ZRAlder"));
    QTRY_VERIFY(o.w()->findChild<QLineEdit*>("txtCall")->hasFocus());
}

QTEST_MAIN(TestLiveFigures)
#include "tst_livefigures.moc"
