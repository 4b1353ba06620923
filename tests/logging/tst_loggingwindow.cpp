// The logging window's design in its two variants, before the load step runs.

#include "logging/LoggingWindow.h"
#include "logging/WinColor.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zr;

namespace {

// Builds the window variant a data row asks for and hands it back as the common base, so one test
// body serves both. The two calls return different pointer types; separate returns let each
// convert to LoggingWindow*, which a single conditional expression would not do without casts.
LoggingWindow* windowOf(TestOwner& t, bool outOfState)
{
    if (outOfState)
        return t.owner.window<Outfrm>();
    return t.owner.window<Infrm>();
}

// The visible texts of a menu's items, separators left out.
QStringList visibleItems(QMenu* menu)
{
    QStringList out;
    // QAction::isVisible() reads the action's own flag, so the menu need not be open. A submenu
    // appears in actions() as its title action, so its title is listed and its contents are not.
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    return out;
}

// Unlike visibleItems() this keeps hidden items, because it picks by object name and not by what
// is shown. The prefix match is case-sensitive, and an item named otherwise is left out even when
// it stands in the same menu.
QStringList bandItemNames(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->objectName().startsWith(QLatin1String("mnuBand")))
            out << a->objectName();
    return out;
}

// Marks a value the row does not check. An empty string cannot do this, since "" is a real
// expectation: txtCall must start out empty.
const QString kNone = QStringLiteral("<none>");

