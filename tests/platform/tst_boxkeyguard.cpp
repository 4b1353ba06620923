// Keys typed on while a message box opens by itself: the times of keys on
// the monotonic clock, and a real message box over a window with a line box,
// driven through Qt's window-system entry with each key's own time.

#include "platform/BoxKeyGuard.h"
#include "platform/KeyTimes.h"
#include "platform/RealPlatform.h"
#include "tests/support/Typist.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>
#include <utility>

using namespace zr;

namespace {

using Sighting = QPair<quint64, qint64>;   // a key's stamp, when it arrived

QMessageBox* openBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

} // namespace

class TestBoxKeyGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(BoxKeyGuard::instance()); }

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

    void keysTypedOnIntoABox_data()
    {
        QTest::addColumn<bool>("byItself");
        QTest::addColumn<bool>("behindTheBox");   // the window system had not given the box the keyboard
        QTest::addColumn<QString>("edit");        // the line box at the end
        QTest::addColumn<int>("enters");          // Enter presses the line box saw
        QTest::newRow("opened by itself: the keys go on after it") << true << false << "abcd x" << 2;
        QTest::newRow("opened by itself, typed into the window behind it") << true << true << "abcd x" << 2;
        // Today's way for a box the operator asked for: the space answers it.
        QTest::newRow("asked for: the keys go to the box") << false << false << "abx" << 2;
    }
    void keysTypedOnIntoABox()
    {
        // Enter in the line box opens a box; the operator types straight on
        // "cd", a space and Enter, then "x" once the box has gone.
        QFETCH(bool, byItself);
        QFETCH(bool, behindTheBox);
        QFETCH(QString, edit);
        QFETCH(int, enters);
        RealDialogs dialogs;
        QWidget window;
        auto* line = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(line);
        std::optional<MsgResult> answer;
        bool opened = false;   // the box only once, also while its loop is still running
        QObject::connect(line, &QLineEdit::returnPressed, &window, [&] {
            if (!std::exchange(opened, true))
                answer = dialogs.message(&window, "Something happened.", "Title", MsgButtons::Ok, MsgIcon::None,
                                         byItself ? MsgOpens::ByItself : MsgOpens::Asked);
        });
        QSignalSpy entered(line, &QLineEdit::returnPressed);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, StateWaitMs));
        line->setFocus();

        // The box's loop runs below this test: it is closed from the loop,
        // once every key was typed, and nothing typed reached it.
        Typist typist(window.windowHandle(), behindTheBox ? Typist::BehindTheBox : Typist::KeyboardWindow);
        int keptWhenClosed = -1;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, &window, [&] {
            if (!typist.allSent() || !openBox())
                return;
            closer.stop();
            keptWhenClosed = BoxKeyGuard::instance()->keptKeys();
            openBox()->button(QMessageBox::Ok)->click();
        });
        if (byItself)
            closer.start();
        typist.type("ab\rcd \r");
        QTRY_VERIFY(answer.has_value());
        QTRY_VERIFY(typist.allSent());
        if (byItself)
            QVERIFY(keptWhenClosed > 0);
        QTRY_COMPARE(BoxKeyGuard::instance()->keptKeys(), 0);
        typist.type("x");
        QTRY_VERIFY(typist.allSent());
        QTRY_COMPARE(line->text(), edit);
        QCOMPARE(entered.size(), enters);
        QCOMPARE(*answer, MsgResult::Ok);
    }

    void keyTypedAfterTheFirstSecondGoesToTheBox()
    {
        RealDialogs dialogs;
        QWidget window;
        auto* line = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(line);
        std::optional<MsgResult> answer;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, StateWaitMs));
        line->setFocus();
        QTimer::singleShot(0, &window, [&] { answer = dialogs.unaskedMessage(&window, "Link lost.", "Title"); });
        // Once the box has been open a second, Enter typed then, ten minutes
        // after the last key by the keys' own times, presses OK. The box's
        // loop runs below this test: the key is typed from the loop.
        Typist typist(window.windowHandle());
        std::int64_t seen = 0;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, &window, [&] {
            if (!openBox())
                return;
            const std::int64_t now = BoxKeyGuard::nowMs();
            if (seen == 0) {
                seen = now;
            } else if (now >= seen + BoxKeyGuard::FirstSecondMs) {
                driver.stop();
                typist.type("\r", 600000);
            }
        });
        driver.start();
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, MsgResult::Ok);
        QCOMPARE(BoxKeyGuard::instance()->keptKeys(), 0);
        QCOMPARE(line->text(), QString());
    }
};

QTEST_MAIN(TestBoxKeyGuard)
#include "tst_boxkeyguard.moc"
