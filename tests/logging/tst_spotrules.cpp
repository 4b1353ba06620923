/*
 * Checks the life of a spot: acceptSpot reads its frequency, SpotStore keeps it in one of 50
 * slots, and list rows, short labels and band map marks are derived from it. The store is a
 * shifting array with the newest spot in slot 49, and a frequency of 0 marks a slot as empty or
 * removed. For the band map, bandMapRange picks the scale first, and bandMapMarks then places the
 * spots between its two ends.
 */
#include "logging/SpotRules.h"

#include <QtTest>

using namespace zr;

namespace {

// Fixed start time for the spots. Ages are measured against times derived from it, so the results
// do not depend on the clock.
const QDateTime Start(QDate(2026, 9, 12), QTime(9, 0, 0));

// Fills a store from (call, kHz) pairs, one second apart, oldest first.
SpotStore storeOf(const QList<QPair<QString, QString>>& spots)
{
    SpotStore store;
    int n = 0;
    for (const auto& [call, khz] : spots) {
        // Refused spots are skipped without a message, and the second counter moves only for
        // accepted ones. A test that passes bad kHz text ends up with fewer spots than it listed.
        const auto s = acceptSpot(call, khz, QString());
        if (s)
            store.add(s->call, float(s->mhz), Start.addSecs(n++), SpotLabelText(s->call));
    }
    return store;
}

// A spot record with its pieces at their columns (counted from 1).
QString recordOf(const QString& head, const QString& comment, const QString& prefix,
                 const QString& time, const QString& from)
{
    // Column plan: the head fills 1 to 34, the comment 35 to 59, the prefix 62 to 66, the time 68
    // to 71, and the sender starts at 73. Padding does not cut, so a piece longer than its field
    // shifts everything after it.
    QString r = head.leftJustified(34, u' ');
    r += comment.leftJustified(25, u' ');
    r += QStringLiteral("  ") + prefix.leftJustified(5, u' ') + u' ' + time + u' ' + from;
    return r;
}

} // namespace

class TestSpotRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storeKeepsNewestInLastSlot();
    void fiftyFirstSpotPushesOutTheOldest();
    void repeatedCallRemovesNearestOlderSpot_data();
    void repeatedCallRemovesNearestOlderSpot();
    void nonNumericFrequencyIsIgnored_data();
    void nonNumericFrequencyIsIgnored();
    void listRowColumns_data();
    void listRowColumns();
    void labelText_data();
    void labelText();
    void bandMapScale_data();
    void bandMapScale();
    void ageColours_data();
    void ageColours();
    void marksStopAtFirstExpiredSpot();
    void marksOnlyInsideRange();
    void marksTooltipShowsUtc();
    void emptyRangeNeverDivides();
};

void TestSpotRules::storeKeepsNewestInLastSlot()
{
    const auto s = acceptSpot("ZR1ABC", "14025.0", "rec");
    QVERIFY(s);
    // The text is in kHz and the result in MHz: 14025.0 / 1000 = 14.025.
    QCOMPARE(s->mhz, 14.025);
    SpotStore store;
    // The return value of -1 says that no older spot of this call was removed.
    QCOMPARE(store.add(s->call, float(s->mhz), Start, SpotLabelText(s->call)), -1);
    QCOMPARE(store.SpotCalls[49], QString("ZR1ABC"));
    QCOMPARE(store.SpotFreqs[49], 14.025f);
    QCOMPARE(store.SpotTimes[49], Start);
    QCOMPARE(store.SpotLabels[49], QString("ZR1"));
    // The other slots must still read 0, because that value is how an unused slot is recognised.
    for (int i = 0; i < 49; ++i)
        QCOMPARE(store.SpotFreqs[i], 0.0f);
}