// The next control that Tab reaches after w (hidden ones included).
QWidget* nextTabStop(QWidget* w)
{
    // The focus chain is a ring, so the walk ends when it comes back to w. TabFocus is tested as a
    // bit: a control that takes focus by Tab and by click counts, one that takes it by click only
    // is passed over.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (n->focusPolicy() & Qt::TabFocus)
            return n;
    // Reached when no other widget in the ring accepts Tab; a comparison with an expected control
    // then fails instead of looping for ever.
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once per row. The names and types given to addColumn must match
// those in QFETCH, which is checked only at run time. Each test makes its own TestOwner, so no
// window state passes from one row to the next.
class TestLoggingWindow : public QObject {
    Q_OBJECT
private slots:
    // Lists, per variant, the controls whose starting state is fixed. A name may stand once for
    // each variant with different expectations: txtCntry takes 30 characters in both, but is
    // hidden out of state.
    void controls_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");      // kNone: not checked
        QTest::addColumn<QString>("toolTip");   // kNone: not checked
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("maxLength");     // -1: not a text box
        // Text and tip are plain pointers so that nullptr can say "not checked" while "" still
        // demands an empty string. The loop below turns nullptr into kNone.
        struct Row {
            bool out;
            const char* name;
            const char* text;
            const char* tip;
            bool hidden;
            int maxLength;
        };
        // The initialisers are positional, in the order out, name, text, tip, hidden, maxLength.
        // List controls carry nullptr as text, since controls() compares text only for labels,
        // buttons and line edits.
        const Row rows[] = {
            // Entry and status, in-state.
            {false, "lblStation_2", "    Call", "Enter mobiles with /M", false, -1},
            {false, "txtCall", "", "Enter mobiles with /M", false, 12},
            {false, "lblStation_1", "St / Prv / Country", "State / Province / Country", false, -1},
            {false, "txtCntry", "", nullptr, false, 30},
            {false, "lblStation_4", "County", nullptr, false, -1},
            {false, "txtSec", "", nullptr, false, 20},
            {false, "lblPostConDate", "Date", nullptr, true, -1},
            {false, "txtPostConDate", "", nullptr, true, 10},
            {false, "lblPostConTime", "Time", nullptr, true, -1},
            {false, "txtPostConTime", "", nullptr, true, 5},
            {false, "lblDialog", "", nullptr, false, -1},
            {false, "lblPossDup", "   Possible Duplicates", nullptr, false, -1},
            {false, "lblDupe", "", nullptr, false, -1},
            {false, "cmdDup", "On", "Displaying partial dupes slows the program on older pc's.", false, -1},
            // Entry and status, out-of-state.
            {true, "lblStation_2", "    Call", "Enter mobiles with /M", false, -1},
            {true, "txtCall", "", "Enter mobiles with /M", false, 12},
            {true, "lblStation_1", "State/Prov/Cntr", nullptr, true, -1},
            {true, "txtCntry", "", nullptr, true, 30},
            {true, "lblStation_4", "County", nullptr, false, -1},
            {true, "txtSec", "", nullptr, false, 20},
            {true, "lblStation_0", "RS(T) Sn", nullptr, true, -1},
            {true, "txtRSTS", "", nullptr, true, 3},
            {true, "lblStation_3", "RS(T) Rc", nullptr, true, -1},
            {true, "txtRSTR", "", nullptr, true, 3},
            {true, "lblPossDup", "Possible Duplicates", nullptr, false, -1},
            {true, "lblNew", "New", nullptr, true, -1},
            // Recent contacts and statistics.
            {false, "lblRecentContacts", "Recent Contacts", nullptr, false, -1},
            {false, "ListView1", nullptr, "Click record to edit or delete.", false, -1},
            {false, "cmdList", "Last 20", "List all or last 20 contacts (Listing all will slow the program)", false, -1},
            {false, "cmdEdit", "Edit Contact", nullptr, true, -1},
            {false, "cmdDelete", "Delete Contact", nullptr, true, -1},
            {false, "lblScorStats", "Score Statistics", nullptr, false, -1},
            {false, "lblTotConCap", "Total PH Contacts .......", nullptr, false, -1},
            {false, "lblSectogoCap", "Total CW Contacts .....", nullptr, false, -1},
            {false, "lblTotSecCap", "Total Multipliers ..........", nullptr, false, -1},
            {false, "lblTotScoreCap", "Tot Score (less bonus)", nullptr, false, -1},
            {false, "lblAQSO20Cap", "QSOs / Hr (last 20 min)", nullptr, false, -1},
            {false, "lblAQSO60Cap", "QSOs / Hr (last 60 min)", nullptr, false, -1},
            {false, "lblTotCon", "", nullptr, false, -1},
            {false, "Command1", "All Bands", nullptr, true, -1},
            {false, "Label15", "States and Provinces Worked:", nullptr, false, -1},
            {true, "lblTotConCap", "Total PH Contacts ........", nullptr, false, -1},
            {true, "lblSectogoCap", "Total CW Contacts ......", nullptr, false, -1},
            {true, "lblTotSecCap", "Total Multipliers ............", nullptr, false, -1},
            {true, "Label15", "Multipliers worked on current band:", nullptr, true, -1},
            // Side lists.
            {false, "lblStation_5", "DX", nullptr, false, -1},
            {false, "List1", nullptr, "You can click the list to enter the country.", false, -1},
            {false, "lblStation_8", "Cnty Wkd - 0", nullptr, false, -1},
            {false, "List2", nullptr, "You can click the list to enter the county.", false, -1},
            {false, "lblStation_7", "Cnty Rem - 0", nullptr, false, -1},
            {false, "List3", nullptr, "You can click the list to enter the county.", false, -1},
            {true, "lblStation_5", "Counties Worked", nullptr, false, -1},
            {true, "List2", nullptr, "You can click the list to enter the county.", false, -1},
            {true, "lblStation_7", "Counties To Go", nullptr, false, -1},
            {true, "List1", nullptr, "You can click the list to enter the county.", false, -1},
            // Bottom strip.
            {false, "Label12", " Oper Time", nullptr, false, -1},
            {false, "lblttrack", "00:00:00", nullptr, false, -1},
            {false, "cmdLogOn", "&Log \"Time On\"", "Records On/Off times and controls duration clock.", false, -1},
            {false, "lblBandSwitch", "Mode", nullptr, false, -1},
            {false, "Label30", "CW", "Click to change modes.", false, -1},
            {false, "Label21", "Band", nullptr, false, -1},
            {false, "Label24", "160", "Click to change modes.", false, -1},
            {false, "Label2", "CALL", nullptr, false, -1},
            {false, "Label25", "County", nullptr, false, -1},
            {false, "Label17", "Bearing", nullptr, false, -1},
            {false, "Label18", "Miles", nullptr, false, -1},
            {false, "Label20", "Con", nullptr, false, -1},
            {false, "Label11", "UTC", nullptr, false, -1},
            {false, "lblutctime", "UTC TIME", nullptr, false, -1},
            {false, "Label16", "am", nullptr, false, -1},
            {false, "lblCurTime", "Reg Time", nullptr, false, -1},
            {false, "Label3", "New", nullptr, false, -1},
            {false, "Label4", "12345", nullptr, true, -1},
            {true, "Label12", "Operating Time", nullptr, false, -1},
            {true, "Label25", "SPC", nullptr, false, -1},
            {true, "Label17", "Bearing", nullptr, true, -1},
            {true, "Label22", "", nullptr, true, -1},
            {true, "Label20", "Continent", nullptr, true, -1},
            {true, "Label19", "", nullptr, true, -1},
            {true, "Label3", "New", nullptr, true, -1},
            // Spot area, hidden in both.
            {false, "txtDX", nullptr, nullptr, true, -1},
            {true, "lblDX", "", nullptr, true, -1},
            {true, "lblDXSpot_49", "DXLBL", nullptr, true, -1},
            {false, "lblFreqSpot_4", "lblFreqSpot", nullptr, true, -1},
            // State board.
            {false, "Label10_1", "WWW", nullptr, false, -1},
            {false, "Label10_15", "WWW", nullptr, true, -1},
            {false, "lblSecCA", "Canada", nullptr, false, -1},
            {false, "Label14", "6", nullptr, false, -1},
            {false, "lblSecSix", "7", nullptr, false, -1},
        };
        // The row name joins variant and control, as in "in txtCall", so a failure names both. The
        // values must be streamed in the order of the addColumn calls above, because Qt Test
        // matches them by position.
        for (const Row& r : rows)
            QTest::addRow("%s %s", r.out ? "out" : "in", r.name)
                << r.out << QString::fromLatin1(r.name)
                << (r.text ? QString::fromLatin1(r.text) : kNone)
                << (r.tip ? QString::fromLatin1(r.tip) : kNone) << r.hidden << r.maxLength;
    }
    // Looks the control up by name in a newly made window and compares only what the row
    // specifies.
    void controls()
    {
        QFETCH(bool, out);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(bool, hidden);
        QFETCH(int, maxLength);
        TestOwner t;
        LoggingWindow* w = windowOf(t, out);
        QWidget* c = w->control(name);
        // A failed QVERIFY2 returns from the test, so the lines below never see a null control.
        QVERIFY2(c, qPrintable(name));
        // The expected text is compared through whichever of the three classes the control turns
        // out to be. A control of another class passes here without a comparison, so giving such a
        // row a text proves nothing.
        if (text != kNone) {
            if (auto* l = qobject_cast<QLabel*>(c))
                QCOMPARE(l->text(), text);
            else if (auto* b = qobject_cast<QPushButton*>(c))
                QCOMPARE(b->text(), text);
            else if (auto* e = qobject_cast<QLineEdit*>(c))
                QCOMPARE(e->text(), text);
        }
        // A row without a tip does not claim that the tool tip is empty; it leaves the tip
        // unchecked.
        if (toolTip != kNone)
            QCOMPARE(c->toolTip(), toolTip);
        // isHidden() asks whether the control itself was hidden. isVisible() would not do, as it
        // also depends on the parents being shown, and no test in this class shows the window.
        QCOMPARE(c->isHidden(), hidden);
        // A row with a length of 0 or more has to name a QLineEdit, because the result of the cast
        // is used directly.
        if (maxLength >= 0)
            QCOMPARE(qobject_cast<QLineEdit*>(c)->maxLength(), maxLength);
    }

    // The counterpart of controls_data(): names that must not exist in the given variant at all,
    // as opposed to existing but hidden. For example, txtRSTS is a hidden box out of state and is
    // absent in-state.
    void eachVariantHasOnlyItsOwnControls_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("name");
        for (const char* n : {"txtRSTS", "txtRSTR", "lblStation_0", "lblStation_3", "lblNew", "mnuSetup"})
            QTest::addRow("in %s", n) << false << QString::fromLatin1(n);
        // The list mixes widgets and menu items. mnuBand2Ch is here because the out-of-state
        // window has its 2 item under the name mnuBand2, as menus() checks.
        for (const char* n : {"List3", "lblStation_8", "Label10_1", "Label10_64", "lblSecOne", "lblSecCA",
                              "mnuChangeCounty", "mnuBand23Gch", "mnuBand10Gch", "mnuBand2Ch"})
            QTest::addRow("out %s", n) << true << QString::fromLatin1(n);
    }
    void eachVariantHasOnlyItsOwnControls()
    {
        QFETCH(bool, out);
        QFETCH(QString, name);
        TestOwner t;
        // Searches for plain QObjects through all levels of the window, so the same lookup would
        // find a widget, a menu or an action.
        QVERIFY(!windowOf(t, out)->findChild<QObject*>(name));
    }

    // Creates both variants from one owner and compares the properties they must share.
    void captionAndBorderAreTheSameInBoth()
    {
        TestOwner t;
        const QString title = t.owner.window<Infrm>()->windowTitle();
        // The visible title is 44 characters long and is followed by a run of 41 spaces.
        // startsWith() alone proves at least 41 of them.
        QVERIFY(title.startsWith(QStringLiteral("Corvane's ZR State QSO Party Contest Log 1.6")
                                 + QString(41, QLatin1Char(' '))));
        // Index 85 is the first character after the 44 + 41 of the prefix. That it is no space
        // fixes the run at exactly 41, and it also requires the title to go on after the gap.
        QVERIFY(!title.at(44 + 41).isSpace());
        QCOMPARE(t.owner.window<Outfrm>()->windowTitle(), title);
        // The casts give the braced list one element type; without them the two window classes
        // would leave the loop's type undeduced.
        for (LoggingWindow* w : {static_cast<LoggingWindow*>(t.owner.window<Infrm>()),
                                 static_cast<LoggingWindow*>(t.owner.window<Outfrm>())}) {
            QCOMPARE(w->minimumSize(), w->maximumSize());   // not resizable by dragging
            // Intervals are in milliseconds: Timer1 fires once a minute and Timer2 once a second.
            // Both must already be running in a window that has just been made.
            QCOMPARE(w->Timer1->interval(), 60000);
            QCOMPARE(w->Timer2->interval(), 1000);
            QVERIFY(w->Timer1->isActive());
            QVERIFY(w->Timer2->isActive());
        }
        QCOMPARE(t.owner.window<Infrm>()->objectName(), QStringLiteral("Infrm"));
        QCOMPARE(t.owner.window<Outfrm>()->objectName(), QStringLiteral("Outfrm"));
    }

    // The menu bars differ by one title, "Cha&nge County", which only the in-state window shows.
    // bandItems counts hidden band items too, so it is larger than the number of bands a user
    // sees.
    void menus_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QStringList>("bar");
        QTest::addColumn<int>("bandItems");
        QTest::addColumn<QString>("digital");
        QTest::newRow("in") << false
                            << QStringList{"&File", "&Options", "&Band", "&Mode", "&Clear", "Cha&nge County",
                                           "M&ap", "&Graph", "&Recall", "L&ist", "&Help"}
                            << 16 << "&DG";
        QTest::newRow("out") << true
                             << QStringList{"&File", "&Options", "&Band", "&Mode", "&Clear", "M&ap",
                                            "&Graph", "&Recall", "L&ist", "&Help"}
                             << 12 << "&Digital";
    }
    void menus()
    {
        QFETCH(bool, out);
        QFETCH(QStringList, bar);
        QFETCH(int, bandItems);
        QFETCH(QString, digital);
        TestOwner t;
        LoggingWindow* w = windowOf(t, out);
        // Only visible titles are collected. The out-of-state window also has mnuSetup, which is
        // hidden, so it has no place in the expected bar.
        QStringList shown;
        for (QAction* a : w->menuBar()->actions())
            if (a->isVisible())
                shown << a->text();
        QCOMPARE(shown, bar);
        // The bands are in mnuBandChange. mnuBand, despite its name, is the menu whose visible
        // items are CW and PH, as checked further down.
        QMenu* band = w->menu(QStringLiteral("mnuBandChange"));
        // Compares all items whose names start with mnuBand, 16 in-state and 12 out of state,
        // while the next check sees just the eight visible texts, the same in both variants.
        QCOMPARE(bandItemNames(band).size(), bandItems);
        QCOMPARE(visibleItems(band), (QStringList{"80", "40", "20", "15", "10", "6", "2", "&Privileges"}));
        // The item for band 2 has a different object name in each variant, so code that looks it
        // up by name has to choose by variant.
        QVERIFY(w->menuItem(out ? QStringLiteral("mnuBand2") : QStringLiteral("mnuBand2Ch")));
        QCOMPARE(visibleItems(w->menu(QStringLiteral("mnuBand"))), (QStringList{"&CW", "&PH"}));
        // The digital item is fetched by name because it is not among the visible items of
        // mnuBand; its caption is "&DG" in-state and "&Digital" out of state.
        QCOMPARE(w->menuItem(QStringLiteral("mnuDigital"))->text(), digital);
        QCOMPARE(visibleItems(w->menu(QStringLiteral("mnuFile"))),
                 (QStringList{"&New", "Archive Current &Log", "&Restore from Archive or Backup",
                              "&Write Submission File", "Export &ADIF File",
                              "&Copy Listed Items to Clipboard", "&Exit"}));
        QCOMPARE(visibleItems(w->menu(QStringLiteral("mnuOptions"))),
                 (QStringList{"&Appearance", "&Transmit", "&Rig Interface", "&DX Spotting",
                              "&Voice Navigation", "&List Previous Contacts", "&Post Contest Mode"}));
        // "&Colors" is offered in-state only.
        QCOMPARE(visibleItems(w->menu(QStringLiteral("mnuAppearance"))),
                 (out ? QStringList{"&Form Size", "&Taskbar"}
                      : QStringList{"&Form Size", "&Colors", "&Taskbar"}));
        QCOMPARE(visibleItems(w->menu(QStringLiteral("mnuDX"))),
                 (QStringList{"&Configure", "&View Spectrum Map"}));
        // No item carries a shortcut key or a check mark at design.
        for (QAction* a : w->findChildren<QAction*>()) {
            // The search covers every action below the window, hidden ones and menu titles
            // included. The object name is printed on failure, since the loop gives no other clue
            // to which action broke the rule.
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
            QVERIFY2(!a->isChecked(), qPrintable(a->objectName()));
        }
        // The menu must exist and be hidden. Visibility is read from its title action, because a
        // QMenu that is not popped up is itself never visible.
        if (out) {
            QMenu* setup = w->menu(QStringLiteral("mnuSetup"));
            QVERIFY(setup);
            QVERIFY(!setup->menuAction()->isVisible());
        }
    }

    // Colours are held as numbers and cast to uint so that each value has exactly the type of its
    // column; Qt Test rejects a value of another type.
    void colours_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("fore");
        QTest::addColumn<uint>("back");
        QTest::newRow("status line") << false << "lblDialog" << uint(ColorBlack) << uint(ColorTeal);
        QTest::newRow("heading") << false << "lblStation_2" << uint(ColorWhite) << uint(ColorNavy);
        QTest::newRow("statistic") << true << "lblTotScore" << uint(ColorWhite) << uint(ColorNavy);
        QTest::newRow("board heading") << false << "lblSecCA" << uint(ColorWhite) << uint(ColorNavy);
        QTest::newRow("dx new") << false << "Label3" << uint(ColorWhite) << uint(ColorDarkRed);
        QTest::newRow("county new") << true << "lblNew" << uint(ColorWhite) << uint(ColorDarkRed);
        QTest::newRow("in operating time") << false << "lblttrack" << uint(ColorWhite) << uint(ColorNavy);
        QTest::newRow("out operating time") << true << "lblttrack" << uint(ColorWhite) << uint(ColorNavy);
    }
    void colours()
    {
        QFETCH(bool, out);
        QFETCH(QString, name);
        QFETCH(uint, fore);
        QFETCH(uint, back);
        TestOwner t;
        QWidget* c = windowOf(t, out)->control(name);
        // Foreground and background are read from the WindowText and Window roles, after
        // colorFromBgr() has turned the row's number into a QColor.
        QCOMPARE(c->palette().color(QPalette::WindowText), colorFromBgr(fore));
        QCOMPARE(c->palette().color(QPalette::Window), colorFromBgr(back));
        // A child widget does not paint its Window colour unless this flag is set, so a correct
        // palette alone would still leave the background unseen.
        QVERIFY(c->autoFillBackground());
    }

    // Label 4 is the "County" heading. It starts disabled in-state and enabled out of state, and
    // its white text must not carry over to the disabled look.
    void countyHeadingIsGreyedWhileDisabled()
    {
        TestOwner t;
        QLabel* in = t.owner.window<Infrm>()->lblStation(4);
        QVERIFY(!in->isEnabled());
        const QPalette pal = in->palette();
        // The colour group is named explicitly because the label is disabled: a lookup by role
        // alone would read the Disabled group and never see the white kept for the active state.
        QCOMPARE(pal.color(QPalette::Active, QPalette::WindowText), colorFromBgr(ColorWhite));
        QVERIFY(pal.color(QPalette::Disabled, QPalette::WindowText) != colorFromBgr(ColorWhite));
        QVERIFY(t.owner.window<Outfrm>()->lblStation(4)->isEnabled());
    }

    // Sizes are in points. They are written as doubles, 12.0 and not 12, to match the column type.
    // The status line shows why the variant matters: 11.25 regular in-state, 12 bold out of state.
    void fonts_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::newRow("in status") << false << "lblDialog" << 11.25 << false;
        QTest::newRow("out status") << true << "lblDialog" << 12.0 << true;
        QTest::newRow("in time on") << false << "cmdLogOn" << 6.75 << true;
        QTest::newRow("out time on") << true << "cmdLogOn" << 8.25 << true;
        QTest::newRow("partial dupes") << false << "lblDupe" << 9.0 << true;
        QTest::newRow("in list") << false << "List2" << 8.25 << false;
        QTest::newRow("out list") << true << "List2" << 9.0 << false;
        QTest::newRow("board label") << false << "Label10_64" << 6.75 << false;
        QTest::newRow("caption") << false << "lblAQSO60Cap" << 8.25 << false;
    }
    void fonts()
    {
        QFETCH(bool, out);
        QFETCH(QString, name);
        QFETCH(double, size);
        QFETCH(bool, bold);
        TestOwner t;
        const QFont f = windowOf(t, out)->control(name)->font();
        // pointSizeF() gives -1 for a font sized in pixels, so this also fails if a control's font
        // is set that way.
        QCOMPARE(f.pointSizeF(), size);
        QCOMPARE(f.bold(), bold);
    }

    // Lists draw with the Text and Base roles, not with the WindowText and Window roles that
    // colours() reads. List3 does not exist out of state, so List1 is checked there.
    void listColours()
    {
        TestOwner t;
        const QPalette in = t.owner.window<Infrm>()->control(QStringLiteral("List3"))->palette();
        QCOMPARE(in.color(QPalette::Text), QColor(0, 0, 255));
        // Ties the list's background to the palette's button colour instead of a fixed value, so
        // the check holds under any colour scheme.
        QCOMPARE(in.color(QPalette::Base), in.color(QPalette::Button));
        QCOMPARE(t.owner.window<Outfrm>()->control(QStringLiteral("List1"))->palette().color(QPalette::Text),
                 QColor(0, 0, 128));
    }

    void utcClockStandsBelowTheLocalClock()
    {
        TestOwner t;
        for (LoggingWindow* w : {static_cast<LoggingWindow*>(t.owner.window<Infrm>()),
                                 static_cast<LoggingWindow*>(t.owner.window<Outfrm>())}) {
            const QRect local = w->control(QStringLiteral("lblCurTime"))->geometry();
            const QRect utc = w->control(QStringLiteral("lblutctime"))->geometry();
            // bottom() is the last row inside the rectangle, top + height - 1. A local clock at
            // top 100 with height 20 ends at 119, so the UTC clock may start at 120 but may not
            // overlap.
            QVERIFY(utc.top() > local.bottom());
            // Label16, the "am" mark, has to line up with the local clock, and Label11, the "UTC"
            // caption, with the UTC clock.
            QCOMPARE(w->control(QStringLiteral("Label16"))->geometry().top(), local.top());
            QCOMPARE(w->control(QStringLiteral("Label11"))->geometry().top(), utc.top());
        }
    }

    void tabOrderStartsWithTheEntryBoxes()
    {
        TestOwner t;
        for (LoggingWindow* w : {static_cast<LoggingWindow*>(t.owner.window<Infrm>()),
                                 static_cast<LoggingWindow*>(t.owner.window<Outfrm>())}) {
            QWidget* call = w->control(QStringLiteral("txtCall"));
            // Starting from the window itself gives the first stop in the whole chain.
            QCOMPARE(nextTabStop(w), call);
            // txtCntry is hidden out of state, yet it keeps its place in the chain. nextTabStop()
            // does not skip hidden controls, which lets the same expectation serve both variants.
            QCOMPARE(nextTabStop(call), w->control(QStringLiteral("txtCntry")));
            // No other Tab stop may stand between txtCntry and txtSec, so a box added there breaks
            // this check even if it is hidden.
            QCOMPARE(nextTabStop(nextTabStop(call)), w->control(QStringLiteral("txtSec")));
            // These buttons must refuse Tab, which keeps keyboard entry within the boxes; taking
            // the focus by a click is not ruled out.
            for (const char* n : {"cmdDup", "cmdList", "cmdLogOn", "Command1"})
                QVERIFY(!(w->control(QString::fromLatin1(n))->focusPolicy() & Qt::TabFocus));
        }
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLoggingWindow)
#include "tst_loggingwindow.moc"
