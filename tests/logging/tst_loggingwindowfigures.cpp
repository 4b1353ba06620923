#include "logging/CellPictureDelegate.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logging/RecentContacts.h"
#include "logging/RecentContactsModel.h"
#include "logging/RecentContactsView.h"
#include "logging/ControlPictures.h"
#include "logging/SectionTable.h"
#include "logstore/LogStore.h"
#include "logstore/PreferencesWriter.h"
#include "reports/QsoEditDialogs.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <atomic>
#include <functional>
#include <memory>

#include <algorithm>

using namespace zr;

namespace {

// "spc|county|mode|band|minutes before now" -> lines of "log.txt".
QByteArray logFile(const QStringList& specs, const QDateTime& utcNow)
{
    QByteArray bytes;
    int n = 0;
    for (const QString& spec : specs) {
        const QStringList f = spec.split('|');
        LogRecord r;
        r.LogCall = QStringLiteral("K%1AB").arg(++n);
        r.LogSpc = f.value(0);
        r.LogCounty = f.value(1);
        r.LogMode = f.value(2);
        r.LogBand = f.value(3);
        const QDateTime t = utcNow.addSecs(-60 * f.value(4, "600").toInt());
        r.LogDate = t.toString("yyyy/MM/dd");
        r.LogTime = t.toString("hh:mm:ss");
        bytes += logRecordLine(r);
    }
    return bytes;
}

// A station with the shipped county table (100 counties), its preferences
// and a log, and its logging window loaded and shown.
struct TestStation {
    TestOwner t;
    LoggingWindow* w = nullptr;

    TestStation(bool inState, const QStringList& records)
    {
        t.makeLoggingStation(inState);
        Preferences& p = t.owner.prefs;
        p.UtcOffsetHours = 5;   // the fake clock's local time is UTC - 5 h
        p.WorkedColor = 0x0000FF;
        p.RemainingColor = 0;
        p.OperatingSeconds = 7200;
        t.writeStationFile("log.txt", logFile(records, t.fake.clock.utcNow()));
        t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
        w = inState ? static_cast<LoggingWindow*>(t.owner.window<Infrm>()) : t.owner.window<Outfrm>();
        w->show();
    }
    QString text(const QString& name) const
    {
        if (auto* l = w->findChild<QLabel*>(name))
            return l->text();
        if (auto* b = w->findChild<QPushButton*>(name))
            return b->text();
        return QStringLiteral("<none>");
    }
    QStringList prefLines() const { return QString::fromLatin1(t.readStationFile("QSOpref.txt")).split("\r\n"); }
    QAction* item(const char* name) const { return w->findChild<QAction*>(QLatin1String(name)); }
    QTreeView* recent() const { return w->findChild<QTreeView*>("ListView1"); }
    int rows() const { return recent()->model()->rowCount(); }
    QString cell(int row, int column) const { return recent()->model()->index(row, column).data().toString(); }
    QPoint rowCentre(int row) const { return recent()->visualRect(recent()->model()->index(row, 0)).center(); }
    // Every figure the window shows of its log: the score panel, the list
    // headings, the county and DX lists, the board's colours and the rows
    // of the recent contacts.
    QStringList shown() const
    {
        QStringList out;
        for (const char* n : {"lblTotCon", "lblSectogo", "lblTotSec", "lblTotScore", "Label15", "lblStation_5",
                              "lblStation_7", "lblStation_8"})
            out << text(QLatin1String(n));
        for (const char* n : {"List1", "List2", "List3"})
            if (auto* l = w->findChild<QListWidget*>(QLatin1String(n)))
                for (int i = 0; i < l->count(); ++i)
                    out << QLatin1String(n) + QLatin1Char(':') + l->item(i)->text();
        for (int i = 1; i <= SectionCount; ++i)
            if (QLabel* l = w->Label10(i))
                out << l->text() + QLatin1Char('=') + l->palette().color(QPalette::WindowText).name();
        for (int row = 0; row < rows(); ++row)
            for (int c = 0; c < recent()->model()->columnCount(); ++c)
                out << cell(row, c);
        return out;
    }
    // A contact logged as the entry logs it: record 1 again with another
    // call, appended to the store and "log.txt" and counted.
    bool logContact(const QString& call, const QString& county = QString())
    {
        LogStore& log = t.owner.log;
        LogRecord& r = log.rec[++log.LogCount];
        r = log.rec[1];
        r.LogCall = call;
        if (!county.isNull())
            r.LogCounty = county;
        if (!AppendLastRecord(t.owner))
            return false;
        w->figures().recordLogged();
        return true;
    }
    // What a full count of "log.txt" as it is now shows: the file is read
    // and counted again, whatever the window counted before.
    QStringList shownAfterFullCount()
    {
        t.owner.log.file.readBytes.reset();
        return w->figures().ReloadAndRefresh() ? shown() : QStringList{"<not read>"};
    }
};

} // namespace

class TestLoggingWindowFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void figuresAtLoad_data();
    void figuresAtLoad();
    void bandAndModeRewriteThePreferences_data();
    void bandAndModeRewriteThePreferences();
    void bandChangeShowsTheLogAsItIs_data();
    void bandChangeShowsTheLogAsItIs();
    void timeOnTimeOffKeepsTheOperatingTime();
    void recentContactsDeleteAndReload();
    void loggedContactScoresAsTheReload_data();
    void loggedContactScoresAsTheReload();
    void contactAfterAnotherCopysContact_data();
    void contactAfterAnotherCopysContact();
    void clocksAndLongOperatingTimes();
    void ratesFollowTheClock();
    void recentListLooksAsTheStandardList();
    void recentRowsLookAsTheViewPaintsThem();
    void controlsLookAsTheStandardControls();
    void controlsPaintingTheirBackgroundLookTheSame_data();
    void controlsPaintingTheirBackgroundLookTheSame();
    void loggedContactLeavesNoRowSelected_data();
    void loggedContactLeavesNoRowSelected();
    void deleteAnsweredNoKeepsTheLog();
    void deleteNotStoredShowsTheFile();
    void deleteMadeToTheFileAsFound();
    void copiesTheListedRows();
    void screenReaderReadsTheRecentList();
    void listPreviousIsRemembered();
    void listAndBoardClicksFillTheEntryBoxes();
};

