// How the operator moves through both logging windows: the entry boxes alone
// form the Tab cycle, an accepted county hands the cursor back to the call
// box, and text the program puts into a box leaves the caret at its start.

#include "logging/PostContestEntry.h"
#include "tests/logging/EntryFixture.h"

#include <QListWidget>
#include <QTreeWidget>
#include <memory>

using namespace zr;
using namespace zr::entrytest;

namespace {

// The in-state or the out-of-state station, used through what both share.
struct EitherStation {
    // Exactly one of the two pointers is set, by station(), and that one owns the windows for the
    // length of a test row.
    std::unique_ptr<TestStation> in;
    std::unique_ptr<OutStation> out;
    // The cast gives both arms of the conditional one common type; the two station types would not
    // otherwise meet in it.
    EntryStation* operator->() const { return in ? static_cast<EntryStation*>(in.get()) : out.get(); }
};

EitherStation station(bool out)
{
    EitherStation s;
    if (out)
        s.out = std::make_unique<OutStation>();
    else
        s.in = std::make_unique<TestStation>();
    return s;
}

// A click on the row of a list that shows text.
void clickRow(QListWidget* list, const QString& text)
{
    // value(0) yields a null pointer when no row has this text, so the check below fails instead
    // of an empty list being indexed.
    QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
    QVERIFY(item);
    // The click is sent to the viewport because visualItemRect() answers in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

// Each test row builds its own station, so no typed text or focus carries over from an earlier
// row.
class TestEntryFlow : public QObject {
    Q_OBJECT
private slots:
    void tabCycle_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<bool>("postContest");
        QTest::addColumn<QStringList>("cycle");   // the focus after each Tab from the call box
        const QStringList post{"txtPostConTime", "txtPostConDate"};
        QTest::newRow("in state") << false << false << QStringList{"txtCntry", "txtSec", "txtCall"};
        QTest::newRow("in state, post-contest")
            << false << true << QStringList{"txtCntry", "txtSec"} + post + QStringList{"txtCall"};
        QTest::newRow("out of state") << true << false << QStringList{"txtSec", "txtCall"};
        QTest::newRow("out of state, post-contest")
            << true << true << QStringList{"txtSec"} + post + QStringList{"txtCall"};
    }
    void tabCycle()
    {
        QFETCH(bool, out);
        QFETCH(bool, postContest);
        QFETCH(QStringList, cycle);
        auto s = station(out);
        // The menu click comes before any typing, so the two post-contest boxes are already in the
        // cycle when the first Tab is pressed.
        if (postContest)
            s->w->postContest().mnuPostContest_Click();
        s->type(QStringLiteral("k1abc"));
        QStringList visited;
        // Each Tab goes to whichever widget holds the focus at that moment, so the loop follows
        // the real path. A stop outside the expected list, such as a button or a list, shows up as
        // a wrong name in visited.
        for (int i = 0; i < cycle.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << s->focusName();
        }
        QCOMPARE(visited, cycle);
        // Backwards the same way round.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // The full cycle ended on its last entry, txtCall, so one step back must reach the entry
        // before it: txtSec with three entries, txtPostConDate with five.
        QCOMPARE(s->focusName(), cycle.at(cycle.size() - 2));
    }

    void acceptedCountyThenEnterLogs_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("keys");   // call, to the county box, county, accept key
        // Two spaces follow the call in state, because the empty txtCntry box lies between call
        // and county. Out of state has no such stop and needs only one.
        QTest::newRow("in state, space") << false << "k1abc  lan ";
        QTest::newRow("in state, hyphen") << false << "k1abc  lan-";
        QTest::newRow("in state, digit") << false << "k1abc  lan5";
        QTest::newRow("out of state, space") << true << "k1abc lan ";
    }
    void acceptedCountyThenEnterLogs()
    {
        QFETCH(bool, out);
        QFETCH(QString, keys);
        auto s = station(out);
        s->type(keys);
        // The focus is checked before Enter is typed, which shows that the accept key alone moved
        // the cursor.
        QCOMPARE(s->focusName(), QStringLiteral("txtCall"));
        s->type(QStringLiteral("\r"));
        const QByteArray logged = s->appended();
        // The typed "lan" has to reach the log as the full county name, and the call in capitals.
        // On failure the whole logged text is printed.
        QVERIFY2(logged.startsWith("\"K1ABC\"") && logged.contains("\"Lanyon\""), logged.constData());
        // The next call goes into the call box.
        s->type(QStringLiteral("w1aw"));
        QCOMPARE(s->focusName(), QStringLiteral("txtCall"));
        // An exact match also proves that the call box was emptied after logging, since a leftover
        // K1ABC would still be part of the text.
        QCOMPARE(s->call()->text(), QStringLiteral("W1AW"));
    }

