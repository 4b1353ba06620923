// Enter on a focused push button presses it in every kind of window; Enter in
// a text box keeps doing what the box does with it.

#include "ui/ButtonKeys.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace zr;

// Checks which widget acts on an Enter key press, in a dialog and in a main window. The handling
// under test is installed once for the whole run; each data row then builds a fresh window with a
// text box and two buttons, sends one key to the focused widget and compares three counters.
// Counting clicks on both buttons, and Enters in the box, catches a press that lands in the wrong
// place as well as one that is handled twice.
class TestButtonKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installEnterPressesButtons(); }
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
};

void TestButtonKeys::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<bool>("dialog");        // else a main window
    QTest::addColumn<bool>("autoDefault");   // the buttons' own Enter handling
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onBox");         // Enter in the text box, else on "Done"
    QTest::addColumn<int>("doneClicks");
    QTest::addColumn<int>("otherClicks");
    QTest::addColumn<int>("boxEnters");
    const int none = Qt::NoModifier, keypad = Qt::KeypadModifier;
    QTest::newRow("main window, Return") << false << false << int(Qt::Key_Return) << none << false << 1 << 0 << 0;
    QTest::newRow("main window, keypad Enter") << false << false << int(Qt::Key_Enter) << keypad << false << 1 << 0 << 0;
    QTest::newRow("dialog, no auto default") << true << false << int(Qt::Key_Return) << none << false << 1 << 0 << 0;
    // An auto-default QPushButton clicks itself on Enter, so a count of 1 here shows that its own
    // handling and the installed one together give one click, not two.
    QTest::newRow("dialog, auto default: once") << true << true << int(Qt::Key_Enter) << keypad << false << 1 << 0 << 0;
    QTest::newRow("Ctrl+Return is no Enter") << false << false << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << 0 << 0 << 0;
    QTest::newRow("main window, Enter in a box") << false << false << int(Qt::Key_Return) << none << true << 0 << 0 << 1;
    // QLineEdit reports returnPressed but leaves the key unaccepted, so QDialog goes on to look
    // for a default button. With auto default off there is none, and both click counts stay 0.
    QTest::newRow("dialog, Enter in a box") << true << false << int(Qt::Key_Return) << none << true << 0 << 0 << 1;
}

void TestButtonKeys::enterPressesTheFocusedButton()
{
    QFETCH(bool, dialog);
    QFETCH(bool, autoDefault);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, onBox);
    QFETCH(int, doneClicks);
    QFETCH(int, otherClicks);
    QFETCH(int, boxEnters);
    // Owns the window, and through Qt's parent links the box and buttons too, so nothing else here
    // is deleted by hand.
    std::unique_ptr<QWidget> window;
    QWidget* area = nullptr;
    if (dialog) {
        window = std::make_unique<QDialog>();
        area = window.get();
    } else {
        auto* main = new QMainWindow;
        window.reset(main);
        area = new QWidget(main);
        main->setCentralWidget(area);
    }
    auto* box = new QLineEdit(area);
    auto* done = new QPushButton(QStringLiteral("Done"), area);
    auto* other = new QPushButton(QStringLiteral("Other"), area);
    box->setGeometry(10, 10, 100, 24);
    done->setGeometry(10, 40, 100, 24);
    other->setGeometry(10, 70, 100, 24);
    for (QPushButton* b : {done, other})
        b->setAutoDefault(autoDefault);
    int dones = 0, others = 0, enters = 0;
    connect(done, &QPushButton::clicked, [&] { ++dones; });
    connect(other, &QPushButton::clicked, [&] { ++others; });
    connect(box, &QLineEdit::returnPressed, [&] { ++enters; });
    window->show();
    QApplication::setActiveWindow(window.get());
    // The cast gives both branches one type; QLineEdit* and QPushButton* have no common pointer
    // type of their own.
    QWidget* target = onBox ? static_cast<QWidget*>(box) : done;
    target->setFocus();
    // Focus arrives only once the window is active, which can take several turns of the event
    // loop, so this waits instead of checking once.
    QTRY_VERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(dones, doneClicks);
    QCOMPARE(others, otherClicks);
    QCOMPARE(enters, boxEnters);
}

QTEST_MAIN(TestButtonKeys)
#include "tst_buttonkeys.moc"
