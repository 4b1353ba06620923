// Code practice: the random groups, and the window sending through the CW
// keyer, read back from the recording key line (RTS of COM 1 at 20 WPM)
// or from the in-process WinKey keyer: Send, Stop, the refused close, keys
// typed live, pasted text, and the CW keyer's "Send Code Practice".

#include "keying/CWFrm.h"
#include "keying/CodePractice.h"
#include "keying/frmCodePractice.h"
#include "tests/support/Controls.h"
#include "tests/support/KeyedText.h"
#include "tests/support/TestOwner.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace zr;

namespace {

constexpr int Rts = 1;
constexpr int WinKey = 5;

// The CW keyer keying RTS of COM 1 at 20 WPM, or handing to the WinKey
// keyer on COM 3; the code practice window shown when asked.
struct Practice {
    TestOwner t;
    int path;
    CWFrm* cw = nullptr;
    frmCodePractice* p = nullptr;

    explicit Practice(int path, bool showPractice = true) : path(path)
    {
        t.makeUserFolders();
        t.owner.keying.WinKeyComPort = 3;
        cw = t.owner.window<CWFrm>();
        child<QLineEdit>(cw, "Text10")->setText("1");
        child<QLineEdit>(cw, "Text11")->setText("20");
        child<QRadioButton>(cw, path == WinKey ? "Option5" : "Option1")->setChecked(true);
        if (showPractice) {
            p = t.owner.window<frmCodePractice>();
            p->show();
            p->activateWindow();
            if (!QTest::qWaitForWindowActive(p, StateWaitMs))
                qFatal("the practice window never became active");
        }
    }
    QPlainTextEdit* text(const char* name) const { return child<QPlainTextEdit>(p, name); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(p, name); }
    void click(const char* name) const { child<QPushButton>(p, name)->click(); }
    // Runs at every character the keyer's own send loop has keyed (n from 1).
    void onKeyed(std::function<void(int)> f)
    {
        cw->sender().yield = [f, n = 0]() mutable {
            f(++n);
            QCoreApplication::processEvents();
        };
    }
    // What went out: decoded from the key line, or the keyer's characters.
    QString sent() const
    {
        if (path != WinKey)
            return decodeKeyDowns(keyDowns(t.fake.keyLines.changes, KeyLineId::Rts), 60);
        QString out;
        for (const QString& call : t.fake.winKeyers.calls)
            if (call.startsWith("char "))
                out += QChar(call.mid(5).toInt());
        return out;
    }
};

// Uniform numbers played back in turn.
struct Scripted {
    QList<double> values;
    int next = 0;
    double operator()() { return values.at(next++ % values.size()); }
};

} // namespace

class TestCodePractice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generate_data();
    void generate();
    void generateInWindow();

    void send_data();
    void send();
    void editsWhileSending_data();
    void editsWhileSending();
    void stopEndsSending_data();
    void stopEndsSending();
    void closeWhileSending_data();
    void closeWhileSending();
    void keyboardBox_data();
    void keyboardBox();
    void backspaceWhileKeying();
    void composedKeys_data();
    void composedKeys();
    void controlKeysNeverReachTheKeyer_data();
    void controlKeysNeverReachTheKeyer();
    void pastedTextKeepsItsCase();
    void speedAndClearButtons();
    void sendCodePracticeShowsAndUnloads();
    void closesOverASendLoopHeldBeneath();
};