void TestSpotRules::fiftyFirstSpotPushesOutTheOldest()
{
    QList<QPair<QString, QString>> spots;
    // Calls differ on purpose, since a repeated call would clear an older slot and mix a second
    // rule into this test.
    for (int i = 1; i <= 51; ++i)
        spots << qMakePair(QString("K%1A").arg(i), QString::number(14000 + i));
    const SpotStore store = storeOf(spots);
    // Each add shifts the slots down by one. After 51 adds the first spot has left slot 0 and the
    // second one, at 14002 kHz, has taken its place.
    QCOMPARE(store.SpotCalls[0], QString("K2A"));   // K1A is gone
    QCOMPARE(store.SpotCalls[49], QString("K51A"));
    QCOMPARE(store.SpotFreqs[0], 14.002f);
}

void TestSpotRules::repeatedCallRemovesNearestOlderSpot_data()
{
    QTest::addColumn<QStringList>("calls");       // oldest first
    QTest::addColumn<QList<int>>("removedSlots"); // slots with frequency 0
    struct Case { const char* name; QStringList calls; QList<int> removed; };
    // Slots are counted after the last shift. Three spots of one call end in 47, 48 and 49: the
    // second add cleared the first spot, which then moved on to 47, and the third add finds the
    // second spot in 48 and stops there.
    const Case cases[] = {
        {"same call twice", {"ZR1A", "ZR1A"}, {48}},
        {"letter case ignored", {"zr1a", "K2B", "ZR1A"}, {47}},
        {"each repeat removes the one before", {"ZR1A", "K2B", "ZR1A", "K3C", "ZR1A"}, {45, 47}},
        {"third spot removes the second only", {"ZR1A", "ZR1A", "ZR1A"}, {47, 48}},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << c.calls << c.removed;
    // An older spot of the call in slot 0 stays.
    QStringList calls{"ZR1A"};
    // One call, 48 fillers and the repeat make exactly 50, which puts the first spot into slot 0.
    for (int i = 0; i < 48; ++i)
        calls << QString("W%1X").arg(i);
    calls << "ZR1A";
    QTest::newRow("slot 0 is not searched") << calls << QList<int>{};
}

void TestSpotRules::repeatedCallRemovesNearestOlderSpot()
{
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, removedSlots);
    QList<QPair<QString, QString>> spots;
    // The shared frequency is not 0, so a zero found later can only come from a removal.
    for (const QString& c : calls)
        spots << qMakePair(c, QString("14025"));
    const SpotStore store = storeOf(spots);
    // The spots fill the end of the store: with 3 calls the first one sits in slot 50 - 3 = 47.
    const int first = SpotStore::Slots - int(calls.size());
    // Checks both directions: listed slots must be cleared, and the others must have kept their
    // frequency. A removed spot leaves a gap; the others do not close up.
    for (int i = first; i < SpotStore::Slots; ++i)
        QCOMPARE(store.SpotFreqs[i] == 0.0f, removedSlots.contains(i));
}

void TestSpotRules::nonNumericFrequencyIsIgnored_data()
{
    QTest::addColumn<QString>("khz");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("decimal") << "14025.0" << true;
    QTest::newRow("blanks around") << " 7003 " << true;
    // The middle character is the letter O, not a zero. The whole text must be a number; a valid
    // start, as in 14025kHz, is not enough.
    QTest::newRow("letters") << "14O25" << false;
    QTest::newRow("trailing letters") << "14025kHz" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("point only") << "." << false;
    QTest::newRow("two points") << "14.025.1" << false;
    QTest::newRow("overflow") << "1e999" << false;
    // The number fits a double, but 1e42 kHz is 1e39 MHz, beyond the single-precision limit of
    // about 3.4e38. The next row gives 3e38 MHz and still fits.
    QTest::newRow("beyond a single-precision MHz value") << "1e42" << false;
    QTest::newRow("largest that fits") << "3e41" << true;
}

void TestSpotRules::nonNumericFrequencyIsIgnored()
{
    QFETCH(QString, khz);
    QFETCH(bool, accepted);
    QCOMPARE(acceptSpot("ZR1A", khz, "x").has_value(), accepted);
}

