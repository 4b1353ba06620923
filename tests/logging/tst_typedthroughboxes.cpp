// The operator types on while messages open by themselves over the logging
// window: the real dialogs and notices, keys through Qt's window-system entry
// with their own times, 50 ms apart. A notice stops nothing and takes no key
// but a deliberate answer; every contact is logged whole.

#include "keying/CWFrm.h"
#include "platform/RealPlatform.h"
#include "tests/logging/EntryFixture.h"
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

// One keyboard clock for the whole run; the key path's monotonic clock runs
// with it, lateMs ahead: keys typed now arrive that much later.
test::TypedKeys& keyboard()
{
    static test::TypedKeys keys;
    return keys;
}
std::int64_t lateMs = 0;

QList<QWidget*> notices() { return KeyPath::instance()->notices(); }
QMessageBox* newest() { return notices().isEmpty() ? nullptr : qobject_cast<QMessageBox*>(notices().back()); }

// A station whose messages that open by themselves are notices, with a CW
// keying port on the fake key line 3.
struct NoticeStation {
    Notices board;
    RealDialogs dialogs;
    TestStation s;
    QStringList told;   // the title and text of each notice shown

    explicit NoticeStation(const QVector<LogRecord>& log) : s(log)
    {
        dialogs.setNoticeBoard(&board);
        s.t.owner.platform.dialogs = &dialogs;
        s.t.fake.settings.save("Corvane_Software", "Ports", "COM3", "/dev/ttyUSB0");
        CWFrm* cw = s.t.owner.window<CWFrm>();
        cw->findChild<QRadioButton*>("Option1")->setChecked(true);   // RTS
        cw->findChild<QLineEdit*>("Text10")->setText("3");
        cw->sender().CWSetup();
    }

    // Types script at 50 ms a key: "!" raises a message (the first cuts
    // log.txt by a record outside, so the next contact's write finds it and
    // rewrites it; "!p" pulls the keying port), "@" waits for the newest
    // notice to be on the screen and counts pauses from then, "[ms]" types
    // the next key ms after the key before (or the notice), "{ms}" makes the
    // keys from here arrive ms later than typed, "#n" waits for n notices
    // up, "$" checks that no contact was asked for ("Need Country!").
    bool type(const QString& script, const QVector<LogRecord>& log)
    {
        QWindow* window = s.w->windowHandle();
        std::uint32_t gap = 0;
        std::int64_t from = -1;   // the notice's time, when the pause counts from it
        QString run;
        int cuts = 0;
        auto typeRun = [&] {
            if (run.isEmpty())
                return true;
            const bool typed = keyboard().type(window, run, 50, gap);
            run.clear();
            gap = 0;
            return typed;
        };
        for (qsizetype i = 0; i < script.size(); ++i) {
            const QChar c = script.at(i);
            if (QStringLiteral("!@[{#$").contains(c) && !typeRun())
                return false;
            if (c == u'!' && script.mid(i + 1, 1) == QStringLiteral("p")) {
                s.t.fake.keyLines.unplug(3);
                ++i;
            } else if (c == u'!') {
                ++cuts;
                s.t.writeStationFile("log.txt", logBytes(log.mid(0, log.size() - cuts)));
            } else if (c == u'@') {
                if (!QTest::qWaitFor([] { return newest() && KeyPath::instance()->shownMs(newest()); }, StateWaitMs))
                    return false;
                from = *KeyPath::instance()->shownMs(newest());
            } else if (c == u'[' || c == u'{' || c == u'#') {
                const qsizetype close = script.indexOf(c == u'[' ? u']' : c == u'{' ? u'}' : u'#', i + 1);
                const qsizetype end = c == u'#' ? i + 2 : close + 1;
                const int n = script.mid(i + 1, end - i - 2 + (c == u'#' ? 1 : 0)).toInt();
                if (c == u'[') {
                    const std::int64_t after = from >= 0 ? from : KeyPath::instance()->nowMs() - lateMs;
                    gap = std::uint32_t(std::max<std::int64_t>(0, n - 50 + after - (KeyPath::instance()->nowMs() - lateMs)));
                } else if (c == u'{') {
                    lateMs += n;
                } else if (!QTest::qWaitFor([n] { return notices().size() == n; }, StateWaitMs)) {
                    return false;
                }
                from = -1;
                i = end - 1;
            } else if (c == u'$') {
                if (s.status() == QStringLiteral("Need Country!") || s.focusName() != QStringLiteral("txtCall"))
                    return false;
            } else {
                run += c;
                from = -1;
            }
        }
        return typeRun();
    }
};

} // namespace

class TestTypedThroughBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const std::uint32_t start = keyboard().nowMs();
        KeyPath::instance()->setClock(
            [start] { return 1000000 + std::int64_t(std::uint32_t(keyboard().nowMs() - start)) + lateMs; });
    }
    void init() { lateMs = 0; }
    void cleanupTestCase() { KeyPath::instance()->setClock({}); }

    void typedOnThroughNotices_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("logged");
        QTest::addColumn<int>("up");   // notices up at the end
        const QByteArray b = line("W4BBB", "OH"), c = line("W4CCC", "TX"), d = line("W4DDD", "NY");
        QTest::newRow("log.txt cut, contacts typed straight on")
            << "!w4bbb oh\rw4ccc tx\rw4ddd ny\rw4eee ia\r" << b + c + d + line("W4EEE", "IA") << 1;
        QTest::newRow("the keying port pulled while a call is typed") << "w4b!pbb oh\rw4ccc tx\r" << b + c << 1;
        QTest::newRow("a call half typed when it opens") << "k5o!p@[400]az nh\r" << line("K5OAZ", "NH") << 1;
        QTest::newRow("Return 0.5 s after it shows") << "!w4bbb oh\r@[500]\r#0$[1000]w4ccc tx\r" << b + c << 0;
        QTest::newRow("the next contact 0.3 s after, straight on") << "!w4bbb oh\r[300]w4ccc tx\r" << b + c << 1;
        QTest::newRow("a stop, then Enter") << "!w4bbb oh\rw4c[1000]\r#0cc tx\r" << b + c << 0;
        QTest::newRow("a stop, then Space") << "!w4bbb oh\r[1000] #0$w4ccc tx\r" << b + c << 0;
        QTest::newRow("a stop, then Esc") << "!w4bbb oh\r[1000]\x1b#0$w4ccc tx\r" << b + c << 0;
        QTest::newRow("typed straight on, arriving a second late")
            << "!w4bbb oh\r@w4ccc{1000} tx\rw4ddd ny\r" << b + c + d << 1;
        QTest::newRow("three in a row")
            << "!w4bbb oh\r#1[1000]\r#0$!w4ccc tx\r#1[1000]\r#0$!w4ddd ny\r#1[1000]\r#0$" << b + c + d << 0;
    }
    void typedOnThroughNotices()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, logged);
        QFETCH(int, up);
        const QVector<LogRecord> log{record("W1AAA", "CT", "", "Lanyon"), record("W1BBB", "NY", "", "Lanyon"),
                                     record("W1CCC", "ME", "", "Lanyon"), record("W1DDD", "VT", "", "Lanyon")};
        NoticeStation n(log);
        QVERIFY(QTest::qWaitForWindowActive(n.s.w, StateWaitMs));
        n.s.call()->setFocus();
        QVERIFY(n.type(script, log));
        QTRY_COMPARE(n.s.t.readStationFile("log.txt"), logBytes(log) + logged);
        QTRY_COMPARE(notices().size(), up);
        QCOMPARE(n.s.call()->text(), QString());
        QCOMPARE(n.s.focusName(), QStringLiteral("txtCall"));
        QCOMPARE(QGuiApplication::focusWindow(), n.s.w->windowHandle());
        if (QMessageBox* box = newest()) {
            if (script.contains(QStringLiteral("!p")))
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
        QVERIFY(QTest::qWaitForWindowActive(n.s.w, StateWaitMs));
        n.s.call()->setFocus();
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