void TestCodePractice::generate_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<bool>("lettersOnly");
    QTest::addColumn<QList<double>>("randoms");   // empty: a seeded generator
    QTest::addColumn<QString>("groupsAfter");
    QTest::addColumn<QString>("charsAfter");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("size");
    const QList<double> seeded;
    QTest::newRow("letters only, 3 of 4") << "3" << "4" << true << seeded << "3" << "4"
                                          << "([A-Z]{4} ){3}" << 15;
    QTest::newRow("all, 10 of 5") << "10" << "5" << false << seeded << "10" << "5"
                                  << "([A-Z0-9.,?/-]{5} ){10}" << 60;
    // floor(n * r) + 1: the first symbol, the last, and never past it.
    QTest::newRow("letters, ends of the table") << "1" << "3" << true << QList<double>{0.0, 25.5 / 26, 0.99999999}
                                                << "1" << "3" << "AZZ " << 4;
    QTest::newRow("all, ends of the table") << "1" << "5" << false
                                            << QList<double>{26.0 / 41, 36.0 / 41, 39.5 / 41, 0.99999999, 1.0}
                                            << "1" << "5" << "0\\./-- " << 6;
    QTest::newRow("groups not a number") << "ab" << "1" << true << QList<double>{0.0} << "10" << "1"
                                         << "(A ){10}" << 20;
    QTest::newRow("characters not a number") << "2" << "" << true << QList<double>{0.0} << "2" << "5"
                                             << "(AAAAA ){2}" << 12;
    QTest::newRow("&H hex is a number") << "&H2" << "1" << true << QList<double>{0.0} << "&H2" << "1"
                                        << "(A ){2}" << 4;
    QTest::newRow("fraction: whole groups only") << "2.5" << "1.9" << true << QList<double>{0.0} << "2.5"
                                                 << "1.9" << "(A ){2}" << 4;
    QTest::newRow("0 groups") << "0" << "5" << true << seeded << "0" << "5" << "" << 0;
    QTest::newRow("0 characters: blanks") << "3" << "0" << true << seeded << "3" << "0" << "   " << 3;
    QTest::newRow("negative characters: blanks") << "2" << "-4" << true << seeded << "2" << "-4" << "  " << 2;
    QTest::newRow("99999 of 99999 stops at 65535") << "99999" << "99999" << true << seeded << "99999"
                                                   << "99999" << "[A-Z ]{65535}" << 65535;
    QTest::newRow("a huge count of empty groups ends") << "1E300" << "0" << true << seeded << "1E300" << "0"
                                                       << " {65535}" << 65535;
    QTest::newRow("9363 of 6 cut in the last group") << "9363" << "6" << true << seeded << "9363" << "6"
                                                     << "(?:[A-Z]{6} )++[A-Z]" << 65535;
}

void TestCodePractice::generate()
{
    QFETCH(QString, groups);
    QFETCH(QString, chars);
    QFETCH(bool, lettersOnly);
    QFETCH(QList<double>, randoms);
    QFETCH(QString, groupsAfter);
    QFETCH(QString, charsAfter);
    QFETCH(QString, pattern);
    QFETCH(int, size);
    PracticeRandom seeded(12345);
    Scripted scripted{randoms};
    const PracticeGroups g = randoms.isEmpty() ? generatePractice(groups, chars, lettersOnly, std::ref(seeded))
                                               : generatePractice(groups, chars, lettersOnly, std::ref(scripted));
    QCOMPARE(g.groupsText, groupsAfter);
    QCOMPARE(g.charsText, charsAfter);
    QCOMPARE(g.text.size(), size);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(g.text).hasMatch(),
             qPrintable(g.text.left(80)));
}

void TestCodePractice::generateInWindow()
{
    Practice s(Rts);
    child<QRadioButton>(s.p, "Option1")->click();   // Letters Only
    s.box("Text3")->setText("3");
    s.box("Text4")->setText("4");
    s.click("Command2");
    QVERIFY(QRegularExpression("^([A-Z]{4} ){3}$").match(s.text("Text1")->toPlainText()).hasMatch());

    child<QRadioButton>(s.p, "Option2")->click();   // All
    s.box("Text3")->setText("ten");
    s.box("Text4")->setText("x");
    s.click("Command2");
    QCOMPARE(s.box("Text3")->text(), QString("10"));
    QCOMPARE(s.box("Text4")->text(), QString("5"));
    QVERIFY(QRegularExpression("^([A-Z0-9.,?/-]{5} ){10}$").match(s.text("Text1")->toPlainText()).hasMatch());
}

void TestCodePractice::send_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("key line") << Rts << "CQ DE K0ZZ" << "CQ DE K0ZZ";
    QTest::newRow("WinKey") << WinKey << "CQ DE K0ZZ" << "CQ DE K0ZZ";
    QTest::newRow("key line, empty box") << Rts << "" << "";
    QTest::newRow("WinKey, empty box") << WinKey << "" << "";
    // A line end or a tab would be a command to the keyer: echoed, never sent.
    QTest::newRow("key line, lines and tabs") << Rts << "CQ\tDE\nK0ZZ" << "CQDEK0ZZ";
    QTest::newRow("WinKey, lines and tabs") << WinKey << "CQ\tDE\nK0ZZ" << "CQDEK0ZZ";
}

