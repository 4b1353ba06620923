// The in-state window's contact entry, driven with real keys: what is
// appended to "log.txt", what the status line says, where the focus goes.

#include "keying/BlindFrm.h"
#include "logging/RecentContactsModel.h"
#include "logging/Score.h"
#include "logging/WinColor.h"
#include "reports/CountyDialogs.h"
#include "tests/logging/EntryFixture.h"
#include "tests/support/KeyScript.h"
#include "tests/support/TypedKeys.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <optional>

using namespace zr;
using namespace zr::entrytest;

namespace {

// Builds the exact bytes of one record as "log.txt" should gain them: every field in quotes except
// the 0, and CR LF at the end. The tests compare bytes, so a changed quote, blank field or line
// end fails them. For W1AW in CT sent from Lanyon the county field stays empty, because counties
// are received only from the home state. Date, mode and band are fixed here; a test that needs
// another date replaces it in the result.
QByteArray line(const char* call, const char* spc, const char* county, const char* sent,
                const char* time = "14:00:00")
{
    return QByteArray("\"") + call + "\",\"\",\"\",\"" + spc + "\",\"" + county + "\",\"\",\"" + sent
           + "\",\"\",\"\",\"\",\"\",\"2026/09/12\",\"" + time + "\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n";
}

// The red of a duplicate is seen only in the label's palette, so the Window role is read back and
// compared with ColorDupe by the caller.
QColor statusBack(const TestStation& s)
{
    return s.w->findChild<QLabel*>(QStringLiteral("lblDialog"))->palette().color(QPalette::Window);
}

// Types a key script (tests/support/KeyScript.h) into the window as the
// keyboard sends it, paceMs a key apart by the keys' own times and on the
// clock the hold reads unless a pause says otherwise, the event loop running
// between keys. However long the machine takes over a key, the keys are
// typed at this pace.
bool typeAtPace(TestStation& s, const QString& keys, int paceMs)
{
    // Static because key times must keep rising across all calls and tests: a fresh clock for each
    // call would begin again at earlier times than keys already sent.
    static zr::test::TypedKeys typed;   // one keyboard clock for the whole run
    QWindow* window = s.w->windowHandle();
    // A pause from the script waiting for its next key. It takes the place of paceMs for that key
    // and is not added to it: in "va[1550]n4" the n comes 1550 ms after the a, not 1600.
    std::optional<int> pause;
    // Both clocks move by the same amount: the fake monotonic clock that the hold reads and the
    // time stamped on the key events. If only one moved, the age of a key and the age of the hold
    // would disagree.
    const auto wait = [&](int ms) {
        s.t.fake.clock.mono += ms;
        typed.wait(std::uint32_t(ms));
    };
    for (const test::ScriptStep& k : test::keyScript(keys)) {
        // Nothing is waited yet, only noted, so that the whole interval lies directly before the
        // next key. Of two pauses in a row the later one counts.
        if (k.kind == test::ScriptStep::Kind::Gap) {
            pause = k.ms;
            continue;
        }
        if (k.kind != test::ScriptStep::Kind::Key)
            return false;   // no action of its own here
        // The first key of a script waits too, so a second call goes on from the first one's last
        // key at the same pace.
        wait(pause.value_or(paceMs));
        pause.reset();
        // Done after the clock has moved and before the key is sent: a hold that ends in this
        // interval has to be dealt with first, or the new key would meet a state that is already
        // out of date. A false result ends the typing, and the caller's QVERIFY reports it.
        if (!holdSettled(s))
            return false;
        typed.click(window, k);
    }
    // A script that ends in a pause still lets that time pass, though no key follows it.
    if (pause)
        wait(*pause);
    return true;
}

} // namespace

