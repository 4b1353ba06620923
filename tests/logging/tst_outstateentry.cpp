// The out-of-state window's contact entry, driven with real keys: what is
// appended to "log.txt", what the status line says, where the focus goes.

#include "keying/BlindFrm.h"
#include "logging/OutStateEntry.h"
#include "logging/Score.h"
#include "logging/WinColor.h"
#include "tests/logging/EntryFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTreeView>

using namespace zr;
using namespace zr::entrytest;

namespace {

// One "log.txt" line as the out-of-state window writes it: no state and no
// county sent.
QByteArray line(const char* call, const char* county, const char* band = "20", const char* mode = "CW",
                const char* date = "2026/09/12", const char* time = "14:00:00", const char* freq = "")
{
    return QByteArray("\"") + call + "\",\"\",\"\",\"\",\"" + county + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + date
           + "\",\"" + time + "\",\"" + mode + "\",\"" + band + "\",0,\"\",\"\",\"" + freq + "\"\r\n";
}

LogRecord worked(const char* call, const char* county, const char* band = "20", const char* mode = "CW")
{
    return record(call, "", county, "", band, mode);
}

} // namespace

class TestOutStateEntry : public QObject {
    Q_OBJECT
private slots:
    void entries_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("beeps");
        const QByteArray none;
        QTest::newRow("county completed") << "w1aw lany\r" << line("W1AW", "Lanyon") << "" << "txtCall" << 0;
        QTest::newRow("highest-numbered match")
            << "w1aw mar\r" << line("W1AW", "Marrowdale") << "" << "txtCall" << 0;
        QTest::newRow("county of two words")
            << "w1aw la c\r" << line("W1AW", "La Cresta") << "" << "txtCall" << 0;
        QTest::newRow("abbreviation in lower case")
            << "w1aw mrdl\r" << line("W1AW", "Marrowdale") << "" << "txtCall" << 0;
        QTest::newRow("quotes never reach a box")
            << "w1\"a'w la'n\"\r" << line("W1AW", "Lanyon") << "" << "txtCall" << 0;
        QTest::newRow("need county") << "w1aw\r" << none << "Need County!" << "txtSec" << 1;
        QTest::newRow("need county, Enter in the county box")
            << "w1aw \r" << none << "Need County!" << "txtSec" << 1;
        QTest::newRow("need call sign") << "w1 lany\r" << none << "Need Call Sign!" << "txtCall" << 1;
        QTest::newRow("both missing") << "\r" << none << "Need Call Sign!" << "txtCall" << 2;
        QTest::newRow("not a county") << "w1aw qqq\r" << none << "Qqq is not a valid county!" << "txtSec" << 1;
        QTest::newRow("a digit is typed in the county box")
            << "w1aw 9\r" << none << "9 is not a valid county!" << "txtSec" << 1;
    }
    void entries()
    {
        QFETCH(QString, keys);
        QFETCH(QByteArray, appended);
        QFETCH(QString, status);
        QFETCH(QString, focus);
        QFETCH(int, beeps);
        OutStation s;
        s.type(keys);
        QCOMPARE(s.appended(), appended);
        QCOMPARE(s.t.owner.log.LogCount, appended.isEmpty() ? 0 : 1);
        QCOMPARE(s.status(), status);
        QCOMPARE(s.focusName(), focus);
        QCOMPARE(s.t.fake.beeper.count, beeps);
        if (!appended.isEmpty()) {
            QCOMPARE(s.call()->text(), QString());
            QCOMPARE(s.sec()->text(), QString());
        }
    }

    // The full check refuses the same call, band, mode and county (letter
    // case ignored); any one of them different is logged.
    void duplicates_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("appended");
        const QByteArray none;
        QTest::newRow("same everything") << "20" << "CW" << "k1abc lany\r" << none;
        QTest::newRow("call in other case") << "20" << "CW" << "K1abc lany\r" << none;
        QTest::newRow("county in capitals") << "20" << "CW" << "k1abc LANY\r" << none;
        QTest::newRow("another county") << "20" << "CW" << "k1abc abe\r" << line("K1ABC", "Abernell");
        QTest::newRow("another band") << "40" << "CW" << "k1abc lany\r" << line("K1ABC", "Lanyon", "40");
        QTest::newRow("another mode") << "20" << "PH" << "k1abc lany\r" << line("K1ABC", "Lanyon", "20", "PH");
        QTest::newRow("another call") << "20" << "CW" << "k1abd lany\r" << line("K1ABD", "Lanyon");
    }
    void duplicates()
    {
        QFETCH(QString, band);
        QFETCH(QString, mode);
        QFETCH(QString, keys);
        QFETCH(QByteArray, appended);
        OutStation s({worked("w9zz", "Marrow"), worked("k1abc", "lanyon")});
        s.t.owner.prefs.CurrentBand = band;
        s.t.owner.prefs.CurrentMode = mode;
        s.type(keys);
        QCOMPARE(s.appended(), appended);
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.sec()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
        if (appended.isEmpty()) {
            QCOMPARE(s.t.owner.log.LogCount, 2);
            QCOMPARE(s.status(), QStringLiteral("Duplicate k1abc  2026/09/12  13:00:00   Rec#  2"));
            QCOMPARE(s.statusBack(), colorFromBgr(ColorDupe));
            QCOMPARE(s.entry->DupeFlag, 1);
        } else {
            QCOMPARE(s.t.owner.log.LogCount, 3);
            QCOMPARE(s.status(), QString());
            QCOMPARE(s.statusBack(), colorFromBgr(ColorTeal));
        }
    }

    void countyCompletion()
    {
        OutStation s;
        s.type(QStringLiteral("w1aw "));
        QCOMPARE(s.focusName(), QStringLiteral("txtSec"));
        // The highest-numbered county that begins with what was typed, the
        // rest selected so that the next letter narrows it.
        s.type(QStringLiteral("l"));
        QCOMPARE(s.sec()->text(), QStringLiteral("La Cresta"));
        QCOMPARE(s.sec()->selectedText(), QStringLiteral("a Cresta"));
        s.type(QStringLiteral("an"));
        QCOMPARE(s.sec()->text(), QStringLiteral("Lanyon"));
        QCOMPARE(s.sec()->selectedText(), QStringLiteral("yon"));
        // Space accepts it and moves on.
        s.type(QStringLiteral(" "));
        QCOMPARE(s.sec()->text(), QStringLiteral("Lanyon"));
        QVERIFY(s.focusName() != QStringLiteral("txtSec"));
        // A letter at the very start replaces the whole county.
        s.sec()->setFocus();
        s.sec()->setCursorPosition(0);
        s.type(QStringLiteral("m"));
        QCOMPARE(s.sec()->text(), QStringLiteral("Marrowdale"));
    }

    // Delete removes the character after the caret, as in any box: it types
    // nothing (the key's text is DEL), so it neither empties a filled county
    // at the start of the box nor completes one.
    void deleteKeyTypesNothing()
    {
        OutStation s;
        s.type(QStringLiteral("w1aw "));
        s.sec()->setText(QStringLiteral("Lanyon"));
        s.sec()->setCursorPosition(0);
        QTest::sendKeyEvent(QTest::Click, s.sec(), Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
        QCOMPARE(s.sec()->text(), QStringLiteral("anyon"));
        s.sec()->setCursorPosition(2);
        QTest::sendKeyEvent(QTest::Click, s.sec(), Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
        QCOMPARE(s.sec()->text(), QStringLiteral("anon"));
    }

    void newMark()
    {
        OutStation s({worked("k1abc", "lanyon")});
        QLabel* mark = s.label("lblNew");
        s.type(QStringLiteral("w1aw "));
        QVERIFY(mark->isHidden());
        s.sec()->setText(QStringLiteral("M"));
        QVERIFY(mark->isHidden());
        s.sec()->setText(QStringLiteral("Ma"));
        QVERIFY(!mark->isHidden());
        // It stands above the right end of the county box, over nothing else
        // but the county heading.
        const QRect box = s.sec()->geometry(), at = mark->geometry();
        QCOMPARE(at.bottom() < box.top(), true);
        QVERIFY(qAbs(at.right() - box.right()) <= 2);
        QVERIFY(!at.intersects(s.label("lblPossDup")->geometry()));
        s.sec()->setText(QStringLiteral("LANYON"));   // worked, in another case
        QVERIFY(mark->isHidden());
        s.sec()->clear();
        QVERIFY(mark->isHidden());
    }

    // Leaving the call box only warns: the county comes from the oldest
    // contact with the call, and the advisory names the contact on this band
    // and mode.
    void advisoryOnLeavingTheCallBox()
    {
        OutStation s({worked("K1ABC", "Marrow", "40"), worked("k1abc", "Lanyon"), worked("K1ABC", "Abernell"),
                      worked("W9ZZ", "Marrow")});
        s.type(QStringLiteral("k1abc "));
        QCOMPARE(s.status(), QStringLiteral("Duplicate Unless Rover!  k1abc  2026/09/12  13:00:00   Rec#  2"));
        QCOMPARE(s.statusBack(), colorFromBgr(ColorDupe));
        QCOMPARE(s.t.fake.beeper.count, 1);
        QCOMPARE(s.sec()->text(), QStringLiteral("Marrow"));
        QCOMPARE(s.sec()->selectedText(), QStringLiteral("Marrow"));
        QCOMPARE(s.entry->DupeFlag, 0);
        // A rover in a county not yet logged on this band is logged.
        s.type(QStringLiteral("la c\r"));
        QCOMPARE(s.appended(), line("K1ABC", "La Cresta"));
        QCOMPARE(s.status(), QString());

        // With the listing on, every earlier contact with the call is listed
        // and the advisory names the newest one on this band and mode.
        s.w->menuItem(QStringLiteral("mnuListPrevious"))->setChecked(true);
        s.type(QStringLiteral("k1abc "));
        QCOMPARE(s.status(), QStringLiteral("Duplicate Unless Rover!  K1ABC  2026/09/12  14:00:00   Rec#  5"));
        const QAbstractItemModel* list = s.w->findChild<QTreeView*>(QStringLiteral("ListView1"))->model();
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(list->index(3, 0).data().toString(), QStringLiteral("5"));
        // Back in the empty call box, the recent contacts return.
        s.call()->setFocus();
        s.sec()->clear();
        s.call()->clear();
        s.sec()->setFocus();
        s.call()->setFocus();
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("5"));
    }

    // A call worked on another band only fills the county, silently; the
    // entry is refused as incomplete and the next Enter logs it.
    void countyFromAnotherBand()
    {
        OutStation other({worked("K1ABC", "Marrow", "40")});
        other.type(QStringLiteral("k1abc\r"));
        QCOMPARE(other.status(), QStringLiteral("Need County!"));
        QCOMPARE(other.sec()->selectedText(), QStringLiteral("Marrow"));
        QCOMPARE(other.focusName(), QStringLiteral("txtSec"));
        other.type(QStringLiteral("\r"));
        QCOMPARE(other.appended(), line("K1ABC", "Marrow"));
    }

    void figuresFollowEachContact()
    {
        OutStation s({worked("K1ABC", "Lanyon")});
        s.type(QStringLiteral("w1aw lany\rw2aw abe\r"));
        s.t.owner.prefs.CurrentMode = QStringLiteral("PH");
        s.type(QStringLiteral("w3aw abe\r"));
        s.t.owner.prefs.CurrentMode = QStringLiteral("DG");
        s.type(QStringLiteral("w4aw abe\r"));
        QCOMPARE(s.t.owner.log.LogCount, 5);
        ContestFigures recount;
        recount.inState = false;
        recount.recount(s.t.owner.log, s.t.owner.counties);
        const ContestFigures& live = s.w->figures().figures;
        QCOMPARE(live.QsoPoints, 3.f + 3 + 3 + 2 + 3);
        QCOMPARE(live.QsoPoints, recount.QsoPoints);
        QCOMPARE(live.PhoneQsoCount, 1.f);
        QCOMPARE(live.DigitalQsoCount, 1.f);
        QCOMPARE(live.CountiesWorked.entries(), recount.CountiesWorked.entries());
        QCOMPARE(s.w->findChild<QListWidget*>(QStringLiteral("List2"))->count(), 2);
        QCOMPARE(s.label("lblTotScore")->text(), QStringLiteral("28"));
        QCOMPARE(s.w->findChild<QTreeView*>(QStringLiteral("ListView1"))->model()->rowCount(), 5);
    }

    void frequencyLoggedThenEmptied()
    {
        OutStation s;
        s.t.owner.RigFrequencyText = QStringLiteral("14.025");
        s.type(QStringLiteral("w1aw\r"));   // refused: the frequency goes all the same
        QCOMPARE(s.t.owner.RigFrequencyText, QString());
        s.t.owner.RigFrequencyText = QStringLiteral("14.030");
        s.type(QStringLiteral("lany\r"));
        QCOMPARE(s.appended(), line("W1AW", "Lanyon", "20", "CW", "2026/09/12", "14:00:00", "14.030"));
        QCOMPARE(s.t.owner.RigFrequencyText, QString());
    }

    // Post-contest: Enter in the time box logs with the boxes' date and time;
    // an unreadable date stops before anything else, the clock included.
    void postContestEntry()
    {
        OutStation s({}, false);
        s.w->menuItem(QStringLiteral("mnuPostContest"))->trigger();
        s.call()->setText(QStringLiteral("W1AW"));
        s.sec()->setText(QStringLiteral("Lanyon"));
        QLineEdit* time = s.box("txtPostConTime");
        QLineEdit* date = s.box("txtPostConDate");
        date->setText(QStringLiteral("2026/13/45"));
        time->setText(QStringLiteral("930"));
        time->setFocus();
        s.type(QStringLiteral("\r"));
        QCOMPARE(s.status(), QStringLiteral("Invalid date format!"));
        QVERIFY(!s.w->figures().clock.TimeOnRunning);
        QCOMPARE(s.appended(), QByteArray());
        date->setText(QStringLiteral("2026/9/13"));
        time->setFocus();
        s.type(QStringLiteral("\r"));
        QCOMPARE(s.appended(), line("W1AW", "Lanyon", "20", "CW", "2026/09/13", "09:30"));
        QCOMPARE(time->text(), QStringLiteral("09:30"));   // kept for the next contact
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
    }

    void clockOffReminderAndStart()
    {
        OutStation s({}, false);
        s.type(QStringLiteral("w"));
        QCOMPARE(s.status(), QStringLiteral("Click Log \"Time On\"!"));
        QCOMPARE(s.t.fake.beeper.count, 1);
        QCOMPARE(s.call()->text(), QStringLiteral("W"));
        s.type(QStringLiteral("1aw lany\r"));
        QVERIFY(s.w->figures().clock.TimeOnRunning);
        QCOMPARE(s.appended(), line("W1AW", "Lanyon"));
    }

    void callBoxKeys()
    {
        OutStation s({worked("K1ABC", "Lanyon"), worked("K1ABD", "Lanyon", "40")});
        // Partial duplicates on this band and mode; the warning from the fourth character.
        s.type(QStringLiteral("k1a"));
        QCOMPARE(s.label("lblDupe")->text(), QStringLiteral("K1ABC "));
        QCOMPARE(s.status(), QStringLiteral(" "));
        s.type(QStringLiteral("b"));
        QCOMPARE(s.status(), PossibleDuplicateText);
        s.call()->clear();
        s.type(QStringLiteral("kab"));
        QCOMPARE(s.status(), NotNumericText);
        s.call()->clear();
        s.type(QStringLiteral("w1abcdefghijkl"));
        QCOMPARE(s.call()->text(), QStringLiteral("W1ABCDEFGHIJ"));   // 12 at most
        QCOMPARE(s.t.owner.keying.KeyingCall, QStringLiteral("W1ABCDEFGHIJ"));
        // Space moves on also from an empty box.
        s.call()->clear();
        s.type(QStringLiteral(" "));
        QCOMPARE(s.focusName(), QStringLiteral("txtSec"));
        // Pasted text loses its quotes in both boxes.
        QApplication::clipboard()->setText(QStringLiteral("La\"ny'on"));
        s.sec()->paste();
        QCOMPARE(s.sec()->text(), QStringLiteral("Lanyon"));
        QApplication::clipboard()->setText(QStringLiteral("w1\"a'w"));
        s.call()->paste();
        QCOMPARE(s.call()->text(), QStringLiteral("w1aw"));
    }

    void failedAppendClearsTheEntryAndTheContactWaits()
    {
        OutStation s({worked("K1ABC", "Lanyon")});
        const int worked = s.w->findChild<QListWidget*>(QStringLiteral("List2"))->count();
        // The log file cannot be written: a folder stands in its place.
        const QString path = s.t.stationFile(QStringLiteral("log.txt"));
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        s.type(QStringLiteral("w1aw abe\r"));
        QCOMPARE(s.status(), QStringLiteral("1 contact waits to be written to log.txt."));
        QCOMPARE(s.t.owner.log.LogCount, 2);
        QCOMPARE(s.t.owner.log.waiting, 1);
        QCOMPARE(s.w->findChild<QListWidget*>(QStringLiteral("List2"))->count(), worked + 1);
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.sec()->text(), QString());
        // The next contact, with the file back, writes both.
        QVERIFY(QDir().rmdir(path));
        s.t.writeStationFile(QStringLiteral("log.txt"), s.initialLog);
        s.type(QStringLiteral("w5abc lany\r"));
        QCOMPARE(s.appended(), line("W1AW", "Abernell") + line("W5ABC", "Lanyon"));
        QCOMPARE(s.t.owner.log.waiting, 0);
    }

    void fullStoreRefuses()
    {
        OutStation s;
        s.t.owner.log.LogCount = LogCapacity;
        s.type(QStringLiteral("w1aw lany\r"));
        QCOMPARE(s.status(), StoreFullText);
        QCOMPARE(s.t.owner.log.LogCount, LogCapacity);
        QCOMPARE(s.appended(), QByteArray());
        // Emptied as after any refusal: the next call cannot join it.
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.sec()->text(), QString());
        QCOMPARE(s.focusName(), QStringLiteral("txtCall"));
    }

    void boxPrompts_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("off") << 0 << QStringList{};
        QTest::newRow("call only") << 1 << QStringList{"Call.wav"};
        QTest::newRow("all fields") << 2 << QStringList{"County.wav", "Call.wav"};
    }
    void boxPrompts()
    {
        QFETCH(int, level);
        QFETCH(QStringList, prompts);
        OutStation s;
        s.t.owner.prefs.VoiceNavigationLevel = level;
        s.t.owner.window<BlindFrm>();   // loaded, its announcement made
        s.t.fake.audio.played.clear();
        s.type(QStringLiteral(" "));   // to the county box
        s.call()->setFocus();
        QStringList played;
        for (const QString& path : s.t.fake.audio.played)
            played << QFileInfo(path).fileName();
        QCOMPARE(played, prompts);
    }

    // The "Dupe" prompt plays at every level; with voice navigation on, the
    // window waits for its end, never longer than the bound.
    void dupePromptWaitIsBounded()
    {
        OutStation s({worked("K1ABC", "Lanyon")});
        s.t.owner.prefs.VoiceNavigationLevel = 2;
        s.t.fake.audio.playMs = 60 * 60 * 1000;   // a player that never ends
        s.t.fake.audio.waits.clear();
        s.type(QStringLiteral("k1abc"));
        s.type(QStringLiteral("\r"));
        QCOMPARE(s.t.fake.audio.waits.size(), 1);
        QVERIFY(s.t.fake.audio.waits.first() <= BlindFrm::PromptWaitLimitMs);
        QVERIFY(!s.t.fake.audio.played.filter(QStringLiteral("Dupe.wav")).isEmpty());
        QCOMPARE(s.t.owner.log.LogCount, 1);
    }

    // What the status line says of "log.txt" changed outside stays through
    // the contact being entered when it came and goes with the next one: a
    // second change taken in with the next contact is a note of its own,
    // though its words are the same (its detail names the new copy).
    void anOutsideNoteStaysThroughTheContactItCameWith()
    {
        OutStation s({worked("w9zz", "Marrow"), worked("k1abc", "lanyon")});
        const auto corrected = [&s](const char* county) {
            std::vector<LogRecord> records;
            QVERIFY(readLogRecords(s.t.readStationFile(QStringLiteral("log.txt")), records));
            records[0].LogCounty = QString::fromLatin1(county);
            s.t.writeStationFile(QStringLiteral("log.txt"), logBytes(QVector<LogRecord>(records.begin(), records.end())));
        };
        const QString words = QStringLiteral("log.txt changed outside: taken in. See BACKUP.");
        const QString stamp = s.t.fake.clock.localNow().toString(QStringLiteral("yyyyMMddHHmm"));
        const QLabel* status = s.label("lblDialog");

        corrected("Abernell");
        s.type(QStringLiteral("w1aw lany\r"));
        QCOMPARE(s.status(), words);
        QVERIFY2(status->toolTip().endsWith(stamp + "-replaced.log"), qPrintable(status->toolTip()));
        corrected("La Cresta");
        s.type(QStringLiteral("w2aw lany\r"));
        QCOMPARE(s.status(), words);
        QVERIFY2(status->toolTip().endsWith(stamp + "-replaced-2.log"), qPrintable(status->toolTip()));
        s.type(QStringLiteral("w3aw lany\r"));
        QCOMPARE(s.status(), QString());
        QCOMPARE(status->toolTip(), QString());
        QCOMPARE(s.t.owner.log.LogCount, 5);
    }
};

QTEST_MAIN(TestOutStateEntry)
#include "tst_outstateentry.moc"