void TestCodePractice::send()
{
    QFETCH(int, path);
    QFETCH(QString, text);
    QFETCH(QString, sent);
    Practice s(path);
    s.text("Text1")->setPlainText(text);
    s.box("Text3")->setFocus();
    s.click("Command3");
    QCOMPARE(s.sent(), sent);
    QCOMPARE(s.text("Text2")->toPlainText(), text);
    QCOMPARE(s.text("Text1")->toPlainText(), text);
    QCOMPARE(s.text("Text1")->textCursor().position(), text.size());
    QCOMPARE(QApplication::focusWidget(), s.text("Text1"));
    QVERIFY(s.t.owner.keying.CwSendBuffer.isEmpty());
    QCOMPARE(s.t.owner.keying.CwSending, 0);
}

void TestCodePractice::editsWhileSending_data()
{
    QTest::addColumn<QString>("edited");   // the text after the second character
    QTest::addColumn<QString>("sent");
    QTest::newRow("text added is sent") << "TEST DE" << "TEST DE";
    QTest::newRow("text cut before the place ends it") << "T" << "TE";
    QTest::newRow("text cut after the place") << "TES" << "TES";
}

void TestCodePractice::editsWhileSending()
{
    QFETCH(QString, edited);
    QFETCH(QString, sent);
    Practice s(Rts);
    s.text("Text1")->setPlainText("TEST");
    s.onKeyed([&](int n) {
        if (n == 2)
            s.text("Text1")->setPlainText(edited);
    });
    s.click("Command3");
    QCOMPARE(s.sent(), sent);
    QCOMPARE(s.text("Text2")->toPlainText(), sent);
}

void TestCodePractice::stopEndsSending_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("key line") << Rts;
    QTest::newRow("WinKey") << WinKey;
}

// Stop, clicked once events run after the first character: that character
// is finished, no other is taken, and a WinKey keyer is not cleared.
void TestCodePractice::stopEndsSending()
{
    QFETCH(int, path);
    Practice s(path);
    s.text("Text1")->setPlainText("CQ TEST");
    QTimer::singleShot(0, s.p, [&] { s.click("Command4"); });
    s.click("Command3");
    QCOMPARE(s.sent(), QString("C"));
    QCOMPARE(s.text("Text2")->toPlainText(), QString("C"));
    QVERIFY(s.t.owner.keying.CwSendBuffer.isEmpty());
    QVERIFY(!s.t.fake.winKeyers.calls.contains("clearbuf"));
    QCOMPARE(s.text("Text1")->toPlainText(), QString("CQ TEST"));
}

void TestCodePractice::closeWhileSending_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("firstCloseRefused");
    QTest::newRow("key line: refused, sending stops") << Rts << true;
    QTest::newRow("WinKey: closes, sending stops") << WinKey << false;
}

void TestCodePractice::closeWhileSending()
{
    QFETCH(int, path);
    QFETCH(bool, firstCloseRefused);
    Practice s(path);
    s.text("Text1")->setPlainText("CQ TEST");
    bool closed = false, visible = false;
    QTimer::singleShot(0, s.p, [&] {
        closed = s.p->close();
        visible = s.p->isVisible();
    });
    s.click("Command3");
    QCOMPARE(closed, !firstCloseRefused);
    QCOMPARE(visible, firstCloseRefused);
    QCOMPARE(s.sent(), QString("C"));
    QVERIFY(s.t.owner.keying.CwSendBuffer.isEmpty());
    if (firstCloseRefused)
        QVERIFY(s.p->close());   // the send loop has ended: a second close goes through
    QVERIFY(!s.p->isVisible());
}

void TestCodePractice::keyboardBox_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("key line") << Rts;
    QTest::newRow("WinKey") << WinKey;
}

