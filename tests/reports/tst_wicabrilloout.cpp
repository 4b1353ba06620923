// The submission window: its bonus boxes and remembered values, typing into
// it, writing the submission (and what a cancel or a failure leaves), the
// dupe sheet, and the File menu items that reach the reports.

#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "reports/Submission.h"
#include "reports/WICabrilloOut.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/TableHelpers.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace zr;

namespace {

// Prefix the fake settings store puts before a value's name: App + "UserClubName" is the whole
// key, so seeding and checking must both use it.
const QString App = QStringLiteral("Corvane_Software/Settings/");

// An out-of-state station (K0ZZ in CT) whose log of CW contacts with n
// counties scores 3n x n.
struct Submission {
    // Declared before w, so it is destroyed after it: the window is built on t.owner and must not
    // outlive it.
    TestOwner t;
    std::unique_ptr<WICabrilloOut> w;

    // Leaves the window unopened, so a test can still change preferences, log or settings before
    // the load reads them. With the default 20 counties the score is 60 x 20 = 1200 before any
    // bonus.
    explicit Submission(int counties = 20)
    {
        t.makeLoggingStation(false);
        t.owner.prefs.OwnSpc = QStringLiteral("CT");
        // The blanks around the call are deliberate: later checks expect "K0ZZ" in the preferences
        // and in file names.
        t.owner.prefs.OwnCall = QStringLiteral(" K0ZZ ");
        // Must come before the loop, which takes its county names from this list.
        QVERIFY(LoadCountyList(t.owner));
        // Counts from 1, as the county table and the log are both used from index 1 here. The
        // calls run from K0AB (i = 1) to K0AU (i = 20); past 26 counties they would repeat.
        for (int i = 1; i <= counties; ++i) {
            LogRecord r = homeStateContact(QStringLiteral("K0A%1").arg(QChar('A' + i % 26)));
            r.LogCounty = t.owner.counties.CountyName[size_t(i)];
            t.owner.log.rec[size_t(++t.owner.log.LogCount)] = r;
        }
        t.owner.sharedPrefs.LoadSharedPreferences(t.owner.SharedDir + "/SharedUserPreferences.xml");
    }
    void open() { w = std::make_unique<WICabrilloOut>(t.owner); w->show(); }
    QLineEdit* box(const char* name) const { return w->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return w->findChild<QPushButton*>(QLatin1String(name)); }
    // Sends real key events, unlike setText. They add to whatever the box already holds, so a
    // filled box has to be cleared first.
    void type(const char* name, const QString& text) const
    {
        box(name)->setFocus();
        QTest::keyClicks(box(name), text);
    }
    // Gives an empty array when the file cannot be opened, so a "does not contain" check means
    // something only beside a positive check on the same bytes. Line ends stay as written, "\r\n"
    // included.
    QByteArray read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

class TestWICabrilloOut : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadFillsTheWindow();
    void clubLettersUpperCased();
    void writeStoresAndIsRememberedByTheNextRun();
    void cancelledSaveStoresNothing();
    void failedWrites_data();
    void failedWrites();
    void dupeSheetButton();
    void fileMenuItems();
};

// Starts from an empty log, so the three contacts added here are the only source of the bonuses.
// The first alone names both W0KRW and Kerrow, the two 50-point boxes; "Cobham" and "cobham"
// differ only in case.
void TestWICabrilloOut::loadFillsTheWindow()
{
    Submission s(0);
    s.t.owner.prefs.IsRover = 1;
    fixture::add(s.t.owner.log, {"W0KRW", "ZR", "Kerrow", "Cobham", "14:00", "CW", "20", ""});
    fixture::add(s.t.owner.log, {"K1AA", "ZR", "Lanyon", "cobham", "14:01", "CW", "20", ""});
    fixture::add(s.t.owner.log, {"K1AB", "ZR", "Lanyon", "Birkdale", "14:02", "CW", "20", ""});
    // Only the name and the club are stored, so Text6 has to come up empty.
    s.t.fake.settings.values[App + "UserAddressName"] = "Ann";
    s.t.fake.settings.values[App + "UserClubName"] = "ARC";
    s.open();
    QCOMPARE(s.w->windowTitle(), QStringLiteral("Summary Sheet Information"));
    QCOMPARE(s.box("txtCntyMobile")->text(), QStringLiteral("200"));
    QCOMPARE(s.box("txtCorD")->text(), QStringLiteral("50"));
    QCOMPARE(s.box("txtStations")->text(), QStringLiteral("50"));
    QCOMPARE(s.box("Text5")->text(), QStringLiteral("Ann"));
    QCOMPARE(s.box("Text1")->text(), QStringLiteral("ARC"));
    QCOMPARE(s.box("Text6")->text(), QString());
    QVERIFY(s.w->findChild<QRadioButton*>("OptClass_0")->isChecked());
    QCOMPARE(s.w->findChild<QRadioButton*>("OptClass_8")->text(), QStringLiteral("Most ZR Multiplers"));
    QVERIFY(!s.button("cmdWriteDupe")->isVisible());
    QVERIFY(s.button("Command4")->isVisible());
    QCOMPARE(s.w->findChild<QLabel*>("Label8")->text(), QStringLiteral("Bonus Points for Port Ellis and / or Kerrow:"));
    QCOMPARE(s.w->findChild<QLabel*>("Label9")->text(), QStringLiteral("Bonus Points for W0KRW and / or K0KRW:"));
}

// Letters change case while the blank, hyphen, digit and full stop must come through untouched.
void TestWICabrilloOut::clubLettersUpperCased()
{
    Submission s;
    s.open();
    s.type("Text1", "kerrow arc-1 .");
    QCOMPARE(s.box("Text1")->text(), QStringLiteral("KERROW ARC-1 ."));
}

void TestWICabrilloOut::writeStoresAndIsRememberedByTheNextRun()
{
    Submission s;
    s.open();
    // The outer blanks tell two results apart: the submission keeps the name as typed, while the
    // settings and the shared XML get it trimmed.
    s.type("Text5", " Ann Example ");
    s.type("Text6", "1 Main St");
    s.type("Text8", "ann@example.org");
    s.type("Text1", "arc");
    s.type("Text11", "Fun");
    QTest::mouseClick(s.w->findChild<QRadioButton*>("OptClass_4"), Qt::LeftButton);
    // Without this the typed 50 would join the text the load put there, and the total of 1200 + 50
    // would not hold.
    s.box("txtStations")->clear();
    s.type("txtStations", "50");
    const QString target = s.t.owner.DataDir + "/K0ZZ.log";
    // Queued before the click, because the save dialog takes its answer while the click is still
    // being handled.
    s.t.fake.dialogs.fileAnswers.enqueue(target);
    QTest::mouseClick(s.button("Command4"), Qt::LeftButton);

    QCOMPARE(s.t.fake.dialogs.shown.first().text, target);   // the proposed name, own call trimmed
    QCOMPARE(s.t.owner.prefs.OwnCall, QStringLiteral("K0ZZ"));
    // The file dialog is in shown but not in titles(), which gives just the two message boxes.
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList({"File Written Successfully.", "  Thanks!"}));
    const QByteArray cabrillo = s.read(target);
    // 20 counties x 60 points, plus 50: a score the German locale would group.
    QCOMPARE(QLocale::system().toString(1250), QStringLiteral("1.250"));
    // Ungrouped digits prove something only under a locale that groups them, which the check above
    // makes sure of; under another system locale that check fails first.
    QVERIFY(cabrillo.contains("\r\nCLAIMED-SCORE:  1250 \r\n"));
    QVERIFY(cabrillo.contains("\r\nENTRY CLASS: SINGLE OP / OUT OF STATE\r\nCLAIMED-SCORE"));
    QVERIFY(cabrillo.contains("\r\nNAME:  Ann Example \r\n"));
    QVERIFY(cabrillo.contains("\r\nCLUB: ARC\r\n"));
    QCOMPARE(cabrillo.count("\r\nQSO: "), 20);
    const QByteArray sheet = s.read(s.t.owner.DataDir + "/K0ZZ.sum");
    QVERIFY(sheet.contains("\r\nFINAL SCORE: 1250\r\n"));
    // The score check above has already shown that the sheet was read, so this cannot pass on an
    // empty array.
    QVERIFY(!sheet.contains("ZR COUNTY"));
    QCOMPARE(s.t.fake.settings.values.value(App + "UserAddressName"), QStringLiteral("Ann Example"));
    QCOMPARE(s.t.fake.settings.values.value(App + "UserClubName"), QStringLiteral("ARC"));
    const QByteArray xml = s.read(s.t.owner.SharedDir + "/SharedUserPreferences.xml");
    QVERIFY(xml.contains("<OWN_ADDRESS_NAME>Ann Example</OWN_ADDRESS_NAME>\r\n"));
    QVERIFY(xml.contains("<OWN_ADDRESS_LINE1>1 Main St</OWN_ADDRESS_LINE1>\r\n"));
    QVERIFY(xml.contains("<OWN_CLUB_NAME>ARC</OWN_CLUB_NAME>\r\n"));

