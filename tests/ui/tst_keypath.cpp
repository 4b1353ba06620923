// The key path: when a typed key answers a notice (by the keys' own times,
// mapped onto the monotonic clock), and keys a window's hold hands on.

#include "tests/support/TypedKeys.h"
#include "ui/KeyHold.h"
#include "ui/KeyPath.h"
#include "ui/KeyTimes.h"
#include "ui/NoticeAnswers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

using namespace zr;

namespace {

using Sighting = QPair<quint64, qint64>;   // a key's stamp, when it arrived

struct Press {
    int key;
    Qt::KeyboardModifiers modifiers;
    qint64 typedMs;     // on the monotonic clock
    qint64 arrivesMs;   // 0: as typed
    bool inContact = false;   // a box of the entry holds text
};

constexpr int A = Qt::Key_A;
constexpr int Ret = Qt::Key_Return;
constexpr int Spc = Qt::Key_Space;
constexpr int Esc = Qt::Key_Escape;
constexpr Qt::KeyboardModifiers No = Qt::NoModifier;

// A notice on the screen from 10000; an operator can answer from 10250.
struct AnswerCase {
    const char* name;
    std::vector<Press> keys;
    const char* answers;   // per key: '+' answers the notice, '-' goes on
    bool shown = true;     // false: the notice has not been drawn yet
    quint32 stampAtZero = 0;   // the stamp of a key typed at 0 on the monotonic clock
};

const AnswerCase answerCases[] = {
    {"Return a reaction time after, after a pause", {{A, No, 9000, 0}, {Ret, No, 10300, 0}}, "-+"},
    {"Return before the reaction time", {{A, No, 9000, 0}, {Ret, No, 10200, 0}}, "--"},
    {"Space as the first key, 300 ms after the one before", {{A, No, 10000, 0}, {Spc, No, 10300, 0}}, "-+"},
    {"the first key straight after the one before", {{A, No, 10100, 0}, {Ret, No, 10350, 0}}, "--"},
    {"no key before it", {{Esc, No, 10250, 0}}, "+"},
    {"typed on: later keys", {{A, No, 10300, 0}, {A, No, 10350, 0}, {Spc, No, 10400, 0}, {Ret, No, 10700, 0}},
     "----"},
    {"Esc after a stop", {{A, No, 10300, 0}, {Esc, No, 11100, 0}}, "-+"},
    {"Return after too short a stop", {{A, No, 10300, 0}, {Ret, No, 11000, 0}}, "--"},
    {"the keypad's Enter", {{Qt::Key_Enter, Qt::KeypadModifier, 10500, 0}}, "+"},
    {"a letter after a stop", {{A, No, 9000, 0}, {A, No, 10500, 0}}, "--"},
    {"Return with Shift", {{Ret, Qt::ShiftModifier, 10500, 0}}, "-"},
    {"Space with Ctrl", {{Spc, Qt::ControlModifier, 10500, 0}}, "-"},
    {"not drawn yet", {{Ret, No, 12000, 0}}, "-", false},
    // A busy machine hands keys typed straight on over late: judged as typed.
    {"a burst arriving a second late", {{A, No, 9900, 0}, {Spc, No, 10000, 11000}, {A, No, 10050, 11000}}, "---"},
    {"Return typed on, arriving after a stop's length",
     {{A, No, 10300, 0}, {Ret, No, 10350, 11400}}, "--"},
    {"Return typed before the reaction time, arriving after it", {{A, No, 9000, 0}, {Ret, No, 10200, 10600}}, "--"},
    // A stop inside a contact (the operator copies the exchange) is part of
    // typing it: no key answers while the entry holds text.
    {"Enter after a stop, a contact in the entry", {{A, No, 9000, 0, true}, {Ret, No, 11100, 0, true}}, "--"},
    {"Space after a stop, a contact in the entry", {{A, No, 10300, 0, true}, {Spc, No, 11400, 0, true}}, "--"},
    {"Esc as the first key, a contact in the entry", {{Esc, No, 10500, 0, true}}, "-"},
    {"the contact logged, then Enter after a stop", {{Ret, No, 10300, 0, true}, {Ret, No, 11400, 0}}, "-+"},
    // The window system's 32-bit count wraps between the two keys.
    {"a pause across the stamps' wrap", {{A, No, 9950, 0}, {Ret, No, 10300, 0}}, "-+", true, 0xFFFFD8F0u},
    {"typed on across the stamps' wrap", {{A, No, 10300, 0}, {Ret, No, 11300, 0}, {Ret, No, 11350, 0}}, "-+-", true,
     0xFFFFD508u},
};

} // namespace

class TestKeyPath : public QObject {
    Q_OBJECT
private slots:
    void keyTimes_data()
    {
        QTest::addColumn<QVector<Sighting>>("seen");
        QTest::addColumn<quint64>("stamp");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("typed");
        QTest::newRow("nothing known: typed as it arrives") << QVector<Sighting>{} << quint64(1000) << qint64(5000)
                                                            << qint64(5000);
        QTest::newRow("the quickest arrival sets the distance")
            << QVector<Sighting>{{1000, 1030}, {1100, 1105}, {1200, 1220}} << quint64(1300) << qint64(1900)
            << qint64(1305);
        QTest::newRow("never after it arrived") << QVector<Sighting>{{1000, 1005}} << quint64(2000) << qint64(1500)
                                                << qint64(1500);
        QTest::newRow("a key without a time says nothing")
            << QVector<Sighting>{{0, 5}, {1000, 1010}} << quint64(1100) << qint64(1200) << qint64(1110);
        QTest::newRow("the window system's 32-bit count wraps")
            << QVector<Sighting>{{0xFFFFFFF0u, 100000}} << quint64(0x10) << qint64(100100) << qint64(100032);
        QTest::newRow("stamps ahead of the monotonic count")
            << QVector<Sighting>{{500000, 1000}} << quint64(500100) << qint64(1200) << qint64(1100);
    }
    void keyTimes()
    {
        QFETCH(QVector<Sighting>, seen);
        QFETCH(quint64, stamp);
        QFETCH(qint64, now);
        QFETCH(qint64, typed);
        KeyTimes times;
        for (const Sighting& s : seen)
            times.seen(s.first, s.second);
        QCOMPARE(times.typedMs(stamp, now), typed);
    }

