// The help page and the multiplier colour dialog.

#include "tests/support/TestOwner.h"
#include "ui/Form5.h"
#include "ui/Form6.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace zr;

// Drives the help page and the colour dialog through TestOwner, which hands out the windows and
// gives access to station files, preferences and fake dialogs that record what was shown. Files
// are written before a window is requested, and picker answers are queued before the click,
// because both are used during those calls. The widgets are found by object name, so a renamed one
// comes back from findChild as null.
class TestHelpColour : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpPageShowsTheFile();
    void helpPageWithoutFileIsEmpty();
    void helpPageReadsAfreshEachOpening();
    void helpPageScaledAndCentred();
    void helpPageClosesFromTheKeyboard_data();
    void helpPageClosesFromTheKeyboard();
    void colourDialogShowsCurrentColours();
    void colourButtons_data();
    void colourButtons();
    void doneHidesWithoutSaving();
};

void TestHelpColour::helpPageShowsTheFile()
{
    TestOwner t;
    // The file has CRLF line ends and a Latin-1 byte, 0xE9. The page must show plain line feeds
    // and the accented letter, which reading the file as UTF-8 would lose.
    t.writeStationFile("ReadSQSO.txt", "Line one\r\nLine \xe9two\r\n\r\nEnd\r\n");
    Form5* page = t.owner.window<Form5>();
    QCOMPARE(page->windowTitle(), QString("Help Page"));
    auto* text = page->findChild<QPlainTextEdit*>("Text1");
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QString::fromLatin1("Line one\nLine \xe9two\n\nEnd\n"));
    QVERIFY(t.fake.dialogs.shown.isEmpty());

    // The shipped help text fills the page; "Close" hides it.
    TestOwner s;
    // A second owner gives this part its own page, so the text written above cannot show up in it.
    s.copyData({"ReadSQSO.txt"});
    Form5* shippedPage = s.owner.window<Form5>();
    shippedPage->show();
    QVERIFY(shippedPage->findChild<QPlainTextEdit*>("Text1")->toPlainText().startsWith(
        "ZR State QSO Party"));
    shippedPage->findChild<QPushButton*>("Command1")->click();
    QVERIFY(!shippedPage->isVisible());
}

void TestHelpColour::helpPageClosesFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestHelpColour::helpPageClosesFromTheKeyboard()
{
    QFETCH(int, key);
    TestOwner t;
    t.writeStationFile("ReadSQSO.txt", "Help\r\n");
    Form5* page = t.owner.window<Form5>();
    page->show();
    page->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(page, StateWaitMs));
    // The button has the focus on opening, so a key can close the page without the mouse.
    QCOMPARE(QApplication::focusWidget(), page->findChild<QPushButton*>("Command1"));

    // Typing into the text changes nothing.
    auto* text = page->findChild<QPlainTextEdit*>("Text1");
    text->setFocus();
    QTest::keyClicks(text, "xyz");
    QCOMPARE(text->toPlainText(), QString("Help\n"));
    // Tab has to leave the text box and not be typed into it; otherwise the closing key would
    // never reach the button.
    QTest::keyClick(text, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page->findChild<QPushButton*>("Command1"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY(!page->isVisible());
}

void TestHelpColour::helpPageWithoutFileIsEmpty()
{
    // No help file is written here: the page must still open, empty and without a message to the
    // operator.
    TestOwner t;
    Form5* page = t.owner.window<Form5>();
    QCOMPARE(page->findChild<QPlainTextEdit*>("Text1")->toPlainText(), QString());
    QVERIFY(t.fake.dialogs.shown.isEmpty());
}

void TestHelpColour::helpPageReadsAfreshEachOpening()
{
    TestOwner t;
    t.writeStationFile("ReadSQSO.txt", "first\r\n");
    // The first window reads "first" and is then unloaded, so the next request has to build a new
    // one. Without the unload this would not test a second opening.
    t.owner.unload(t.owner.window<Form5>());
    t.writeStationFile("ReadSQSO.txt", "second\r\n");
    QCOMPARE(t.owner.window<Form5>()->findChild<QPlainTextEdit*>("Text1")->toPlainText(),
             QString("second\n"));
}

void TestHelpColour::helpPageScaledAndCentred()
{
    TestOwner t;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The page is laid out for a 640 x 480 screen and stretched by a separate ratio each way. On
    // 1920 x 1080, wr is 3 and hr is 2.25, which gives a page of 1545 x 900 with its top 90 pixels
    // below the screen's.
    const double wr = screen.width() / 640.0;
    const double hr = screen.height() / 480.0;
    Form5* page = t.owner.window<Form5>();
    QCOMPARE(page->width(), qRound(515 * wr));
    QCOMPARE(page->height(), qRound(400 * hr));
    QCOMPARE(page->y(), screen.y() + (screen.height() - page->height()) / 2);
    auto* button = page->findChild<QPushButton*>("Command1");
    QCOMPARE(button->geometry(), QRect(qRound(216 * wr), qRound(360 * hr), qRound(81 * wr),
                                       qRound(25 * hr)));
    // The font follows the smaller ratio, so captions still fit in the tighter direction: on 1920
    // x 1080 that is 8.25 * 2.25 = 18.5625 points.
    QCOMPARE(button->font().pointSizeF(), 8.25 * std::min(wr, hr));
}

void TestHelpColour::colourDialogShowsCurrentColours()
{
    TestOwner t;
    // Preferences hold colours with red in the lowest byte and blue in the third, the reverse of
    // the usual RRGGBB. So 0x0000FF is pure red, and 0x800000 is blue at 128.
    t.owner.prefs.WorkedColor = 0x0000FF;      // red
    t.owner.prefs.RemainingColor = 0x800000;   // dark blue
    Form6* dlg = t.owner.window<Form6>();
    QCOMPARE(dlg->windowTitle(), QString(" Modify Multiplier Color Selections"));
    QCOMPARE(dlg->findChild<QLabel*>("Label1")->palette().color(QPalette::WindowText),
             QColor(255, 0, 0));
    QCOMPARE(dlg->findChild<QLabel*>("Label2")->palette().color(QPalette::WindowText),
             QColor(0, 0, 128));
    QCOMPARE(dlg->findChild<QPushButton*>("Command1")->text(), QString("Change \"Remaining\" Color"));
}

void TestHelpColour::colourButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("remaining chosen") << "Command1" << false;
    QTest::newRow("remaining cancelled") << "Command1" << true;
    QTest::newRow("worked chosen") << "Command3" << false;
    QTest::newRow("worked cancelled") << "Command3" << true;
}

