/*
 * Checks the texts for bearing and distance, the lookup of a call's country by prefix, and the
 * readouts for a state code. The expected figures are all seen from one fixed station position,
 * and the lookup cases run on a small hand-made table whose positions are chosen to give known
 * bearings. A second lookup test compares the search with a plain scan over the shipped prefix
 * table. Results that may leave a field alone are optional values, turned into a marker text so
 * that "unchanged" and "blank" stay distinct in the data tables.
 */
#include "logging/Bearing.h"
#include "tests/support/TestOwner.h"
#include "tests/support/TableHelpers.h"

#include <QtTest>

using namespace zr;

namespace {

// Degrees, with west longitudes positive: Japan is at -140 in the table below.
constexpr double OwnLat = 40, OwnLon = 75;

// A small table sorted by prefix in character-code order, digits first.
PrefixTable smallTable()
{
    // Overlapping entries such as EA and EA8, or K, KG4, KH6 and KL7, make the longest match
    // matter. Some positions are picked for their bearing: DL has the "London" position, which
    // gives 50, KG4 lies due south of the station, and AA has the "due west" position, which gives
    // 280.
    return prefixTableOf({
        {"3A", "Monaco", "EU", 43.7f, -7.4f},
        {"4X", "Israel", "AS", 31.8f, -35.2f},
        {"AA", "USA", "NA", 40.0f, 105.0f},
        {"AL", "Alaska", "NA", 61.0f, 150.0f},
        {"DA", "Germany", "EU", 51.0f, -10.0f},
        {"DL", "Germany", "EU", 51.5f, 0.0f},
        {"EA", "Spain", "EU", 40.0f, 4.0f},
        {"EA8", "Canary Is.", "AF", 28.0f, 15.0f},
        {"G", "England", "EU", 52.0f, 1.0f},
        {"GM", "Scotland", "EU", 56.0f, 4.0f},
        {"JA", "Japan", "AS", 36.0f, -140.0f},
        {"K", "USA", "NA", 38.0f, 97.0f},
        {"KG4", "Guantanamo Bay", "NA", 20.0f, 75.0f},
        {"KH6", "Hawaii", "OC", 21.0f, 158.0f},
        {"KL7", "Alaska", "NA", 61.0f, 150.0f},
        {"VE", "Canada", "NA", 45.0f, 75.0f},
        {"VK", "Australia", "OC", -35.0f, -149.0f},
        {"W", "USA", "NA", 38.0f, 97.0f},
        {"ZL", "New Zealand", "OC", -41.0f, -175.0f},
    });
}

// Fills just the prefix and country of each row, which is enough for the prefix search. If the
// file can't be opened the table stays empty, and the row count check in the test that uses it
// fails.
PrefixTable shippedTable()
{
    PrefixTable t;
    QFile f(shippedDataDir() + QStringLiteral("/arrlpre2.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return t;
    while (!f.atEnd()) {
        const QStringList fields = QString::fromLatin1(f.readLine()).trimmed().split(QLatin1Char(','));
        // Lines with fewer than five fields, blank ones included, are skipped and take no row
        // number.
        if (fields.size() < 5)
            continue;
        // Incremented before use, so the first row is 1 and PrefixCount is also the index of the
        // last row.
        const int n = ++t.PrefixCount;
        // Drops the first and last character of the field, the quotes around it: a field of four
        // characters keeps its middle two.
        t.Prefix[n] = fields[0].mid(1, fields[0].size() - 2);
        t.PrefixCountry[n] = fields[1].mid(1, fields[1].size() - 2);
    }
    return t;
}

// Makes an unset value visible as a text of its own, so a lookup that leaves a field alone can't
// pass for one that blanks it.
QString opt(const std::optional<QString>& s)
{
    return s ? *s : QStringLiteral("<unchanged>");
}

} // namespace

class TestBearing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bearingAndDistance_data();
    void bearingAndDistance();
    void lookup_data();
    void lookup();
    void lookupFindsLongestPrefixInShippedTable();
    void stateReadouts_data();
    void stateReadouts();
};

void TestBearing::bearingAndDistance_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("bearing");
    QTest::addColumn<QString>("miles");
    QTest::newRow("London") << 51.5 << 0.0 << "50 " << "3,536 ";
    // The same latitude doesn't give 270: the great circle to a point 30 degrees further west
    // starts out north of west, at about 279.8.
    QTest::newRow("due west") << 40.0 << 105.0 << "280 " << "1,579 ";
    // With no distance there is no direction, so both texts are empty.
    QTest::newRow("own position") << OwnLat << OwnLon << "" << "";
    QTest::newRow("due north shows 360") << 50.0 << OwnLon << "360 " << "690 ";
    QTest::newRow("due south") << 30.0 << OwnLon << "180 " << "690 ";
    // This point lies slightly east of north, at about 0.2 degrees. It rounds to 0 and shows a
    // blank, whereas exactly north shows 360.
    QTest::newRow("bearing rounding to 0 shows the blank") << 50.0 << 74.95 << " " << "690 ";
}