    void noticeAnswer_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(answerCases)); ++i)
            QTest::newRow(answerCases[i].name) << i;
    }
    void noticeAnswer()
    {
        QFETCH(int, index);
        const AnswerCase& c = answerCases[index];
        NoticeAnswers rule;
        // A key seen long before teaches the stamps' clock: it arrived as typed.
        rule.seen(quint32(c.stampAtZero + 1000u), 1000);
        QString verdicts;
        for (const Press& p : c.keys) {
            const quint64 stamp = quint32(c.stampAtZero + quint32(p.typedMs));
            const qint64 arrives = p.arrivesMs ? p.arrivesMs : p.typedMs;
            const bool answers = rule.press(p.key, p.modifiers, stamp, arrives,
                                            c.shown ? std::optional<std::int64_t>(10000) : std::nullopt,
                                            p.inContact);
            verdicts += answers ? u'+' : u'-';
        }
        QCOMPARE(verdicts, QString::fromLatin1(c.answers));
    }

    // Before any other test of the key path: its keys' times are learnt
    // on the clock set here.
    void theNewestNoticeTakesTheAnswer()
    {
        // Two notices up, the older long on the screen: an answer is timed
        // from the newer. Return typed after a pause, too soon after the
        // newer came on the screen, goes on to the window; once the operator
        // could react to the newer, Return closes it and leaves the older.
        QLineEdit window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, StateWaitMs));
        int returns = 0;
        connect(&window, &QLineEdit::returnPressed, [&returns] { ++returns; });
        test::TypedKeys keys;
        const std::uint32_t start = keys.nowMs();
        KeyPath* path = KeyPath::instance();
        path->setClock([&keys, start] { return 1000000 + std::int64_t(std::uint32_t(keys.nowMs() - start)); });
        // The clock reads keys, gone with this test, however it ends.
        const auto restoreClock = qScopeGuard([path] { path->setClock({}); });
        keys.click(window.windowHandle(), 'a');
        QWidget older, newer;
        for (QWidget* notice : {&older, &newer}) {
            keys.wait(3000);
            notice->setAttribute(Qt::WA_ShowWithoutActivating);
            path->addNotice(notice);
            notice->show();
            QTRY_VERIFY(path->shownMs(notice));
        }
        QCOMPARE(*path->shownMs(&newer) - *path->shownMs(&older), 3000);
        keys.wait(NoticeAnswers::ReactionMs - 50);
        keys.click(window.windowHandle(), '\r');
        QCOMPARE(returns, 1);
        QCOMPARE(path->notices(), (QList<QWidget*>{&older, &newer}));
        keys.wait(NoticeAnswers::StoppedMs);
        keys.click(window.windowHandle(), '\r');
        QCOMPARE(returns, 1);
        QCOMPARE(path->notices(), QList<QWidget*>{&older});
        QVERIFY(newer.isHidden());
    }

    void heldKeysGoOnWithTheirOwnTimes()
    {
        // Keys typed during a hold reach the window, once it is over, as
        // typed: in order, each with its own time; and the gate sees each
        // once, with that time.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        layout->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, StateWaitMs));
        box->setFocus();
        struct Recorder : QObject {
            QList<quint64> stamps;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::KeyPress)
                    stamps.append(static_cast<QKeyEvent*>(e)->timestamp());
                return false;
            }
        } arrived;
        box->installEventFilter(&arrived);
        std::int64_t remaining = 3000;
        KeyHold hold(&window, [&] { return remaining; }, {});
        QList<quint64> gated;
        hold.setGate([&](const QKeyEvent&, std::int64_t typedMs) {
            gated.append(quint64(typedMs));
            return KeyHold::Verdict{};
        });
        hold.start();
        test::TypedKeys keys;   // its clock wraps during the run
        QList<quint64> typed;
        for (char c : QByteArray("w1aw ct")) {
            keys.wait(50);
            keys.click(window.windowHandle(), c);
            typed.append(keys.nowMs());
        }
        QCOMPARE(box->text(), QString());
        QVERIFY(arrived.stamps.isEmpty());
        QCOMPARE(hold.waitingKeys(), 2 * int(typed.size()));
        remaining = 0;
        QTRY_VERIFY(hold.idle());
        QCOMPARE(box->text(), QStringLiteral("w1aw ct"));
        QCOMPARE(arrived.stamps, typed);
        QCOMPARE(gated, typed);
        // A key typed now meets the gate once, however far it travels.
        keys.wait(50);
        keys.click(window.windowHandle(), Qt::Key_F5, QString());
        QCOMPARE(gated.size(), typed.size() + 1);
    }
};

QTEST_MAIN(TestKeyPath)
#include "tst_keypath.moc"
