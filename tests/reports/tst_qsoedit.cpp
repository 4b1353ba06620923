// The QSO edit dialogs opened from the logging windows' recent-contacts list,
// and the county list window: what reaches "log.txt" and the county box.

#include "reports/QsoEditDialogs.h"
#include "reports/frmCountyList.h"
#include "tests/logging/EntryFixture.h"

#include <QAction>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace zr;
using namespace zr::entrytest;

namespace {

// Two contacts; the second is the one edited unless a test says otherwise.
QVector<LogRecord> twoContacts()
{
    // The contacts differ in all four values, so a change stored in the wrong record or field
    // shows up in the log bytes.
    return {record("K1AA", "OH", "Lanyon", "Lanyon"), record("K2BB", "CT", "Marrow", "Abernell")};
}

// The station of either window over records.
std::unique_ptr<EntryStation> stationOf(bool inState, const QVector<LogRecord>& records)
{
    // Both stations are returned through their common base, so one test body can drive either
    // window.
    if (inState)
        return std::make_unique<TestStation>(records);
    return std::make_unique<OutStation>(records);
}

// Selects the list's row of record n and runs the window's "Edit Contact";
// act runs while the dialog is open and active. A dialog still open after
// act is closed by its close box.
void editRecord(EntryStation& s, int n, const std::function<void(QsoEditDialog*)>& act)
{
    auto* list = s.w->findChild<QTreeView*>(QStringLiteral("ListView1"));
    // The row is found by the record number shown in its first column, so the test does not depend
    // on the order in which the list shows the contacts.
    for (int i = 0; i < list->model()->rowCount(); ++i)
        if (const QModelIndex row = list->model()->index(i, 0); row.data().toString() == QString::number(n)) {
            list->setCurrentIndex(row);
            list->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    bool opened = false;
    // cmdEdit_Click does not return until the dialog is closed, so the work on the dialog is
    // queued first and runs from the dialog's own event loop. Capturing by reference is sound
    // because the locals live until that call returns.
    QTimer::singleShot(0, [&] {
        // The pointer turns null if the dialog is deleted while act runs, which the test after act
        // relies on.
        QPointer<QsoEditDialog> d = s.w->findChild<QsoEditDialog*>();
        QVERIFY(d && d->isVisible());
        // A failed QVERIFY in here leaves just the lambda. The flag tells the outer function
        // whether the dialog was reached at all.
        opened = true;
        s.t.fake.dialogs.shown.clear();
        // A widget gets the keyboard focus only in the active window, so the dialog is activated
        // before the wait for its first box.
        QApplication::setActiveWindow(d);
        QTRY_COMPARE(s.focusName(), QStringLiteral("txtEditCall"));
        act(d);
        if (d && d->isVisible())
            d->close();
    });
    s.w->figures().cmdEdit_Click();
    QVERIFY(opened);
    QVERIFY(!s.w->findChild<QsoEditDialog*>());   // unloaded
}

QLineEdit* editBox(QsoEditDialog* d, const QString& name) { return d->findChild<QLineEdit*>(name); }
// Asks for the label's own hidden flag. isVisible() would also be false once the dialog is closed,
// and some tests look at a mark after that.
bool markShown(QsoEditDialog* d, const QString& name) { return !d->findChild<QLabel*>(name)->isHidden(); }

// Puts the focus into a box of the dialog, its text selected.
void enterBox(EntryStation& s, QsoEditDialog* d, const QString& name)
{
    QLineEdit* box = editBox(d, name);
    box->setFocus();
    box->selectAll();
    QCoreApplication::processEvents();   // the box being left is checked
    // A box whose check fails takes the focus back, so this also proves that the box just left was
    // accepted.
    QCOMPARE(s.focusName(), name);
}

void clickDone(QsoEditDialog* d)
{
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdDone")), Qt::LeftButton);
}

} // namespace

class TestQsoEdit : public QObject {
    Q_OBJECT
private slots:
    // Each row edits one box of the second contact and finishes in one of three ways. One field
    // may change, and the rest of the log file must stay the same byte for byte.
    void storesTheEditedContact_data()
    {
        QTest::addColumn<bool>("inState");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        // The order matters: the values go into an int column, and the test compares them with 0
        // and 1 and treats the rest as the third way.
        enum How { EnterInBox, ClickDone, ReturnOnDone };
        // The box names are a poor guide to their content: txtEditBnd takes the mode, Text1 the
        // band and Text3 the county sent. txtEditPre takes the state or country in state, but the
        // county out of state.
        struct Case {
            const char* name;
            bool inState;
            const char* box;
            const char* keys;
            How how;
            const char* field;
            const char* stored;
        };
        // In state, " w1'aw " loses the apostrophe and becomes upper case but keeps its blanks;
        // out of state they are trimmed. "marrowd" is one letter past Marrow, so it can complete
        // to Marrowdale only. Characters that do not belong in a date or time, such as the x in
        // "2026/09x/13", are dropped while typing.
        const Case cases[] = {
            {"in call as typed", true, "txtEditCall", " w1'aw ", EnterInBox, "call", " W1AW "},
            {"out call trimmed", false, "txtEditCall", " w1aw ", ClickDone, "call", "W1AW"},
            {"in county completed", true, "txtEditSec", "marrowd", ClickDone, "county", "Marrowdale"},
            {"out county completed", false, "txtEditPre", "lan", EnterInBox, "county", "Lanyon"},
            {"in code upper-cased", true, "txtEditPre", "ct", EnterInBox, "spc", "CT"},
            {"in country completed", true, "txtEditPre", "ge", ClickDone, "spc", "Germany"},
            {"in date", true, "txtEditDate", "2026/09x/13", EnterInBox, "date", "2026/09/13"},
            {"out time", false, "txtEditTime", "14:05a", ClickDone, "time", "14:05"},
            {"in mode", true, "txtEditBnd", "ph", ClickDone, "mode", "PH"},
            {"out band", false, "Text1", "40", EnterInBox, "band", "40"},
            {"in county sent", true, "Text3", "ab", EnterInBox, "countySent", "Abernell"},
            {"in, Return on a focused Done", true, "txtEditCall", "w1aw", ReturnOnDone, "call", "W1AW"},
            {"out, keypad Enter on a focused Done", false, "Text1", "15", ReturnOnDone, "band", "15"},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.inState << c.box << c.keys << int(c.how) << c.field << c.stored;
    }
    void storesTheEditedContact()
    {
        QFETCH(bool, inState);
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(int, how);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        auto s = stationOf(inState, twoContacts());
        QVector<LogRecord> expected = twoContacts();
        // The vector counts from 0 and the log from 1, so this is record 2, the one opened below.
        LogRecord& r = expected[1];
        // The last branch also takes a name that matches none of the others, so a new field needs
        // a branch of its own.
        QString* target = field == "call"     ? &r.LogCall
                          : field == "county" ? &r.LogCounty
                          : field == "spc"    ? &r.LogSpc
                          : field == "date"   ? &r.LogDate
                          : field == "time"   ? &r.LogTime
                          : field == "mode"   ? &r.LogMode
                          : field == "band"   ? &r.LogBand
                                              : &r.LogCountySent;
        *target = stored;
        editRecord(*s, 2, [&](QsoEditDialog* d) {
            // The old text is selected on entry, so the typed keys replace it instead of adding to
            // it.
            enterBox(*s, d, box);
            s->type(keys);
            if (how == 0) {
                s->type("\r");
            } else if (how == 1) {
                clickDone(d);
            } else {
                // The operator tabs on to "Done" and presses Enter there.
                auto* done = d->findChild<QPushButton*>(QStringLiteral("cmdDone"));
                // Each Tab goes to the widget that has the focus at that moment. The limit of 12
                // ends the loop if the button is never reached, and the check below then fails.
                for (int i = 0; i < 12 && !done->hasFocus(); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY(done->hasFocus());
                QCoreApplication::processEvents();   // the boxes passed are checked
                // Qt reports the main Return key and the keypad Enter as different keys. One row
                // of the table uses each, and both have to press the button.
                QTest::keyClick(done, inState ? Qt::Key_Return : Qt::Key_Enter,
                                inState ? Qt::NoModifier : Qt::KeypadModifier);
            }
            QVERIFY(d->isHidden());
        });
        QCOMPARE(s->t.readStationFile(LogFileName), logBytes(expected));
        // Editing leaves the frequency of the record empty; this field is checked in memory,
        // beside the file comparison.
        QCOMPARE(s->t.owner.log.rec[2].LogFreq, QString());
    }

    // A record holding a county that no box check would let through can still
    // be corrected: Enter stores the new call and the county as the dialog
    // stores it (as it stands in state, trimmed out of state).
    void oddRecordCorrected_data()
    {
        QTest::addColumn<bool>("inState");
        QTest::addColumn<QString>("county");
        QTest::newRow("in state") << true << " Zelah ";
        QTest::newRow("out of state") << false << "Zelah";
    }
    void oddRecordCorrected()
    {
        QFETCH(bool, inState);
        QFETCH(QString, county);
        QVector<LogRecord> records = twoContacts();
        // The blanks around the name show the difference between the two windows: kept in state,
        // trimmed out of state.
        records[1].LogCounty = QStringLiteral(" Zelah ");
        auto s = stationOf(inState, records);
        editRecord(*s, 2, [&](QsoEditDialog* d) {
            // The focus is already in the call box when act begins. The county box is never
            // entered, so its check, which runs on leaving, does not stop the correction.
            editBox(d, "txtEditCall")->selectAll();
            s->type("k2bc\r");
            QVERIFY(d->isHidden());
        });
        QVector<LogRecord> expected = records;
        expected[1].LogCall = QStringLiteral("K2BC");
        expected[1].LogCounty = county;
        QCOMPARE(s->t.readStationFile(LogFileName), logBytes(expected));
    }

    // An empty mark means that no label may show. An empty focus means the focus is not checked,
    // because Enter has already stored the contact and closed the dialog.
    void refusals_data()
    {
        QTest::addColumn<bool>("inState");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byEnter");   // else Tab
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("stored");    // by a "Done" that follows
        // A box's own check runs when the box is left; "Done" (and so Enter)
        // does not repeat it and stores what the boxes hold.
        QTest::newRow("mode by Tab") << true << "txtEditBnd" << "XX" << false << "Label3" << "txtEditBnd" << 1 << true;
        QTest::newRow("mode by Enter") << false << "txtEditBnd" << "XX" << true << "" << "" << 0 << true;
        // A warning without a block: the label shows and one beep sounds, but the focus still
        // moves on to the next box. The wrong mode above keeps the focus instead.
        QTest::newRow("high band by Tab") << true << "Text1" << "2.3 G" << false << "Label6" << "Text3" << 1 << true;
        QTest::newRow("high band by Enter") << true << "Text1" << "2.3 G" << true << "" << "" << 0 << true;
        QTest::newRow("half a county") << true << "txtEditSec" << "Marr" << false << "Label7" << "txtEditSec" << 1 << true;
        QTest::newRow("half a county by Enter") << false << "txtEditPre" << "Marr" << true << "" << "" << 0 << true;
        // In state the county received may be empty, so Tab passes without a sound. The county
        // sent may not, and neither may the county out of state.
        QTest::newRow("empty county received") << true << "txtEditSec" << "" << false << "" << "txtEditPre" << 0 << true;
        QTest::newRow("empty county sent") << true << "Text3" << "" << false << "Label9" << "Text3" << 1 << true;
        QTest::newRow("out empty county") << false << "txtEditPre" << "" << false << "Label2" << "txtEditPre" << 1 << true;
        // The one entry here that "Done" refuses as well: Enter leaves the dialog open, and the
        // click that follows still stores nothing.
        QTest::newRow("not a code") << true << "txtEditPre" << "xx" << true << "Label2" << "txtEditPre" << 1 << false;
    }
    void refusals()
    {
        QFETCH(bool, inState);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, byEnter);
        QFETCH(QString, mark);
        QFETCH(QString, focus);
        QFETCH(int, beeps);
        QFETCH(bool, stored);
        auto s = stationOf(inState, twoContacts());
        editRecord(*s, 2, [&](QsoEditDialog* d) {
            enterBox(*s, d, box);
            // Set directly, not typed: keystrokes would complete "Marr" to a full county name, and
            // the half name would never reach the check.
            editBox(d, box)->setText(text);
            // Counts from here, so a beep from opening the dialog or changing boxes does not
            // count.
            s->t.fake.beeper.count = 0;
            QTest::keyClick(editBox(d, box), byEnter ? Qt::Key_Return : Qt::Key_Tab);
            if (!focus.isEmpty())
                QTRY_COMPARE(s->focusName(), focus);
            QCoreApplication::processEvents();
            QCOMPARE(s->t.fake.beeper.count, beeps);
            // The two dialogs do not have the same labels, so one that is missing is passed over.
            // Those present must be hidden unless they are the expected mark.
            for (const char* m : {"Label2", "Label3", "Label6", "Label7", "Label9"})
                if (d->findChild<QLabel*>(QString::fromLatin1(m)))
                    QCOMPARE(markShown(d, QString::fromLatin1(m)), mark == QLatin1String(m));
            QVERIFY(s->t.fake.dialogs.shown.isEmpty());
            // Still open means that Enter did not store, or that Tab was used; "Done" then decides
            // the outcome. A second press on a closed dialog is avoided.
            if (d->isVisible())
                clickDone(d);
            QCOMPARE(d->isHidden(), stored);
        });
        // The file has to differ from its first state exactly when the row says the contact is
        // stored.
        QCOMPARE(s->t.readStationFile(LogFileName) != s->initialLog, stored);
    }

    void timeIsCheckedBeforeDate()
    {
        TestStation s(twoContacts());
        editRecord(s, 1, [&](QsoEditDialog* d) {
            // The time box has not had the focus, so its own check has not run; the bad time is
            // first found when Enter sets off the storing.
            editBox(d, "txtEditTime")->setText("25:00");
            enterBox(s, d, "txtEditDate");
            editBox(d, "txtEditDate")->setText("2026/13/01");
            s.t.fake.beeper.count = 0;
            // Enter in the date box: the time is refused first, and the date
            // box, left for the time box, is not checked on the way.
            QTest::keyClick(editBox(d, "txtEditDate"), Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(s.t.fake.dialogs.titles(), QStringList{"Invalid Time Format!"});
            QCOMPARE(s.t.fake.dialogs.messages(), QStringList{"You have entered an invalid time format!"});
            QCOMPARE(s.focusName(), QStringLiteral("txtEditTime"));
            // With the time mended, "Done" gets as far as the date and adds a second message to
            // the list.
            editBox(d, "txtEditTime")->setText("12:00");
            clickDone(d);
            QCOMPARE(s.t.fake.dialogs.titles(), QStringList({"Invalid Time Format!", "Invalid Date Format!"}));
            QCOMPARE(s.focusName(), QStringLiteral("txtEditDate"));
            // Leaving the date box shows its message once more.
            QTest::keyClick(editBox(d, "txtEditDate"), Qt::Key_Tab);
            QTRY_COMPARE(s.t.fake.dialogs.shown.size(), 3);
            QTRY_COMPARE(s.focusName(), QStringLiteral("txtEditDate"));
            // Gives a further message the chance to appear. The count must stay at 3, so returning
            // the focus to the date box does not start the check again.
            QCoreApplication::processEvents();
            QCOMPARE(s.t.fake.dialogs.shown.size(), 3);
            QCOMPARE(s.t.fake.beeper.count, 3);
        });
        // The dialog was closed by its close box with the bad date still in it, so nothing may
        // have been written.
        QCOMPARE(s.t.readStationFile(LogFileName), s.initialLog);
    }

    void duplicates()
    {
        // Records 2 and 3 are what record 1 becomes with the call K2BB.
        TestStation s({record("K1AA", "OH", "Marrow", "Abernell"), record("K2BB", "CT", "marrow", "Abernell"),
                   record("k2bb", "ME", "Marrow", "ABERNELL")});
        // The duplicate test ignores upper and lower case, as "marrow", "k2bb" and "ABERNELL"
        // show. It also ignores the state, which differs in all three records.
        editRecord(s, 1, [&](QsoEditDialog* d) {
            auto* deleteDupe = d->findChild<QPushButton*>("cmdDeleteDupe");
            QVERIFY(deleteDupe->isHidden());
            QVERIFY(!markShown(d, "Label1"));
            editBox(d, "txtEditCall")->setText("K2BB");
            s.t.fake.beeper.count = 0;
            clickDone(d);
            // One beep for each matching record, here 2 and 3.
            QCOMPARE(s.t.fake.beeper.count, 2);
            QVERIFY(markShown(d, "Label1"));
            QCOMPARE(d->findChild<QLabel*>("Label1")->text(), QStringLiteral("  Dupe!"));
            QVERIFY(!deleteDupe->isHidden());
            QVERIFY(d->isVisible());
            // A call that matches no record clears the mark and is stored. The delete button stays
            // shown, though the dialog closes.
            editBox(d, "txtEditCall")->setText("N0NEW");
            clickDone(d);
            QVERIFY(!markShown(d, "Label1"));
            QVERIFY(!deleteDupe->isHidden());
            QVERIFY(d->isHidden());
        });
        QCOMPARE(s.t.owner.log.rec[1].LogCall, QStringLiteral("N0NEW"));
        QVERIFY(s.t.readStationFile(LogFileName).startsWith("\"N0NEW\""));
    }

    void deleteDupe_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes deletes") << true;
        QTest::newRow("No keeps") << false;
    }
    void deleteDupe()
    {
        QFETCH(bool, yes);
        OutStation s({record("K1AA", "", "Marrow", ""), record("K2BB", "", "Marrow", "")});
        editRecord(s, 1, [&](QsoEditDialog* d) {
            editBox(d, "txtEditCall")->setText("K2BB");
            clickDone(d);
            // The answer has to be waiting before the click, because the confirmation is asked
            // while the click is handled.
            s.t.fake.dialogs.messageAnswers.enqueue(yes ? MsgResult::Yes : MsgResult::No);
            QTest::mouseClick(d->findChild<QPushButton*>("cmdDeleteDupe"), Qt::LeftButton);
            QVERIFY(d->isHidden());
        });
        QCOMPARE(s.t.fake.dialogs.titles(), QStringList{"Are you sure?"});
        // Yes removes the contact being edited, record 1, not the one it duplicates. With No the
        // log stays as it was, so the call typed before is not stored either.
        const QByteArray expected = yes ? logBytes({record("K2BB", "", "Marrow", "")}) : s.initialLog;
        QCOMPARE(s.t.readStationFile(LogFileName), expected);
        QCOMPARE(s.t.owner.log.LogCount, yes ? 1 : 2);
        // After either answer the main window no longer offers its edit button.
        QVERIFY(s.w->findChild<QPushButton*>("cmdEdit")->isHidden());
    }

    void countyTypeAhead_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");
        // Ashby and Ashcombe both continue "as", and the later row of the table is taken. The part
        // that was added, "hcombe", is selected, so the next key replaces it.
        QTest::newRow("last of two rows wins") << "" << 0 << "as" << "Ashcombe" << "hcombe";
        // With the caret at the start, a letter discards the whole old text and begins a new name:
        // d gives Dunmore, not "dLanyon".
        QTest::newRow("letter at the start replaces") << "Lanyon" << 0 << "d" << "Dunmore" << "unmore";
        QTest::newRow("space at the start is typed") << "Lanyon" << 0 << " " << " Lanyon" << "";
        // An ordinary line edit would do nothing here, as there is no character before the caret.
        QTest::newRow("Backspace at the start empties") << "Lanyon" << 0 << "\b" << "" << "";
        QTest::newRow("no name continues") << "Ash" << 3 << "q" << "Ashq" << "";
    }
    void countyTypeAhead()
    {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        TestStation s(twoContacts());
        CountyTable& t = s.t.owner.counties;
        const char* names[] = {"Lanyon", "Birch", "Ashby", "Dunmore", "Eld", "Fenn", "Gorse", "Ashcombe"};
        // Replaces the station's own counties before the dialog opens. The table counts from 1,
        // hence names[i - 1].
        t.CountyCount = 8;
        for (int i = 1; i <= 8; ++i)
            t.CountyName[size_t(i)] = QString::fromLatin1(names[i - 1]);
        editRecord(s, 1, [&](QsoEditDialog* d) {
            QLineEdit* county = editBox(d, "txtEditSec");
            enterBox(s, d, "txtEditSec");
            county->setText(before);
            county->setCursorPosition(caret);
            // Keys are sent singly because the completion works on each keystroke and depends on
            // where the caret then stands.
            for (QChar c : keys)
                if (c == QLatin1Char('\b'))
                    QTest::keyClick(county, Qt::Key_Backspace);
                else
                    QTest::keyClick(county, c.toLatin1());
            QTEST(county->text(), "after");
            QTEST(county->selectedText(), "selected");
        });
    }

