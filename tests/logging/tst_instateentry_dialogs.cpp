// The county change dialog and the rover county-line dialog, and the in-state
// window's use of them.

#include "logstore/Preferences.h"
#include "reports/CountyDialogs.h"
#include "tests/logging/EntryFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace zr;
using namespace zr::entrytest;

namespace {

// Both dialogs give their invalid-entry mark the object name Label2, so one lookup serves them.
// The tests ask isHidden() because it reports the mark's own state, whether or not the window
// around it is on screen.
QLabel* invalidMark(QWidget* d) { return d->findChild<QLabel*>(QStringLiteral("Label2")); }

// Enters a county as a user would: the Return key makes the dialog take the text, setText alone
// does not add it. The key goes straight to the box, so this also works in
// changeCountyFromTheWindow, where the dialog has not been shown.
void addCounty(frmCountyChangeRover* r, const QString& county)
{
    r->text1()->setText(county);
    r->text1()->setFocus();
    QTest::keyClick(r->text1(), Qt::Key_Return);
}

} // namespace

class TestCountyDialogs : public QObject {
    Q_OBJECT
private slots:
    void countyChangeBox()
    {
        TestStation s;
        frmCountyChange d(s.t.owner, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        // Focus arrives through the event loop once the window is active, hence the retrying
        // check.
        QTRY_VERIFY(d.text1()->hasFocus());
        QCOMPARE(d.text1()->text(), QStringLiteral("Lanyon"));
        QTRY_COMPARE(d.text1()->selectedText(), QStringLiteral("Lanyon"));
        // The selected text is replaced by "m", which completes to Marrowdale with the added tail
        // selected. The quote must be dropped: if inserted, it would overwrite that tail.
        QTest::keyClicks(d.text1(), QStringLiteral("m\""));
        QCOMPARE(d.text1()->text(), QStringLiteral("Marrowdale"));
        QCOMPARE(d.text1()->selectedText(), QStringLiteral("arrowdale"));
        // A county that is not in the table is refused when the box is left.
        d.text1()->setText(QStringLiteral("Lan"));
        // Moving the focus to the button triggers the check. The refusal shows the mark, beeps
        // once and brings the focus back to the box.
        d.findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
        QVERIFY(!invalidMark(&d)->isHidden());
        QVERIFY(d.text1()->hasFocus());
        QCOMPARE(s.t.fake.beeper.count, 1);
        // Space at the start empties the box first.
        d.text1()->setText(QStringLiteral("Marrow"));
        d.text1()->setCursorPosition(0);
        QTest::keyClick(d.text1(), Qt::Key_Space);
        // The typed space still goes in, so the result is one space and not " Marrow".
        QCOMPARE(d.text1()->text(), QStringLiteral(" "));
        // Enter stores what the box holds, unchecked, and saves the preferences.
        d.text1()->setText(QStringLiteral("marrow"));
        QTest::keyClick(d.text1(), Qt::Key_Return);
        QCOMPARE(s.t.owner.prefs.OwnCounty, QStringLiteral("marrow"));
        QVERIFY(s.t.readStationFile(PreferencesFileName).contains("\"marrow\""));
        QVERIFY(d.isHidden());
    }

    void roverList()
    {
        TestStation s;
        frmCountyChangeRover* r = s.entry->roverDialog();
        QCOMPARE(r->count(), 0);
        QCOMPARE(r->text1()->text(), QStringLiteral("Lanyon"));
        r->show();
        QApplication::setActiveWindow(r);
        addCounty(r, QString());
        QCOMPARE(r->count(), 0);
        QVERIFY(!invalidMark(r)->isHidden());
        QCOMPARE(s.t.fake.beeper.count, 1);
        // The list keeps duplicates and the spelling as typed. It sorts without regard to case: a
        // case-sensitive sort would put "abernell" after "Marrow".
        for (const char* c : {"Marrow", "abernell", "Lanyon", "Marrow"})
            addCounty(r, QString::fromLatin1(c));
        QVERIFY(invalidMark(r)->isHidden());
        QCOMPARE(r->text1()->text(), QString());
        const QStringList expected{"abernell", "Lanyon", "Marrow", "Marrow"};
        QStringList items;
        for (int i = 0; i < r->count(); ++i)
            items << r->item(i);
        QCOMPARE(items, expected);
        // Selecting an entry removes it.
        r->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(1);
        // Row 1 was Lanyon, so the first Marrow moves up into its place.
        QCOMPARE(r->count(), 3);
        QCOMPARE(r->item(1), QStringLiteral("Marrow"));
        // Done hands the first county to the county change dialog and hides.
        QLineEdit box;
        r->countyChangeBox = &box;
        QTest::mouseClick(r->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(box.text(), QStringLiteral("abernell"));
        QVERIFY(r->isHidden());
        QCOMPARE(s.entry->roverDialog(), r);   // the list lives on
        QCOMPARE(r->count(), 3);
    }

    void tabbingIntoTheRoverListRemovesNothing()
    {
        TestStation s;
        frmCountyChangeRover* r = s.entry->roverDialog();
        r->show();
        QApplication::setActiveWindow(r);
        for (const char* c : {"Marrow", "Abernell"})
            addCounty(r, QString::fromLatin1(c));
        auto* list = r->findChild<QListWidget*>(QStringLiteral("List1"));
        r->findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
        // A Qt item view may make an item current just by gaining focus. That must not count as
        // picking the entry, or tabbing through the dialog would lose counties.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(r->count(), 2);
        QTRY_VERIFY(list->hasFocus());
        // Moving the selection with a key does remove the entry.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(r->count(), 1);
        r->hide();
    }

    void changeCountyFromTheWindow()
    {
        TestStation s;
        s.t.owner.prefs.IsRover = 1;
        frmCountyChangeRover* rover = s.entry->roverDialog();
        addCounty(rover, QStringLiteral("Marrow"));
        addCounty(rover, QStringLiteral("Abernell"));
        // A failed QVERIFY inside the lambda only leaves the lambda, so this flag proves to the
        // outer test that the dialog was found.
        bool sawDialog = false;
        // The county change dialog opens the rover dialog, whose Done hands
        // back its first county.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmCountyChange*>(QApplication::activeModalWidget());
            QVERIFY(d);
            sawDialog = true;
            // Queued before the rover dialog is opened, so that it fires while that dialog is up.
            QTimer::singleShot(0, [rover] { rover->Command1_Click(); });
            d->cmdMultipleCounties_Click();
        });
        s.entry->mnuChangeCounty_Click();
        QVERIFY(sawDialog);
        // Abernell was added second but sorts first, so it is the county handed back. Preferences
        // keep its spelling, while the keying copy is upper case.
        QCOMPARE(s.t.owner.prefs.OwnCounty, QStringLiteral("Abernell"));
        QCOMPARE(s.text("Label25"), QStringLiteral("Abernell"));
        QCOMPARE(s.t.owner.keying.KeyingCounty, QStringLiteral("ABERNELL"));
        QVERIFY(s.t.readStationFile(PreferencesFileName).contains("\"Abernell\""));
    }
};

QTEST_MAIN(TestCountyDialogs)
#include "tst_instateentry_dialogs.moc"