// Every test that needs a window builds its own TestStation, so log, clocks, beeps and dialogs
// never carry over from one row to the next. The usual course is to type keys, then compare the
// bytes appended to the file, the count in memory, the status line and the focus; a contact that
// is right in one place and wrong in another fails. Functions ending in _data supply the rows for
// the test of the same name.
class TestInStateEntry : public QObject {
    Q_OBJECT
private slots:
    // Each row is one complete entry from an empty log. An empty appended column means the entry
    // is refused, and then status and focus tell what is asked for and where the cursor waits.
    void entries_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("beeps");
        const QByteArray none;
        // The Space leaves the call box, "ct" goes into the state box and Enter logs. CT is not
        // the home state, so no county is asked for.
        QTest::newRow("state") << "w1aw ct\r" << line("W1AW", "CT", "", "Lanyon") << "" << "txtCall" << 0;
        // Four letters are enough: "lany" is completed to Lanyon before Enter takes it. The same
        // name stands twice in the record, once as the county received and once as the own county
        // sent.
        QTest::newRow("home county completed")
            << "k1abc zr lany\r" << line("K1ABC", "ZR", "Lanyon", "Lanyon") << "" << "txtCall" << 0;
        // "mrdl" does not begin the name Marrowdale, so completion cannot find it; it has to be
        // looked up as an abbreviation, and the full name is what reaches the log.
        QTest::newRow("county abbreviation")
            << "k1abc zr mrdl\r" << line("K1ABC", "ZR", "Marrowdale", "Lanyon") << "" << "txtCall" << 0;
        // A Space in the county box normally accepts the entry. After "la" it must be taken as
        // part of the name, or La Cresta could not be typed.
        QTest::newRow("county with a blank")
            << "k1abc zr la c\r" << line("K1ABC", "ZR", "La Cresta", "Lanyon") << "" << "txtCall" << 0;
        // Enter straight from the call box: the country found from the prefix DL is already in the
        // state box and serves as the exchange.
        QTest::newRow("dx from the prefix")
            << "dl1abc\r" << line("DL1ABC", "Germany", "", "Lanyon") << "" << "txtCall" << 0;
        // The Space matters here: leaving the call box is what puts the province for VE3 in place,
        // and Enter then logs it without anything typed.
        QTest::newRow("province on leaving the call box")
            << "ve3abc \r" << line("VE3ABC", "ON", "", "Lanyon") << "" << "txtCall" << 0;
        QTest::newRow("VE8 is the Yukon")
            << "ve8abc \r" << line("VE8ABC", "YT", "", "Lanyon") << "" << "txtCall" << 0;
        // The home state needs a county, so Enter moves the focus to the county box and beeps once
        // instead of logging.
        QTest::newRow("need county") << "k1abc zr\r" << none << "Need County!" << "txtSec" << 1;
        QTest::newRow("need call sign") << "k1 ct\r" << none << "Need Call Sign!" << "txtCall" << 1;
        // A prefix without a match leaves "Not Found" in the state box. That text must count as no
        // country, or it would be logged as the exchange.
        QTest::newRow("not found is no country")
            << "ab\r" << none << "Need Country!" << "txtCntry" << 2;
        QTest::newRow("bad section") << "k1abc xx\r" << none << "Invald Section!" << "txtCntry" << 1;
        QTest::newRow("bad county")
            << "k1abc zr qqq\r" << none << "Qqq is not a valid county!" << "txtSec" << 1;
        // Fields in the file are delimited by quotes, so a typed quote would break the record.
        // Both kinds are dropped in the call box and in the state box alike, and the rest of the
        // text is logged as usual.
        QTest::newRow("quotes never reach a box")
            << "w1\"a'w c't\r" << line("W1AW", "CT", "", "Lanyon") << "" << "txtCall" << 0;
    }
    void entries()
    {
        QFETCH(QString, keys);
        QFETCH(QByteArray, appended);
        QFETCH(QString, status);
        QFETCH(QString, focus);
        QFETCH(int, beeps);
        TestStation s;
        s.type(keys);
        QCOMPARE(s.appended(), appended);
        // The count in memory is checked beside the file, since either could change without the
        // other.
        QCOMPARE(s.t.owner.log.LogCount, appended.isEmpty() ? 0 : 1);
        QCOMPARE(s.status(), status);
        QCOMPARE(s.focusName(), focus);
        QCOMPARE(s.t.fake.beeper.count, beeps);
        // Emptied boxes are required only after a logged contact. For a refused one the focus
        // column says where the operator goes on.
        if (!appended.isEmpty()) {
            QCOMPARE(s.call()->text(), QString());
            QCOMPARE(s.cntry()->text(), QString());
            QCOMPARE(s.sec()->text(), QString());
        }
    }

    void provinces_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("code");
        // The mixed-case rows show that case does not matter. VE8 and VY1 both give YT. The last
        // three give an empty code: VE0 has no province, W1AW is not Canadian, and "VE" alone has
        // no digit to choose by.
        const char* rows[][2] = {{"VE1AA", "NS"}, {"VE2AA", "QU"}, {"ve3aa", "ON"}, {"VE4AA", "MB"},
                                 {"VE5AA", "SK"}, {"VE6AA", "AB"}, {"VE7AA", "BC"}, {"VE8AA", "YT"},
                                 {"VE9AA", "NB"}, {"VO1AA", "NF"}, {"Vo2AA", "LB"}, {"VY1AA", "YT"},
                                 {"VY2AA", "PE"}, {"VE0AA", ""},   {"W1AW", ""},    {"VE", ""}};
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }
    void provinces()
    {
        QFETCH(QString, call);
        QFETCH(QString, code);
        // Called directly, with no window: the function depends on the call alone.
        QCOMPARE(provinceOfCall(call), code);
    }

    void clockOffReminderAndStart()
    {
        // The false leaves the contest clock stopped, which the other tests do not want, as the
        // reminder and its beep would then come with the first key.
        TestStation s({}, false);
        s.type(QStringLiteral("w"));
        QCOMPARE(s.status(), QStringLiteral("Click Log \"Time On\"!"));
        QCOMPARE(s.t.fake.beeper.count, 1);
        // The reminder does not swallow the letter that caused it.
        QCOMPARE(s.call()->text(), QStringLiteral("W"));
        // Goes on from the W already in the box. Logging the contact starts the clock by itself,
        // without a click on the button.
        s.type(QStringLiteral("1aw ct\r"));
        QVERIFY(s.w->figures().clock.TimeOnRunning);
        QCOMPARE(s.t.owner.log.LogCount, 1);
    }

    void callBoxKeys()
    {
        TestStation s;
        // The third character without a digit among them brings the warning and one beep, as no
        // ordinary call begins so.
        s.type(QStringLiteral("kab"));
        QCOMPARE(s.status(), NotNumericText);
        QCOMPARE(s.t.fake.beeper.count, 1);
        s.call()->clear();
        // The same length, also without a digit, but a slash among the characters lifts the check.
        // The status line then holds a single blank, not an empty text.
        s.type(QStringLiteral("k/a"));
        QCOMPARE(s.status(), QStringLiteral(" "));
        s.call()->clear();
        // Fourteen characters are typed and the last two, k and l, are dropped. The call handed to
        // the keyer must be cut in the same way, or the station would send something other than
        // what it logs.
        s.type(QStringLiteral("w1abcdefghijkl"));
        QCOMPARE(s.call()->text(), QStringLiteral("W1ABCDEFGHIJ"));   // 12 at most
        QCOMPARE(s.t.owner.keying.KeyingCall, QStringLiteral("W1ABCDEFGHIJ"));
        // Pasted text keeps its case but loses its quotes.
        s.call()->clear();
        QApplication::clipboard()->setText(QStringLiteral("w1\"a'w"));
        s.call()->paste();
        QCOMPARE(s.call()->text(), QStringLiteral("w1aw"));
        // Esc clears the entry.
        s.type(QStringLiteral(" ct"));
        // Typed in the state box, yet it empties both boxes and brings the focus back to the call
        // box.
        s.type(QStringLiteral("\x1b"));
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.cntry()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
    }

    void prefixLookup()
    {
        TestStation s;
        s.type(QStringLiteral("dl1abc"));
        // The country is filled in while the call is still being typed. It stands selected, so
        // that a state typed later replaces it instead of being added to it.
        QCOMPARE(s.cntry()->text(), QStringLiteral("Germany"));
        QCOMPARE(s.cntry()->selectedText(), QStringLiteral("Germany"));
        QCOMPARE(s.text("Label19"), QStringLiteral("EU"));
        QVERIFY(!s.text("Label22").isEmpty());
        QVERIFY(!s.text("Label23").isEmpty());
        // A new first character empties the box and the read-outs first.
        s.call()->clear();
        // KH6 has to win over the shorter K: the box shows HI and the continent OC, where K alone
        // would give neither.
        s.type(QStringLiteral("kh6a"));
        QCOMPARE(s.cntry()->text(), QStringLiteral("HI"));
        QCOMPARE(s.text("Label19"), QStringLiteral("OC"));
        s.call()->clear();
        // With no match the read-outs must be emptied as well, or those of the call before would
        // stand beside "Not Found".
        s.type(QStringLiteral("a"));
        QCOMPARE(s.cntry()->text(), QStringLiteral("Not Found"));
        QCOMPARE(s.text("Label22"), QString());
    }

    void stateAndCountyBoxes()
    {
        TestStation s;
        // For a call with a K prefix the home state is proposed, and it stands selected: the "va"
        // below replaces ZR and does not become ZRVA.
        s.type(QStringLiteral("k1abc "));
        QCOMPARE(s.focusName(), QStringLiteral("txtCntry"));
        QCOMPARE(s.cntry()->text(), QStringLiteral("ZR"));
        QCOMPARE(s.cntry()->selectedText(), QStringLiteral("ZR"));
        // A state other than the home state: the county box sends the cursor back.
        s.type(QStringLiteral("va "));
        QCOMPARE(s.cntry()->text(), QStringLiteral("VA"));
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
        // The county label follows the state: disabled for VA here, enabled further down once the
        // box holds ZR.
        QVERIFY(!s.w->lblStation(4)->isEnabled());
        // Country completion after the second letter.
        s.cntry()->clear();
        // The leading Space leaves the call box, which still holds K1ABC. Of "Germany" the typed
        // "ger" stays unselected and the added "many" is selected, so the next letter overwrites
        // the guess.
        s.type(QStringLiteral(" ger"));
        QCOMPARE(s.cntry()->text(), QStringLiteral("Germany"));
        QCOMPARE(s.cntry()->selectedText(), QStringLiteral("many"));
        QCOMPARE(s.text("Label19"), QStringLiteral("EU"));
        QVERIFY(s.w->findChild<QLabel*>(QStringLiteral("Label3"))->isVisibleTo(s.w));
        // The home state opens the county box; a digit moves there and is typed nowhere.
        s.cntry()->clear();
        s.cntry()->setFocus();
        // No home-state abbreviation holds a digit, so the 5 can only mean that the state is
        // complete. It is used up by the move, which is why the county box stays empty.
        s.type(QStringLiteral("zr5"));
        QCOMPARE(s.focusName(), QStringLiteral("txtSec"));
        QCOMPARE(s.cntry()->text(), QStringLiteral("ZR"));
        QCOMPARE(s.sec()->text(), QString());
        QVERIFY(s.w->lblStation(4)->isEnabled());
        // Completion, then Space accepts it and hands the focus on.
        s.type(QStringLiteral("marrowd"));
        QCOMPARE(s.sec()->text(), QStringLiteral("Marrowdale"));
        QCOMPARE(s.sec()->selectedText(), QStringLiteral("ale"));
        // If the Space replaced the selection as an ordinary character does, the name would be cut
        // to "Marrowd".
        s.type(QStringLiteral(" "));
        QCOMPARE(s.sec()->text(), QStringLiteral("Marrowdale"));
        QVERIFY(s.focusName() != QStringLiteral("txtSec"));
    }

    // The log holds one contact before the keys are typed. A home station counts as a duplicate
    // only when the county received is the same too, so it can be refused at logging but not
    // before. For an outside station, call, own county, band and mode decide, which are known as
    // the call box is left.
    void duplicates_data()
    {
        QTest::addColumn<QVector<LogRecord>>("log");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("red");
        // No county is typed. The contact is nevertheless reported as a duplicate and not answered
        // with "Need County!".
        QTest::newRow("home station, same counties: refused at logging")
            << QVector<LogRecord>{record("K1ABC", "ZR", "Marrow", "Lanyon")} << "k1abc \r"
            << "Duplicate K1ABC 09/12 13:00:00  Rec#  1" << false << true;
        // Two Spaces: the first leaves the call box, the second accepts the proposed ZR and opens
        // the county box, where "abe" names a county other than Marrow. The same call from there
        // is a new contact.
        QTest::newRow("home station, other county received: logged")
            << QVector<LogRecord>{record("K1ABC", "ZR", "Marrow", "Lanyon")} << "k1abc  abe\r" << ""
            << true << false;
        // Without Enter nothing can be logged yet. The station may have moved to another county,
        // so this is a warning only and the entry stays open.
        QTest::newRow("home station, advisory on leaving the call box")
            << QVector<LogRecord>{record("K1ABC", "ZR", "Marrow", "Lanyon")} << "k1abc "
            << "Dupe if not rover!  K1ABC  09/26  13:00:00   Rec#  1" << false << true;
        // The same keys without Enter as in the advisory row, but here the contact is refused for
        // good: no county could still make it a new one.
        QTest::newRow("outside station, refused on leaving the call box")
            << QVector<LogRecord>{record("W1AW", "CT", "", "Lanyon")} << "w1aw "
            << "Duplicate W1AW 09/12 13:00:00  Rec#  1" << false << true;
        // This row and the next two change one thing each in the earlier contact: the own county,
        // the band, the mode. Any one of them is enough to make W1AW new again.
        QTest::newRow("outside station from another own county: logged")
            << QVector<LogRecord>{record("W1AW", "CT", "", "Marrow")} << "w1aw \r" << "" << true << false;
        QTest::newRow("other band: logged")
            << QVector<LogRecord>{record("W1AW", "CT", "", "Lanyon", "40")} << "w1aw \r" << "" << true
            << false;
        QTest::newRow("other mode: logged")
            << QVector<LogRecord>{record("W1AW", "CT", "", "Lanyon", "20", "PH")} << "w1aw \r" << ""
            << true << false;
    }
    void duplicates()
    {
        QFETCH(QVector<LogRecord>, log);
        QFETCH(QString, keys);
        QFETCH(QString, status);
        QFETCH(bool, logged);
        QFETCH(bool, red);
        TestStation s(log);
        s.type(keys);
        QCOMPARE(s.status(), status);
        // The contacts the station started with stay counted, so a row expects either their number
        // or one more.
        QCOMPARE(s.t.owner.log.LogCount, int(log.size()) + (logged ? 1 : 0));
        QCOMPARE(s.appended().isEmpty(), !logged);
        // Compared in both directions: a duplicate must turn the line red, and a logged contact
        // must not leave it red.
        QCOMPARE(statusBack(s) == colorFromBgr(ColorDupe), red);
        // The advisory begins with "Dupe" and falls outside this test on purpose, since it leaves
        // the boxes filled. A real refusal empties them and sets DupeFlag, which marks the refusal
        // as still in force.
        if (status.startsWith(QStringLiteral("Duplicate"))) {
            QCOMPARE(s.call()->text(), QString());
            QCOMPARE(s.cntry()->text(), QString());
            QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
            QCOMPARE(s.entry->DupeFlag, 1);
        }
    }

    void partialDuplicates()
    {
        // All three calls begin with K1AB, but K1ABE was worked from Marrow while the station is
        // now in Lanyon, so it is no candidate for a duplicate.
        TestStation s({record("K1ABC", "ZR", "Marrow", "Lanyon"), record("K1ABD", "ZR", "Marrow", "Lanyon"),
                   record("K1ABE", "ZR", "Marrow", "Marrow")});
        s.type(QStringLiteral("k1a"));
        // The latest contact comes first and a blank follows each call, the last one included.
        QCOMPARE(s.text("lblDupe"), QStringLiteral("K1ABD K1ABC "));
        QCOMPARE(s.status(), QStringLiteral(" "));
        // The fourth character brings the warning in the status line; with three, only the list
        // was shown.
        s.type(QStringLiteral("b"));
        QCOMPARE(s.status(), PossibleDuplicateText);
        // Backspace empties the list and does not build it again for the shorter "k1a", although
        // the same three letters typed forwards filled it.
        QTest::keyClick(s.call(), Qt::Key_Backspace);
        QCOMPARE(s.text("lblDupe"), QString());
        // Switched off: no list, the digit check still works.
        QTest::mouseClick(s.w->findChild<QPushButton*>(QStringLiteral("cmdDup")), Qt::LeftButton);
        QCOMPARE(s.w->findChild<QPushButton*>(QStringLiteral("cmdDup"))->text(), QStringLiteral("Off"));
        s.call()->clear();
        s.type(QStringLiteral("k1ab"));
        QCOMPARE(s.text("lblDupe"), QString());
        s.call()->clear();
        // The list and the digit check both run on keys in the call box; switching off the first
        // must leave the second at work.
        s.type(QStringLiteral("kab"));
        QCOMPARE(s.status(), NotNumericText);
    }

    void holdAfterDuplicate_data()
    {
        QTest::addColumn<QString>("keys");          // typed at once after the duplicate
        QTest::addColumn<int>("altKey");            // then Alt with this key (0: none)
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QString>("call");          // the call box at the end
        QTest::addColumn<QString>("status");        // how the status line begins at the end
        QTest::newRow("the next contact")
            << "k9xyz ct\r" << 0 << line("K9XYZ", "CT", "", "Lanyon") << "" << "";
        // Alt+L clicks Log "Time Off": after the letters, as typed, so they
        // go in while the clock runs (no reminder, no beep).
        QTest::newRow("a mnemonic after the call letters")
            << "k9xyz" << int(Qt::Key_L) << QByteArray() << "K9XYZ" << "Logged Off at ";
    }
    void holdAfterDuplicate()
    {
        QFETCH(QString, keys);
        QFETCH(int, altKey);
        QFETCH(QByteArray, appended);
        QFETCH(QString, call);
        QFETCH(QString, status);
        TestStation s({record("K1ABC", "ZR", "Marrow", "Lanyon")});
        // The hold is reached through the entry so that its timer and the number of waiting keys
        // can be watched from outside.
        const KeyHold& hold = s.entry->keyHold();
        // The mnemonic is observed at the button itself: if Alt+L slipped past the hold as a
        // shortcut, this spy would see it even though the call box stayed empty.
        QSignalSpy logOnPressed(s.w->findChild<QPushButton*>(QStringLiteral("cmdLogOn")), &QPushButton::pressed);
        // Enter in the call box finds the duplicate: the window is not frozen
        // (the message and the emptied boxes show at once), but the keys
        // typed in the next 3 seconds wait, shortcuts and mnemonics too, and
        // are then handled in order as if typed at that moment: the next
        // contact, typed at once, is logged whole.
        s.type(QStringLiteral("k1abc\r"));
        QVERIFY(s.status().startsWith(QStringLiteral("Duplicate K1ABC")));
        QCOMPARE(s.call()->text(), QString());
        // No sleep was asked of the clock, so the three seconds are not spent blocking the window.
        QVERIFY(s.t.fake.clock.sleeps.isEmpty());
        // The beep of the refusal itself is taken out of the count. The zero expected at the end
        // then speaks for the held keys alone.
        s.t.fake.beeper.count = 0;
        s.t.fake.clock.mono += 2000;
        s.type(keys);
        if (altKey)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(altKey), Qt::AltModifier);
        // Gives the event loop a chance to deliver whatever is not really held; without it the
        // checks below could pass merely because nothing had been handled yet.
        QCoreApplication::processEvents();
        QCOMPARE(s.call()->text(), QString());
        QVERIFY(s.status().startsWith(QStringLiteral("Duplicate K1ABC")));
        QVERIFY(logOnPressed.isEmpty());
        // A millisecond before its end the hold still holds every key, once
        // it has looked at its clock again.
        s.t.fake.clock.mono += 999;
        // The clock now stands at 2999 of 3000 ms. Waiting for one timeout makes sure that the
        // hold has read this value; checked at once, it might only be holding because it had not
        // looked.
        QSignalSpy looked(hold.findChild<QTimer*>(), &QTimer::timeout);
        QTRY_VERIFY(!looked.isEmpty());
        QVERIFY(hold.holding());
        // Each typed key is at least a press and a release. The nine keys of "k9xyz ct" with its
        // Enter therefore leave 18 events or more waiting.
        QVERIFY(hold.waitingKeys() >= 2 * int(keys.size()));
        QCOMPARE(s.call()->text(), QString());
        QVERIFY(logOnPressed.isEmpty());
        // The last millisecond: 2000 + 999 + 1 = 3000. The keys come out on the event loop and not
        // at this assignment, so the checks that follow have to retry.
        s.t.fake.clock.mono += 1;
        QTRY_COMPARE(hold.waitingKeys(), 0);
        QTRY_COMPARE(logOnPressed.size(), altKey ? 1 : 0);
        // Only the beginning is compared, because the message of the Alt+L row goes on with the
        // time.
        QTRY_COMPARE(s.status().left(status.size()), status);
        QCOMPARE(s.appended(), appended);
        QCOMPARE(s.call()->text(), call);
        QCOMPARE(s.t.fake.beeper.count, 0);
        // Alt+L stops the clock, but only after K9XYZ went in. Had the order been reversed, the
        // letters would have met a stopped clock and brought the reminder with its beep.
        QCOMPARE(s.w->figures().clock.TimeOnRunning, altKey == 0);
        QCOMPARE(s.entry->DupeFlag, 0);
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
    }

    void holdRunsOnTheMonotonicClock()
    {
        // Found from the state box, the hold runs on the monotonic clock,
        // whatever the wall clock does; Esc typed meanwhile waits too.
        TestStation s({record("K1ABC", "ZR", "Marrow", "Lanyon")});
        // The Space leaves the call box first, so the duplicate is found with Enter in the state
        // box and not in the call box as in the test above.
        s.type(QStringLiteral("k1abc \r"));
        QCOMPARE(s.entry->DupeFlag, 1);
        s.t.fake.clock.mono += 1000;
        // An hour back on the wall clock: a hold measured by it would now last an hour longer.
        s.t.fake.clock.utc = s.t.fake.clock.utc.addSecs(-3600);
        // The order of the three keys shows in the result. Released in turn, W is typed, Esc
        // clears it and K remains. An Esc that acted at once would find nothing to clear and leave
        // WK.
        s.type(QStringLiteral("w\x1bk"));
        QCoreApplication::processEvents();
        QCOMPARE(s.call()->text(), QString());
        // Together with the 1000 above this makes the full 3000 ms.
        s.t.fake.clock.mono += 2000;
        QTRY_COMPARE(s.call()->text(), QStringLiteral("K"));
    }

    // A number in brackets is a pause in milliseconds before the next key. The Space after the
    // first call causes the refusal and starts the hold of 3000 ms, so a first pause of 1550 still
    // falls inside it and one of 3550 lies beyond. The rows pair the two cases: the outcome must
    // not depend on whether keys were held or went straight in.
    void typeThroughARefusedDuplicate_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QString>("call");   // the call box at the end, its text selected
        QTest::addColumn<int>("logOnPresses");
        const QByteArray next = line("N4GRY", "NE", "", "Lanyon");
        // "va" and its Enter belong to KB1DM, which has just been refused. They must vanish
        // without being logged as a call, and N4GRY must not become VAN4GRY.
        QTest::newRow("its exchange and Enter") << "kb1dm va\rn4gry ne\r" << 50 << next << "" << 0;
        QTest::newRow("a pause, then its exchange and Enter") << "kb1dm [1550]va\rn4gry ne\r" << 50 << next << "" << 0;
        // The pause does the work of the Enter: VA is KB1DM's exchange and what follows is a new
        // call.
        QTest::newRow("its exchange, a pause, then the next contact")
            << "kb1dm va[1550]n4gry ne\r" << 50 << next << "" << 0;
        const QByteArray w5abc = line("W5ABC", "TX", "", "Lanyon");
        const QByteArray kd3nxu = line("KD3NXU", "TX", "", "Lanyon");
        const QByteArray dl2ab = line("DL2AB", "Germany", "", "Lanyon");
        // A pause alone must not cut the text. W5A is not the refused contact's exchange, so it is
        // kept and joined with BC.
        QTest::newRow("a hesitation inside the next call") << "kb1dm w5a[1350]bc tx\r" << 50 << w5abc << "" << 0;
        QTest::newRow("a call copied in three pieces")
            << "kb1dm kd[1250]3n[1250]xu tx\r" << 50 << kd3nxu << "" << 0;
        QTest::newRow("a call's first letter, then the rest") << "kb1dm k[1250]d3nxu tx\r" << 50 << kd3nxu << "" << 0;
        // Two pauses with different meanings: the one after VA parts the exchange from the call,
        // the one after N only interrupts N4GRZ.
        QTest::newRow("its exchange, then the next call in pieces")
            << "kb1dm va[1250]n[1250]4grz ne\r" << 50 << line("N4GRZ", "NE", "", "Lanyon") << "" << 0;
        // Enter in the call box after a text that is a call, not the exchange: it is logged with
        // the country from its prefix.
        QTest::newRow("a call and Enter at once") << "kb1dm dl2ab\r" << 50 << dl2ab << "" << 0;
        // The hold ended 550 ms before the v. The keys are handled as they come, and VA still has
        // to be recognised.
        QTest::newRow("typed after the hold, with nothing held")
            << "kb1dm [3550]va\rn4gry ne\r" << 50 << next << "" << 0;
        QTest::newRow("its exchange a pause after the hold, then the next contact")
            << "kb1dm [3550]va[1550]n4gry ne\r" << 50 << next << "" << 0;
        QTest::newRow("after the hold: a hesitation inside the next call")
            << "kb1dm [3550]w5a[1350]bc tx\r" << 50 << w5abc << "" << 0;
        QTest::newRow("after the hold: a call copied in three pieces")
            << "kb1dm [3550]kd[1250]3n[1250]xu tx\r" << 50 << kd3nxu << "" << 0;
        QTest::newRow("after the hold: a call's first letter, then the rest")
            << "kb1dm [3550]k[1250]d3nxu tx\r" << 50 << kd3nxu << "" << 0;
        QTest::newRow("after the hold: its exchange, then the next call in pieces")
            << "kb1dm [3550]va[1250]n[1250]4grz ne\r" << 50 << line("N4GRZ", "NE", "", "Lanyon") << "" << 0;
        QTest::newRow("after the hold: a call and Enter") << "kb1dm [3550]dl2ab\r" << 50 << dl2ab << "" << 0;
        // Counted from the Space, k and d come at 1550 and 1600 ms, 3 and n at 2850 and 2900, x
        // only at 4150. The hold ends at 3000, so the first four keys are held and the rest go
        // straight in, yet they make one call.
        QTest::newRow("through the hold's end: a call copied in three pieces")
            << "kb1dm [1550]kd[1250]3n[1250]xu tx\r" << 50 << kd3nxu << "" << 0;
        // The exchange is whatever the refused station would have sent, which for DL1ABC is a
        // country's name and not a two-letter state.
        QTest::newRow("a country as its exchange") << "dl1abc germany\rn4gry ne\r" << 50 << next << "" << 0;
        // Backspace removes the x, so the text at Enter is VA. It is the text that has to be
        // compared, not the keys.
        QTest::newRow("edited before its Enter") << "kb1dm vx\ba\rn4gry ne\r" << 50 << next << "" << 0;
        // At 400 ms a key the y of "germany" comes at 2800 ms and its Enter at 3200: the word is
        // held and the Enter is not.
        QTest::newRow("typed on slowly through the hold")
            << "dl1abc germany\rn4gry ne\r" << 400 << next << "" << 0;
        // As the held keys are released, the second "kb1dm " is refused in its turn. The exchange
        // after it has to be dropped again.
        QTest::newRow("the same duplicate again as the held keys go on")
            << "kb1dm va\rkb1dm va\rn4gry ne\r" << 50 << next << "" << 0;
        // The mnemonic comes between VA and its Enter. It must press the button once, and the VA
        // before it must still be taken out.
        QTest::newRow("a window command inside it goes on") << "kb1dm va<Alt+L>\rn4gry ne\r" << 50 << next << "" << 1;
        QTest::newRow("Esc ends it") << "kb1dm va\x1bn4gry ne\r" << 50 << next << "" << 0;
        QTest::newRow("the next call typed slowly after a pause")
            << "kb1dm va[1550]n4[1550]gry ne\r" << 50 << next << "" << 0;
        QTest::newRow("no exchange: the next contact at once") << "kb1dm n4gry ne\r" << 50 << next << "" << 0;
        // Nothing is left over and nothing is logged. The contact that the test types afterwards
        // shows that the pending refusal does no harm to the next call.
        QTest::newRow("stopped after its Enter") << "kb1dm va\r" << 50 << QByteArray() << "" << 0;
        QTest::newRow("its exchange and a blank") << "kb1dm va n4gry ne\r" << 50 << next << "" << 0;
        QTest::newRow("its Enter alone at once") << "kb1dm \r" << 50 << QByteArray() << "" << 0;
    }
    void typeThroughARefusedDuplicate()
    {
        // A station outside the home state already worked: leaving the call
        // box refuses it at once. The operator types on with the pauses
        // shown; the keys typed during the hold wait it out, those typed
        // later go straight in, and all land in the emptied call box. Text
        // there that is the refused contact's exchange, typed before a pause
        // or its Enter, is taken out and never logged; the next call is kept
        // whole however haltingly it was typed.
        QFETCH(QString, keys);
        QFETCH(int, paceMs);
        QFETCH(QByteArray, appended);
        QFETCH(QString, call);
        QFETCH(int, logOnPresses);
        // Two stations outside the home state, one with a state and one with a country, so that
        // each row finds the one it repeats. Both were worked from Lanyon and count as duplicates
        // from there.
        TestStation s({record("KB1DM", "VA", "", "Lanyon"), record("DL1ABC", "Germany", "", "Lanyon")});
        QSignalSpy logOnPressed(s.w->findChild<QPushButton*>(QStringLiteral("cmdLogOn")), &QPushButton::pressed);
        QVERIFY(typeAtPace(s, keys, paceMs));
        // Keys may still be waiting when the script ends; the results are only final once the
        // holds have run out.
        QVERIFY(runOutHolds(s));
        QCOMPARE(s.appended(), appended);
        QCOMPARE(s.call()->text(), call);
        // Whatever remains in the call box must be selected, so that the next letter replaces it.
        // For an empty text this also asks that nothing is selected.
        QCOMPARE(s.call()->selectedText(), call);
        QCOMPARE(s.cntry()->text(), QString());
        QCOMPARE(s.sec()->text(), QString());
        // A logged contact clears the message of the refusal. Rows that log nothing are left out,
        // as the message may still stand there.
        if (call.isEmpty() && !appended.isEmpty())
            QCOMPARE(s.status(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
        QCOMPARE(logOnPressed.size(), logOnPresses);
        // Whatever came before, the contact typed next at once is logged whole.
        QVERIFY(typeAtPace(s, QStringLiteral("w1aw ct\r"), 50));
        QVERIFY(runOutHolds(s));
        QCOMPARE(s.appended(), appended + line("W1AW", "CT", "", "Lanyon"));
    }

    void enterLongAfterARefusal_data()
    {
        QTest::addColumn<QString>("keys");
        // The plain case, against which the other two are measured: all three rows must end alike.
        QTest::newRow("no refusal") << "\r";
        // The Enter comes well past the 3000 ms hold. Shortly after the refusal it would be taken
        // as belonging to the refused contact and would ask for nothing.
        QTest::newRow("5 s after a refusal") << "kb1dm [5050]\r";
        QTest::newRow("a pause after a refusal, after the hold") << "kb1dm [4550]\r";
    }
    void enterLongAfterARefusal()
    {
        // Enter on the empty call box a while after a refusal is an ordinary
        // Enter: it asks for what is missing, as it does without a refusal.
        QFETCH(QString, keys);
        TestStation s({record("KB1DM", "VA", "", "Lanyon")});
        QVERIFY(typeAtPace(s, keys, 50));
        QVERIFY(runOutHolds(s));
        QCOMPARE(s.status(), QStringLiteral("Need Country!"));
        QCOMPARE(s.focusName(), QStringLiteral("txtCntry"));
        QCOMPARE(s.appended(), QByteArray());
    }

    void clickAwayAfterARefusal()
    {
        // The call box left by a click, its text the refused contact's
        // exchange, a pause, then a call: the call goes on alone.
        TestStation s({record("KB1DM", "VA", "", "Lanyon")});
        // Both pauses lie after the Space: the first outlasts the hold, the second parts VA from
        // the call. No Enter is typed, so the call box is not left yet.
        QVERIFY(typeAtPace(s, QStringLiteral("kb1dm [3550]va[1550]n4grz"), 50));
        QVERIFY(runOutHolds(s));
        // The keys are simply collected. The exchange is taken out only as the box is left, when
        // the whole text can be judged.
        QCOMPARE(s.call()->text(), QStringLiteral("VAN4GRZ"));
        QTest::mouseClick(s.cntry(), Qt::LeftButton);
        // The focus change is awaited, because the removal checked next takes place with it.
        QTRY_COMPARE(s.focusName(), QStringLiteral("txtCntry"));
        QCOMPARE(s.call()->text(), QStringLiteral("N4GRZ"));
        s.cntry()->selectAll();   // the click left the cursor where it landed
        QVERIFY(typeAtPace(s, QStringLiteral("ne\r"), 50));
        QVERIFY(runOutHolds(s));
        QCOMPARE(s.appended(), line("N4GRZ", "NE", "", "Lanyon"));
    }

    // Here the refusal comes from three sides: as the call box is left, at Enter, and from a full
    // log. In each of them the boxes must end up empty and the keys typed on must be sorted into
    // exchange and next call.
    void typedOnAfterARefusal_data()
    {
        QTest::addColumn<QVector<LogRecord>>("log");
        QTest::addColumn<bool>("logFull");   // another copy fills the log as the first call is typed
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("appended");
        const QVector<LogRecord> marrowdale{record("K1ABC", "ZR", "Marrowdale", "Lanyon")};
        const QVector<LogRecord> nh{record("W3WRV", "NH", "", "Lanyon")};
        const QVector<LogRecord> va{record("KB1DM", "VA", "", "Lanyon")};
        // The whole first entry is refused at Enter. Half a second later "mrdl" and Enter repeat
        // its county in the abbreviated form, which must be known as the same exchange as
        // Marrowdale.
        QTest::newRow("refused at Enter, its county's abbreviation typed on")
            << marrowdale << false << "k1abc zr mrdl\r[500]mrdl\r[1000]w2wa ga\r" << line("W2WA", "GA", "", "Lanyon");
        QTest::newRow("refused at Enter, its county typed on")
            << marrowdale << false << "k1abc zr mrdl\r[500]marrowdale\r[1000]w2wa ga\r"
            << line("W2WA", "GA", "", "Lanyon");
        // NH is the state of the refused W3WRV, but "2yyu" does not begin a call of its own. The
        // two pieces are therefore one call, NH2YYU, despite the pause.
        QTest::newRow("a prefix that is its state, a pause, the rest of the call")
            << nh << false << "w3wrv nh[1300]2yyu wi\r" << line("NH2YYU", "WI", "", "Lanyon");
        // The same state, this time closed by Enter: it is the exchange, and N2YYU stands alone.
        QTest::newRow("its state and Enter, then a call")
            << nh << false << "w3wrv nh\rn2yyu wi\r" << line("N2YYU", "WI", "", "Lanyon");
        // After the pause comes a complete call, so VA is dropped. Joined as in the NH row it
        // would give VAN4GRZ.
        QTest::newRow("its state, a pause, a call")
            << va << false << "kb1dm va[1500]n4grz ne\r" << line("N4GRZ", "NE", "", "Lanyon");
        QTest::newRow("a call copied in three pieces")
            << va << false << "kb1dm kd[1200]3n[1200]xu tx\r" << line("KD3NXU", "TX", "", "Lanyon");
        // If W4A2 stayed in the box after its refusal, the second call would be added to it.
        // Nothing is appended for either.
        QTest::newRow("the log full: each refused contact leaves the boxes")
            << va << true << "w4a2 oh\rw4a3 oh\r" << QByteArray();
    }
    void typedOnAfterARefusal()
    {
        // A contact refused (a duplicate as the call box is left or at Enter,
        // or the log full), then keys typed on with the pauses shown: what is
        // the refused contact's exchange is never logged, a call whose prefix
        // is also a state is kept whole, and the next call never joins the
        // refused one.
        QFETCH(QVector<LogRecord>, log);
        QFETCH(bool, logFull);
        QFETCH(QString, keys);
        QFETCH(QByteArray, appended);
        TestStation s(log);
        // "M" is England here: a county's abbreviation taken for a call
        // would be logged.
        QByteArray prefixes = kPrefixes;
        prefixes.insert(prefixes.indexOf("\"VE\""), "\"M\",\"England\",\"EU\",0,51.5,14,27,0\r\n");
        QVERIFY(readPrefixTable(prefixes, s.t.owner.prefixes));
        QByteArray before = s.initialLog;
        if (logFull) {
            // Fills the rest exactly: counting starts at the number of contacts already there, so
            // one contact plus LogCapacity - 1 more reach the limit. The index in each call keeps
            // them distinct.
            QByteArray others;
            for (int i = int(log.size()); i < LogCapacity; ++i)
                others += logRecordLine(record(qPrintable(QStringLiteral("K%1X").arg(i)), "OH", "", "Lanyon"));
            // Written to the file behind the window's back, as a second copy of the program would
            // do it. The count in memory is still 1 when typing starts.
            QFile file(s.t.stationFile(QStringLiteral("log.txt")));
            QVERIFY(file.open(QIODevice::Append));
            QCOMPARE(file.write(others), others.size());
            file.close();
            before += others;
        }
        QVERIFY(typeAtPace(s, keys, 50));
        QVERIFY(runOutHolds(s));
        // The whole file is compared, because the records of the other copy lie after the initial
        // log and would count as appended.
        QCOMPARE(s.t.readStationFile(QStringLiteral("log.txt")), before + appended);
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.cntry()->text(), QString());
        QCOMPARE(s.sec()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
        if (logFull) {
            // The limit in memory shows that the foreign records were taken in and that neither
            // refused contact was added to them.
            QCOMPARE(s.t.owner.log.LogCount, LogCapacity);
            QVERIFY2(s.status().startsWith(StoreFullText), qPrintable(s.status()));
        }
    }

    // A rover at a county line logs one contact for each county it stands in. The own county is
    // the field that differs between the expected records, and their order is that of the dialog's
    // list, not the order of entry: Marrow, Abernell, Lanyon give Abernell, Lanyon, Marrow.
    void roverRelog_data()
    {
        QTest::addColumn<QVector<LogRecord>>("log");
        QTest::addColumn<QStringList>("counties");
        QTest::addColumn<QByteArray>("appended");
        const QByteArray w1 = line("W1AW", "CT", "", "Abernell");
        const QByteArray w2 = line("W1AW", "CT", "", "Lanyon");
        const QByteArray w3 = line("W1AW", "CT", "", "Marrow");
        QTest::newRow("one county: logged once")
            << QVector<LogRecord>{} << QStringList{"Abernell"} << w1;
        QTest::newRow("three counties: once each")
            << QVector<LogRecord>{} << QStringList{"Marrow", "Abernell", "Lanyon"} << w1 + w2 + w3;
        // W1AW was already worked from Lanyon. Only that record is left out; the round goes on to
        // Marrow.
        QTest::newRow("a duplicate county is skipped")
            << QVector<LogRecord>{record("W1AW", "CT", "", "Lanyon")}
            << QStringList{"Marrow", "Abernell", "Lanyon"} << w1 + w3;
    }
    void roverRelog()
    {
        QFETCH(QVector<LogRecord>, log);
        QFETCH(QStringList, counties);
        QFETCH(QByteArray, appended);
        TestStation s(log);
        // Set before the dialog is filled and before typing, as the contact is repeated only for a
        // rover.
        s.t.owner.prefs.IsRover = 1;
        frmCountyChangeRover* rover = s.entry->roverDialog();
        for (const QString& c : counties) {
            rover->text1()->setText(c);
            rover->ValidateRoverCounty();
            rover->AddRoverCounty();
        }
        // The round starts from the first entry in the list, so own county and label are set to it
        // together; otherwise the first record would carry the fixture's county.
        s.t.owner.prefs.OwnCounty = rover->item(0);
        s.entry->setOwnCountyLabel(rover->item(0));
        s.call()->setFocus();
        s.type(QStringLiteral("w1aw ct\r"));
        QCOMPARE(s.appended(), appended);
        // The own county changes with each repeated record and must be back at the first one when
        // the round is over, in the settings, on the label and, in capitals, for the keyer.
        QCOMPARE(s.t.owner.prefs.OwnCounty, QStringLiteral("Abernell"));
        QCOMPARE(s.text("Label25"), QStringLiteral("Abernell"));
        QCOMPARE(s.t.owner.keying.KeyingCounty, QStringLiteral("ABERNELL"));
        // Back at zero, so the next contact begins a new round and not in the middle of this one.
        QCOMPARE(s.entry->RelogIndex, 0);
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
    }

    void roverRelogStopsAtADuplicateFoundOnLeavingTheCallBox()
    {
        // W1AW was worked from Lanyon: the re-log for Lanyon finds the
        // duplicate as the call box is left, reports it and logs nothing more.
        TestStation s({record("W1AW", "CT", "", "Lanyon")});
        s.t.owner.prefs.IsRover = 1;
        frmCountyChangeRover* rover = s.entry->roverDialog();
        // Entered out of order again: Abernell is still the first in the list and is logged first,
        // before the round comes to Lanyon.
        for (const char* c : {"Lanyon", "Abernell"}) {
            rover->text1()->setText(QString::fromLatin1(c));
            rover->AddRoverCounty();
        }
        s.t.owner.prefs.OwnCounty = rover->item(0);
        s.entry->setOwnCountyLabel(rover->item(0));
        s.call()->setFocus();
        s.type(QStringLiteral("w1aw ct\r"));
        QCOMPARE(s.appended(), line("W1AW", "CT", "", "Abernell"));
        QCOMPARE(s.status(), QStringLiteral("Duplicate W1AW 09/12 13:00:00  Rec#  1"));
        // One beep and one message for the whole round.
        QCOMPARE(s.t.fake.beeper.count, 1);
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.cntry()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
        // The own county returns to the first entry even though the round ended with a refusal.
        QCOMPARE(s.t.owner.prefs.OwnCounty, QStringLiteral("Abernell"));
    }

    void failedAppendClearsTheEntryAndTheContactWaits()
    {
        // "log.txt" cannot be written (a folder stands in its place): each
        // contact clears the entry as any contact does, the next call typed
        // straight on is logged alone, and both count and show in the list as
        // not yet in the file until the next write that succeeds takes them.
        TestStation s({record("K1ABC", "ZR", "Marrow", "Lanyon")});
        const float points = s.w->figures().figures.QsoPoints;
        const QString path = s.t.stationFile(QStringLiteral("log.txt"));
        // The file must go before a folder can take its name. Opening a folder for writing fails,
        // which gives a write error without any change of access rights.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        // Counted from here, since dialogs may have been shown while the station was set up.
        const int shown = s.t.fake.dialogs.shown.size();
        s.type(QStringLiteral("w1aw ct\rw5abc tx\r"));
        // One contact from the start and two typed. They count although the file took neither, and
        // waiting tells how many it still lacks.
        QCOMPARE(s.t.owner.log.LogCount, 3);
        QCOMPARE(s.t.owner.log.waiting, 2);
        // Records are numbered from 1: K1ABC is the first, so the two typed ones are found at 2
        // and 3.
        QCOMPARE(s.t.owner.log.rec[2].LogCall, QStringLiteral("W1AW"));
        QCOMPARE(s.t.owner.log.rec[2].LogSpc, QStringLiteral("CT"));
        QCOMPARE(s.t.owner.log.rec[3].LogCall, QStringLiteral("W5ABC"));
        QCOMPARE(s.t.owner.log.rec[3].LogSpc, QStringLiteral("TX"));
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.cntry()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
        QCOMPARE(s.status(), QStringLiteral("2 contacts wait to be written to log.txt."));
        QVERIFY(s.w->figures().figures.QsoPoints > points);
        QCOMPARE(s.t.fake.dialogs.shown.size(), shown + 2);   // each failure reported
        const RecentContactsModel* list = s.w->figures().recentContacts();
        // Collects the calls whose tool tip says they are not in the file yet. Reading it through
        // the model checks what the operator sees and not the counter behind it.
        const auto waitingRows = [list] {
            QStringList out;
            for (int row = 0; row < list->rowCount(); ++row)
                if (list->data(list->index(row, 1), Qt::ToolTipRole) == NotInLogFileText)
                    out << list->data(list->index(row, 1)).toString();
            return out;
        };
        QCOMPARE(list->rowCount(), 3);
        // The latest contact is in the first row, so the order is the reverse of typing.
        QCOMPARE(waitingRows(), (QStringList{"W5ABC", "W1AW"}));
        // Once the file can be written again, the next contact writes all three, in order.
        QVERIFY(QDir().rmdir(path));
        // The folder has to be gone first. The initial content is put back so that appended()
        // again has its starting point and shows just what this write adds.
        s.t.writeStationFile(QStringLiteral("log.txt"), s.initialLog);
        s.type(QStringLiteral("n4gry ne\r"));
        QCOMPARE(s.appended(), line("W1AW", "CT", "", "Lanyon") + line("W5ABC", "TX", "", "Lanyon")
                                   + line("N4GRY", "NE", "", "Lanyon"));
        // One successful write clears the whole backlog; no row keeps its mark and no further
        // dialog appears.
        QCOMPARE(s.t.owner.log.waiting, 0);
        QCOMPARE(waitingRows(), QStringList());
        QCOMPARE(s.t.fake.dialogs.shown.size(), shown + 2);
        // A contact that waited is a duplicate as any other.
        s.type(QStringLiteral("w1aw "));
        QVERIFY2(s.status().startsWith(QStringLiteral("Duplicate W1AW")), qPrintable(s.status()));
    }

    void fullStoreRefuses()
    {
        TestStation s;
        // Only the counter is raised, with no records behind it. That is enough for the refusal,
        // which has to come before anything is stored or written.
        s.t.owner.log.LogCount = LogCapacity;
        s.type(QStringLiteral("w1aw ct\r"));
        QCOMPARE(s.status(), StoreFullText);
        QCOMPARE(s.t.owner.log.LogCount, LogCapacity);
        QCOMPARE(s.appended(), QByteArray());
        // Emptied as after any refusal: the next call cannot join it.
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.cntry()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
    }

    // The window keeps its figures up to date contact by contact; a recount works them out from
    // the whole log. Both must agree, or the score would change after a reload.
    void figuresMatchARecount()
    {
        TestStation s({record("K1ABC", "ZR", "Marrow", "Lanyon"), record("DL1AA", "Germany", "", "Lanyon")});
        // The five contacts cover a state, a home county, a country, the state CT a second time
        // and a province. The second CT adds points but must not count as a new section.
        s.type(QStringLiteral("w1aw ct\rk2abc zr aber\rja1abc\rw2aa ct\rve3xyz \r"));
        QCOMPARE(s.t.owner.log.LogCount, 7);
        ContestFigures recount;
        // Must be set before the recount, as the scoring depends on which side of the state line
        // the station is.
        recount.inState = true;
        recount.recount(s.t.owner.log, s.t.owner.counties);
        const ContestFigures& live = s.w->figures().figures;
        QCOMPARE(live.QsoPoints, recount.QsoPoints);
        QCOMPARE(live.CwQsoCount, recount.CwQsoCount);
        QCOMPARE(live.SectionsWorkedCount, recount.SectionsWorkedCount);
        QCOMPARE(live.CountiesWorked.entries(), recount.CountiesWorked.entries());
        QCOMPARE(live.CountiesToGo.entries(), recount.CountiesToGo.entries());
        QCOMPARE(live.DxCountries.entries(), recount.DxCountries.entries());
        QCOMPARE(live.score(), recount.score());
        QCOMPARE(s.w->findChild<QTreeView*>(QStringLiteral("ListView1"))->model()->rowCount(), 7);
    }

    void digitInTheStateBoxTypesNothingInTheCountyBox()
    {
        // The digit acts as a Space against the county box's text and caret;
        // where a Space would be typed there, nothing is.
        TestStation s;
        s.type(QStringLiteral("k1abc "));
        // Text with the caret before its last letter: a Space here would be inserted and give
        // "Marro w". The digit must not do that either.
        s.sec()->setText(QStringLiteral("Marrow"));
        s.sec()->setCursorPosition(5);
        s.cntry()->setFocus();
        s.cntry()->selectAll();
        s.type(QStringLiteral("zr5"));
        QCOMPARE(s.cntry()->text(), QStringLiteral("ZR"));
        QCOMPARE(s.sec()->text(), QStringLiteral("Marrow"));
        QCOMPARE(s.focusName(), QStringLiteral("txtSec"));
    }

    void escWhileTheKeyerSends()
    {
        TestStation s;
        s.type(QStringLiteral("w1aw"));
        // While the keyer sends, Esc only stops it. The rest of the text is thrown away and the
        // entry stays, so one key press never does both.
        s.t.owner.keying.CwSending = 1;
        s.t.owner.keying.CwSendBuffer = QStringLiteral("TEST");
        s.type(QStringLiteral("\x1b"));
        QCOMPARE(s.t.owner.keying.CwSendBuffer, QString());
        QCOMPARE(s.call()->text(), QStringLiteral("W1AW"));
    }

    void escFromTheRecentList()
    {
        TestStation s;
        s.type(QStringLiteral("w1aw ct"));
        auto* list = s.w->findChild<QTreeView*>(QStringLiteral("ListView1"));
        // Esc must work wherever the focus is, so the list has to pass it on to the entry.
        list->setFocus();
        s.type(QStringLiteral("\x1b"));
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.cntry()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
    }

    void postContest_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QString>("status");
        // A contact entered afterwards carries the time as typed, without seconds, which is why
        // the default time is not used here.
        QByteArray l = line("W1AW", "CT", "", "Lanyon", "09:30");
        l.replace("2026/09/12", "2026/09/13");
        // Both inputs are brought to the form of the log: "930" gains a zero and a colon to make
        // 09:30, and the month 9 becomes 09.
        QTest::newRow("time gets its colon") << "2026/9/13" << "930" << l << "";
        // The hours end at 23, so 2400 is refused although it has four digits.
        QTest::newRow("24:00 is no time") << "2026/9/13" << "2400" << QByteArray() << "Invalid time format!";
        QTest::newRow("no date") << "13 Sept" << "930" << QByteArray() << "Invalid date format!";
    }
    void postContest()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QByteArray, appended);
        QFETCH(QString, status);
        TestStation s;
        s.w->menuItem(QStringLiteral("mnuPostContest"))->trigger();
        // The post-contest boxes come into play with the menu item; the keys are meant for the
        // call box, so the focus is set there explicitly.
        s.call()->setFocus();
        s.box("txtPostConDate")->setText(date);
        s.box("txtPostConTime")->setText(time);
        s.type(QStringLiteral("w1aw ct\r"));
        QCOMPARE(s.appended(), appended);
        QCOMPARE(s.status(), status);
        // Only the date or time is wrong, so the call is kept for another try. A duplicate, in
        // contrast, is cleared away.
        if (appended.isEmpty())
            QCOMPARE(s.call()->text(), QStringLiteral("W1AW"));
    }

    void recall()
    {
        TestStation s;
        // With nothing logged there is nothing to bring back, and the call must leave the box
        // empty.
        s.entry->mnuRecall_Click();
        QCOMPARE(s.call()->text(), QString());
        s.type(QStringLiteral("k1abc zr mar\r"));
        s.entry->mnuRecall_Click();
        QCOMPARE(s.call()->text(), QStringLiteral("K1ABC"));
    }

    // The duplicate is announced at every level, even with the prompts off. Level 1 adds the call
    // box and level 2 the state and county boxes.
    void prompts_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<int>("waits");
        QTest::newRow("off") << 0 << QStringList{"Dupe"} << 0;
        QTest::newRow("call only") << 1 << QStringList{"Call", "Dupe"} << 1;
        QTest::newRow("all fields") << 2 << QStringList{"SPC", "County", "Call", "Dupe"} << 1;
    }
    void prompts()
    {
        QFETCH(int, level);
        QFETCH(QStringList, played);
        QFETCH(int, waits);
        TestStation s({record("K1ABC", "ZR", "Marrow", "Lanyon")});
        s.t.owner.prefs.VoiceNavigationLevel = level;
        s.t.fake.audio.playMs = 800;
        // Leaves text in all three boxes so that they are emptied under the same prompts before
        // the recording starts.
        s.type(QStringLiteral("k1abc zr mar"));
        // Loaded here so that its own announcement is made before the lists are cleared and is not
        // counted among the prompts.
        s.t.owner.window<BlindFrm>();   // loaded, its announcement made
        s.t.fake.audio.played.clear();
        s.t.fake.audio.waits.clear();
        s.call()->clear();
        s.cntry()->clear();
        s.sec()->clear();
        // Starting in the state box fixes the order of the prompts: state, county, call, and last
        // the duplicate found at Enter.
        s.cntry()->setFocus();
        s.type(QStringLiteral("zr "));
        s.call()->setFocus();
        s.type(QStringLiteral("k1abc\r"));
        QStringList names;
        for (const QString& p : s.t.fake.audio.played)
            names << QFileInfo(p).completeBaseName();
        // A prompt may be played more than once as the focus moves. Only the first of each is
        // kept, so the order still shows.
        names.removeDuplicates();
        QCOMPARE(names, played);
        QCOMPARE(s.t.fake.audio.waits.size(), waits);
        // Each wait must have a limit, greater than zero and at most five seconds, so that a sound
        // that never ends cannot stop the entry.
        for (int bound : s.t.fake.audio.waits)
            QVERIFY(bound > 0 && bound <= 5000);
    }
};

// Supplies main() with the application object that widgets need. The class is declared in a source
// and not in a header, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestInStateEntry)
#include "tst_instateentry.moc"
