/*
 * Tests the filters that vet single typed keys and the checks applied to whole texts. A key filter
 * takes the key code by reference and either leaves it, replaces it or sets it to 0 to drop the
 * key, so one table can run all of them through a shared function pointer type. The key filters
 * look at one character without its surroundings; whether the finished text is a number is a
 * separate question, answered by isNumericText.
 */
#include "logging/PostContest.h"
#include "ui/KeyFilters.h"

#include <QtTest>

using namespace zr;

using Filter = void (*)(int&);
// Lets QTest carry a function pointer as a data column; addColumn and QFETCH need the type to be
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(Filter)

class TestKeyFilters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filters_data();
    void filters();
    void numericText_data();
    void numericText();
    void pastedTextLosesQuotes();
};

void TestKeyFilters::filters_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    const Filter upper = UpperCaseKey, digits = DigitsOnlyKey, num = NumBerr, quotes = DropQuoteKey,
                 time = postConTimeKey, date = postConDateKey;
    QTest::newRow("upper a") << upper << int('a') << int('A');
    QTest::newRow("upper z") << upper << int('z') << int('Z');
    QTest::newRow("upper keeps capital") << upper << int('Q') << int('Q');
    QTest::newRow("upper keeps Tab") << upper << KeyTab << KeyTab;
    QTest::newRow("upper keeps digit") << upper << int('7') << int('7');
    // The brace and the backquote are the direct neighbours of z and a in ASCII (0x7B after 0x7A,
    // 0x60 before 0x61), so a range that is one too wide fails here.
    QTest::newRow("upper keeps brace after z") << upper << int('{') << int('{');
    QTest::newRow("upper keeps backquote before a") << upper << int('`') << int('`');
    QTest::newRow("digits 0") << digits << int('0') << int('0');
    QTest::newRow("digits 9") << digits << int('9') << int('9');
    QTest::newRow("digits Backspace") << digits << KeyBackspace << KeyBackspace;
    QTest::newRow("digits drop Enter") << digits << KeyEnter << 0;
    QTest::newRow("digits drop minus") << digits << int('-') << 0;
    // Slash (0x2F) and colon (0x3A) sit just outside the digits 0x30 to 0x39 and check both ends
    // of that range.
    QTest::newRow("digits drop slash") << digits << int('/') << 0;
    QTest::newRow("digits drop colon") << digits << int(':') << 0;
    QTest::newRow("digits drop letter") << digits << int('a') << 0;
    QTest::newRow("numeric minus") << num << int('-') << int('-');
    QTest::newRow("numeric point") << num << int('.') << int('.');
    // Slash passes as a key although isNumericText refuses "5/2": a text made only of accepted
    // keys need not be a number.
    QTest::newRow("numeric slash") << num << int('/') << int('/');
    QTest::newRow("numeric digit") << num << int('5') << int('5');
    QTest::newRow("numeric Backspace") << num << KeyBackspace << KeyBackspace;
    // Minus, point, slash and the digits run without a gap from 0x2D to 0x39. Comma (0x2C) and
    // colon (0x3A) are the codes on either side.
    QTest::newRow("numeric drop comma") << num << int(',') << 0;
    QTest::newRow("numeric drop colon") << num << int(':') << 0;
    QTest::newRow("numeric drop plus") << num << int('+') << 0;
    // The reverse case to the slash: e cannot be typed through this filter, yet "1e5" counts as
    // numeric, so such a text has to come in another way, such as a paste.
    QTest::newRow("numeric drop letter e") << num << int('e') << 0;
    QTest::newRow("numeric drop Enter") << num << KeyEnter << 0;
    QTest::newRow("preview drops apostrophe") << quotes << KeyApostrophe << 0;
    QTest::newRow("preview drops double quote") << quotes << KeyDoubleQuote << 0;
    QTest::newRow("preview keeps letter") << quotes << int('a') << int('a');
    QTest::newRow("preview keeps backquote") << quotes << int('`') << int('`');
    QTest::newRow("time colon") << time << int(':') << int(':');
    QTest::newRow("time digit") << time << int('4') << int('4');
    QTest::newRow("time Backspace") << time << KeyBackspace << KeyBackspace;
    // Time and date differ in their separator: each accepts its own, colon or slash, and drops the
    // other's.
    QTest::newRow("time drops slash") << time << int('/') << 0;
    QTest::newRow("time drops point") << time << int('.') << 0;
    QTest::newRow("time drops letter") << time << int('a') << 0;
    QTest::newRow("date slash") << date << int('/') << int('/');
    QTest::newRow("date digit") << date << int('0') << int('0');
    QTest::newRow("date Backspace") << date << KeyBackspace << KeyBackspace;
    QTest::newRow("date drops colon") << date << int(':') << 0;
    QTest::newRow("date drops minus") << date << int('-') << 0;
    QTest::newRow("date drops point") << date << int('.') << 0;
}

void TestKeyFilters::filters()
{
    QFETCH(Filter, filter);
    QFETCH(int, key);
    QFETCH(int, result);
    // The filter changes the local copy in place. For "upper a", key goes in as 97 and comes out
    // as 65.
    filter(key);
    QCOMPARE(key, result);
}

void TestKeyFilters::numericText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("whole") << "5" << true;
    QTest::newRow("negative fraction") << "-4.5" << true;
    QTest::newRow("leading point") << ".5" << true;
    // A point needs a digit on at least one side: "5." and ".5" pass, "." alone does not.
    QTest::newRow("trailing point") << "5." << true;
    QTest::newRow("blanks around") << " 75 " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("slash") << "5/2" << false;
    QTest::newRow("minus alone") << "-" << false;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("minus inside") << "5-2" << false;
    QTest::newRow("exponent") << "1e5" << true;
    // Both the number and its exponent may carry a sign, but the exponent must be whole and have
    // at least one digit, as the rows below show.
    QTest::newRow("signed exponent after a fraction") << "+.5E-3" << true;
    QTest::newRow("exponent without digits") << "1e" << false;
    QTest::newRow("exponent alone") << "e5" << false;
    QTest::newRow("fraction in the exponent") << "1e5.5" << false;
    QTest::newRow("tab and line end around") << "\t7\r\n" << true;
    // The escape takes exactly four hex digits, so this is U+00A0 followed by 7.
    // QString::trimmed() would remove that space, so trimming with it before the check would
    // wrongly let this text pass.
    QTest::newRow("no-break space around") << QString::fromUtf16(u"\u00a07") << false;
    // These are Arabic-Indic digits. QChar::isDigit() accepts them, so the check has to compare
    // with 0 to 9 instead.
    QTest::newRow("digits of another script") << QString::fromUtf16(u"\u0661\u0662") << false;
}

void TestKeyFilters::numericText()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(isNumericText(text), numeric);
}

void TestKeyFilters::pastedTextLosesQuotes()
{
    // Both kinds of quote go, while the spaces around them stay.
    QCOMPARE(stripQuotes(QStringLiteral("O'Brien \"ZR\" Co")), QStringLiteral("OBrien ZR Co"));
    QCOMPARE(stripQuotes(QStringLiteral("W1AW")), QStringLiteral("W1AW"));
}

// Runs without an application object, which is enough for plain functions; a test that creates
// widgets here would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestKeyFilters)
#include "tst_keyfilters.moc"
