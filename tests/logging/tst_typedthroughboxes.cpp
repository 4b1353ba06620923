// The operator types on while messages open by themselves over the logging
// window: the real dialogs and notices, keys through Qt's window-system entry
// with their own times, 50 ms apart. A notice stops nothing and takes no key
// but a deliberate answer; every contact is logged whole.

#include "keying/CWFrm.h"
#include "platform/RealPlatform.h"
#include "tests/logging/NoticeFixture.h"
#include "tests/support/KeyScript.h"
#include "tests/support/TypedKeys.h"
#include "ui/KeyPath.h"
#include "ui/Notices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

using namespace zr;
using namespace zr::entrytest;

namespace {

QByteArray line(const char* call, const char* spc)
{
    return QByteArray("\"") + call + "\",\"\",\"\",\"" + spc
           + "\",\"\",\"\",\"Lanyon\",\"\",\"\",\"\",\"\",\"2026/09/12\",\"14:00:00\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n";
}

// A station whose messages that open by themselves are notices.
struct NoticeStation : NoticeStationBase {
    QStringList told;   // the title and text of each notice shown

    explicit NoticeStation(const QVector<LogRecord>& log) : NoticeStationBase(log) {}

    // Types a key script (tests/support/KeyScript.h) at 50 ms a key. Its
    // own words: "{cut}" raises a message (the first cuts log.txt by a
    // record outside, so the next contact's write finds it and rewrites it),
    // "{unplug}" pulls the keying port (a message too), "{shown}" waits for
    // the newest notice to be on the screen and counts a pause right after
    // it from then, "{late ms}" makes the keys from here arrive ms later
    // than typed, "{up n}" waits for n notices up, "{nothing asked}" checks
    // that no contact was asked for ("Need Country!").
    bool type(const QString& script, const QVector<LogRecord>& log)
    {
        int cuts = 0;
        return NoticeStationBase::type(script, [&](const test::ScriptStep& k) {
            if (k.action == QStringLiteral("unplug")) {
                s.t.fake.keyLines.unplug(3);
            } else if (k.action == QStringLiteral("cut")) {
                ++cuts;
                s.t.writeStationFile("log.txt", logBytes(log.mid(0, log.size() - cuts)));
            } else if (k.action == QStringLiteral("shown")) {
                if (!newestShown())
                    return false;
                pauseFrom = *KeyPath::instance()->shownMs(newest());
            } else if (k.action == QStringLiteral("late")) {
                lateMs += k.number;
                pauseFrom = -1;
            } else if (k.action == QStringLiteral("up")) {
                const int n = k.number;
                if (!QTest::qWaitFor([n] { return notices().size() == n; }, StateWaitMs))
                    return false;
                pauseFrom = -1;
            } else if (k.action == QStringLiteral("nothing asked")) {
                return s.status() != QStringLiteral("Need Country!") && s.focusName() == QStringLiteral("txtCall");
            } else {
                return false;   // words this test does not know
            }
            return true;
        });
    }
};

} // namespace

class TestTypedThroughBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { keyPathFollowsKeyboard(); }
    void init() { lateMs = 0; }
    void cleanupTestCase() { KeyPath::instance()->setClock({}); }

    void typedOnThroughNotices_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("logged");
        QTest::addColumn<int>("up");   // notices up at the end
        const QByteArray b = line("W4BBB", "OH"), c = line("W4CCC", "TX"), d = line("W4DDD", "NY");
        QTest::newRow("log.txt cut, contacts typed straight on")
            << "{cut}w4bbb oh\rw4ccc tx\rw4ddd ny\rw4eee ia\r" << b + c + d + line("W4EEE", "IA") << 1;
        QTest::newRow("the keying port pulled while a call is typed") << "w4b{unplug}bb oh\rw4ccc tx\r" << b + c << 1;
        QTest::newRow("a call half typed when it opens")
            << "k5o{unplug}{shown}[400]az nh\r" << line("K5OAZ", "NH") << 1;
        QTest::newRow("Return 0.5 s after it shows")
            << "{cut}w4bbb oh\r{shown}[500]\r{up 0}{nothing asked}[1000]w4ccc tx\r" << b + c << 0;
        QTest::newRow("the next contact 0.3 s after, straight on") << "{cut}w4bbb oh\r[300]w4ccc tx\r" << b + c << 1;
        QTest::newRow("a stop, then Enter")
            << "{cut}w4bbb oh\r[1000]\r{up 0}{nothing asked}w4ccc tx\r" << b + c << 0;
        QTest::newRow("stops inside a contact, each key to the entry")
            << "{cut}w4bbb oh\rw4ccc[1000] tx[1000]\r{up 1}" << b + c << 1;
        QTest::newRow("a stop, then Space")
            << "{cut}w4bbb oh\r[1000] {up 0}{nothing asked}w4ccc tx\r" << b + c << 0;
        QTest::newRow("a stop, then Esc")
            << "{cut}w4bbb oh\r[1000]\x1b{up 0}{nothing asked}w4ccc tx\r" << b + c << 0;
        QTest::newRow("typed straight on, arriving a second late")
            << "{cut}w4bbb oh\r{shown}w4ccc{late 1000} tx\rw4ddd ny\r" << b + c + d << 1;
        QTest::newRow("three in a row")
            << "{cut}w4bbb oh\r{up 1}[1000]\r{up 0}{nothing asked}"
               "{cut}w4ccc tx\r{up 1}[1000]\r{up 0}{nothing asked}"
               "{cut}w4ddd ny\r{up 1}[1000]\r{up 0}{nothing asked}" << b + c + d << 0;
    }
    void typedOnThroughNotices()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, logged);
        QFETCH(int, up);
        const QVector<LogRecord> log{record("W1AAA", "CT", "", "Lanyon"), record("W1BBB", "NY", "", "Lanyon"),
                                     record("W1CCC", "ME", "", "Lanyon"), record("W1DDD", "VT", "", "Lanyon")};
        NoticeStation n(log);
        QVERIFY(n.ready());
        QVERIFY(n.type(script, log));
        QTRY_COMPARE(n.s.t.readStationFile("log.txt"), logBytes(log) + logged);
        QTRY_COMPARE(notices().size(), up);
        QCOMPARE(n.s.call()->text(), QString());
        QCOMPARE(n.s.focusName(), QStringLiteral("txtCall"));
        QCOMPARE(QGuiApplication::focusWindow(), n.s.w->windowHandle());
        if (QMessageBox* box = newest()) {
            if (script.contains(QStringLiteral("{unplug}")))
                QCOMPARE(box->text(), QString("The port you have selected for CW keying is invalid.  Please select "
                                              "another or enter 0 for none.\n/dev/ttyUSB0: Input/output error"));
            else
                QCOMPARE(box->windowTitle(), QStringLiteral("log.txt"));
            QVERIFY(!box->isModal());
            box->button(QMessageBox::Ok)->click();   // a click answers it
            QTRY_COMPARE(notices().size(), up - 1);
        }
    }

    void inTheBackgroundItIsANoticeToo()
    {
        // The operator is in another program when the keying port goes: the
        // message is a notice all the same, and the keys typed on his return
        // go to the entry.
        const QVector<LogRecord> log{record("W1AAA", "CT", "", "Lanyon")};
        NoticeStation n(log);
        QVERIFY(n.ready());
        bool modal = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                modal = true;
                box->close();
            }
        });
        watch.start(20);
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
        QTRY_VERIFY(!QGuiApplication::focusWindow());
        n.s.t.fake.keyLines.unplug(3);
        QTRY_COMPARE(notices().size(), 1);
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            n.s.w->windowHandle());
        QTRY_COMPARE(QGuiApplication::focusWindow(), n.s.w->windowHandle());
        QVERIFY(n.type(QStringLiteral("w4bbb oh\r"), log));
        QTRY_COMPARE(n.s.t.readStationFile("log.txt"), logBytes(log) + line("W4BBB", "OH"));
        QVERIFY(!modal);
        QCOMPARE(notices().size(), 1);
    }

    void waitingWhenTheProgramEndsShowsBeforeIt()
    {
        // A message posted just before the program ends has not shown yet:
        // it shows then, as a box the operator answers, before the end.
        const QVector<LogRecord> log{record("W1AAA", "CT", "", "Lanyon")};
        NoticeStation n(log);
        QVERIFY(QTest::qWaitForWindowActive(n.s.w, StateWaitMs));
        QCOMPARE(n.dialogs.unaskedMessage(n.s.w, QStringLiteral("Error opening file."), QStringLiteral("ZR")),
                 MsgResult::Ok);
        QString shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->close();
            }
        });
        watch.start(20);
        n.dialogs.showWaitingMessages();
        QCOMPARE(shown, QStringLiteral("Error opening file."));
        QVERIFY(notices().isEmpty());
    }

    void beforeAnyWindowTakesTypingTheBoxIsModal()
    {
        // At start-up no window takes typing yet: the message is a modal box
        // that takes its keys at once.
        QTRY_VERIFY(!QGuiApplication::focusWindow());
        Notices board;
        RealDialogs dialogs;
        dialogs.setNoticeBoard(&board);
        bool typed = false;
        QTimer::singleShot(0, [&] { typed = keyboard().type(nullptr, QStringLiteral("\x1b")); });
        QCOMPARE(dialogs.unaskedMessage(nullptr, QStringLiteral("Sound Unavailable"), QStringLiteral("ZR")),
                 MsgResult::Ok);
        QVERIFY(typed);
        QVERIFY(notices().isEmpty());
    }
};

QTEST_MAIN(TestTypedThroughBoxes)
#include "tst_typedthroughboxes.moc"