void TestSpotRules::listRowColumns_data()
{
    QTest::addColumn<QString>("khz");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("columns");

    // Blanks around the pieces show that each piece is trimmed before it reaches its column.
    const QString full = recordOf(" de W3LPL:", "  CQ ZR QSO Party  ", " ZR", "1234", "K1AB");
    QTest::newRow("full record")
        << "14025.0" << full
        << QStringList{"ZR1ABC", "14.025", "Kerrowan", "", "de W3LPL:  CQ ZR QSO Party", "ZR",
                       "1234", "K1AB"};
    // The frequency is shown without trailing zeros, so 7000 kHz becomes 7 and not 7.000.
    QTest::newRow("whole kHz")
        << "7000" << full
        << QStringList{"ZR1ABC", "7", "Kerrowan", "", "de W3LPL:  CQ ZR QSO Party", "ZR",
                       "1234", "K1AB"};
    // Everything from the carriage return on is dropped. 42 characters keep 8 of the comment,
    // which trims to "CQ ZR", and the later columns stay empty.
    QTest::newRow("cut at carriage return")
        << "14025" << full.left(42) + "\r" + full.mid(42)
        << QStringList{"ZR1ABC", "14.025", "Kerrowan", "", "de W3LPL:  CQ ZR", "", "", ""};
    QTest::newRow("short record")
        << "14025" << "de K1AB"
        << QStringList{"ZR1ABC", "14.025", "Kerrowan", "", "de K1AB  ", "", "", ""};
    // Head and comment are joined by two blanks even when both are empty, so this column is never
    // quite empty.
    QTest::newRow("empty record")
        << "14025" << ""
        << QStringList{"ZR1ABC", "14.025", "Kerrowan", "", "  ", "", "", ""};
    // 69 characters end in the middle of the time at columns 68 to 71, leaving "12". A short
    // record yields partial or empty columns, not a failure.
    QTest::newRow("time ends the record")
        << "14025" << full.left(69)
        << QStringList{"ZR1ABC", "14.025", "Kerrowan", "", "de W3LPL:  CQ ZR QSO Party", "ZR",
                       "12", ""};
}

void TestSpotRules::listRowColumns()
{
    QFETCH(QString, khz);
    QFETCH(QString, record);
    QFETCH(QStringList, columns);
    const auto spot = acceptSpot("ZR1ABC", khz, record);
    QVERIFY(spot);
    QCOMPARE(spotListRow(*spot, "Kerrowan").columns(), columns);
}

void TestSpotRules::labelText_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("label");
    struct Case { const char* call; const char* label; };
    // Without a slash the label runs up to the last digit. With one, the part before or after it
    // is used, depending on where the slash stands. In ZR1AB/3 the lone digit replaces the old one
    // and gives ZR3. In K1ABC/QRP the digit is the 2nd character, so QRP is cut to QR.
    const Case cases[] = {
        {"", ""},
        {"K1", ""},             // too short
        {"ZR1ABC", "ZR1"},      // up to the last digit
        {"3D2AB", "3D2"},
        {"KAAB", "KAAB"},       // no digit: whole call
        {"VE3/K1AB", "VE3"},    // prefix before the middle
        {"ZR1AB/3", "ZR3"},     // new call area
        {"K1ABC/ZR3", "ZR3"},
        {"KA1XYZ/P", "P"},
        {"K1ABC/QRP", "QR"},    // cut to the last digit's position
        {"K1ABC/", ""},         // ends in a slash
        {"K/", ""},
        {"W1/", ""},
        {"AB/", ""},
    };
    for (const auto& c : cases)
        QTest::newRow(c.call) << QString(c.call) << QString(c.label);
}

void TestSpotRules::labelText()
{
    QFETCH(QString, call);
    QFETCH(QString, label);
    QCOMPARE(SpotLabelText(call), label);
}