// Typed keys go out at once, upper case, echoed; the box stays empty.
// Backspace after they have gone takes back the echo only.
void TestCodePractice::keyboardBox()
{
    QFETCH(int, path);
    Practice s(path);
    QLineEdit* kb = s.box("Text5");
    kb->setFocus();
    QTest::keyClicks(kb, "cq 5");
    QCOMPARE(s.sent(), QString("CQ 5"));
    QCOMPARE(s.text("Text2")->toPlainText(), QString("CQ 5"));
    QCOMPARE(kb->text(), QString());
    QTest::keyClick(kb, Qt::Key_Backspace);
    QCOMPARE(s.text("Text2")->toPlainText(), QString("CQ "));
    QVERIFY(s.t.owner.keying.CwSendBuffer.isEmpty());
    QCOMPARE(s.sent(), QString("CQ 5"));
    QVERIFY(!s.t.fake.winKeyers.calls.contains("backspace"));
}

// Keys typed while a character is keyed join the buffer; Backspace takes
// the last one back before it goes.
void TestCodePractice::backspaceWhileKeying()
{
    Practice s(Rts);
    QLineEdit* kb = s.box("Text5");
    kb->setFocus();
    s.onKeyed([&](int n) {
        if (n == 1) {
            QTest::keyClicks(kb, "bc");
            QTest::keyClick(kb, Qt::Key_Backspace);
        }
    });
    QTest::keyClick(kb, Qt::Key_A);
    QCOMPARE(s.sent(), QString("AB"));
    QCOMPARE(s.text("Text2")->toPlainText(), QString("AB"));
    QCOMPARE(s.t.owner.keying.CwSending, 0);
}

// A character composed from several keys (a dead key, a compose sequence)
// arrives committed whole rather than as a key press: it goes out like a
// typed key, and the box stays empty.
void TestCodePractice::composedKeys_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("key line") << Rts;
    QTest::newRow("WinKey") << WinKey;
}

void TestCodePractice::composedKeys()
{
    QFETCH(int, path);
    Practice s(path);
    QLineEdit* kb = s.box("Text5");
    kb->setFocus();
    QInputMethodEvent composing(QStringLiteral("'"), {});
    QCoreApplication::sendEvent(kb, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("?e"));
    QCoreApplication::sendEvent(kb, &committed);
    QCOMPARE(kb->text(), QString());
    QCOMPARE(s.text("Text2")->toPlainText(), QString("?E"));
    QCOMPARE(s.sent(), QString("?E"));
    QVERIFY(s.t.owner.keying.CwSendBuffer.isEmpty());
}

void TestCodePractice::controlKeysNeverReachTheKeyer_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << "n";
    QTest::newRow("Ctrl+N as its code") << int(Qt::Key_N) << int(Qt::ControlModifier) << "\x0e";
    QTest::newRow("code 14 without Ctrl") << int(Qt::Key_unknown) << int(Qt::NoModifier) << "\x0e";
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r";
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "\x1b";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "v";
}

void TestCodePractice::controlKeysNeverReachTheKeyer()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    Practice s(WinKey);
    QGuiApplication::clipboard()->setText("TEST");
    QLineEdit* kb = s.box("Text5");
    kb->setFocus();
    QTest::sendKeyEvent(QTest::Click, kb, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(kb, Qt::Key_E);
    QCOMPARE(s.t.fake.winKeyers.calls.filter(QRegularExpression("^(char|mode|clearbuf)")),
             (QStringList{"mode 0", "char 69"}));   // the settings after opening, then "E"
    QCOMPARE(s.text("Text2")->toPlainText(), QString("E"));
    QCOMPARE(kb->text(), QString());
    QVERIFY(s.p->isVisible());
}

void TestCodePractice::pastedTextKeepsItsCase()
{
    Practice s(WinKey);
    QGuiApplication::clipboard()->setText("cq de k0zz");
    s.text("Text1")->setPlainText("OLD");
    s.click("Command1");
    QCOMPARE(s.text("Text1")->toPlainText(), QString("cq de k0zz"));
    s.click("Command3");
    QCOMPARE(s.sent(), QString("cq de k0zz"));
    QCOMPARE(s.text("Text2")->toPlainText(), QString("cq de k0zz"));

    // Letters typed into the box go in as capitals.
    s.text("Text1")->clear();
    s.text("Text1")->setFocus();
    QTest::keyClicks(s.text("Text1"), "tu 5nn");
    QCOMPARE(s.text("Text1")->toPlainText(), QString("TU 5NN"));
}