void TestLoggingWindowFigures::figuresAtLoad_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("labels");   // name=text
    QTest::addColumn<QStringList>("lists");    // worked counties, then DX countries

    QTest::newRow("in: empty log") << true << QStringList{}
        << QStringList{"lblTotCon=0", "lblSectogo=0", "lblTotSec=0", "lblTotScore=0", "lblStation_8=Cnty Wkd - 0",
                       "lblStation_7=Cnty Rem - 100", "lblStation_5=DX All - 0",
                       "Label15=States and Provinces Worked: 0", "lblAQSO60=0", "lblAQSO20=0", "lblttrack=02:00:00"}
        << QStringList{};
    QTest::newRow("in: one CW county contact, then a phone state") << true
        << QStringList{"ZR|Alderwick|CW|20", "ME||PH|20"}
        << QStringList{"lblTotCon=1", "lblSectogo=1", "lblTotSec=2", "lblTotScore=10",
                       "lblStation_8=Cnty Wkd - 1", "lblStation_7=Cnty Rem - 99",
                       "Label15=States and Provinces Worked: 1"}
        << QStringList{"Alderwick"};
    QTest::newRow("in: many DX countries are one multiplier, DG counts 3 points") << true
        << QStringList{"Japan||CW|20|2", "Italy||CW|40|3", "Spain||PH|15|4", "Kenya||CW|2|5", "Fiji||DG|222|6",
                       "USA||CW|20|7", "ZR|Ambrose|DG|40|8"}
        << QStringList{"lblTotCon=1", "lblSectogo=4", "lblTotSec=2", "lblTotScore=40", "lblStation_5=DX All - 6",
                       "lblStation_8=Cnty Wkd - 1", "Label15=States and Provinces Worked: 0", "lblAQSO60=7",
                       "lblAQSO20=21"}
        << QStringList{"Ambrose", "DX:Fiji", "DX:Italy", "DX:Japan", "DX:Kenya", "DX:Spain", "DX:USA"};
    QTest::newRow("out: empty log") << false << QStringList{}
        << QStringList{"lblTotCon=0", "lblSectogo=0", "lblTotSec=0", "lblTotScore=0",
                       "lblStation_5=Counties Worked - 0", "lblStation_7=Counties To Go - 100", "lblttrack=02:00:00"}
        << QStringList{};
    QTest::newRow("out: counties only, DG counts 3 points, DX makes none") << false
        << QStringList{"|Alderwick|CW|20", "|alderwick|PH|40", "|Ambrose|DG|20", "Japan|Abernell|CW|20"}
        << QStringList{"lblTotCon=1", "lblSectogo=2", "lblTotSec=3", "lblTotScore=33",
                       "lblStation_5=Counties Worked - 3", "lblStation_7=Counties To Go - 97"}
        << QStringList{"Abernell", "Alderwick", "Ambrose"};
}

void TestLoggingWindowFigures::figuresAtLoad()
{
    QFETCH(bool, inState);
    QFETCH(QStringList, records);
    QFETCH(QStringList, labels);
    TestStation s(inState, records);
    QVERIFY(s.w->isLoadDone());
    QCOMPARE(s.t.owner.log.LogCount, records.size());
    for (const QString& l : labels) {
        const QString name = l.section('=', 0, 0);
        QCOMPARE(name + "=" + s.text(name), l);
    }
    QStringList lists;
    auto* worked = s.w->findChild<QListWidget*>("List2");
    for (int i = 0; i < worked->count(); ++i)
        lists << worked->item(i)->text();
    if (inState) {
        auto* dx = s.w->findChild<QListWidget*>("List1");
        for (int i = 0; i < dx->count(); ++i)
            lists << "DX:" + dx->item(i)->text();
    }
    QTEST(lists, "lists");
    QCOMPARE(s.rows(), records.size());
    QCOMPARE(s.recent()->model()->columnCount(), inState ? 8 : 6);
    if (!records.isEmpty())
        QCOMPARE(s.cell(0, 0), QString::number(records.size()));
}

void TestLoggingWindowFigures::bandAndModeRewriteThePreferences_data()
{
    QTest::addColumn<bool>("inState");
    QTest::newRow("in-state") << true;
    QTest::newRow("out-of-state") << false;
}

void TestLoggingWindowFigures::bandAndModeRewriteThePreferences()
{
    QFETCH(bool, inState);
    TestStation s(inState, {"|Alderwick|CW|20"});
    QCOMPARE(s.text("lblTotScore"), QString("3"));
    // A contact reaches the file behind the window's back: every band or
    // mode change reads the log again.
    s.t.writeStationFile("log.txt", logFile({"|Alderwick|CW|20", "|Ambrose|CW|40"}, s.t.fake.clock.utcNow()));

    // Written on the station's writer thread: while that write is held, the
    // window takes the next keys at once and the file stays as it was.
    QSemaphore goOn;
    std::atomic<bool> holding = true;
    std::atomic<QThread*> writtenOn = nullptr;
    preferencesWriter(s.t.owner).write = [&](const QString& path, const QByteArray& bytes) {
        writtenOn = QThread::currentThread();
        if (holding.exchange(false))
            goOn.tryAcquire(1, zr::StateWaitMs);   // bounded: a write on the window's thread ends the wait
        return rewriteFile(path, bytes);
    };
    s.item("mnuBand40Ch")->trigger();
    QTRY_VERIFY(writtenOn != nullptr);
    QVERIFY(writtenOn != QThread::currentThread());
    auto* call = s.w->findChild<QLineEdit*>("txtCall");
    QTest::keyClicks(call, "w1");
    QCOMPARE(call->text(), QString("W1"));
    QVERIFY(s.prefLines().value(9) != QString("\"40\""));
    goOn.release();
    QTRY_COMPARE(s.prefLines().value(9), QString("\"40\""));
    call->clear();
    QCOMPARE(s.text("Label24"), QString("40"));
    QVERIFY(s.item("mnuBand40Ch")->isChecked());
    QVERIFY(!s.item("mnuBand20Ch")->isChecked());
    QCOMPARE(s.text("lblTotScore"), QString("12"));
    QCOMPARE(s.rows(), 2);

    // The band label steps through the shown bands: after "2" comes "80".
    s.item(inState ? "mnuBand2Ch" : "mnuBand2")->trigger();
    QTRY_COMPARE(s.prefLines().value(9), QString("\"2\""));
    QTest::mouseClick(s.w->findChild<QLabel*>("Label24"), Qt::LeftButton);
    QTRY_COMPARE(s.prefLines().value(9), QString("\"80\""));
    QCOMPARE(s.text("Label24"), QString("80"));
    QVERIFY(s.item("mnuBand80Ch")->isChecked());
    QVERIFY(!s.item(inState ? "mnuBand2Ch" : "mnuBand2")->isChecked());

    s.item("mnuSSB")->trigger();
    QTRY_COMPARE(s.prefLines().value(8), QString("\"PH\""));
    QTRY_COMPARE(s.prefLines().value(9), QString("\"80\""));
    QCOMPARE(s.text("Label30"), QString("PH"));
    QVERIFY(s.item("mnuSSB")->isChecked());
    QVERIFY(!s.item("mnu160")->isChecked());
    if (!inState)
        QCOMPARE(s.w->findChild<QLineEdit*>("txtRSTS")->maxLength(), 2);

    QTest::mouseClick(s.w->findChild<QLabel*>("Label30"), Qt::LeftButton);   // PH -> CW
    QTRY_COMPARE(s.prefLines().value(8), QString("\"CW\""));
    s.item("mnuDigital")->trigger();
    QTRY_COMPARE(s.prefLines().value(8), QString("\"DG\""));
    QVERIFY(s.item("mnuDigital")->isChecked());
    QTest::mouseClick(s.w->findChild<QLabel*>("Label30"), Qt::LeftButton);   // DG -> CW
    QTRY_COMPARE(s.prefLines().value(8), QString("\"CW\""));
    QVERIFY(!s.item("mnuDigital")->isChecked());
    QVERIFY(s.item("mnu160")->isChecked());
    if (!inState)
        QCOMPARE(s.w->findChild<QLineEdit*>("txtRSTR")->maxLength(), 3);

    // Picking the item that is checked already saves again.
    QFile::remove(s.t.stationFile("QSOpref.txt"));
    s.item("mnu160")->trigger();
    QTRY_COMPARE(s.prefLines().value(8), QString("\"CW\""));
    QVERIFY(s.item("mnu160")->isChecked());

    // A change still waiting when the window goes is written then.
    s.item("mnuBand15Ch")->trigger();
    delete s.w;
    QCOMPARE(s.prefLines().value(9), QString("\"15\""));
}