void TestBearing::bearingAndDistance()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    const BearingTexts t = ShowBearingDistance(OwnLat, OwnLon, lat, lon);
    QTEST(t.Label22, "bearing");
    QTEST(t.Label23, "miles");
}

void TestBearing::lookup_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("cntryNow");
    QTest::addColumn<QString>("cntry");
    QTest::addColumn<QString>("continent");
    QTest::addColumn<QString>("bearing");
    QTest::addColumn<bool>("selected");
    const QString keep = QStringLiteral("<unchanged>");
    // Stands for a non-blank bearing and distance; the test then checks just that both are there.
    const QString set = QStringLiteral("<set>");   // some figure, not checked here
    QTest::newRow("DL row: country, continent, bearing") << "DL1ABC" << "" << "Germany" << "EU" << "50 " << true;
    QTest::newRow("lower case call") << "dl1abc" << "" << "Germany" << "EU" << "50 " << true;
    QTest::newRow("longest prefix wins") << "EA8XY" << "" << "Canary Is." << "AF" << set << true;
    QTest::newRow("one-letter prefix") << "G4ABC" << "" << "England" << "EU" << set << true;
    QTest::newRow("digit first") << "4X1AB" << "" << "Israel" << "AS" << set << true;
    QTest::newRow("first row") << "3A2XX" << "" << "Monaco" << "EU" << set << true;
    QTest::newRow("last row") << "ZL1AB" << "" << "New Zealand" << "OC" << set << true;
    // For USA and Canada the country box is left for the operator's own entry, and the bearing is
    // blanked because the country alone gives no useful position.
    QTest::newRow("USA leaves the box") << "W1AW" << "OH" << keep << "NA" << "" << true;
    QTest::newRow("Canada leaves the box") << "VE3ABC" << "" << keep << "NA" << "" << true;
    QTest::newRow("Hawaii as HI") << "KH6XX" << "" << "HI" << "OC" << set << true;
    QTest::newRow("Alaska as AK") << "KL7XX" << "" << "AK" << "NA" << set << true;
    // The underscore sorts after Z, so the search runs past the last row and must still end in
    // "Not Found".
    QTest::newRow("first character after Z") << "_1AB" << "" << "Not Found" << "" << "" << true;
    QTest::newRow("no prefix") << "QQ1X" << "" << "Not Found" << "" << "" << true;
    QTest::newRow("KG4 of five keeps its row") << "KG4AB" << "" << "Guantanamo Bay" << "NA" << "180 " << true;
    // Five characters keep the KG4 row; four or six are treated as a US station. The country is
    // then blanked, and 280 is the bearing of the AA row, not of the K row, which would give about
    // 270.
    QTest::newRow("KG4 of six is a US station") << "KG4ABC" << "" << "" << "NA" << "280 " << true;
    QTest::newRow("KG4 of four is a US station") << "KG4A" << "" << "" << "NA" << "280 " << true;
    QTest::newRow("suffix country") << "DL1ABC/KH6" << "" << "HI" << "OC" << set << true;
    QTest::newRow("one-letter suffix looked up whole") << "DL1AB/P" << "" << "Germany" << "EU" << "50 " << true;
    // The part after the slash is too long for a country suffix, so the whole text is looked up
    // from its start and matches VE, not DL.
    QTest::newRow("long part after slash looked up whole") << "VE3/DL1AB" << "" << keep << "NA" << "" << true;
    // An empty call clears the readouts just when the box still says "Not Found"; otherwise all
    // fields stay as they are.
    QTest::newRow("empty call after Not Found") << "" << "Not Found" << keep << "" << "" << false;
    QTest::newRow("empty call otherwise") << "" << "Germany" << keep << keep << keep << false;
}