void TestCodePractice::speedAndClearButtons()
{
    Practice s(Rts);
    QLabel* wpm = child<QLabel>(s.p, "Label8");
    QCOMPARE(wpm->text(), QString("20"));
    s.click("Command7");
    QCOMPARE(wpm->text(), QString("21"));
    QCOMPARE(child<QLineEdit>(s.cw, "Text11")->text(), QString("21"));
    s.click("Command8");
    s.click("Command8");
    QCOMPARE(wpm->text(), QString("19"));
    QCOMPARE(child<QLineEdit>(s.cw, "Text11")->text(), QString("19"));

    s.text("Text1")->setPlainText("TO SEND");
    s.text("Text2")->setPlainText("SENT");
    s.click("Command6");
    QCOMPARE(s.text("Text1")->toPlainText(), QString());
    QCOMPARE(s.text("Text2")->toPlainText(), QString("SENT"));
    s.click("Command5");
    QCOMPARE(s.text("Text2")->toPlainText(), QString());
}

// "Send Code Practice" shows the window modally from its design texts; a
// close while the key line keys a character is refused, the next one goes,
// and the window is unloaded with the send buffer emptied.
void TestCodePractice::sendCodePracticeShowsAndUnloads()
{
    Practice s(Rts, false);
    s.cw->show();
    bool modal = false, refused = false;
    QStringList designTexts;
    QTimer::singleShot(0, s.cw, [&] {
        frmCodePractice* p = s.t.owner.window<frmCodePractice>();
        s.p = p;
        modal = p->isVisible() && p->isModal() && p->windowTitle() == "On the Air Code Practice";
        designTexts << s.box("Text3")->text() << s.box("Text4")->text()
                    << (child<QRadioButton>(p, "Option2")->isChecked() ? "All" : "Letters Only")
                    << child<QLabel>(p, "Label8")->text();
        s.box("Text3")->setText("3");
        s.text("Text1")->setPlainText("CQ");
        s.onKeyed([&](int n) {
            if (n == 1)
                refused = !p->close() && p->isVisible();
        });
        s.click("Command3");
        p->close();
    });
    child<QPushButton>(s.cw, "Command7")->click();
    QVERIFY(modal);
    QCOMPARE(designTexts, (QStringList{"10", "5", "All", "20"}));
    QVERIFY(refused);
    QCOMPARE(s.sent(), QString("C"));
    QVERIFY(!s.t.owner.isLoaded<frmCodePractice>());
    QVERIFY(s.t.owner.keying.CwSendBuffer.isEmpty());

    // Shown again: loaded afresh.
    QString groups;
    QTimer::singleShot(0, s.cw, [&] {
        frmCodePractice* p = s.t.owner.window<frmCodePractice>();
        groups = child<QLineEdit>(p, "Text3")->text();
        p->close();
    });
    child<QPushButton>(s.cw, "Command7")->click();
    QCOMPARE(groups, QString("10"));
}

// The CW keyer window opened from the menu while a message is being keyed:
// that send loop waits beneath the modal window and cannot end before it
// closes, so the window is not held open by it - the first close is
// refused, the second goes through.
void TestCodePractice::closesOverASendLoopHeldBeneath()
{
    Practice s(Rts, false);
    s.cw->show();
    s.t.owner.keying.CwSending = 1;
    s.t.owner.keying.CwSendBuffer = "CQ TEST";
    bool firstRefused = false, secondClosed = false;
    QTimer::singleShot(0, s.cw, [&] {
        frmCodePractice* p = s.t.owner.window<frmCodePractice>();
        firstRefused = !p->close() && p->isVisible();
        secondClosed = p->close();
        if (!secondClosed) {   // never left open for good
            s.t.owner.keying.CwSending = 0;
            p->close();
        }
    });
    child<QPushButton>(s.cw, "Command7")->click();
    QVERIFY(firstRefused);
    QVERIFY(secondClosed);
    QVERIFY(!s.t.owner.isLoaded<frmCodePractice>());
    QVERIFY(s.t.owner.keying.CwSendBuffer.isEmpty());
}

QTEST_MAIN(TestCodePractice)
#include "tst_codepractice.moc"