void TestLoggingWindowFigures::bandChangeShowsTheLogAsItIs_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("change");   // made before the band change
    QTest::addColumn<bool>("listed");      // the recent contacts are listed again
    for (bool in : {true, false}) {
        const char* v = in ? "in: " : "out: ";
        QTest::addRow("%snothing", v) << in << "nothing" << false;
        QTest::addRow("%sa contact logged", v) << in << "logged" << false;   // listed when logged
        QTest::addRow("%sa record edited and saved", v) << in << "edited" << true;
        QTest::addRow("%sa record deleted", v) << in << "deleted" << true;
        QTest::addRow("%slog.txt changed outside", v) << in << "outside" << true;
        QTest::addRow("%sthe list sorted", v) << in << "sorted" << true;
        QTest::addRow("%sthe earlier contacts of a call listed", v) << in << "previous" << true;
    }
    QTest::addRow("in: the colours changed") << true << "colours" << false;
}

// A band change shows the figures of the log as it is after any change made
// before it, as a full count of the file shows them; the recent contacts are
// listed again only when their rows change.
void TestLoggingWindowFigures::bandChangeShowsTheLogAsItIs()
{
    QFETCH(bool, inState);
    QFETCH(QString, change);
    QFETCH(bool, listed);
    const QString spc = inState ? "ZR" : QString();
    TestStation s(inState, {spc + "|Alderwick|CW|20", "OH||CW|20", "Japan||PH|40", spc + "|Ambrose|CW|40"});
    LogStore& log = s.t.owner.log;
    if (change == "logged") {
        QVERIFY(s.logContact("W1XYZ", "Abernell"));
    } else if (change == "edited") {
        log.rec[1].LogCounty = "Abernell";
        log.rec[2].LogSpc = "TX";
        QVERIFY(SaveLog(s.t.owner));
    } else if (change == "deleted") {
        QVERIFY(DeleteLogRecord(s.t.owner, 4));
    } else if (change == "outside") {
        s.t.writeStationFile("log.txt", s.t.readStationFile("log.txt")
                                            + logFile({spc + "|Borrowdale|CW|20"}, s.t.fake.clock.utcNow()));
    } else if (change == "sorted") {
        s.recent()->header()->sectionClicked(1);
        QCOMPARE(s.cell(0, 0), QString("1"));   // K1AB first
    } else if (change == "previous") {
        auto* rows = s.w->findChild<RecentContactsModel*>();
        rows->clear();
        rows->appendRows({recentContactRow(log, 2, inState)});
        QCOMPARE(s.cell(0, 0), QString("2"));
    } else if (change == "colours") {
        s.t.owner.prefs.WorkedColor = 0x00FF00;
    }

    QSignalSpy resets(s.recent()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy rewritten(s.recent()->model(), &QAbstractItemModel::dataChanged);
    s.item("mnuBand80Ch")->trigger();
    QCOMPARE(resets.size() + rewritten.size() > 0, listed);
    const QStringList afterBand = s.shown();
    if (change == "colours")
        QCOMPARE(s.w->Label10(sectionRowOf("OH"))->palette().color(QPalette::WindowText), QColor(Qt::green));
    QCOMPARE(s.cell(0, 0), QString::number(log.LogCount));
    QCOMPARE(afterBand, s.shownAfterFullCount());
}

void TestLoggingWindowFigures::timeOnTimeOffKeepsTheOperatingTime()
{
    TestStation s(false, {});
    FakeClock& clock = s.t.fake.clock;
    QCOMPARE(s.text("lblttrack"), QString("02:00:00"));
    QVERIFY(QMetaObject::invokeMethod(s.w->Timer2, "timeout"));
    QCOMPARE(s.text("lblutctime"), QString("14:00:00"));
    QCOMPARE(s.text("lblCurTime"), QString("9:00:00"));
    QCOMPARE(s.text("Label16"), QString("AM"));

    auto* logOn = s.w->findChild<QPushButton*>("cmdLogOn");
    QTest::mouseClick(logOn, Qt::LeftButton);
    QCOMPARE(logOn->text(), QString("&Log \"Time Off\""));
    clock.advanceMs(75 * 1000);
    QVERIFY(QMetaObject::invokeMethod(s.w->Timer2, "timeout"));
    QCOMPARE(s.text("lblttrack"), QString("02:01:15"));
    QTest::mouseClick(logOn, Qt::LeftButton);
    QCOMPARE(logOn->text(), QString("&Log \"Time On\""));
    QVERIFY(s.text("lblDialog").startsWith("Logged Off at "));
    QCOMPARE(s.prefLines().value(17), QString("7275"));
    QTRY_VERIFY(s.w->findChild<QLineEdit*>("txtCall")->hasFocus());

    // Stopped, the clock keeps its total.
    clock.advanceMs(30 * 1000);
    QVERIFY(QMetaObject::invokeMethod(s.w->Timer2, "timeout"));
    QCOMPARE(s.text("lblttrack"), QString("02:01:15"));

    // The rates come with the minute timer.
    s.t.writeStationFile("log.txt", logFile({"|Alderwick|CW|20|1"}, clock.utcNow()));
    LoadLog(s.t.owner);
    QVERIFY(QMetaObject::invokeMethod(s.w->Timer1, "timeout"));
    QCOMPARE(s.text("lblAQSO60"), QString("1"));
    QCOMPARE(s.text("lblAQSO20"), QString("3"));
}

void TestLoggingWindowFigures::recentContactsDeleteAndReload()
{
    QStringList records;
    for (int i = 0; i < 24; ++i)
        records << (i == 3 ? "ME|Ambrose|PH|40" : "ZR|Alderwick|CW|20");
    TestStation s(true, records);
    QCOMPARE(s.rows(), 20);
    QCOMPARE(s.cell(19, 0), QString("5"));
    QTest::mouseClick(s.w->findChild<QPushButton*>("cmdList"), Qt::LeftButton);
    QCOMPARE(s.text("cmdList"), QString("All"));
    QCOMPARE(s.rows(), 24);

    // Sorted by "SPC", the row of record 4 comes first.
    s.recent()->header()->sectionClicked(2);
    QCOMPARE(s.cell(0, 0), QString("4"));
    QTest::mouseClick(s.recent()->viewport(), Qt::LeftButton, {},
                      s.rowCentre(0));
    auto* del = s.w->findChild<QPushButton*>("cmdDelete");
    QVERIFY(del->isVisible());
    QVERIFY(s.w->findChild<QPushButton*>("cmdEdit")->isVisible());
    s.t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(s.t.fake.dialogs.messages().last(), QString("Are you sure?"));
    QCOMPARE(s.t.owner.log.LogCount, 23);
    QVERIFY(!s.t.readStationFile("log.txt").contains("Ambrose"));
    QVERIFY(!del->isVisible());
    QCOMPARE(s.text("lblTotScore"), QString("69"));   // 23 CW contacts, one county
    QCOMPARE(s.text("Label15"), QString("States and Provinces Worked: 0"));
    QCOMPARE(s.rows(), 23);
    QCOMPARE(s.cell(0, 0), QString("23"));
}

void TestLoggingWindowFigures::loggedContactScoresAsTheReload_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("score");
    // Before: one CW contact with a county (3 points, 1 multiplier).
    QTest::newRow("in: USA in the state box") << true << "USA||CW|20" << "12";
    QTest::newRow("in: Canada on 2 m") << true << "Canada||PH|2" << "10";
    QTest::newRow("in: Hawaii on 40 m") << true << "hawaii||CW|40" << "12";
    QTest::newRow("in: a new section") << true << "TX||CW|20" << "12";
    QTest::newRow("in: a new county") << true << "ZR|Ambrose|CW|40" << "12";
    QTest::newRow("in: a worked county in capitals") << true << "ZR|ALDERWICK|DG|40" << "6";
    QTest::newRow("out: a new county") << false << "|Ambrose|CW|40" << "12";
}