void TestBearing::lookup()
{
    QFETCH(QString, call);
    QFETCH(QString, cntryNow);
    QFETCH(QString, bearing);
    const PrefixLookupView v = LookupCallPrefix(call, cntryNow, smallTable(), OwnLat, OwnLon);
    QTEST(opt(v.txtCntry), "cntry");
    QTEST(v.selectCntry, "selected");
    QTEST(opt(v.Label19), "continent");
    if (bearing == QLatin1String("<set>")) {
        QVERIFY(v.Label22 && v.Label22->trimmed().size() > 0);
        QVERIFY(v.Label23 && v.Label23->trimmed().size() > 0);
    } else {
        QCOMPARE(opt(v.Label22), bearing);
        // A blank bearing must come with a blank distance, set explicitly: an unset distance would
        // read "<unchanged>" and fail.
        if (bearing.isEmpty())
            QCOMPARE(opt(v.Label23), QString());
    }
}

void TestBearing::lookupFindsLongestPrefixInShippedTable()
{
    const PrefixTable t = shippedTable();
    QVERIFY(t.PrefixCount > 1000);
    int checked = 0;
    // A sample of every third row keeps the run short, as each call is also compared with the
    // whole table.
    for (int i = 1; i <= t.PrefixCount; i += 3) {
        // The two forms differ in case and in what follows the prefix. The added character may
        // itself complete a longer prefix, so the expected result is searched for rather than
        // taken to be row i.
        for (const QString& call : {t.Prefix[i] + QStringLiteral("1XYZ"), t.Prefix[i].toLower() + QStringLiteral("Q")}) {
            QString expected;
            for (int r = 1; r <= t.PrefixCount; ++r)
                if (call.startsWith(t.Prefix[r], Qt::CaseInsensitive) && t.Prefix[r].size() > expected.size())
                    expected = t.Prefix[r];
            const int best = bestPrefixRow(t, call);
            QVERIFY2(best > 0, qPrintable(call));
            // Compares the prefix text and not the row number, so a prefix listed on more than one
            // row may be found on any of them.
            QCOMPARE(t.Prefix[best].toUpper(), expected.toUpper());
            ++checked;
        }
    }
    // Two calls for every third row means that more than 1,500 rows have to be loaded to pass
    // this.
    QVERIFY(checked > 1000);
}

void TestBearing::stateReadouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("continent");
    QTest::addColumn<QString>("bearing");
    QTest::newRow("state in the table") << "co" << "NA" << "280 ";
    QTest::newRow("code not in the table") << "XX" << "<unchanged>" << "<unchanged>";
    // The text has to be the code exactly; beginning with "CO" isn't enough.
    QTest::newRow("longer text") << "COL" << "<unchanged>" << "<unchanged>";
}

void TestBearing::stateReadouts()
{
    StateRefTable states;
    states.StateRefCodes[1] = QStringLiteral("OH");
    states.StateRefLatitude[1] = 40.0f;
    states.StateRefLongitude[1] = 83.0f;
    states.StateRefCodes[2] = QStringLiteral("CO");
    states.StateRefLatitude[2] = 40.0f;
    states.StateRefLongitude[2] = 105.0f;
    QFETCH(QString, text);
    // The qualifier is needed: inside this class the plain name means the test method itself.
    const PrefixLookupView v = zr::stateReadouts(text, states, OwnLat, OwnLon);
    QTEST(opt(v.Label19), "continent");
    QTEST(opt(v.Label22), "bearing");
}

// The tests work on plain values and files, so no application object is created.
QTEST_APPLESS_MAIN(TestBearing)
#include "tst_bearing.moc"
