// Messages that open by themselves while the operator logs contacts: the
// real logging window, dialogs and notices, keys through Qt's window-system
// entry with their own times, 50 ms apart. "log.txt" cannot grow (as on a
// full disk), so every contact waits and every write fails again. A key of a
// contact is never an answer; one message of a kind is up.

#include "logging/InStateEntry.h"
#include "logging/LogWords.h"
#include "logstore/LogStore.h"
#include "tests/logging/NoticeFixture.h"
#include "tests/support/LogFixtures.h"
#include "ui/KeyPath.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <optional>

using namespace zr;
using namespace zr::entrytest;

namespace {

const QString WriteFailed = QStringLiteral("Unable to write file.");

// An in-state station whose messages that open by themselves are notices.
struct NoticeStation : NoticeStationBase {
    NoticeStation() : NoticeStationBase({record("W1AAA", "CT", "", "Lanyon")}) {}

    // While alive, no file of this process grows past "log.txt" as it is
    // (root is bound by it too): a contact's write fails as on a full disk.
    std::optional<test::FileSizeLimit> full;
    void blockLog() { full.emplace(rlim_t(QFileInfo(s.t.stationFile(QStringLiteral("log.txt"))).size() + 10)); }

    // The contacts logged after the first record, as "CALL/SPC".
    QStringList logged() const
    {
        QStringList out;
        for (int i = 2; i <= s.t.owner.log.LogCount; ++i)
            out << s.t.owner.log.rec[size_t(i)].LogCall + u'/' + s.t.owner.log.rec[size_t(i)].LogSpc;
        return out;
    }

    // The write failure's message up, drawn: a contact typed into the
    // blocked log raised it.
    bool raise()
    {
        blockLog();
        return type(QStringLiteral("w1bb ct\r")) && newestShown();
    }
};

} // namespace