void TestHelpColour::colourButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, cancelled);
    TestOwner t;
    t.owner.prefs.WorkedColor = 0x00FFFF;
    t.owner.prefs.RemainingColor = 0x00FF00;
    Form6* dlg = t.owner.window<Form6>();
    // An empty optional plays the operator cancelling the picker; a value plays the colour chosen.
    t.fake.dialogs.colorAnswers.enqueue(cancelled ? std::nullopt
                                                  : std::optional<std::uint32_t>(0xFF8040));
    dlg->findChild<QPushButton*>(button)->click();

    // The picker opens with black selected.
    QCOMPARE(t.fake.dialogs.shown.size(), 1);
    QCOMPARE(t.fake.dialogs.shown.first().kind, QString("color"));
    QCOMPARE(t.fake.dialogs.shown.first().text, QString("0"));

    const bool remaining = button == "Command1";
    // After a cancel the preference keeps its starting value. For "remaining cancelled" that is
    // 0x00FF00; for "remaining chosen" it is 0xFF8040.
    const std::int32_t expected = cancelled ? (remaining ? 0x00FF00 : 0x00FFFF) : 0xFF8040;
    QCOMPARE(remaining ? t.owner.prefs.RemainingColor : t.owner.prefs.WorkedColor, expected);
    // The other preference must keep its own starting value, which catches a button that writes to
    // the wrong one.
    QCOMPARE(remaining ? t.owner.prefs.WorkedColor : t.owner.prefs.RemainingColor,
             remaining ? 0x00FFFF : 0x00FF00);
    // Label2 is the sample for remaining multipliers and Label1 for worked ones; it must match the
    // preference after a cancel as well.
    auto* sample = dlg->findChild<QLabel*>(remaining ? "Label2" : "Label1");
    QCOMPARE(sample->palette().color(QPalette::WindowText), Form6::colorFromBgr(expected));
}

void TestHelpColour::doneHidesWithoutSaving()
{
    TestOwner t;
    Form6* dlg = t.owner.window<Form6>();
    dlg->show();
    dlg->findChild<QPushButton*>("Command6")->click();
    QVERIFY(!dlg->isVisible());
    // Closing with this button must leave no preferences file behind.
    QVERIFY(!QFile::exists(t.stationFile("QSOpref.txt")));
}

QTEST_MAIN(TestHelpColour)
#include "tst_helpcolour.moc"
