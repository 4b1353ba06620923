// Morse elements, word space, unit lengths, the loop calibration and the
// macros of a message.

#include "keying/CwSender.h"
#include "keying/MorseTiming.h"
#include "logstore/RefTables.h"

#include <QtTest>

using namespace zr;

// Checks the pure functions and the small deadline class behind keying, with no port, sound or
// window involved. Each slot ending in _data fills a table, and Qt Test runs the slot of the same
// name without that ending once per row, which fetches its columns by name. Elements are strings
// in which 1 is a unit with the key down and 0 a unit with it up; timelines and deadlines are
// built on such units. Slots share no state, so they can run in any order or alone.
class TestMorseTiming : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elements_data();
    void elements();
    void spaceAfterWordSpace_data();
    void spaceAfterWordSpace();
    void unitsAndSleeps_data();
    void unitsAndSleeps();
    void loopCalibration();
    void timelineJoinsUnits();
    void runningDeadlines_data();
    void runningDeadlines();
    void macros_data();
    void macros();
    void callHoldingItsOwnMacroEnds();
};

// Dots and dashes as written in the international code, so that every
// element string is checked against an independent spelling of it.
static QString fromMorse(const char* morse)
{
    // A dot is one unit down and a dash three, each followed by one unit up. For ".-" this gives
    // "10", then "1110", then "00": "10111000".
    QString s;
    for (const char* p = morse; *p; ++p)
        s += *p == '-' ? "1110" : "10";
    // The last element already ended with one unit up; two more make the three-unit gap between
    // characters.
    return s + "00";
}

void TestMorseTiming::elements_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("elements");
    static const char* const letters[] = {
        ".-", "-...", "-.-.", "-..", ".", "..-.", "--.", "....", "..", ".---", "-.-", ".-..", "--",
        "-.", "---", ".--.", "--.-", ".-.", "...", "-", "..-", "...-", ".--", "-..-", "-.--", "--.."};
    static const char* const digits[] = {"-----", ".----", "..---", "...--", "....-",
                                         ".....", "-....", "--...", "---..", "----."};
    // The index is the letter, so the table must stay in order from A to Z. Both cases are
    // expected to give the same elements.
    for (int i = 0; i < 26; ++i) {
        const QChar c('A' + i);
        QTest::newRow(qPrintable(QString(c))) << QString(c) << fromMorse(letters[i]);
        QTest::newRow(qPrintable(QString(c.toLower()))) << QString(c.toLower()) << fromMorse(letters[i]);
    }
    // Here the index is the digit itself, so the five dashes of zero come first.
    for (int i = 0; i < 10; ++i)
        QTest::newRow(qPrintable(QString(QChar('0' + i)))) << QString(QChar('0' + i)) << fromMorse(digits[i]);
    // The rows as the keyer spells them, character for character.
    const struct { const char* c; const char* e; } rows[] = {
        {" ", "00000000"},
        {".", "10111010111010111000"},
        {",", "1110111010101110111000"},
        {"?", "101011101110101000"},
        {"/", "1110101011101000"},
        {"-", "1110101010111000"},
        {"=", "1110101010111000"},
        {"[", "1011101011101000"},
        {"]", "101010111010111000"},
        {";", "111010111011101000"},
        {"\\", "111010111010101110101000"},
        {"!", ""},
        {"+", ""},
        {"\"", ""},
        {"\xe9", ""},
    };
    // Latin-1 keeps "\xe9" one character; read as UTF-8 that lone byte would be malformed. Rows
    // with an empty string are characters that key nothing at all, not even a gap.
    for (const auto& r : rows)
        QTest::newRow(qPrintable("char " + QString::fromLatin1(r.c))) << QString::fromLatin1(r.c)
                                                                     << QString::fromLatin1(r.e);
    // These literals don't pass through fromMorse, so a mistake in that helper can't hide here.
    QTest::newRow("A is 8 units") << "A" << "10111000";
    QTest::newRow("E is 4 units") << "E" << "1000";
}

void TestMorseTiming::elements()
{
    QFETCH(QString, character);
    QFETCH(QString, elements);
    QCOMPARE(cwElements(character.at(0)), elements);
}