// The score after a contact is logged is the score the log gives when it is
// read again, so reopening the log never changes it.
void TestLoggingWindowFigures::loggedContactScoresAsTheReload()
{
    QFETCH(bool, inState);
    QFETCH(QString, record);
    TestStation s(inState, {"ZR|Alderwick|CW|20"});
    const QStringList f = record.split('|');
    LogRecord& r = s.t.owner.log.rec[++s.t.owner.log.LogCount];
    r.LogCall = "W1XYZ";
    r.LogSpc = f[0];
    r.LogCounty = f[1];
    r.LogMode = f[2];
    r.LogBand = f[3];
    r.LogDate = "2026/09/12";
    r.LogTime = "13:59:00";
    QVERIFY(AppendLastRecord(s.t.owner));
    s.w->figures().recordLogged();

    const QStringList logged = s.shown();
    QTEST(s.text("lblTotScore"), "score");
    QCOMPARE(s.cell(0, 1), QString("W1XYZ"));
    QCOMPARE(s.shownAfterFullCount(), logged);
}

void TestLoggingWindowFigures::contactAfterAnotherCopysContact_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("spc");      // the other copy's contact: its state
    QTest::addColumn<QString>("before");   // keys typed here before it reaches "log.txt"
    QTest::addColumn<QString>("after");    // keys typed here after it; empty: another call is logged
    QTest::addColumn<QString>("atLeave");  // the status line once the call box is left (its start)
    QTest::newRow("in: another call logged") << true << "ZR" << "" << "" << "";
    QTest::newRow("out: another call logged") << false << "" << "" << "" << "";
    // The same station worked here again on the same band and mode.
    QTest::newRow("in: home-state station, its call typed after it")
        << true << "ZR" << "" << "W7OTH \r" << "Dupe if not rover!  W7OTH ";
    QTest::newRow("in: station of another state, arriving as its call is typed")
        << true << "OH" << "W" << "7OTH " << "Duplicate W7OTH ";
    QTest::newRow("in: home-state station, arriving as the county is typed")
        << true << "ZR" << "W7OTH ZR AMBR" << "\r" << "";
    QTest::newRow("out: its call typed after it")
        << false << "" << "" << "W7OTH \r" << "Duplicate Unless Rover!  W7OTH ";
    QTest::newRow("out: arriving as its call is typed")
        << false << "" << "W" << "7OTH \r" << "Duplicate Unless Rover!  W7OTH ";
    QTest::newRow("out: arriving as the county is typed") << false << "" << "W7OTH AMBR" << "\r" << "";
}

