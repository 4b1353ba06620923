// The logging window's load step and its fit to the screen, in both variants.

#include "app/frmStationID.h"
#include "logging/LoggingWindow.h"
#include "logging/SectionTable.h"
#include "logging/WinColor.h"
#include "logstore/LogStore.h"
#include "logstore/Preferences.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest>

using namespace zr;

namespace {

// 1024 x 768 is 1.6 times the 640 x 480 design both ways, which keeps the expected sizes simple.
// The work area is 40 pixels shorter, as with a taskbar at the bottom.
const QRect kScreen(0, 0, 1024, 768);
const QRect kWorkArea(0, 0, 1024, 728);

// Builds the log with the program's own line writer, so the tests can compare the whole file byte
// for byte. Both contacts carry "CT", which stateBoard counts on to find one worked cell.
QByteArray twoContacts()
{
    QByteArray bytes;
    for (const char* call : {"W1AW", "K2XX"}) {
        LogRecord r;
        r.LogCall = QString::fromLatin1(call);
        r.LogSpc = QStringLiteral("CT");
        r.LogDate = QStringLiteral("2026/09/12");
        r.LogTime = QStringLiteral("14:00:00");
        r.LogMode = QStringLiteral("CW");
        r.LogBand = QStringLiteral("20");
        bytes += logRecordLine(r);
    }
    return bytes;
}

// A station folder with the county table and a log of two contacts.
struct TestStation {
    TestOwner t;
    // Sets up files and preferences but opens no window. A test can therefore still change
    // preferences or remove a file between building the station and calling open(), and the load
    // step sees the change.
    TestStation(bool out = false)
    {
        t.makeUserFolders();
        t.copyData({QStringLiteral("county2.txt")});
        t.writeStationFile(QStringLiteral("log.txt"), twoContacts());
        Preferences& p = t.owner.prefs;
        p.OwnCall = QStringLiteral("N0CALL");
        p.OwnSpc = QStringLiteral("OH");
        p.OwnCountry = QStringLiteral("USA");
        p.OwnCounty = QStringLiteral("Lanyon");
        p.CurrentMode = QStringLiteral("CW");
        p.CurrentBand = QStringLiteral("20");
        p.FormSizePercent = 100;
        // Colours are stored blue-green-red: 0x0000FF is pure red, which stateBoard expects on the
        // cells not yet worked, and 0x808080 is the grey of worked ones.
        p.WorkedColor = 0x808080;
        p.RemainingColor = 0x0000FF;
        // 3725 seconds is 1 hour, 2 minutes and 5 seconds, which the window must show as 01:02:05.
        p.OperatingSeconds = 3725;
        p.PartyState = QStringLiteral("ZR");
        // This flag picks the window class in window(): Outfrm when set, Infrm when not.
        p.IsOutOfState = out ? 1 : 0;
        p.RigType = QStringLiteral("None");
        // Counts the starts in place of starting rig control. The lambda holds this station's
        // address, so a station must not be copied or moved once built.
        t.owner.startRigControl = [this] { ++rigStarts; };
    }
    LoggingWindow* window()
    {
        // The casts give both branches of the conditional one type, as two different derived
        // pointers would not compile. Tests then work through the base class for both variants.
        LoggingWindow* w = t.owner.prefs.IsOutOfState
                               ? static_cast<LoggingWindow*>(t.owner.window<Outfrm>())
                               : static_cast<LoggingWindow*>(t.owner.window<Infrm>());
        // Replaces the real screen with fixed areas, so expected frames do not depend on the
        // machine. It has to happen before show(), because the load step fits the window to these
        // areas.
        w->screenArea = [] { return kScreen; };
        w->workArea = [] { return kWorkArea; };
        return w;
    }
    // Shows the logging window, which runs its load step first.
    LoggingWindow* open()
    {
        // Queue the dialog answers and set the preferences before this call; the questions are
        // asked and answered inside show(), so it returns with the load finished or given up.
        LoggingWindow* w = window();
        w->show();
        return w;
    }
    // Titles of every message and input box shown so far.
    QStringList titles() const
    {
        QStringList out;
        for (const ShownDialog& d : t.fake.dialogs.shown)
            out << d.title;
        return out;
    }
    int rigStarts = 0;
};

// Gives the object names of the checked items in menu order. Comparing the result with a list of
// one name proves both that the item is checked and that no other item is.
QStringList checkedItems(LoggingWindow* w, const QString& menuName)
{
    QStringList out;
    for (QAction* a : w->menu(menuName)->actions())
        if (a->isChecked())
            out << a->objectName();
    return out;
}

// Reads the titles from the model, so it serves the plain tree view and the tree widget alike,
// whatever the column widths are.
QStringList headers(QTreeView* list)
{
    QStringList out;
    for (int i = 0; i < list->model()->columnCount(); ++i)
        out << list->model()->headerData(i, Qt::Horizontal).toString();
    return out;
}

} // namespace

