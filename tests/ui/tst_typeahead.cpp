/*
 * Runs single key presses through the completion functions for county and country boxes, using
 * plain values and no widgets. Each data row holds the box text, the caret and the key; the test
 * builds a small table, makes one call and compares the returned key and text and, depending on
 * the test, the selection, matched row and Tab request. A returned key of 0 means the press was
 * used up by a completion or a Tab; another value is a key still to take effect. Matched rows
 * count from 1, and 0 means that no row was matched.
 */
#include "tests/support/TableHelpers.h"
#include "ui/KeyFilters.h"
#include "ui/TypeAhead.h"

#include <QtTest>

using namespace zr;

namespace {

// Rows 3 and 8 both begin with "Bir"; row 5 is a two-word name beginning
// with "La"; "Lanyon" sits below it.
CountyTable counties()
{
    CountyTable t;
    // The row numbers expected by the tests are positions in this list, so a name inserted in the
    // middle shifts them.
    const char* names[] = {"Abernell", "Alderwick", "Birchmere", "Cobham", "La Fosse",
                           "Lanyon", "Larkspur", "Birkdale", "Oakhurst"};
    // The count is raised before it serves as the index, so the names fill slots 1 to 9 and slot 0
    // is left alone.
    for (const char* n : names)
        t.CountyName[++t.CountyCount] = QString::fromLatin1(n);
    return t;
}

// Rows count from 1 in the order listed. Germany stands in rows 1 and 2, which lets the tests see
// that the higher one is reported. Three countries begin with "S", so a match on Scotland needs a
// second letter.
PrefixTable prefixes()
{
    return prefixTableOf({
        {"DA", "Germany", "EU", 51.0f, -10.0f},
        {"DL", "Germany", "EU", 52.0f, -13.0f},
        {"EA", "Spain", "EU", 40.0f, 4.0f},
        {"GM", "Scotland", "EU", 56.0f, 4.0f},
        {"HB9", "Switzerland", "EU", 46.0f, -8.0f},
        {"OE", "Austria", "EU", 47.0f, -14.0f},
    });
}

} // namespace

class TestTypeAhead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the table
    // first, then the test runs once for each row. Renaming one of them alone breaks the pair.
    void countyDialogs_data();
    void countyDialogs();
    void inStateCountyBox_data();
    void inStateCountyBox();
    void country_data();
    void country();
};

void TestTypeAhead::countyDialogs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("spaceEmpties");
    QTest::addColumn<int>("keyAfter");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("selStartAfter");
    QTest::addColumn<int>("selLengthAfter");
    QTest::addColumn<int>("row");
    QTest::newRow("highest-numbered match wins") << "" << 0 << 0 << int('b') << false
                                                 << 0 << "Birkdale" << 1 << 7 << 8;
    // The text before the caret plus the key forms the search text: "B" and "i" give "Bi". Rows 3
    // and 8 both fit, and 8 wins.
    QTest::newRow("second letter keeps the highest row") << "Birkdale" << 1 << 7 << int('i') << false
                                                         << 0 << "Birkdale" << 2 << 6 << 8;
    // "Birc" no longer fits row 8. The caret moves to 4, and the remaining 5 of the 9 letters in
    // "Birchmere" are selected.
    QTest::newRow("narrowing moves to a lower row") << "Birkdale" << 3 << 5 << int('c') << false
                                                    << 0 << "Birchmere" << 4 << 5 << 3;
    QTest::newRow("typed part keeps its case") << "Birkdale" << 2 << 6 << int('R') << false
                                               << 0 << "BiRkdale" << 3 << 5 << 8;
    // "Birx" begins no county, so the key comes back unchanged, and the text and selection stay as
    // they were.
    QTest::newRow("no match types the key") << "Birkdale" << 3 << 5 << int('x') << false
                                            << int('x') << "Birkdale" << 3 << 5 << 0;
    // With the caret at 0 the old text is ignored even though nothing is selected, and the first
    // letter is raised to a capital.
    QTest::newRow("key at start replaces the text") << "Cobham" << 0 << 0 << int('o') << false
                                                    << 0 << "Oakhurst" << 1 << 7 << 9;
    // The box is emptied, yet the key is still passed on instead of being turned into 0.
    QTest::newRow("Backspace at start empties") << "Cobham" << 0 << 0 << KeyBackspace << false
                                                << KeyBackspace << "" << 0 << 0 << 0;
    QTest::newRow("edit dialog: Space at start kept") << "Cobham" << 0 << 0 << KeySpace << false
                                                      << KeySpace << "Cobham" << 0 << 0 << 0;
    QTest::newRow("change dialog: Space at start empties") << "Cobham" << 0 << 0 << KeySpace << true
                                                           << KeySpace << "" << 0 << 0 << 0;
    // This row and the next differ in what follows the caret. With text after it, the "f"
    // following a blank becomes "F"; with the caret at the end it stays small, though row 5 still
    // matches because case is ignored.
    QTest::newRow("capital after a blank inside") << "La Fosse" << 3 << 5 << int('f') << false
                                                  << 0 << "La Fosse" << 4 << 4 << 5;
    QTest::newRow("no capital at the end") << "La " << 3 << 0 << int('f') << false
                                           << 0 << "La fosse" << 4 << 4 << 5;
    QTest::newRow("blank that belongs to the name completes on") << "La Fosse" << 2 << 6 << KeySpace << false
                                                                 << 0 << "La Fosse" << 3 << 5 << 5;
    QTest::newRow("text after the caret is dropped") << "Alxyz" << 2 << 0 << int('d') << false
                                                     << 0 << "Alderwick" << 3 << 6 << 2;
}