// Another copy of the program on the same folder logged a contact: the
// window counts and lists it as a reading of the whole file would, when the
// next contact is logged here, and before any duplicate check: the same
// station worked again here is refused, from the call box's first key on
// (its partial list), as the call box is left, or at Enter.
void TestLoggingWindowFigures::contactAfterAnotherCopysContact()
{
    QFETCH(bool, inState);
    QFETCH(QString, spc);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, atLeave);
    TestStation s(inState, {inState ? "ZR|Alderwick|CW|20" : "|Alderwick|CW|20"});
    QApplication::setActiveWindow(s.w);
    QVERIFY(QTest::qWaitForWindowActive(s.w, StateWaitMs));
    auto* call = s.w->findChild<QLineEdit*>("txtCall");
    call->setFocus();
    QTRY_VERIFY(call->hasFocus());
    const auto type = [](const QString& keys) {
        for (const QChar c : keys) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            if (c == '\r')
                QTest::keyClick(focused, Qt::Key_Return);
            else
                QTest::keyClick(focused, c.toLatin1());
            QCoreApplication::processEvents();   // a queued Tab arrives
        }
    };
    LogRecord other = s.t.owner.log.rec[1];
    other.LogCall = "W7OTH";
    other.LogSpc = spc;
    other.LogCounty = spc == "OH" ? "" : "Ambrose";
    other.LogCountySent = s.t.owner.prefs.OwnCounty;
    const QString scoreBefore = s.text("lblTotScore");
    type(before);
    QFile f(s.t.stationFile("log.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(logRecordLine(other));
    f.close();
    const QByteArray fileWithIt = s.t.readStationFile("log.txt");

    if (after.isEmpty()) {
        QVERIFY(s.logContact("W1XYZ"));
        const QStringList logged = s.shown();
        QCOMPARE(s.rows(), 3);
        QCOMPARE(s.cell(0, 1), QString("W1XYZ"));
        QCOMPARE(s.cell(1, 1), QString("W7OTH"));
        QVERIFY(logged.contains("List1:Ambrose") || logged.contains("List2:Ambrose")
                || logged.contains("List3:Ambrose"));
        QVERIFY(s.text("lblTotScore") != scoreBefore);
        QCOMPARE(s.shownAfterFullCount(), logged);
        return;
    }

    type(after.left(1));
    if (before.isEmpty())   // the call's first key lists it
        QCOMPARE(s.text("lblDupe"), QString("W7OTH "));
    // The rest of the call and the Space that leaves the call box, then the rest.
    const int leave = after.indexOf(' ') + 1;
    type(leave > 1 ? after.mid(1, leave - 1) : QString());
    if (!atLeave.isEmpty())
        QVERIFY2(s.text("lblDialog").startsWith(atLeave), qPrintable(s.text("lblDialog")));
    type(after.mid(std::max(1, leave)));
    QVERIFY2(s.text("lblDialog").startsWith("Duplicate W7OTH "), qPrintable(s.text("lblDialog")));
    QVERIFY2(s.text("lblDialog").endsWith(" Rec#  2"), qPrintable(s.text("lblDialog")));
    for (const char* box : {"txtCall", "txtCntry", "txtSec"})
        QCOMPARE(s.w->findChild<QLineEdit*>(box)->text(), QString());
    QTRY_VERIFY(call->hasFocus());
    QCOMPARE(s.t.readStationFile("log.txt"), fileWithIt);
    QCOMPARE(s.t.owner.log.LogCount, 2);
    const QStringList shown = s.shown();
    QCOMPARE(s.rows(), 2);
    QCOMPARE(s.cell(0, 1), QString("W7OTH"));
    QVERIFY(s.text("lblTotScore") != scoreBefore);
    QCOMPARE(s.shownAfterFullCount(), shown);
}

void TestLoggingWindowFigures::clocksAndLongOperatingTimes()
{
    TestStation s(true, {});
    FakeClock& clock = s.t.fake.clock;
    clock.utc = QDateTime(QDate(2026, 9, 12), QTime(3, 30, 10), Qt::UTC);   // local 22:30:10
    QVERIFY(QMetaObject::invokeMethod(s.w->Timer2, "timeout"));
    QCOMPARE(s.text("lblutctime"), QString("03:30:10"));
    QCOMPARE(s.text("lblCurTime"), QString("10:30:10"));
    QCOMPARE(s.text("Label16"), QString("PM"));

    auto* logOn = s.w->findChild<QPushButton*>("cmdLogOn");
    QTest::mouseClick(logOn, Qt::LeftButton);
    QCOMPARE(s.text("lblDialog"), QString(" "));
    clock.advanceMs(90 * 1000);
    QVERIFY(QMetaObject::invokeMethod(s.w->Timer2, "timeout"));
    QCOMPARE(s.text("lblttrack"), QString("02:01:30"));
    QTest::mouseClick(logOn, Qt::LeftButton);
    // The log-off time is UTC to the whole hour of the offset.
    QVERIFY(s.text("lblDialog").endsWith(" 03:31:40"));
    QCOMPARE(s.t.owner.prefs.OperatingSeconds, 7290.0f);

    // Past 99 hours the hours show their last two digits.
    s.t.owner.prefs.OperatingSeconds = 123 * 3600 + 245;
    QTest::mouseClick(logOn, Qt::LeftButton);
    clock.advanceMs(1000);
    QVERIFY(QMetaObject::invokeMethod(s.w->Timer2, "timeout"));
    QCOMPARE(s.text("lblttrack"), QString("23:04:06"));
    QVERIFY(s.w->figures().keepRunningTotal());
    QCOMPARE(s.prefLines().value(17), QString("443046"));
}

void TestLoggingWindowFigures::ratesFollowTheClock()
{
    // Contacts 2, 9, 15, 30 and 50 minutes ago, one 61 minutes ago.
    TestStation s(false, {"|Alderwick|CW|20|61", "|Alderwick|CW|20|50", "|Alderwick|CW|20|30", "|Alderwick|CW|20|15",
                      "|Alderwick|CW|20|9", "|Alderwick|CW|20|2"});
    QCOMPARE(s.text("lblAQSO60"), QString("5"));
    QCOMPARE(s.text("lblAQSO20"), QString("9"));
    s.t.fake.clock.advanceMs(12 * 60 * 1000);
    QVERIFY(QMetaObject::invokeMethod(s.w->Timer1, "timeout"));
    QCOMPARE(s.text("lblAQSO60"), QString("4"));
    QCOMPARE(s.text("lblAQSO20"), QString("3"));
}

// The recent contacts, painted from the pictures their cells left, look and
// measure as the standard delegate paints and measures them: when the pictures are made, when the
// rows have moved down under a contact logged, with a row selected and the
// focus in the list, in another font and in other colours.
void TestLoggingWindowFigures::recentListLooksAsTheStandardList()
{
    QStringList records;
    for (int i = 0; i < 24; ++i)
        records << (i % 3 ? "ZR|Alderwick|CW|20" : "OH||PH|40");
    TestStation s(true, records);
    QTreeView* list = s.recent();
    auto* pictures = qobject_cast<CellPictureDelegate*>(list->itemDelegate());
    QVERIFY(pictures);
    // The cells alone: no row is painted from a picture of its own.
    qobject_cast<RecentContactsView*>(list)->setPicturesEnabled(false);
    QStyledItemDelegate standard;
    auto paintedBy = [list](QAbstractItemDelegate* d) {
        list->setItemDelegate(d);
        return list->viewport()->grab().toImage();
    };
    auto looksStandard = [&] {
        const QImage expected = paintedBy(&standard);
        if (paintedBy(pictures) != expected || paintedBy(pictures) != expected)
            return false;
        // And every cell measures as the standard delegate measures it.
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.widget = list;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < list->model()->columnCount(); ++column) {
                const QModelIndex cell = list->model()->index(row, column);
                const QSize size = standard.sizeHint(option, cell);
                if (pictures->sizeHint(option, cell) != size || pictures->sizeHint(option, cell) != size)
                    return false;
            }
        return true;
    };
    QVERIFY(looksStandard());
    QVERIFY(pictures->pictureCount() > 0);

    QVERIFY(s.logContact("W1XYZ"));
    QCOMPARE(s.cell(0, 1), QString("W1XYZ"));
    QVERIFY(looksStandard());

    list->setFocus();
    list->setCurrentIndex(list->model()->index(2, 1));
    QTRY_VERIFY(list->hasFocus());
    QVERIFY(looksStandard());

    list->clearFocus();
    list->clearSelection();
    QFont f = list->font();
    f.setItalic(true);
    list->setFont(f);
    QVERIFY(looksStandard());
    QPalette p = list->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 200));
    p.setColor(QPalette::Text, QColor(0, 0, 160));
    list->setPalette(p);
    QVERIFY(looksStandard());
}