// Each test follows one path: build a station, adjust preferences or files, queue answers, open
// the window, then check the window, the dialogs, the store and the files on disk. Stations are
// local to a test, so preferences set in one do not reach the next.
class TestLoggingWindowLoad : public QObject {
    Q_OBJECT
private slots:
    void logQuestion_data()
    {
        // "yes" answers the first question and "typed" the input box that follows a No. "erased"
        // is the outcome that decides the expected count, file, clock and label.
        QTest::addColumn<bool>("out");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("erased");
        QTest::newRow("yes keeps the log") << false << true << QString() << false;
        QTest::newRow("no, YES starts a new log") << false << false << "YES" << true;
        // Together with the rows "YES" and "Yes" this shows that case does not matter in the
        // confirming word, while other text or a cancel keeps the log.
        QTest::newRow("no, yes starts a new log") << false << false << "yes" << true;
        QTest::newRow("no, other text keeps the log") << false << false << "no" << false;
        QTest::newRow("no, cancel keeps the log") << false << false << QString() << false;
        QTest::newRow("out: yes keeps the log") << true << true << QString() << false;
        QTest::newRow("out: no, Yes starts a new log") << true << false << "Yes" << true;
    }
    void logQuestion()
    {
        QFETCH(bool, out);
        QFETCH(bool, yes);
        QFETCH(QString, typed);
        QFETCH(bool, erased);
        TestStation s(out);
        // The station window must be up first, since the test checks that loading the logging
        // window hides and then unloads it.
        s.t.owner.window<frmStationID>()->show();
        // Drops any dialog shown until now, so that the list compared below holds the load step's
        // dialogs alone.
        s.t.fake.dialogs.shown.clear();
        s.t.fake.dialogs.messageAnswers.enqueue(yes ? MsgResult::Yes : MsgResult::No);
        // Queued for Yes as well, where it stays unused; the comparison of titles proves that no
        // input box came up then.
        s.t.fake.dialogs.inputAnswers.enqueue(typed);
        LoggingWindow* w = s.open();
        QVERIFY(!s.t.owner.window<frmStationID>()->isVisible());

        // A Yes gives one dialog, a No gives two: the question, then the warning that asks for the
        // confirming word. An extra or missing dialog fails the comparison.
        QStringList expected{QStringLiteral("Open existing log?")};
        if (!yes)
            expected << QStringLiteral("WARNING - Your existing log file will be ERASED!");
        QCOMPARE(s.titles(), expected);
        QCOMPARE(s.t.fake.dialogs.shown.first().text,
                 QStringLiteral("Do you want to continue an existing contest? (Yes opens your existing "
                                "log, No erases any existing log and starts a new log.)"));
        QCOMPARE(s.t.owner.log.LogCount, erased ? 0 : 2);
        QCOMPARE(s.t.readStationFile(QStringLiteral("log.txt")), erased ? QByteArray() : twoContacts());
        // QCOMPARE needs both sides to be of one type, hence the float literals. Starting a new
        // log also resets the operating time, while keeping the log keeps it.
        QCOMPARE(s.t.owner.prefs.OperatingSeconds, erased ? 0.0f : 3725.0f);
        QCOMPARE(w->label(QStringLiteral("lblttrack"))->text(),
                 erased ? QStringLiteral("00:00:00") : QStringLiteral("01:02:05"));
        QVERIFY(w->isVisible());
        QVERIFY(w->isLogLoaded());
        // isHidden() asks about the control's own state, so the check does not depend on whether
        // its parent is showing.
        QVERIFY(w->control(QStringLiteral("cmdEdit"))->isHidden());
        QVERIFY(w->control(QStringLiteral("cmdDelete"))->isHidden());
        QVERIFY(w->control(QStringLiteral("Label3"))->isHidden());
        QCOMPARE(w->PartialDupesOn, 1);
        QCOMPARE(w->label(QStringLiteral("lblDialog"))->text(),
                 out ? QStringLiteral("Select a band and mode. Click Log \"Time On\" below!")
                     : QStringLiteral("Select a band, mode and Click Log \"Time On\"!"));
        // The exit code stays at -1 as long as nothing has ended the program; the failed loads in
        // the tests below give 1.
        QCOMPARE(s.t.exitCode, -1);
        // The station window is hidden at once but may be unloaded only when the event loop runs,
        // so this check keeps processing events until it holds or times out.
        QTRY_VERIFY(!s.t.owner.isLoaded<frmStationID>());
    }