void TestSpotRules::bandMapScale_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QStringList>("khz");   // oldest first
    QTest::addColumn<QStringList>("scale");
    // The scale has five evenly spaced values. The steps of 87.5 kHz fall on halves, which round
    // to the even digit: 14.0875 becomes 14.088 and 14.2625 becomes 14.262.
    QTest::newRow("no spot: band edges")
        << "20" << QStringList{}
        << QStringList{"14.000", "14.088", "14.175", "14.262", "14.350"};
    QTest::newRow("one spot: no zoom")
        << "20" << QStringList{"14025"}
        << QStringList{"14.000", "14.088", "14.175", "14.262", "14.350"};
    // With two different frequencies inside the band the scale narrows to the lowest and highest
    // spot plus 1 kHz at each end: 14.011 and 14.029 give 14.010 to 14.030 in steps of 5 kHz.
    QTest::newRow("two spots zoom in")
        << "20" << QStringList{"14011", "14029"}
        << QStringList{"14.010", "14.015", "14.020", "14.025", "14.030"};
    QTest::newRow("two spots 10 kHz apart")
        << "20" << QStringList{"14020", "14030"}
        << QStringList{"14.019", "14.022", "14.025", "14.028", "14.031"};
    QTest::newRow("same frequency twice: no zoom")
        << "40" << QStringList{"7010", "7010"}
        << QStringList{"7.000", "7.075", "7.150", "7.225", "7.300"};
    QTest::newRow("spots of other bands ignored")
        << "20" << QStringList{"7010", "14020", "21030", "14030"}
        << QStringList{"14.019", "14.022", "14.025", "14.028", "14.031"};
    // A spot exactly on the band edge does not count as inside. That leaves one usable spot, too
    // few for a zoom.
    QTest::newRow("band edge is outside")
        << "20" << QStringList{"14000", "14030"}
        << QStringList{"14.000", "14.088", "14.175", "14.262", "14.350"};
    QTest::newRow("band letter case ignored")
        << "1.3 g" << QStringList{"1296100"}
        << QStringList{".000", ".000", ".000", ".000", ".000"};
    // A band without edges gives five times .000 whatever spots are stored. emptyRangeNeverDivides
    // checks that such a scale draws no marks.
    QTest::newRow("902 has no edges")
        << "902" << QStringList{"903000", "910000"}
        << QStringList{".000", ".000", ".000", ".000", ".000"};
    QTest::newRow("160")
        << "160" << QStringList{}
        << QStringList{"1.800", "1.850", "1.900", "1.950", "2.000"};
    QTest::newRow("15 halves to even")
        << "15" << QStringList{}
        << QStringList{"21.000", "21.112", "21.225", "21.338", "21.450"};
    QTest::newRow("432")
        << "432" << QStringList{}
        << QStringList{"420.000", "427.500", "435.000", "442.500", "450.000"};
}

void TestSpotRules::bandMapScale()
{
    QFETCH(QString, band);
    QFETCH(QStringList, khz);
    QFETCH(QStringList, scale);
    QList<QPair<QString, QString>> spots;
    int n = 0;
    // Each spot gets its own call. With a shared one the store would clear the older spot and the
    // zoom rows would see only one.
    for (const QString& k : khz)
        spots << qMakePair(QString("K%1A").arg(++n), k);
    const BandMapRange range = bandMapRange(band, storeOf(spots));
    QCOMPARE(QStringList(range.scale.begin(), range.scale.end()), scale);
}

void TestSpotRules::ageColours_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<QColor>("colour");   // invalid: hidden
    // The limits are 600, 1800 and 3600 seconds, and each limit already belongs to the older
    // group: 599 is still yellow, 600 is white.
    QTest::newRow("new") << 0 << QColor(255, 255, 128);
    QTest::newRow("599") << 599 << QColor(255, 255, 128);
    QTest::newRow("600") << 600 << QColor(Qt::white);
    QTest::newRow("1799") << 1799 << QColor(Qt::white);
    QTest::newRow("1800") << 1800 << QColor(192, 192, 192);
    QTest::newRow("3599") << 3599 << QColor(192, 192, 192);
    QTest::newRow("3600") << 3600 << QColor();
}

void TestSpotRules::ageColours()
{
    QFETCH(int, age);
    QFETCH(QColor, colour);
    // A spot too old to show has no colour; the invalid QColor stands for that so both sides can
    // be compared.
    QCOMPARE(spotAgeColour(age).value_or(QColor()), colour);
}