    void programTextLeavesTheCaretAtTheStart_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("source");   // what the operator clicks or picks
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("in state, county list") << false << "List3" << "txtSec" << "Abernell";
        QTest::newRow("in state, county list state") << false << "List3" << "txtCntry" << "ZR";
        // The expected text stays empty here because the test reads it from the board label it
        // clicks.
        QTest::newRow("in state, state board") << false << "board" << "txtCntry" << "";
        QTest::newRow("out of state, county list") << true << "List1" << "txtSec" << "Abernell";
        QTest::newRow("in state, recall") << false << "recall" << "txtCall" << "K1ABC";
    }
    void programTextLeavesTheCaretAtTheStart()
    {
        QFETCH(bool, out);
        QFETCH(QString, source);
        QFETCH(QString, box);
        QFETCH(QString, text);
        auto s = station(out);
        // "recall" is matched by name, a list is found by its object name, and "board" matches
        // neither and so falls to the last branch. Recall needs a contact to bring back, so one is
        // logged first and the count awaited before the menu item is triggered.
        if (source == QLatin1String("recall")) {
            s->type(QStringLiteral("k1abc  lan \r"));
            QTRY_COMPARE(s->t.owner.log.LogCount, 1);
            s->w->menuItem(QStringLiteral("mnuRecall"))->trigger();
        } else if (auto* list = s->w->findChild<QListWidget*>(source)) {
            clickRow(list, QStringLiteral("Abernell"));
        } else {
            QLabel* board = nullptr;   // the first state shown on the board
            for (int i = 1; i <= 64 && !board; ++i)
                if (QLabel* l = s->w->Label10(i); l && l->isVisible())
                    board = l;
            QVERIFY(board);
            text = board->text();
            QTest::mouseClick(board, Qt::LeftButton, {}, board->rect().center());
        }
        QLineEdit* b = s->box(box.toLatin1().constData());
        // The text is awaited first, since a caret at 0 in a box that is still empty would prove
        // nothing. The selection is checked separately because a selection made backwards also
        // leaves the caret at 0.
        QTRY_COMPARE(b->text(), text);
        QCOMPARE(b->cursorPosition(), 0);
        QVERIFY(!b->hasSelectedText());
    }

    void countyKeyAfterAListClickReplacesTheCounty()
    {
        TestStation s;
        clickRow(s.w->findChild<QListWidget*>(QStringLiteral("List3")), QStringLiteral("Abernell"));
        // The keys that follow are meant for the county box, so the test waits until the click has
        // moved the focus there.
        QTRY_COMPARE(s.focusName(), QStringLiteral("txtSec"));
        s.type(QStringLiteral("ma"));
        // The first key has to replace the clicked county. If it were appended, the box would hold
        // text beginning with Abernell and "ma" could not complete to Marrowdale.
        QCOMPARE(s.sec()->text(), QStringLiteral("Marrowdale"));
    }
};

QTEST_MAIN(TestEntryFlow)
#include "tst_entryflow.moc"