void TestTypeAhead::countyDialogs()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selLength);
    QFETCH(int, key);
    QFETCH(bool, spaceEmpties);
    // The flag only matters to the two rows with Space at the start, which are otherwise the same
    // input.
    const TypeAheadResult r = CountyTypeAhead(counties(), key, {text, caret, selLength}, spaceEmpties);
    QTEST(r.key, "keyAfter");
    QTEST(r.box.text, "textAfter");
    QTEST(r.box.selStart, "selStartAfter");
    QTEST(r.box.selLength, "selLengthAfter");
    QTEST(r.row, "row");
    QVERIFY(!r.sendTab);
}

void TestTypeAhead::inStateCountyBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("tab");
    QTest::addColumn<int>("keyAfter");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("Space in an empty box moves on") << "" << 0 << 0 << KeySpace << true << 0 << "";
    QTest::newRow("Space at the end moves on") << "Cobham" << 6 << 0 << KeySpace << true << 0 << "Cobham";
    QTest::newRow("Space accepts a completion") << "Cobham" << 1 << 5 << KeySpace << true << 0 << "Cobham";
    QTest::newRow("hyphen accepts like Space") << "Cobham" << 1 << 5 << int('-') << true << 0 << "Cobham";
    QTest::newRow("digit accepts like Space") << "Cobham" << 1 << 5 << int('7') << true << 0 << "Cobham";
    // The caret is before the "m" and nothing is selected, so this is neither the end of the text
    // nor a completion to accept. Space is passed on and no Tab is asked for.
    QTest::newRow("Space before the last character typed") << "Cobham" << 5 << 0 << KeySpace << false
                                                           << KeySpace << "Cobham";
    // Space would normally accept the selected rest, as with "Cobham" above. Here "La " begins "La
    // Fosse", so the completion switches to that county and the focus stays.
    QTest::newRow("Space after LA is typed") << "Lanyon" << 2 << 4 << KeySpace << false
                                             << 0 << "La Fosse";
    QTest::newRow("Space after la is typed") << "lanyon" << 2 << 4 << KeySpace << false
                                             << 0 << "la Fosse";
    QTest::newRow("letter completes from the highest row") << "" << 0 << 0 << int('b') << false
                                                           << 0 << "Birkdale";
    // No county begins with "Q". The box stays empty, and the capital is delivered through the
    // returned key.
    QTest::newRow("unknown county keeps its case, capital first") << "" << 0 << 0 << int('q') << false
                                                                  << int('Q') << "";
}

void TestTypeAhead::inStateCountyBox()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selLength);
    QFETCH(int, key);
    const TypeAheadResult r = inStateCountyKey(counties(), key, {text, caret, selLength});
    // QTEST compares with the named column of the current row, so expected values need no QFETCH.
    QTEST(r.sendTab, "tab");
    QTEST(r.key, "keyAfter");
    QTEST(r.box.text, "textAfter");
}

void TestTypeAhead::country_data()
{
    QTest::addColumn<int>("variant");   // 0 setup box, 1 edit dialog, 2 completion alone
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("keyAfter");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("selStartAfter");
    QTest::addColumn<int>("row");
    QTest::newRow("setup: first letter upper-cased, highest row") << 0 << "" << 0 << int('g')
                                                                  << 0 << "Germany" << 1 << 2;
    // The typed "R" is kept and only the rest, "many", is taken from the table: "GeRmany".
    QTest::newRow("setup: later letter keeps its case") << 0 << "Ge" << 2 << int('R')
                                                        << 0 << "GeRmany" << 3 << 2;
    QTest::newRow("setup: lower-case later letter not raised") << 0 << "Q" << 1 << int('x')
                                                               << int('x') << "Q" << 1 << 0;
    QTest::newRow("setup: Enter passes") << 0 << "Spain" << 5 << KeyEnter
                                         << KeyEnter << "Spain" << 5 << 0;
    QTest::newRow("edit: key at start replaces the text") << 1 << "Spain" << 0 << int('a')
                                                          << 0 << "Austria" << 1 << 6;
    QTest::newRow("edit: no match leaves capital first") << 1 << "" << 0 << int('q')
                                                         << int('Q') << "" << 0 << 0;
    QTest::newRow("state box: completes the third letter") << 2 << "Ge" << 2 << int('r')
                                                           << 0 << "Germany" << 3 << 2;
    // "SCO" matches Scotland in row 4 without regard to case; the typed capitals stay and "tland"
    // is added.
    QTest::newRow("state box: case ignored in the match") << 2 << "SC" << 2 << int('O')
                                                          << 0 << "SCOtland" << 3 << 4;
}

void TestTypeAhead::country()
{
    QFETCH(int, variant);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    const PrefixTable t = prefixes();
    const BoxText box{text, caret, 0};
    // The three functions take the same arguments and return the same type, so one data table
    // serves them all; the variant column picks the function.
    const TypeAheadResult r = variant == 0   ? setupCountryKey(t, key, box)
                              : variant == 1 ? editCountryKey(t, key, box)
                                             : CountryTypeAhead(t, key, box);
    QTEST(r.key, "keyAfter");
    QTEST(r.box.text, "textAfter");
    QTEST(r.box.selStart, "selStartAfter");
    QTEST(r.row, "row");
    // After a match the selection must reach from the caret to the end of the text: "Germany" with
    // start 1 has 6 selected. Without a match the length is not compared.
    if (r.row > 0)
        QCOMPARE(r.box.selLength, int(r.box.text.size()) - r.box.selStart);
}

// The functions work on values alone, so no application object is created.
QTEST_APPLESS_MAIN(TestTypeAhead)
#include "tst_typeahead.moc"