// The recent contacts' rows, painted from pictures of whole rows, look as
// the tree view paints them: when the pictures are made, when the rows have
// moved down under a contact logged, with a row selected, the current row in
// a focused list and after it, a row under the mouse, after a paint of part
// of the list with a column resized, and sorted.
void TestLoggingWindowFigures::recentRowsLookAsTheViewPaintsThem()
{
    QStringList records;
    for (int i = 0; i < 24; ++i)
        records << (i % 3 ? "ZR|Alderwick|CW|20" : "OH||PH|40");
    TestStation s(true, records);
    auto* view = qobject_cast<RecentContactsView*>(s.recent());
    QVERIFY(view);
    QWidget* rows = view->viewport();
    // Painted with pictures as without them, the second time from pictures;
    // before whatever the step paints with pictures on.
    auto looksAsTheView = [&](const std::function<void()>& before = {}) {
        view->setPicturesEnabled(false);
        const QImage expected = rows->grab().toImage();
        view->setPicturesEnabled(true);
        if (before)
            before();
        const int shown = view->picturesShown();
        const bool same = rows->grab().toImage() == expected && rows->grab().toImage() == expected;
        return same && view->picturesShown() > shown;
    };
    QVERIFY(looksAsTheView());
    QVERIFY(view->pictureCount() > 0);

    // Pictures made before a contact stand for the rows that moved down.
    const int before = view->picturesShown();
    const QImage kept = rows->grab().toImage();
    QVERIFY(s.logContact("W1XYZ"));
    const QImage moved = rows->grab().toImage();
    QVERIFY(moved != kept);
    QVERIFY(view->picturesShown() > before);
    view->setPicturesEnabled(false);
    QCOMPARE(moved, rows->grab().toImage());
    QVERIFY(looksAsTheView());

    view->selectionModel()->select(view->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(looksAsTheView());
    view->selectionModel()->clear();
    // The current cell, not selected, in a list given the focus from the
    // keyboard shows its focus frame.
    view->setFocus(Qt::TabFocusReason);
    view->selectionModel()->setCurrentIndex(view->model()->index(2, 1), QItemSelectionModel::NoUpdate);
    QTRY_VERIFY(view->hasFocus());
    QVERIFY(looksAsTheView());
    view->selectionModel()->setCurrentIndex(view->model()->index(4, 1), QItemSelectionModel::NoUpdate);
    QVERIFY(looksAsTheView());
    view->clearFocus();
    view->selectionModel()->clear();
    const QPoint overRow = view->visualRect(view->model()->index(3, 1)).center();
    QHoverEvent hover(QEvent::HoverMove, overRow, rows->mapToGlobal(overRow), QPoint(-1, -1));
    QApplication::sendEvent(rows, &hover);
    QVERIFY(looksAsTheView());
    QHoverEvent leave(QEvent::HoverLeave, QPoint(-1, -1), QPoint(-1, -1), overRow);
    QApplication::sendEvent(rows, &leave);

    // A paint of part of the list leaves no picture of a part of a row (the
    // wider column makes every row look new).
    view->header()->resizeSection(1, view->header()->sectionSize(1) + 25);
    QVERIFY(looksAsTheView([rows] {
        QPixmap part(rows->size());
        rows->render(&part, QPoint(), QRegion(QRect(0, 0, 40, rows->height())) + QRect(120, 0, 40, rows->height()));
        rows->render(&part, QPoint(), QRegion(QRect(30, 0, 60, rows->height())));
    }));

    view->header()->sectionClicked(2);   // sorted by "SPC"
    QVERIFY(looksAsTheView());
}

// The lists' scroll bars and column headers, the entry boxes and the menu
// bar are drawn from pictures while they look the same: each looks as the application's
// style draws it, at rest, after a move of its range or position, with
// another sort mark, palette or focus, and under the mouse.
void TestLoggingWindowFigures::controlsLookAsTheStandardControls()
{
    TestStation s(true, QStringList(24, "ZR|Alderwick|CW|20"));
    QScrollBar* bar = s.recent()->verticalScrollBar();
    QHeaderView* header = s.recent()->header();
    QTRY_VERIFY(bar->isVisible());
    auto* pictures = qobject_cast<ControlPictures*>(bar->style());
    QVERIFY(pictures);
    QCOMPARE(header->style(), pictures);
    for (QListWidget* l : s.w->findChildren<QListWidget*>())
        QCOMPARE(l->verticalScrollBar()->style(), pictures);
    std::unique_ptr<QStyle> standard(QStyleFactory::create(QApplication::style()->name()));
    auto drawnBy = [](QWidget* w, QStyle* style) {
        w->setStyle(style);
        return w->grab().toImage();
    };
    auto looksStandard = [&](QWidget* w) {
        const int shown = pictures->picturesShown();
        const QImage expected = drawnBy(w, standard.get());
        const bool same = drawnBy(w, pictures) == expected && drawnBy(w, pictures) == expected;
        return same && pictures->picturesShown() > shown;   // the second from pictures
    };
    QVERIFY(looksStandard(bar));
    QVERIFY(looksStandard(header));
    QVERIFY(pictures->pictureCount() > 0);
    // The header's sections measure as the style measures them, also in
    // another font.
    auto measuredBy = [header](QStyle* style) {
        header->setStyle(style);
        QList<QSize> sizes;
        for (int i = 0; i < header->count(); ++i) {
            QStyleOptionHeader opt;
            opt.initFrom(header);
            opt.section = i;
            opt.text = header->model()->headerData(i, Qt::Horizontal).toString();
            QFont bold = header->font();
            bold.setBold(true);
            opt.fontMetrics = QFontMetrics(bold);
            sizes << style->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header);
        }
        return sizes;
    };
    for (int i = 0; i < 2; ++i) {
        const QList<QSize> expected = measuredBy(standard.get());
        QCOMPARE(measuredBy(pictures), expected);
        QCOMPARE(measuredBy(pictures), expected);
        QFont larger = header->font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        header->setFont(larger);
    }
    QMenuBar* menus = s.w->menuBar();
    QCOMPARE(menus->style(), pictures);
    QVERIFY(looksStandard(menus));
    auto* call = s.w->findChild<QLineEdit*>("txtCall");
    QCOMPARE(call->style(), pictures);
    call->setText("W1AW");
    QVERIFY(looksStandard(call));
    call->setFocus();
    QTRY_VERIFY(call->hasFocus());
    QVERIFY(looksStandard(call));
    call->clear();

    bar->setValue(bar->maximum());
    QVERIFY(looksStandard(bar));
    QVERIFY(s.logContact("W1XYZ"));   // one row more: a longer range
    QVERIFY(looksStandard(bar));
    header->setSortIndicatorShown(true);
    header->setSortIndicator(1, Qt::AscendingOrder);
    QVERIFY(looksStandard(header));
    header->setSortIndicatorShown(false);
    for (QWidget* w : {static_cast<QWidget*>(bar), static_cast<QWidget*>(header), static_cast<QWidget*>(call),
                       static_cast<QWidget*>(menus)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Button, QColor(200, 230, 255));
        p.setColor(QPalette::Window, QColor(255, 240, 200));
        p.setColor(QPalette::ButtonText, QColor(0, 0, 160));
        w->setPalette(p);
        QVERIFY(looksStandard(w));
    }

    // Under the mouse a bar is drawn as the style draws it, no picture.
    QStyleOptionSlider hovered;
    hovered.initFrom(bar);
    hovered.orientation = bar->orientation();
    hovered.minimum = bar->minimum();
    hovered.maximum = bar->maximum();
    hovered.sliderPosition = hovered.sliderValue = bar->value();
    hovered.pageStep = bar->pageStep();
    hovered.singleStep = bar->singleStep();
    hovered.subControls = QStyle::SC_All;
    hovered.state |= QStyle::State_MouseOver;
    hovered.activeSubControls = QStyle::SC_ScrollBarSlider;
    auto drawHovered = [&](QStyle* style) {
        QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        style->drawComplexControl(QStyle::CC_ScrollBar, &hovered, &painter, bar);
        return image;
    };
    const int shown = pictures->picturesShown();
    QCOMPARE(drawHovered(pictures), drawHovered(standard.get()));
    QCOMPARE(drawHovered(pictures), drawHovered(standard.get()));
    QCOMPARE(pictures->picturesShown(), shown);
    bar->setStyle(pictures);
    header->setStyle(pictures);
    call->setStyle(pictures);
    menus->setStyle(pictures);
}