void TestMorseTiming::spaceAfterWordSpace_data()
{
    QTest::addColumn<int>("wordSpace");
    QTest::addColumn<int>("units");
    QTest::newRow("0: eight units") << 0 << 8;
    QTest::newRow("2: ten") << 2 << 10;
    QTest::newRow("-3: five") << -3 << 5;
    // The setting is added to the eight units of a space. Here the sum is exactly zero; at -12 it
    // would be -4 and is held at zero.
    QTest::newRow("-8: none") << -8 << 0;
    QTest::newRow("-12: none") << -12 << 0;
}

void TestMorseTiming::spaceAfterWordSpace()
{
    QFETCH(int, wordSpace);
    QFETCH(int, units);
    QCOMPARE(keyedElements(' ', wordSpace), QString(units, '0'));
    QCOMPARE(keyedElements('E', wordSpace), QString("1000"));   // only a space changes
}

void TestMorseTiming::unitsAndSleeps_data()
{
    QTest::addColumn<double>("wpm");
    QTest::addColumn<double>("unitMs");
    QTest::addColumn<int>("sleepMs");
    QTest::newRow("20 WPM") << 20.0 << 60.0 << 60;
    QTest::newRow("13 WPM") << 13.0 << 1200.0 / 13 << 92;
    // A unit is 1200 / WPM milliseconds. This row and the next fix rounding of halves to the even
    // number: truncating would give 37 here, rounding halves up would give 13 there.
    QTest::newRow("32 WPM: 37.5 to the even 38") << 32.0 << 37.5 << 38;
    QTest::newRow("96 WPM: 12.5 to the even 12") << 96.0 << 12.5 << 12;
}

void TestMorseTiming::unitsAndSleeps()
{
    QFETCH(double, wpm);
    QFETCH(double, unitMs);
    QFETCH(int, sleepMs);
    QCOMPARE(cwUnitMs(wpm), unitMs);
    QCOMPARE(sleepUnitMs(cwUnitMs(wpm)), sleepMs);
    // The nanosecond value may exceed the exact unit by less than one nanosecond but never fall
    // below it.
    QVERIFY(cwUnitNs(wpm) >= unitMs * 1e6 && cwUnitNs(wpm) < unitMs * 1e6 + 1);
}

void TestMorseTiming::loopCalibration()
{
    double count = 0;
    QVERIFY(calibratedLoopCount(100, count));
    QCOMPARE(count, 3000000.0);
    // Faster multiplies by 0.9 and slower divides by 0.9, so one step back restores the count.
    // Multiplying by 1.1 instead would give 2970000.
    QCOMPARE(loopCountFaster(count), 2700000.0);
    QCOMPARE(loopCountSlower(2700000.0), 3000000.0);
    // A value unlike the earlier result shows that a failed calibration leaves the caller's count
    // untouched.
    count = 5000000;
    QVERIFY(!calibratedLoopCount(0, count));   // nothing measured: no result
    QCOMPARE(count, 5000000.0);
    QCOMPARE(loopPassesPerUnit(3000000, 20), 3000000.0);   // a 60 ms unit
}

void TestMorseTiming::timelineJoinsUnits()
{
    // At 60 ms a unit, E is one down and three up; the space's eight up units join that gap, 180 +
    // 480. T is three down and three up, and "+" adds nothing.
    const QVector<KeySpan> want = {{true, 60}, {false, 180 + 480}, {true, 180}, {false, 180}};
    QCOMPARE(keyTimeline("E T+", 20), want);
}

void TestMorseTiming::runningDeadlines_data()
{
    // Units of 60: "1@140" keys down at 140; "R" restarts the timeline.
    // Each unit's expected end follows in the second column.
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("ends");
    QTest::newRow("on time: E") << "1@0 0@60 0@120 0@180" << "60 120 180 240";
    QTest::newRow("the first edge starts the timeline") << "1@1000 0@1060" << "1060 1120";
    // The second dot was due at 120 and starts at 140. It still lasts 60, to 200, while its gap
    // ends on the original schedule at 240, 40 long.
    QTest::newRow("late key-down edge: the dot whole, the gap after it shorter")
        << "1@0 0@60 1@140 0@200" << "60 120 200 240";
    // Due at 120, the dot starts 45 late and ends at 225. Ending the gap at 240 would leave only
    // 15, so it gets 30, to 255; the next gap then runs 45, from 315 to 360, and is back on
    // schedule.
    QTest::newRow("a gap shortened to half its length at most, the rest from the next")
        << "1@0 0@60 1@165 0@225 1@255 0@315" << "60 120 225 255 315 360";
    // The first gap unit gets its minimum of 30, to 380, and the second ends on schedule at 420.
    QTest::newRow("a dash whole from its late edge")
        << "1@0 0@60 1@170 1@230 1@290 0@350 0@380" << "60 120 230 290 350 380 420";
    // The key is already down at 75, so the delay can't shorten the sound and the end stays at
    // 120.
    QTest::newRow("a key-down span late within itself keeps its edge")
        << "1@0 1@75 1@120 0@180" << "60 120 180 240";
    // The edge due at 120 comes 180 late, more than a unit, so 300 becomes the new start instead
    // of being caught up.
    QTest::newRow("held up longer than a unit: the timeline starts again")
        << "1@0 0@60 1@300 0@360" << "60 120 360 420";
    QTest::newRow("restart") << "1@0 0@60 R 1@90 0@150" << "60 120 150 210";
}