class TestNoticesBesideContacts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { keyPathFollowsKeyboard(); }
    void init() { lateMs = 0; }
    void cleanupTestCase() { KeyPath::instance()->setClock({}); }

    void contactKeysNeverAnswer_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("late");   // ms the keys arrive after they were typed
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<bool>("answered");   // the message up was answered
        for (int late : {0, 1500}) {
            const QByteArray busy = late ? ", handed over late" : "";
            QTest::newRow("a stop before Enter, a contact typed" + busy)
                << "[1000]wp6f wa[1100]\r[500]k4nrd oh\r" << late << QStringList{"WP6F/WA", "K4NRD/OH"} << false;
            QTest::newRow("a stop before Space, a contact typed" + busy)
                << "[1000]w2sg[1000] md\rnr5hg nd\r" << late << QStringList{"W2SG/MD", "NR5HG/ND"} << false;
        }
        // With the entry empty, a key after a stop answers and does nothing
        // else; the next contact goes in whole.
        QTest::newRow("the entry empty: Enter after a stop") << "[1000]\r[500]w2sg md\r" << 0 << QStringList{"W2SG/MD"} << true;
        QTest::newRow("the entry empty: Space after a stop") << "[1000] [500]w2sg md\r" << 0 << QStringList{"W2SG/MD"} << true;
        QTest::newRow("the entry empty: Esc after a stop") << "[1000]\x1b[500]w2sg md\r" << 0 << QStringList{"W2SG/MD"} << true;
    }
    void contactKeysNeverAnswer()
    {
        QFETCH(QString, script);
        QFETCH(int, late);
        QFETCH(QStringList, logged);
        QFETCH(bool, answered);
        NoticeStation n;
        QVERIFY(n.ready());
        QVERIFY(n.raise());
        QCOMPARE(notices().size(), 1);
        const QPointer<QMessageBox> first = newest();
        lateMs = late;
        QVERIFY(n.type(script));
        QTRY_COMPARE(n.logged(), QStringList{"W1BB/CT"} + logged);
        QCOMPARE(n.s.call()->text(), QString());
        QCOMPARE(n.s.focusName(), QStringLiteral("txtCall"));
        QCOMPARE(QGuiApplication::focusWindow(), n.s.w->windowHandle());
        // Every contact waits. One message is up, saying how many: the first,
        // or, once it was answered, one the next failure opened with a beep.
        QCOMPARE(n.s.t.owner.log.waiting, 1 + int(logged.size()));
        QTRY_COMPARE(notices().size(), 1);
        QCOMPARE(newest() == first, !answered);
        QCOMPARE(newest()->windowTitle(), WriteFailed);
        QVERIFY2(newest()->text().endsWith(waitingNote(n.s.t.owner.log)), qPrintable(newest()->text()));
        QCOMPARE(n.s.t.fake.beeper.count, answered ? 2 : 1);
    }

    void aCallKeptByARefusalsHoldIsNoAnswer()
    {
        // After a refused duplicate the window holds the keys typed on for
        // a moment: while it keeps a call, a stop and Enter are that call's,
        // never the message's answer.
        NoticeStation n;
        QVERIFY(n.ready());
        QVERIFY(n.raise());
        const QPointer<QMessageBox> first = newest();
        QVERIFY(n.type(QStringLiteral("[1000]w1bb ct\r[100]w2sg ct[1000]\r")));
        QVERIFY(n.s.entry->keyHold().holding());
        QVERIFY(runOutHolds(n.s));
        QTRY_COMPARE(n.logged(), (QStringList{"W1BB/CT", "W2SG/CT"}));
        QCOMPARE(notices(), QList<QWidget*>{first.data()});
    }

    void aChangeNotStoredIsNotWrittenOver()
    {
        // An edit that could not be written is told as not stored; a
        // contact's failure after it opens its own message rather than
        // writing over that one, so the operator still reads that the edit
        // was undone.
        NoticeStation n;
        QVERIFY(n.ready());
        n.blockLog();
        n.s.t.owner.log.rec[1].LogCounty = QStringLiteral("A much longer county name, past what the disk takes");
        QVERIFY(!SaveLog(n.s.t.owner));
        QTRY_COMPARE(notices().size(), 1);
        QMessageBox* notStored = newest();
        QVERIFY2(notStored->text().startsWith(QStringLiteral("The change was not stored.")),
                 qPrintable(notStored->text()));
        QVERIFY(n.type(QStringLiteral("[200]w2bb ct\r")));
        QTRY_COMPARE(n.s.t.owner.log.waiting, 1);
        QTRY_COMPARE(notices().size(), 2);
        QVERIFY(notStored->text().startsWith(QStringLiteral("The change was not stored.")));
        QVERIFY2(newest()->text().endsWith(QStringLiteral("1 contact waits to be written to log.txt.")),
                 qPrintable(newest()->text()));
    }

    void oneMessageOfAKind()
    {
        // Failed writes of "log.txt" update the one message up; once it is
        // answered, the next failure opens one again, with a beep. A message
        // of another kind (the keying port gone) opens beside it, and the
        // answer closes the newest.
        NoticeStation n;
        QVERIFY(n.ready());
        QVERIFY(n.raise());
        QVERIFY(n.type(QStringLiteral("w2bb ct\rw3bb ct\r")));
        QTRY_COMPARE(n.s.t.owner.log.waiting, 3);
        QCOMPARE(notices().size(), 1);
        QVERIFY2(newest()->text().endsWith(QStringLiteral("3 contacts wait to be written to log.txt.")),
                 qPrintable(newest()->text()));
        QCOMPARE(n.s.t.fake.beeper.count, 1);
        QMessageBox* written = newest();

        n.s.t.fake.keyLines.unplug(3);
        QTRY_COMPARE(notices().size(), 2);
        QVERIFY(newestShown());
        QCOMPARE(notices().first(), written);
        const int beeps = n.s.t.fake.beeper.count;   // the port's own
        QVERIFY(n.type(QStringLiteral("w4bb ct\r")));
        QTRY_COMPARE(n.s.t.owner.log.waiting, 4);
        QCOMPARE(notices().size(), 2);
        QCOMPARE(n.s.t.fake.beeper.count, beeps);
        QVERIFY2(written->text().endsWith(QStringLiteral("4 contacts wait to be written to log.txt.")),
                 qPrintable(written->text()));
        QVERIFY(n.type(QStringLiteral("[1000]\r")));
        QTRY_COMPARE(notices(), QList<QWidget*>{written});

        written->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(notices().isEmpty());
        QVERIFY(n.type(QStringLiteral("[500]w5bb ct\r")));
        QTRY_COMPARE(n.s.t.owner.log.waiting, 5);
        QTRY_COMPARE(notices().size(), 1);
        QCOMPARE(newest()->windowTitle(), WriteFailed);
        QCOMPARE(n.s.t.fake.beeper.count, beeps + 1);
    }
};

QTEST_MAIN(TestNoticesBesideContacts)
#include "tst_noticesbesidecontacts.moc"