    void missingCountyTableEndsTheProgram_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<int>("percent");
        QTest::newRow("in") << false << 100;
        QTest::newRow("out") << true << 100;
        // A reduced size goes through a different fit, and this row checks that a failed load
        // leaves no window on screen there either.
        QTest::newRow("in, reduced window already shown") << false << 80;
    }
    void missingCountyTableEndsTheProgram()
    {
        QFETCH(bool, out);
        QFETCH(int, percent);
        TestStation s(out);
        s.t.owner.prefs.FormSizePercent = percent;
        // The station's constructor copied the table in, so it has to be removed afterwards and
        // before the window opens.
        QFile::remove(s.t.stationFile(QStringLiteral("county2.txt")));
        LoggingWindow* w = s.open();

        // The file error is the only dialog. The log question does not appear, so the county table
        // is read before the user can choose to erase a log.
        QCOMPARE(s.titles(), QStringList{QStringLiteral("File Error")});
        QVERIFY(s.t.fake.dialogs.messages().first().contains(QLatin1String("\"county2.txt\"")));
        QCOMPARE(s.t.exitCode, 1);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->isLogLoaded());
        w->show();   // a later show cannot bring it up over an empty store
        QVERIFY(!w->isVisible());
        // A load that stops early must leave the log's bytes as they were and must not have
        // started the rig.
        QCOMPARE(s.t.readStationFile(QStringLiteral("log.txt")), twoContacts());
        QCOMPARE(s.rigStarts, 0);
    }

    void missingLogFile_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes: the log cannot be read") << true;
        QTest::newRow("no and YES: a new log is created") << false;
    }
    void missingLogFile()
    {
        QFETCH(bool, yes);
        TestStation s;
        QFile::remove(s.t.stationFile(QStringLiteral("log.txt")));
        s.t.fake.dialogs.messageAnswers.enqueue(yes ? MsgResult::Yes : MsgResult::No);
        // Taken only after a No, where it confirms the new log.
        s.t.fake.dialogs.inputAnswers.enqueue(QStringLiteral("YES"));
        LoggingWindow* w = s.open();
        // A Yes asks for a log that is not there, so the load fails. The file must still be absent
        // afterwards, because an empty log made on the way would hide the loss at the next start.
        if (yes) {
            QVERIFY(s.t.fake.dialogs.messages().contains(QStringLiteral("Error opening file.")));
            QCOMPARE(s.t.exitCode, 1);
            QVERIFY(!w->isVisible());
            QVERIFY(!QFile::exists(s.t.stationFile(QStringLiteral("log.txt"))));
        } else {
            // A No with the confirming word needs no earlier file: the load goes on, writes a new
            // log and holds no contacts.
            QCOMPARE(s.t.exitCode, -1);
            QVERIFY(w->isVisible());
            QCOMPARE(s.t.owner.log.LogCount, 0);
            QVERIFY(QFile::exists(s.t.stationFile(QStringLiteral("log.txt"))));
        }
    }

    void modeAndBandMarks_data()
    {
        // The columns give the stored mode and band, then the item expected to be checked in each
        // menu and the text of the band label, which can differ from the stored band.
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("modeItem");
        QTest::addColumn<QString>("bandItem");   // empty: none checked
        QTest::addColumn<QString>("bandLabel");
        QTest::newRow("ph in small letters, hidden 160") << false << "ph" << "160" << "mnuSSB" << "mnuBand160Ch" << "160";
        QTest::newRow("Ph") << false << "Ph" << "20" << "mnuSSB" << "mnuBand20Ch" << "20";
        QTest::newRow("DG, hidden 1.3 G") << false << "DG" << "1.3 G" << "mnuDigital" << "mnuBand13Gch" << "1.3 G";
        // mnu160 is the item checked for CW, in spite of its name. It is also the fallback for an
        // empty or unknown mode.
        QTest::newRow("empty mode is CW") << false << "" << "80" << "mnu160" << "mnuBand80Ch" << "80";
        QTest::newRow("other mode is CW") << false << "RTTY" << "2" << "mnu160" << "mnuBand2Ch" << "2";
        QTest::newRow("in 10 G") << false << "CW" << "10 G" << "mnu160" << "mnuBand10Gch" << "10 G";
        QTest::newRow("in 2.3 G") << false << "CW" << "2.3 G" << "mnu160" << "mnuBand23Gch" << "2.3 G";
        // A band that matches nothing checks no item, and the label falls back to 160.
        QTest::newRow("unknown band") << false << "CW" << "17" << "mnu160" << "" << "160";
        QTest::newRow("out 2") << true << "PH" << "2" << "mnuSSB" << "mnuBand2" << "2";
        QTest::newRow("out DG") << true << "dg" << "902" << "mnuDigital" << "mnuBand902ch" << "902";
        // This band has no menu item in the out-of-state window, yet the label still shows it, so
        // label and check mark are decided separately.
        QTest::newRow("out 5.8 G shown, no item") << true << "CW" << "5.8 G" << "mnu160" << "" << "5.8 G";
    }
    void modeAndBandMarks()
    {
        QFETCH(bool, out);
        QFETCH(QString, mode);
        QFETCH(QString, band);
        QFETCH(QString, modeItem);
        QFETCH(QString, bandItem);
        QFETCH(QString, bandLabel);
        TestStation s(out);
        s.t.owner.prefs.CurrentMode = mode;
        s.t.owner.prefs.CurrentBand = band;
        LoggingWindow* w = s.open();
        // Despite the names, mnuBand holds the modes and mnuBandChange the bands. The lists of one
        // name also prove that any other mark was cleared.
        QCOMPARE(checkedItems(w, QStringLiteral("mnuBand")), QStringList{modeItem});
        QCOMPARE(checkedItems(w, QStringLiteral("mnuBandChange")),
                 bandItem.isEmpty() ? QStringList{} : QStringList{bandItem});
        // The label repeats the stored text unchanged: "ph" stays in small letters and "RTTY" is
        // shown although the CW item is checked.
        QCOMPARE(w->label(QStringLiteral("Label30"))->text(), mode);
        QCOMPARE(w->label(QStringLiteral("Label24"))->text(), bandLabel);
        // Bands 20, 80 and 2 are left out of this check. For the other bands that have an item,
        // checking it must not make it visible.
        if (!bandItem.isEmpty() && band != QLatin1String("20") && band != QLatin1String("80")
            && band != QLatin1String("2"))
            QVERIFY(!w->menuItem(bandItem)->isVisible());   // a hidden item stays hidden
    }

    void stationDataInState()
    {
        TestStation s;
        // Set so that the menu mark below has to come from the preference; the second station
        // leaves it alone and expects no mark.
        s.t.owner.prefs.ListPreviousContacts = 1;
        LoggingWindow* w = s.open();
        QCOMPARE(w->label(QStringLiteral("Label2"))->text(), QStringLiteral("N0CALL"));
        QCOMPARE(w->label(QStringLiteral("Label25"))->text(), QStringLiteral("Lanyon"));
        // The caption is built from the party state preference, "ZR" here, followed by "County".
        QCOMPARE(w->lblStation(4)->text(), QStringLiteral("ZR County"));
        const QString tip =
            QStringLiteral("Enter ZR in the St / Prv / Country field to enable the County field");
        QCOMPARE(w->lblStation(4)->toolTip(), tip);
        QCOMPARE(w->control(QStringLiteral("txtSec"))->toolTip(), tip);
        // Changing county is offered only to a rover; the second station below sets that flag and
        // finds the item enabled.
        QVERIFY(!w->menuItem(QStringLiteral("mnuChangeCounty"))->isEnabled());
        QVERIFY(w->menuItem(QStringLiteral("mnuListPrevious"))->isChecked());
        QVERIFY(!w->menuItem(QStringLiteral("mnuTaskbar"))->isChecked());
        // The in-state list has two columns more than the out-of-state one: SPC and County Sent.
        QCOMPARE(headers(w->control<QTreeView>(QStringLiteral("ListView1"))),
                 (QStringList{"Rec#", "Call", "SPC", "County", "Date/Time", "Mo", "Bnd", "County Sent"}));

        TestStation rover;
        rover.t.owner.prefs.IsRover = 1;
        LoggingWindow* r = rover.open();
        QVERIFY(r->menuItem(QStringLiteral("mnuChangeCounty"))->isEnabled());
        QVERIFY(!r->menuItem(QStringLiteral("mnuListPrevious"))->isChecked());
    }

    void stationDataOutOfState_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("spc");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("callLabel");
        QTest::addColumn<QString>("placeLabel");
        QTest::addColumn<int>("rstLength");
        QTest::newRow("own call and state, CW") << "N0CALL" << "OH" << "CW" << "N0CALL" << "OH" << 3;
        // Both fallbacks in one row: without a call the label reads "CALL", and without a state it
        // shows the country preference, "USA". PH also cuts the two report fields to two
        // characters, where CW and DG allow three.
        QTest::newRow("no call, no state, PH") << "" << "" << "PH" << "CALL" << "USA" << 2;
        QTest::newRow("DG") << "N0CALL" << "OH" << "DG" << "N0CALL" << "OH" << 3;
    }
    void stationDataOutOfState()
    {
        QFETCH(QString, call);
        QFETCH(QString, spc);
        QFETCH(QString, mode);
        QFETCH(QString, callLabel);
        QFETCH(QString, placeLabel);
        QFETCH(int, rstLength);
        TestStation s(true);
        // Stored before open(), because the labels and field lengths are set during the load step.
        s.t.owner.prefs.OwnCall = call;
        s.t.owner.prefs.OwnSpc = spc;
        s.t.owner.prefs.CurrentMode = mode;
        LoggingWindow* w = s.open();
        QCOMPARE(w->label(QStringLiteral("Label2"))->text(), callLabel);
        QCOMPARE(w->label(QStringLiteral("Label25"))->text(), placeLabel);
        QCOMPARE(w->control<QLineEdit>(QStringLiteral("txtRSTS"))->maxLength(), rstLength);
        QCOMPARE(w->control<QLineEdit>(QStringLiteral("txtRSTR"))->maxLength(), rstLength);
        QCOMPARE(w->lblStation(4)->text(), QStringLiteral("County"));
        QCOMPARE(headers(w->control<QTreeView>(QStringLiteral("ListView1"))),
                 (QStringList{"Rec#", "Call", "County", "Date/Time", "Mo", "Bnd"}));
    }

    void stateBoard()
    {
        // No answer is queued here, and the grey cell in row 1 depends on the log having been kept
        // and counted by the load step.
        TestStation s;
        LoggingWindow* w = s.open();
        int shown = 0;
        // Board rows count from 1 to 64, and the cell number is also the row in the section table.
        // Row 15 is the home state, whose cell is hidden, so its colour is not checked.
        for (int i = 1; i <= 64; ++i) {
            QLabel* l = w->Label10(i);
            QCOMPARE(l->text(), sectionCode(i));
            QCOMPARE(l->toolTip(), sectionName(i));
            // The log's two contacts with "CT" (row 1) mark it worked.
            if (i != 15)
                QCOMPARE(l->palette().color(QPalette::WindowText),
                         i == 1 ? QColor(128, 128, 128) : QColor(255, 0, 0));
            shown += l->isVisible() ? 1 : 0;
        }
        // 64 cells less the hidden home state. isVisible() also needs the window itself to be on
        // screen, which open() has seen to.
        QCOMPARE(shown, 63);
        QCOMPARE(w->Label10(15)->text(), QStringLiteral("ZR"));
        QVERIFY(!w->Label10(15)->isVisible());
        QCOMPARE(w->Label10(64)->toolTip(), QStringLiteral("DC"));

        // One element more than there are rows, so that a row number can be used as the index;
        // element 0 stays unused. Row 15 is set on purpose, to show that marking the home state
        // worked does not bring its cell up.
        std::array<bool, 65> worked{};
        worked[1] = worked[15] = worked[64] = true;
        w->paintStateBoard(worked);
        QCOMPARE(w->Label10(1)->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        // This cell was red after the load and turns grey now, so the repaint follows the array it
        // is given and not the log.
        QCOMPARE(w->Label10(64)->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        QCOMPARE(w->Label10(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(!w->Label10(15)->isVisible());   // the home state is never shown
    }

    void stateBoardGroups()
    {
        // Each board label stands under its call-area heading: in the heading's
        // column and below it.
        struct Group {
            const char* heading;
            QStringList codes;
        };
        // The groups hold 6 + 2 + 4 + 7 + 6 + 2 + 9 + 3 + 3 + 8 + 13 = 63 codes, the number of
        // cells that stateBoard finds visible. A code added to the board needs a place here too.
        const Group groups[] = {
            {"lblSecOne", {"CT", "MA", "ME", "NH", "RI", "VT"}}, {"lblSecTwo", {"NY", "NJ"}},
            {"lblSecThre", {"DE", "PA", "MD", "DC"}},
            {"lblSecFour", {"AL", "GA", "KY", "FL", "SC", "TN", "VA"}},
            {"lblSecFive", {"AR", "LA", "MS", "NM", "TX", "OK"}}, {"Label14", {"CA", "HI"}},
            {"lblSecSix", {"AZ", "WA", "ID", "MT", "NV", "OR", "UT", "WY", "AK"}},
            {"lblSecEight", {"MI", "OH", "WV"}}, {"lblSecNine", {"IL", "IN", "WI"}},
            {"lblSecZero", {"CO", "IA", "KS", "MN", "MO", "NE", "ND", "SD"}},
            {"lblSecCA", {"NB", "NS", "QU", "ON", "MB", "SK", "AB", "BC", "NT", "NF", "LB", "PE", "YT"}},
        };
        TestStation s;
        LoggingWindow* w = s.open();
        int placed = 0;
        for (const Group& g : groups) {
            const QRect head = w->label(QString::fromLatin1(g.heading))->geometry();
            // An empty heading rectangle would make the comparisons below meaningless, so it is
            // ruled out first.
            QVERIFY(head.isValid());
            for (const QString& code : g.codes) {
                // sectionRowOf turns the code into its board row, so the test follows the section
                // table and not the order of the codes above. Positions are relative to the parent
                // widget, so headings and cells must share one for the comparison to hold.
                const QRect r = w->Label10(sectionRowOf(code))->geometry();
                // The cell's centre has to lie within the heading's width; the cell may be wider
                // than the heading or stand a little off. The code is printed on failure, as the
                // loop would not show which cell it was.
                QVERIFY2(r.center().x() >= head.left() && r.center().x() <= head.right(), qPrintable(code));
                QVERIFY2(r.top() >= head.bottom(), qPrintable(code));
                ++placed;
            }
        }
        QCOMPARE(placed, 63);
    }

    void mouseOverTheWindowClearsTheInformation_data()
    {
        QTest::addColumn<bool>("out");
        QTest::newRow("in: cleared") << false;
        QTest::newRow("out: kept") << true;
    }
    void mouseOverTheWindowClearsTheInformation()
    {
        QFETCH(bool, out);
        TestStation s(out);
        LoggingWindow* w = s.open();
        QLabel* info = w->label(QStringLiteral("lblDupe"));
        info->setText(QStringLiteral("W1AW"));
        // A move over the label itself must not clear it, otherwise the information would vanish
        // as soon as the user pointed at it.
        QTest::mouseMove(w->label(QStringLiteral("lblDupe")), QPoint(5, 5));   // over a control
        QCOMPARE(info->text(), QStringLiteral("W1AW"));
        // A move with no button held, built by hand and sent straight to the central widget.
        // sendEvent returns after it has been handled, so the text can be checked on the next line
        // without waiting.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w->centralWidget(), &move);
        QCOMPARE(info->text(), out ? QStringLiteral("W1AW") : QString());
    }

    void countyListsShowWholeNames_data()
    {
        QTest::addColumn<bool>("out");
        QTest::newRow("in state") << false;
        QTest::newRow("out of state") << true;
    }
    void countyListsShowWholeNames()
    {
        // At 1024 x 768 every shipped county name fits its list row, with
        // the row's text margins, beside the scroll bar.
        QFETCH(bool, out);
        TestStation s(out);
        LoggingWindow* w = s.open();
        // The widths mean nothing until the load step has fitted the window, so the test makes
        // sure that it finished.
        QVERIFY(w->isLoadDone());
        const CountyTable& table = s.t.owner.counties;
        // An empty or short table would let the loops below pass without testing much.
        QVERIFY(table.CountyCount >= 100);
        // The worked and still-to-work county lists of the window.
        for (const char* name : out ? std::array{"List2", "List1"} : std::array{"List2", "List3"}) {
            auto* list = w->findChild<QListWidget*>(QString::fromLatin1(name));
            QVERIFY(list);
            // Replaces what the load step put in with every county, so the longest name is
            // measured whether or not it has been worked. The table counts from 1.
            list->clear();
            for (int i = 1; i <= table.CountyCount; ++i)
                list->addItem(table.CountyName[size_t(i)]);
            // Lets the list lay itself out and show its scroll bar, which takes width from the
            // viewport measured below.
            QCoreApplication::processEvents();
            // Room for the text margin on both sides: the style's focus margin plus 1 pixel, taken
            // twice.
            const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            for (int i = 0; i < list->count(); ++i) {
                const QListWidgetItem* item = list->item(i);
                const int needed = QFontMetrics(list->font()).horizontalAdvance(item->text()) + margin;
                // The viewport leaves out the frame and the scroll bar, so its width is what a row
                // really has. The message names the list, the county and both widths.
                QVERIFY2(list->viewport()->width() >= needed,
                         qPrintable(QStringLiteral("%1: %2 needs %3, has %4")
                                        .arg(QLatin1String(name), item->text())
                                        .arg(needed)
                                        .arg(list->viewport()->width())));
            }
        }
    }

    void rigStart_data()
    {
        QTest::addColumn<QString>("rig");
        QTest::addColumn<int>("starts");
        QTest::newRow("None") << "None" << 0;
        // Case does not matter in "None". An empty rig type is not the same as "None" and does
        // start rig control.
        QTest::newRow("none") << "none" << 0;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("a rig") << "Kenwood TS-2000" << 1;
    }
    void rigStart()
    {
        QFETCH(QString, rig);
        QFETCH(int, starts);
        TestStation s;
        s.t.owner.prefs.RigType = rig;
        s.open();
        // Checks the number of calls and not only that one took place, so a second start during
        // the load would fail.
        QCOMPARE(s.rigStarts, starts);
    }

    void fitsTheScreen_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("useWorkArea");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("100 %, screen") << false << 100 << 0 << kScreen;
        QTest::newRow("100 %, work area") << false << 100 << 1 << kWorkArea;
        QTest::newRow("out 100 %, work area") << true << 100 << 1 << kWorkArea;
        // 80 % of 1024 x 768, centred.
        QTest::newRow("80 %") << false << 80 << 0 << QRect(102, 77, 819, 614);
        // The work area counts at 100 % only; a reduced window is centred on the whole screen even
        // when the preference is set.
        QTest::newRow("80 %, work area ignored") << false << 80 << 1 << QRect(102, 77, 819, 614);
        QTest::newRow("out 80 %") << true << 80 << 0 << QRect(102, 77, 819, 614);
    }
    void fitsTheScreen()
    {
        QFETCH(bool, out);
        QFETCH(int, percent);
        QFETCH(int, useWorkArea);
        QFETCH(QRect, frame);
        TestStation s(out);
        s.t.owner.prefs.FormSizePercent = percent;
        s.t.owner.prefs.UseWorkArea = useWorkArea;
        LoggingWindow* w = s.open();
        QVERIFY(w->isVisible());
        // At 80 % the size is 819.2 by 614.4 and the corner (1024 - 819.2) / 2 = 102.4 and (768 -
        // 614.4) / 2 = 76.8, rounded to 819, 614, 102 and 77. The frame is compared, so title bar
        // and borders count as part of the size.
        QCOMPARE(w->frameGeometry(), frame);
        // The mark follows the preference even at 80 %, where the work area has no effect on the
        // frame.
        QCOMPARE(w->menuItem(QStringLiteral("mnuTaskbar"))->isChecked(), useWorkArea == 1);

        // Fonts: grown by the smaller screen ratio (1.6 both ways here), then
        // shrunk by the percentage; the fit at 100 % leaves them.
        const double share = percent / 100.0;
        // The design font is 11.25 in state and 12 out of state. In state that gives 11.25 * 1.6 =
        // 18 at full size and 14.4 at 80 %.
        QCOMPARE(w->control(QStringLiteral("lblDialog"))->font().pointSizeF(),
                 (out ? 12.0 : 11.25) * 1.6 * share);
        // Recent-contacts columns: N / 9600 of the scaled window, times the share.
        auto* recent = w->control<QTreeView>(QStringLiteral("ListView1"));
        // In state 850 / 9600 * 1024 = 90.67, so 91 pixels, and 72.53, so 73, at 80 %. Rounding
        // comes last, after the percentage.
        QCOMPARE(recent->header()->sectionSize(1), qRound((out ? 1600 : 850) / 9600.0 * 1024 * share));
        auto* spots = w->control<QTreeWidget>(QStringLiteral("txtDX"));
        QCOMPARE(headers(spots), (QStringList{"Call", "Frequency", "QTH", "Status", "Comments", "Prefix",
                                              "Time", "From"}));
        // The Status column exists in the model but has no width, so column numbers still count
        // it: Comments is section 4.
        QCOMPARE(spots->header()->sectionSize(3), 0);
        QCOMPARE(spots->header()->sectionSize(4), qRound(3400 / 9600.0 * 1024 * share));

        // The side lists end level at the guide line.
        const QRect list1 = w->control(QStringLiteral("List1"))->geometry();
        const QRect line3 = w->control(QStringLiteral("Line3"))->geometry();
        // QRect::bottom() is the last pixel inside, one less than top plus height, so 1 is added
        // to get the edge. One pixel of difference is allowed, as the positions are rounded.
        QVERIFY(qAbs(list1.bottom() + 1 - line3.center().y()) <= 1);
        // The other side lists take their height from the first, so these must match exactly. The
        // third list is checked for the in-state window only.
        QCOMPARE(w->control(QStringLiteral("List2"))->geometry().bottom(), list1.bottom());
        if (!out)
            QCOMPARE(w->control(QStringLiteral("List3"))->geometry().bottom(), list1.bottom());
        // Nothing stands below the window's inner area.
        QVERIFY(w->control(QStringLiteral("lblCurTime"))->geometry().bottom()
                < w->centralWidget()->height());
    }

    void taskbarCommand()
    {
        TestStation s;
        LoggingWindow* w = s.open();
        QAction* taskbar = w->menuItem(QStringLiteral("mnuTaskbar"));
        // Kept from the full-screen layout, to compare with after the window has been shrunk and
        // after it has been restored.
        const int listBottomFull = w->control(QStringLiteral("List1"))->geometry().bottom();
        // The command takes effect at once: it refits the window, sets the mark and the
        // preference, and saves the preference file.
        taskbar->trigger();
        QCOMPARE(w->frameGeometry(), kWorkArea);
        QVERIFY(taskbar->isChecked());
        QCOMPARE(s.t.owner.prefs.UseWorkArea, 1);
        QList<QByteArray> lines = s.t.readStationFile(QStringLiteral("QSOpref.txt")).split('\n');
        // The setting is at index 23 of the file. value() gives an empty array if the file is too
        // short, so the comparison fails without a crash, and trimmed() drops a carriage return.
        QCOMPARE(lines.value(23).trimmed(), QByteArray("1"));
        QVERIFY(w->control(QStringLiteral("List1"))->geometry().bottom() < listBottomFull);

        taskbar->trigger();
        QCOMPARE(w->frameGeometry(), kScreen);
        QVERIFY(!taskbar->isChecked());
        // The way back scales the present layout and not the design, so rounding may leave the
        // list a pixel off.
        QVERIFY(qAbs(w->control(QStringLiteral("List1"))->geometry().bottom() - listBottomFull) <= 1);
        lines = s.t.readStationFile(QStringLiteral("QSOpref.txt")).split('\n');
        QCOMPARE(lines.value(23).trimmed(), QByteArray("0"));
    }

    void taskbarNeedsFullSize()
    {
        TestStation s;
        // Any size below 100 % makes the command refuse, as the work area applies to a full-size
        // window only.
        s.t.owner.prefs.FormSizePercent = 90;
        LoggingWindow* w = s.open();
        const QRect before = w->frameGeometry();
        w->menuItem(QStringLiteral("mnuTaskbar"))->trigger();
        QCOMPARE(s.t.fake.dialogs.messages().last(),
                 QStringLiteral("The form size must be set to 100% to use the taskbar display option."));
        QCOMPARE(s.t.fake.dialogs.titles().last(),
                 QStringLiteral("Please set your form size to 100% to use this option."));
        QCOMPARE(s.t.owner.prefs.UseWorkArea, 0);
        // A checkable action flips its own mark when triggered, so a refusal has to put it back to
        // match the preference.
        QVERIFY(!w->menuItem(QStringLiteral("mnuTaskbar"))->isChecked());
        QCOMPARE(w->frameGeometry(), before);
        // Loading writes no preference file in this set-up, so its absence shows that the refused
        // command saved nothing.
        QVERIFY(!QFile::exists(s.t.stationFile(QStringLiteral("QSOpref.txt"))));
    }

    void formSizeCommand_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("stored");   // -1: refused
        QTest::newRow("95.5") << "95.5" << 96;
        QTest::newRow("120") << "120" << 100;
        // An unchanged size is not treated as a special case: it is saved and the restart notice
        // appears.
        QTest::newRow("unchanged") << "100" << 100;
        QTest::newRow("letters") << "big" << -1;
        // A cancelled box and an empty answer look alike, so both lead to the message about
        // numeric values.
        QTest::newRow("cancel") << "" << -1;
    }
    void formSizeCommand()
    {
        QFETCH(QString, answer);
        QFETCH(int, stored);
        TestStation s;
        LoggingWindow* w = s.open();
        const QRect before = w->frameGeometry();
        // The load step has shown dialogs of its own, so their count is the index of the command's
        // first one.
        const int shownBefore = s.t.fake.dialogs.shown.size();
        s.t.fake.dialogs.inputAnswers.enqueue(answer);
        w->menuItem(QStringLiteral("mnuFormSize"))->trigger();
        const ShownDialog& ask = s.t.fake.dialogs.shown.at(shownBefore);
        QCOMPARE(ask.title, QStringLiteral("Please enter screen percentage."));
        // The last dialog is the command's reply: a refusal or the restart notice. Both references
        // point into the list of shown dialogs, so nothing may open another dialog while they are
        // in use.
        const ShownDialog& told = s.t.fake.dialogs.shown.last();
        if (stored < 0) {
            QCOMPARE(told.text, QStringLiteral("Please enter only numeric values."));
            QCOMPARE(told.title, QStringLiteral("Numeric Values Required"));
            // A refusal leaves the old size in place and writes no file.
            QCOMPARE(s.t.owner.prefs.FormSizePercent, 100);
            QVERIFY(!QFile::exists(s.t.stationFile(QStringLiteral("QSOpref.txt"))));
        } else {
            QCOMPARE(told.text,
                     QStringLiteral("This program must be closed and restarted for this setting to take effect."));
            QCOMPARE(s.t.owner.prefs.FormSizePercent, stored);
            const QList<QByteArray> lines = s.t.readStationFile(QStringLiteral("QSOpref.txt")).split('\n');
            // The size is at index 14 of the file and is stored after rounding and limiting, so
            // "95.5" is saved as 96 and "120" as 100.
            QCOMPARE(lines.value(14).trimmed(), QByteArray::number(stored));
        }
        QCOMPARE(w->frameGeometry(), before);   // the new size waits for the next start
    }
};

// These tests open real widgets, so they need the main that creates a QApplication. The moc
// include after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLoggingWindowLoad)
#include "tst_loggingwindowload.moc"