void TestSpotRules::marksStopAtFirstExpiredSpot()
{
    // Four spots on 20 m, 20 minutes apart; the oldest two are 3600 s and
    // more old when drawn, the third one silver-aged.
    SpotStore store;
    const QStringList calls{"K1A", "K2B", "K3C", "K4D"};
    // Seen from 4800 s after the start, the four spots are 4800, 3600, 2400 and 1200 s old.
    for (int i = 0; i < 4; ++i)
        store.add(calls[i], 14.010f + i * 0.01f, Start.addSecs(i * 1200), SpotLabelText(calls[i]));
    const QDateTime now = Start.addSecs(3600 + 1200);   // K2B is exactly 3600 s old
    const auto marks = bandMapMarks(store, 14.0, 14.35, now, 0);
    QCOMPARE(int(marks.size()), 2);
    // Marks come newest first, so index 0 is the last slot, and the order runs against that of the
    // store.
    QCOMPARE(marks[0].slot, 49);
    QCOMPARE(marks[0].text, QString("K4"));
    QCOMPARE(marks[0].colour, QColor(Qt::white));                // 1200 s
    QCOMPARE(marks[1].colour, QColor(192, 192, 192));            // 2400 s
}

void TestSpotRules::marksOnlyInsideRange()
{
    SpotStore store;
    store.add("K1A", 14.020f, Start, "K1");     // will sit in slot 0
    // 47 fillers on another band, each with its own call, and the two spots that follow push K1A
    // down to slot 0 without clearing anything.
    for (int i = 0; i < 47; ++i)
        store.add(QString("W%1X").arg(i), 7.010f, Start, "W");
    store.add("K2B", 14.025f, Start, "K2");
    store.add("K3C", 14.030f, Start, "K3");
    QCOMPARE(store.SpotCalls[0], QString("K1A"));
    const BandMapRange r = bandMapRange("20", store);
    // If slot 0 counted for the zoom, the lower end would be 14.019. It is 14.024, so the range
    // comes from 14.025 and 14.030 alone.
    QCOMPARE(r.scale[0], QString("14.024"));
    // The limits are read back from the scale texts, so marks are placed against the rounded
    // values that are displayed.
    const auto marks = bandMapMarks(store, spots::leadingValue(r.scale[0]),
                                    spots::leadingValue(r.scale[4]), Start, 0);
    QCOMPARE(int(marks.size()), 2);   // slot 0 lies below the zoomed range
    // The range is 14.024 to 14.031, or 7 kHz. K3C lies 6/7 along it, about 0.86, and K2B 1/7,
    // about 0.14.
    QVERIFY(marks[0].fraction > 0.8 && marks[0].fraction < 1.0);
    QVERIFY(marks[1].fraction > 0.0 && marks[1].fraction < 0.2);
}

void TestSpotRules::marksTooltipShowsUtc()
{
    SpotStore store;
    store.add("ZR1ABC", 14.025f, Start, "ZR1");
    // The last argument is the offset in hours added to reach UTC; 5.5 shows that half hours
    // count.
    const auto marks = bandMapMarks(store, 14.0, 14.35, Start.addSecs(30), 5.5f);
    QCOMPARE(int(marks.size()), 1);
    // The tooltip carries the time of the spot, not of the drawing: 09:00:00 plus 5.5 hours is
    // 14:30:00, without the 30 seconds that have passed since.
    QCOMPARE(marks[0].toolTip, QString("ZR1ABC  14.025  14:30:00"));
}

void TestSpotRules::emptyRangeNeverDivides()
{
    // A range of zero width or with its ends swapped yields no fraction, even for a value lying on
    // both ends.
    QVERIFY(!axisFraction(0.0f, 0, 0));
    QVERIFY(!axisFraction(14.0f, 14.0, 14.0));
    QVERIFY(!axisFraction(14.1f, 14.35, 14.0));
    // This is the scale text of a band without edges. It reads as 0, so both limits become 0 and
    // the spot at 903 MHz gets no mark.
    QCOMPARE(spots::leadingValue(".000"), 0.0);
    SpotStore store;
    store.add("K1A", 903.0f, Start, "K1");
    QVERIFY(bandMapMarks(store, 0, 0, Start, 0).empty());
}

QTEST_MAIN(TestSpotRules)
#include "tst_spotrules.moc"