void TestMorseTiming::runningDeadlines()
{
    QFETCH(QString, units);
    QFETCH(QString, ends);
    // One object serves the whole row, because each deadline depends on the units before it.
    KeyDeadlines d;
    QStringList got;
    for (const QString& u : units.split(' ')) {
        if (u == "R") {
            d.restart();
            QVERIFY(!d.running());
            continue;
        }
        const qsizetype at = u.indexOf('@');
        got << QString::number(d.unit(u.left(at) == "1", 60, u.mid(at + 1).toLongLong()));
        QCOMPARE(d.end(), got.last().toLongLong());
    }
    QCOMPARE(got.join(' '), ends);
}

void TestMorseTiming::macros_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("rst");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("rstAfter");
    QTest::newRow("two calls, a blank between") << "$ $" << "W1AW" << "" << "" << "W1AW W1AW" << "";
    QTest::newRow("two calls, adjacent") << "$$ TU" << "W1AW" << "" << "" << "W1AWW1AW TU" << "";
    QTest::newRow("call trimmed") << "$ K" << " K0ZZ " << "" << "" << "K0ZZ K" << "";
    QTest::newRow("# removed") << "NR # TU" << "" << "" << "" << "NR  TU" << "";
    QTest::newRow("## leaves one #") << "A##B" << "" << "" << "" << "A#B" << "";
    // The last column is the report left in the keying state: what replaced the "*" is stored
    // back. Rows without "*" leave it as it was.
    QTest::newRow("* 599 becomes 5NN") << "UR *" << "" << "599" << "" << "UR 5NN" << "5NN";
    QTest::newRow("* empty becomes 5NN") << "UR *" << "" << "" << "" << "UR 5NN" << "5NN";
    QTest::newRow("* other sent as it is") << "UR *" << "" << "579" << "" << "UR 579" << "579";
    QTest::newRow("^ short form") << "QTH ^" << "" << "" << "ALDERWICK" << "QTH ALD" << "";
    QTest::newRow("^ without a shorter form") << "QTH ^" << "" << "" << "NOWHERE" << "QTH NOWHERE" << "";
    QTest::newRow("^ empty is removed") << "QTH ^ K" << "" << "" << "" << "QTH  K" << "";
    // The call goes in before "*" is handled, so a "*" inside it is replaced as well.
    QTest::newRow("* in the call is replaced later") << "$ K" << "W1*" << "" << "" << "W15NN K" << "5NN";
}

void TestMorseTiming::macros()
{
    QFETCH(QString, message);
    QFETCH(QString, call);
    QFETCH(QString, rst);
    QFETCH(QString, county);
    QFETCH(QString, sent);
    QFETCH(QString, rstAfter);
    CountyTable counties;
    // County entries count from 1. The names differ in case from the row's "ALDERWICK", so the
    // lookup must ignore case.
    counties.CountyCount = 1;
    counties.CountyAbbrev[1] = "ALD";
    counties.CountyName[1] = "Alderwick";
    KeyingState k;
    k.KeyingCall = call;
    k.KeyingRstSent = rst;
    k.KeyingCounty = county;
    QCOMPARE(expandCwMacros(message, k, counties), sent);
    QCOMPARE(k.KeyingRstSent, rstAfter);
}

void TestMorseTiming::callHoldingItsOwnMacroEnds()
{
    CountyTable counties;
    KeyingState k;
    // Each "$" of the message yields "$$", and inserted text isn't searched for "$" again; doing
    // so would never finish.
    k.KeyingCall = "$$";
    QCOMPARE(expandCwMacros("$ $", k, counties), QString("$$ $$"));
}

QTEST_GUILESS_MAIN(TestMorseTiming)
#include "tst_morsetiming.moc"