    // The next run's window shows what was stored.
    Owner next(s.t.fake.platform());
    // Built on a fresh Owner over the same fake platform, so its texts can come only from what the
    // first window stored. Text11 is not remembered and starts empty.
    WICabrilloOut again(next);
    QCOMPARE(again.findChild<QLineEdit*>("Text5")->text(), QStringLiteral("Ann Example"));
    QCOMPARE(again.findChild<QLineEdit*>("Text8")->text(), QStringLiteral("ann@example.org"));
    QCOMPARE(again.findChild<QLineEdit*>("Text11")->text(), QString());
}

// No file answer is queued, which the fake dialog treats as a cancel. The bad bonus text still
// turns into "0", but no setting, file, message or beep may result.
void TestWICabrilloOut::cancelledSaveStoresNothing()
{
    Submission s;
    s.open();
    s.type("Text5", "Ann");
    s.box("txtCorD")->setText("abc");
    QTest::mouseClick(s.button("Command4"), Qt::LeftButton);
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList());
    QCOMPARE(s.box("txtCorD")->text(), QStringLiteral("0"));
    QVERIFY(s.t.fake.settings.values.isEmpty());
    QCOMPARE(QDir(s.t.owner.DataDir).entryList(QDir::Files), QStringList());
    QCOMPARE(s.t.fake.beeper.count, 0);
}