void TestLoggingWindowFigures::controlsPaintingTheirBackgroundLookTheSame_data()
{
    QTest::addColumn<bool>("inState");
    QTest::newRow("in-state") << true;
    QTest::newRow("out-of-state") << false;
}

// The entry boxes and the recent contacts' scroll bar paint the window's
// colour under them themselves (so that a contact logged repaints each of
// them alone): the window looks as it does with the window painting it, with
// text in the boxes, the focus in the call box and a contact logged.
void TestLoggingWindowFigures::controlsPaintingTheirBackgroundLookTheSame()
{
    QFETCH(bool, inState);
    TestStation s(inState, QStringList(24, "ZR|Alderwick|CW|20"));
    QScrollBar* bar = s.recent()->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QList<QWidget*> filled{bar};
    for (QLineEdit* box : s.w->centralWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (box->isVisible())
            filled << box;
    QVERIFY(filled.size() >= 3);
    auto looksTheSame = [&] {
        for (QWidget* w : filled)
            if (!w->autoFillBackground())
                return false;
        const QImage own = s.w->grab().toImage();
        for (QWidget* w : filled)
            w->setAutoFillBackground(false);
        const QImage underneath = s.w->grab().toImage();
        for (QWidget* w : filled)
            w->setAutoFillBackground(true);
        return own == underneath;
    };
    QVERIFY(looksTheSame());
    auto* call = s.w->findChild<QLineEdit*>("txtCall");
    call->setFocus();
    QTRY_VERIFY(call->hasFocus());
    QTest::keyClicks(call, "W1XYZ");
    QVERIFY(looksTheSame());
    QVERIFY(s.logContact("W1XYZ"));
    QVERIFY(looksTheSame());
}

void TestLoggingWindowFigures::loggedContactLeavesNoRowSelected_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("all");
    QTest::newRow("last 20, as many rows") << 24 << false;
    QTest::newRow("last 20, one row more") << 5 << false;
    QTest::newRow("all, one row more") << 24 << true;
}

// The list filled again after a contact is logged shows the new contact on
// top and has no row selected, so that Edit and Delete never act on the
// record that took a selected row's place.
void TestLoggingWindowFigures::loggedContactLeavesNoRowSelected()
{
    QFETCH(int, records);
    QFETCH(bool, all);
    TestStation s(true, QStringList(records, "ZR|Alderwick|CW|20"));
    if (all)
        QTest::mouseClick(s.w->findChild<QPushButton*>("cmdList"), Qt::LeftButton);
    QTest::mouseClick(s.recent()->viewport(), Qt::LeftButton, {}, s.rowCentre(2));
    QCOMPARE(s.w->figures().selectedRecord(), records - 2);

    QVERIFY(s.logContact("W1XYZ"));
    QCOMPARE(s.cell(0, 1), QString("W1XYZ"));
    QCOMPARE(s.cell(2, 0), QString::number(records - 1));
    QCOMPARE(s.rows(), all ? records + 1 : std::min(records + 1, 20));
    QVERIFY(!s.recent()->selectionModel()->hasSelection());
    QCOMPARE(s.w->figures().selectedRecord(), 0);
}

void TestLoggingWindowFigures::deleteAnsweredNoKeepsTheLog()
{
    TestStation s(false, {"|Alderwick|CW|20", "|Ambrose|CW|20"});
    auto* del = s.w->findChild<QPushButton*>("cmdDelete");
    QVERIFY(!del->isVisible());
    // A right click on the list opens the edit dialog and does not show the
    // buttons; a left click does.
    bool edited = false;
    QTimer::singleShot(0, [&] {
        auto* d = s.w->findChild<QsoEditDialog*>();
        edited = d && d->isVisible();
        if (d)
            d->close();
    });
    QTest::mouseClick(s.recent()->viewport(), Qt::RightButton, {},
                      s.rowCentre(1));
    QVERIFY(edited);
    QVERIFY(!del->isVisible());
    QTest::mouseClick(s.recent()->viewport(), Qt::LeftButton, {},
                      s.rowCentre(1));
    QVERIFY(del->isVisible());
    s.t.fake.dialogs.messageAnswers.enqueue(MsgResult::No);
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(s.t.fake.dialogs.titles().last(), QString("Are you sure?"));
    QVERIFY(!del->isVisible());
    QVERIFY(!s.w->findChild<QPushButton*>("cmdEdit")->isVisible());
    QCOMPARE(s.t.owner.log.LogCount, 2);
    QVERIFY(s.t.readStationFile("log.txt").contains("Alderwick"));
}

// "log.txt" lost records outside the program and cannot be kept (a file
// stands where the backup folder goes): the deletion is not written, the
// operator is told so, and the window shows the log as the file holds it.
void TestLoggingWindowFigures::deleteNotStoredShowsTheFile()
{
    const QStringList records{"|Alderwick|CW|20", "|Ambrose|CW|20", "|Alderwick|PH|40"};
    TestStation s(false, records);
    QVERIFY(QDir(s.t.owner.DataDir).rmdir("BACKUP"));
    QFile blocker(s.t.owner.DataDir + "/BACKUP");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Another program cut the log to two records, one of them corrected.
    const QByteArray outside = logFile({"|Alderwick|CW|20", "|Ambrose|PH|20"}, s.t.fake.clock.utcNow());
    s.t.writeStationFile("log.txt", outside);

    QTest::mouseClick(s.recent()->viewport(), Qt::LeftButton, {}, s.rowCentre(1));
    s.t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);
    QTest::mouseClick(s.w->findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);
    QCOMPARE(s.t.readStationFile("log.txt"), outside);
    QCOMPARE(s.t.fake.dialogs.titles().last(), QString("Unable to write file."));
    QVERIFY2(s.t.fake.dialogs.messages().last().startsWith("The change was not stored.\n\n"),
             qPrintable(s.t.fake.dialogs.messages().last()));
    QCOMPARE(s.t.owner.log.LogCount, 2);
    QCOMPARE(s.rows(), 2);
}