    void pasteObeysTheBoxRules()
    {
        TestStation s(twoContacts());
        editRecord(s, 1, [&](QsoEditDialog* d) {
            enterBox(s, d, "txtEditDate");
            // Pasted text is filtered like typed text: the quote, the line break and the x are
            // dropped, and the rest is a valid date. It has to be valid, since entering the call
            // box next runs the date check.
            QGuiApplication::clipboard()->setText("2026/\"09\n/13x");
            QTest::keyClick(editBox(d, "txtEditDate"), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(editBox(d, "txtEditDate")->text(), QStringLiteral("2026/09/13"));
            enterBox(s, d, "txtEditCall");
            QGuiApplication::clipboard()->setText("W\"1'AW");
            QTest::keyClick(editBox(d, "txtEditCall"), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(editBox(d, "txtEditCall")->text(), QStringLiteral("W1AW"));
        });
    }

    void countyList_data()
    {
        QTest::addColumn<bool>("inState");
        // Counted from 0 in the list window. The log holds one contact, with Abernell, so row 0 is
        // a county already worked and row 3, Marrow, is not.
        QTest::addColumn<int>("row");   // -1: closed without a click
        QTest::addColumn<QString>("county");
        QTest::addColumn<bool>("newMark");
        QTest::newRow("in state") << true << 3 << "Marrow" << false;
        QTest::newRow("out of state, not worked") << false << 3 << "Marrow" << true;
        QTest::newRow("out of state, worked") << false << 0 << "Abernell" << false;
        // Closing without a choice leaves the typed "La" and the new mark as they were.
        QTest::newRow("closed") << false << -1 << "La" << true;
    }
    void countyList()
    {
        QFETCH(bool, inState);
        QFETCH(int, row);
        auto s = stationOf(inState, {record("K1AA", "OH", "Abernell", "Lanyon")});
        s->sec()->setText("La");
        bool opened = false;
        // Queued ahead for the same reason as in editRecord: the menu action does not return until
        // the list window is closed.
        QTimer::singleShot(0, [&] {
            auto* list = s->w->findChild<frmCountyList*>();
            QVERIFY(list && list->isVisible());
            opened = true;
            auto* view = list->findChild<QTreeWidget*>("ListView1");
            QCOMPARE(view->headerItem()->text(0), QStringLiteral("County"));
            QCOMPARE(view->headerItem()->text(1), QStringLiteral("Abbreviation"));
            QCOMPARE(view->topLevelItemCount(), 5);
            QCOMPARE(view->topLevelItem(4)->text(1), QStringLiteral("MRDL"));
            if (row < 0) {
                list->close();
                return;
            }
            QTreeWidgetItem* item = view->topLevelItem(row);
            // Item views take mouse events on their viewport, and visualItemRect gives the place
            // in the same coordinates. A single click is enough to choose the county and close the
            // window.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
            QVERIFY(list->isHidden());
        });
        s->w->findChild<QAction*>("mnuCountyList")->trigger();
        QVERIFY(opened);
        QVERIFY(!s->w->findChild<frmCountyList*>());
        QTEST(s->sec()->text(), "county");
        // The mark is compared out of state only; the value in the in-state row is not used.
        if (!inState)
            QTEST(!s->label("lblNew")->isHidden(), "newMark");
    }

    void emptyCountyTable()
    {
        TestOwner t;
        // Made directly and shown without an event loop of its own, so its click handler can be
        // called in sequence. With no counties the list keeps its two columns and has no rows.
        frmCountyList list(t.owner);
        auto* view = list.findChild<QTreeWidget*>("ListView1");
        QCOMPARE(view->columnCount(), 2);
        QCOMPARE(view->topLevelItemCount(), 0);
        list.show();
        list.ListView1_Click();   // nothing selected: nothing happens
        QVERIFY(list.isVisible());
    }
};

// Starts a full QApplication, because the tests drive real widgets, focus and the clipboard.
QTEST_MAIN(TestQsoEdit)
#include "tst_qsoedit.moc"