// Each target is relative to the station folder. "log.txt" is the one that already exists, and it
// must be refused, not overwritten.
void TestWICabrilloOut::failedWrites_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("read-only folder") << "readonly/K0ZZ.log";
    QTest::newRow("working log") << "log.txt";
    QTest::newRow("folder missing") << "missing/K0ZZ.log";
}

void TestWICabrilloOut::failedWrites()
{
    QFETCH(QString, target);
    Submission s;
    // Written for every row, so the final comparison with "keep" holds for all three targets.
    s.t.writeStationFile("log.txt", "keep");
    QString path = s.t.stationFile(target);
    if (target.startsWith("readonly")) {
        const QString dir = s.t.stationFile("readonly");
        QDir().mkpath(dir);
        // Without the write permission no file can be created in the folder, except by a user such
        // as root whom permissions do not stop; hence the probe.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(dir + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {   // root writes anyway: use a folder no one can
            probe.remove();
            path = QStringLiteral("/proc/K0ZZ.log");
        }
    }
    s.open();
    s.t.fake.dialogs.fileAnswers.enqueue(path);
    QTest::mouseClick(s.button("Command4"), Qt::LeftButton);
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList({"Unable to write file."}));
    QCOMPARE(s.t.fake.beeper.count, 1);
    QVERIFY(s.t.fake.settings.values.isEmpty());
    QCOMPARE(s.t.readStationFile("log.txt"), QByteArray("keep"));
    // The working log does exist, so only the other targets can be checked for leaving neither a
    // submission nor a summary sheet.
    if (!target.startsWith("log")) {
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(summarySheetPath(path)));
    }
}

void TestWICabrilloOut::dupeSheetButton()
{
    Submission s(2);
    s.open();
    // click() works on a hidden button too, and the load test finds this one hidden; a simulated
    // mouse click needs a visible widget.
    s.button("cmdWriteDupe")->click();
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList({"File Successfully written."}));
    QCOMPARE(s.t.fake.dialogs.messages().first(),
             "K0ZZdup.txt has been successfully written to " + s.t.owner.WorkDir
                 + ".\r\n\r\nTo print this file, you may open it in a text editor such as Windows Notepad.");
    // The expected bytes come from dupeSheet itself, so this checks that its text reaches the file
    // unchanged, not that the text is right.
    QCOMPARE(s.t.readStationFile("K0ZZdup.txt"), dupeSheet(s.t.owner.log, false));
    QCOMPARE(s.t.owner.prefs.OwnCall, QStringLiteral("K0ZZ"));
}

void TestWICabrilloOut::fileMenuItems()
{
    TestOwner t;
    t.makeLoggingStation(true);
    t.copyData({"ReadSQSO.txt"});
    t.writeStationFile(LogFileName, logRecordLine(homeStateContact("W1AW")));
    // Has to be queued before the logging window is created, since the log file written above
    // makes its load ask.
    t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
    LoggingWindow* w = t.owner.window<Infrm>();
    w->show();
    QVERIFY(!w->menuItem("mnuBrindleImport")->isVisible());

    // The submission window opens modally and is gone once it returns.
    QPointer<QWidget> shown;
    QTimer::singleShot(0, w, [&] {
        shown = QApplication::activeModalWidget();
        if (auto* done = shown ? shown->findChild<QPushButton*>("Command3") : nullptr)
            done->click();
    });
    // Blocks until the submission window closes. The timer is therefore set beforehand: it fires
    // inside the modal event loop and clicks Command3, without which the test would hang here.
    w->menuItem("mnuWriteSumm")->trigger();
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), QStringLiteral("WICabrilloOut"));
    // The window is still alive just after the trigger, as the name check needs; its deletion may
    // wait for the event loop, so this polls until the QPointer clears.
    QTRY_VERIFY(!shown);

    // Marks where the export's dialogs begin, so the power prompt is looked for after those
    // already shown.
    const int before = t.fake.dialogs.shown.size();
    w->menuItem("mnuexportADIF")->trigger();   // no "ADIFCnt.txt": reported
    QCOMPARE(t.fake.dialogs.shown.mid(before, 2).first().title,
             QStringLiteral("Please enter your transmitter output power."));
    QCOMPARE(t.fake.dialogs.titles().last(), QStringLiteral("Unable to write file."));

    // trigger() runs the item although it was found hidden above.
    w->menuItem("mnuBrindleImport")->trigger();
    QCOMPARE(t.fake.dialogs.titles().last(), QStringLiteral("Export Successful!"));
    QVERIFY(QFile::exists(t.stationFile("LogExp.txt")));
}

// Supplies the QApplication that widgets need and runs the private slots in order, failedWrites
// once per data row.
QTEST_MAIN(TestWICabrilloOut)
#include "tst_wicabrilloout.moc"