// "log.txt" corrected and added to outside the program: a deletion is made
// to the file as found, the window shows the log as the file then holds it,
// and its status line names where the window's own version of the
// corrected contact was kept.
void TestLoggingWindowFigures::deleteMadeToTheFileAsFound()
{
    const QStringList records{"|Alderwick|CW|20", "|Ambrose|CW|20"};
    TestStation s(false, records);
    // Another program corrected a mode and added a contact.
    const QByteArray outside =
        logFile({"|Alderwick|CW|20", "|Ambrose|PH|20", "|Alderwick|PH|40"}, s.t.fake.clock.utcNow());
    s.t.writeStationFile("log.txt", outside);

    QTest::mouseClick(s.recent()->viewport(), Qt::LeftButton, {}, s.rowCentre(1));   // record 1
    s.t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);
    QTest::mouseClick(s.w->findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);
    std::vector<LogRecord> file;
    QVERIFY(readLogRecords(s.t.readStationFile("log.txt"), file));
    QCOMPARE(int(file.size()), 2);
    QCOMPARE(file[0].LogCall, QString("K2AB"));
    QCOMPARE(file[0].LogMode, QString("PH"));
    QCOMPARE(file[1].LogBand, QString("40"));
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList({"Open existing log?", "Are you sure?"}));
    QCOMPARE(s.t.owner.log.LogCount, 2);
    QCOMPARE(s.rows(), 2);
    QCOMPARE(s.shown(), s.shownAfterFullCount());
    const QString copy = s.t.fake.clock.localNow().toString("yyyyMMddHHmm") + "-replaced.log";
    auto* status = s.w->findChild<QLabel*>("lblDialog");
    QCOMPARE(status->text(), QString("log.txt changed outside: taken in. See BACKUP."));
    QVERIFY2(status->toolTip().endsWith(QDir::toNativeSeparators("/BACKUP/" + copy)), qPrintable(status->toolTip()));
}

void TestLoggingWindowFigures::copiesTheListedRows()
{
    {
        TestStation s(true, {});
        s.item("mnuCopyListtoClipboard")->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Rec#\tCall\tSPC\tCounty\tDate/Time\tMo\tBnd\tCounty Sent\r\n"));
    }
    TestStation o(false, {"|Alderwick|CW|20|0", "|Ambrose|PH|40|0"});
    o.recent()->header()->sectionClicked(2);   // the copy follows the list's order
    o.item("mnuCopyListtoClipboard")->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QString("Rec#\tCall\tCounty\tDate/Time\tMo\tBnd\r\n"
                     "1\tK1AB\tAlderwick\t09/12 14:00\tCW\t20\r\n"
                     "2\tK2AB\tAmbrose\t09/12 14:00\tPH\t40\r\n"));
}

// A screen reader reads the list's rows, their texts and the selected row
// through the view, in the order the list shows.
void TestLoggingWindowFigures::screenReaderReadsTheRecentList()
{
    TestStation s(true, {"ZR|Alderwick|CW|20|0", "ME||PH|40|0", "OH||CW|15|0"});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(s.recent());
    QVERIFY(list);
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table);
    auto read = [&](int row) {
        QStringList texts;
        for (int c = 0; c < table->columnCount(); ++c)
            texts << table->cellAt(row, c)->text(QAccessible::Name);
        return texts;
    };
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(table->columnDescription(7), QString("County Sent"));
    const QString when = s.cell(0, 4);
    QVERIFY(QRegularExpression("^\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(when).hasMatch());
    QCOMPARE(read(0), (QStringList{"3", "K3AB", "OH", "", when, "CW", "15", ""}));
    QCOMPARE(read(2).mid(0, 4), (QStringList{"1", "K1AB", "ZR", "Alderwick"}));

    s.recent()->header()->sectionClicked(2);   // by "SPC": ME, OH, ZR
    QTest::mouseClick(s.recent()->viewport(), Qt::LeftButton, {}, s.rowCentre(1));
    QCOMPARE(read(0).mid(0, 3), (QStringList{"2", "K2AB", "ME"}));
    QCOMPARE(table->selectedRowCount(), 1);
    QCOMPARE(table->selectedRows(), QList<int>{1});
    QCOMPARE(read(1).mid(0, 3), (QStringList{"3", "K3AB", "OH"}));
    // Sorted again, the selection stays with its record.
    s.recent()->header()->sectionClicked(0);
    QCOMPARE(table->selectedRows(), QList<int>{2});
    QCOMPARE(s.w->figures().selectedRecord(), 3);
}

void TestLoggingWindowFigures::listPreviousIsRemembered()
{
    TestStation s(false, {});
    QAction* a = s.item("mnuListPrevious");
    a->trigger();
    QVERIFY(a->isChecked());
    QCOMPARE(s.prefLines().value(24), QString("1"));
    a->trigger();
    QVERIFY(!a->isChecked());
    QCOMPARE(s.prefLines().value(24), QString("0"));
}

void TestLoggingWindowFigures::listAndBoardClicksFillTheEntryBoxes()
{
    TestStation s(true, {"ZR|Ambrose|CW|20", "OH||CW|20", "oh||PH|40", "Japan||CW|20"});
    auto* sec = s.w->findChild<QLineEdit*>("txtSec");
    auto* cntry = s.w->findChild<QLineEdit*>("txtCntry");
    auto clickEntry = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    clickEntry(s.w->findChild<QListWidget*>("List3"), 0);   // still to work: Abernell first
    QCOMPARE(sec->text(), QString("Abernell"));
    QCOMPARE(cntry->text(), QString("ZR"));
    QTRY_VERIFY(sec->hasFocus());
    clickEntry(s.w->findChild<QListWidget*>("List1"), 0);   // DX
    QCOMPARE(cntry->text(), QString("Japan"));
    QTRY_VERIFY(cntry->hasFocus());

    // The board: a click puts the code in the state box; hovering counts its records.
    QLabel* oh = s.w->Label10(sectionRowOf("OH"));
    QTest::mouseClick(oh, Qt::LeftButton);
    QCOMPARE(cntry->text(), QString("OH"));
    QTest::mouseMove(oh);
    QTRY_COMPARE(s.text("lblDupe"), QString("Ohio      Total = 2"));
    QTest::mouseMove(s.w->Label10(sectionRowOf("DC")));
    QTRY_COMPARE(s.text("lblDupe"), QString("DC      Total = 0"));

    // Out of state, a county list click sends the focus to the call box.
    TestStation o(false, {"|Alderwick|CW|20"});
    clickEntry(o.w->findChild<QListWidget*>("List2"), 0);
    QCOMPARE(o.w->findChild<QLineEdit*>("txtSec")->text(), QString("Alderwick"));
    QTRY_VERIFY(o.w->findChild<QLineEdit*>("txtCall")->hasFocus());
}

QTEST_MAIN(TestLoggingWindowFigures)
#include "tst_loggingwindowfigures.moc"
