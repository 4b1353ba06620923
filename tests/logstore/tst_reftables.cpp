/*
 * Checks the lookup tables read from text files: call prefixes to countries, county names and
 * abbreviations, and state positions. The CountryFromCall tests run the same calls against
 * hand-made tables of different shapes, then compare it with a plain full scan over the shipped
 * table. The load tests cover missing, short, faulty and overlong files, and what the table holds
 * afterwards. The tables count from 1, leaving element 0 unused, and keep a fixed size whatever
 * the file contains.
 */
#include "logstore/RefTables.h"
#include "logstore/SeqFile.h"
#include "tests/support/TestOwner.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <algorithm>

using namespace zr;

namespace {

struct Row { QString prefix, country; };

// The rows every lookup table holds.
const QList<Row> coreRows = {
    {"1A", "Malta"},   {"3A", "Monaco"},   {"4X", "Israel"},        {"AA", "USA"},
    {"G", "England"},  {"K", "USA"},       {"KG4", "Guantanamo Bay"}, {"KH", "Pacific"},
    {"KH6", "Hawaii"}, {"KL7", "Alaska"},  {"KL7", "Alaska twin"},  {"VE", "Canada"},
    {"VE3", "Ontario"}, {"W", "USA"},      {"ZL", "New Zealand"},   {"ZS", "South Africa"},
};

// The core rows plus filler rows, sorted by character code as the file is.
PrefixTable lookupTable(const QString& fillerStem, int fillers)
{
    // The two KL7 rows are deliberate: they give the tie tests two equal prefixes with different
    // countries.
    QList<Row> rows = coreRows;
    // The number is padded to two digits, so ZZ with 60 fillers gives ZZ00 to ZZ59 and the fillers
    // sort in numeric order.
    for (int i = 0; i < fillers; ++i)
        rows.append({fillerStem + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), "Filler"});
    // The sort has to be stable: Alaska must stay ahead of Alaska twin, or the expected answers
    // for ties would mean nothing.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.prefix.compare(b.prefix) < 0;   // equal prefixes keep their order
    });
    PrefixTable t;
    for (const Row& r : rows) {
        // Raised before it is used, so the first row goes to element 1.
        ++t.PrefixCount;
        t.Prefix[t.PrefixCount] = r.prefix;
        t.PrefixCountry[t.PrefixCount] = r.country;
    }
    return t;
}

// Four layouts: where the estimate for "K" lands decides the scan.
PrefixTable layout(const QString& name)
{
    if (name == "small")        // 16 rows: "A" calls start at element 0
        return lookupTable({}, 0);
    // The K rows are elements 6 to 11 of 76, with the ZZ fillers at 17 to 76.
    if (name == "scan down")    // many "ZZ" rows: the estimate lands past the K block
        return lookupTable("ZZ", 60);
    // The fillers sort between 4X and AA, as elements 4 to 63, which pushes the K rows up to 66 to
    // 71 of 76.
    if (name == "scan up")      // many digit rows: the estimate lands before the K block
        return lookupTable("9Z", 60);
    // The fillers follow KL7 and stretch the K block over elements 6 to 41 of 46.
    return lookupTable("KZ", 30);   // "back off": the estimate lands inside the K block
}

QByteArray rows(const QByteArray& row, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += row;
    return out;
}

} // namespace

class TestRefTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countryFromCall_data();
    void countryFromCall();
    void countryFromCallMatchesFullScanOnShippedTable();
    void countyLookups_data();
    void countyLookups();
    void loadsCountyList();
    void countyListLoadFaults_data();
    void countyListLoadFaults();
    void prefixTableLocation();
    void prefixTableLoadFaults_data();
    void prefixTableLoadFaults();
    void prefixTableHoldsEachNameOnce();
    void loadsStateRefTable_data();
    void loadsStateRefTable();
};

void TestRefTables::countryFromCall_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("country");
    struct Case { const char* what; const char* call; const char* country; };
    // The longest matching prefix wins. A part after a slash replaces the call if it has at least
    // two characters and is shorter than half the whole: in KL7A/KH6 it is 3 of 8, so Hawaii; in
    // KH6/VE3A it is 4 of 8, so the whole call counts and the answer is Hawaii, not Ontario. KG4
    // names Guantanamo Bay in a call of 5 characters, but with 6 the answer falls back to the K
    // row.
    const Case cases[] = {
        {"one-character prefix", "K1ABC", "USA"},
        {"longest of 1, 2 and 3 characters", "KH6XYZ", "Hawaii"},
        {"two characters", "KH7ABC", "Pacific"},
        {"other block", "VE3ABC", "Ontario"},
        {"last block", "ZS6ABC", "South Africa"},
        {"digit, before the A estimate", "1A0KM", "Malta"},
        {"digit, after the A estimate", "4X1AB", "Israel"},
        {"A call", "AA1ABC", "USA"},
        {"portable suffix of 3 in 8", "KL7A/KH6", "Hawaii"},
        {"portable suffix of 3 in 9", "W1ABC/VE3", "Ontario"},
        {"one character after the slash: whole call", "KH6ABC/W", "Hawaii"},
        {"suffix of 4 in 8 is not less than half", "KH6/VE3A", "Hawaii"},
        {"KG4 of 6 characters", "KG4ABC", "USA"},
        {"KG4 of 5 characters", "KG4AB", "Guantanamo Bay"},
        {"no matching prefix", "QQ1ABC", ""},
        {"lower case finds nothing", "k1abc", ""},
        {"after Z", "~1ABC", ""},
        {"empty", "", ""},
        {"slash only", "/", ""},
    };
    // Every case must give the same answer in all four layouts, since where the scan starts may
    // not change the result.
    for (const char* table : {"small", "scan down", "scan up", "back off"}) {
        for (const Case& c : cases)
            QTest::addRow("%s: %s", table, c.what) << table << c.call << c.country;
    }
    // Equal longest prefixes: the row met first decides, so the scan direction shows.
    QTest::newRow("tie scanning up") << "scan up" << "KL7XYZ" << "Alaska";
    // Backing off goes to the start of the K block and then scans upwards, so element 10, Alaska,
    // is met before its twin.
    QTest::newRow("tie after backing off") << "back off" << "KL7XYZ" << "Alaska";
    // Scanning down meets element 11, Alaska twin, before element 10.
    QTest::newRow("tie scanning down") << "scan down" << "KL7XYZ" << "Alaska twin";
}

void TestRefTables::countryFromCall()
{
    QFETCH(QString, table);
    QFETCH(QString, call);
    QFETCH(QString, country);
    QCOMPARE(CountryFromCall(layout(table), call), country);
}

void TestRefTables::countryFromCallMatchesFullScanOnShippedTable()
{
    TestOwner t;
    t.copyData({"arrlpre2.txt"});
    QVERIFY(LoadPrefixTable(t.owner));
    const PrefixTable& p = t.owner.prefixes;
    // Makes sure the comparison below runs over a table of real size and does not pass on a nearly
    // empty one.
    QVERIFY(p.PrefixCount > 5000);
    // The slow but plain reference: it tries every row and replaces the best only by a strictly
    // longer prefix, so the first of equal prefixes wins.
    auto fullScan = [&](const QString& call) {
        QString best;
        qsizetype length = 0;
        for (int i = 1; i <= p.PrefixCount; ++i)
            if (p.Prefix[i].size() > length && call.startsWith(p.Prefix[i])) {
                best = p.PrefixCountry[i];
                length = p.Prefix[i].size();
            }
        return best;
    };
    for (int i = 1; i <= p.PrefixCount; ++i) {
        // The bare prefix tests an exact match; the two endings test calls that go on with a digit
        // or a letter and may run into a longer prefix.
        for (const QString& call : {p.Prefix[i], p.Prefix[i] + "1A", p.Prefix[i] + "Q"}) {
            // KG4 calls of more than 5 characters do not follow the longest-prefix rule, which is
            // all fullScan knows. KG4ABC is checked by itself at the end.
            if (call.startsWith("KG4") && call.size() > 5)
                continue;
            QCOMPARE(CountryFromCall(p, call), fullScan(call));
        }
    }
    QCOMPARE(CountryFromCall(p, "K1ABC"), QStringLiteral("USA"));
    QCOMPARE(CountryFromCall(p, "VE3ABC"), QStringLiteral("Canada"));
    QCOMPARE(CountryFromCall(p, "KG4ABC"), QStringLiteral("USA"));
}

// The abbreviation replaces a name for CW only if it is not empty and is shorter: ABER is 4
// characters against 8, but IVES is as long as Ives, so the name stays. Input that is no county
// name comes back as it was typed, case included.
void TestRefTables::countyLookups_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("name");    // CountyNameFromAbbrev(input)
    QTest::addColumn<QString>("forCw");   // ShortCountyForCw(input)
    QTest::newRow("abbreviation") << "LANY" << "Lanyon" << "LANY";
    QTest::newRow("lower-case abbreviation") << "lany" << "Lanyon" << "lany";
    QTest::newRow("name, shorter abbreviation") << "Abernell" << "" << "ABER";
    QTest::newRow("name in any case") << "aBERNELL" << "" << "ABER";
    QTest::newRow("abbreviation not shorter") << "Ives" << "Ives" << "Ives";
    QTest::newRow("empty abbreviation") << "Stow" << "" << "Stow";
    QTest::newRow("not in the table") << "Nowhere" << "" << "Nowhere";
    QTest::newRow("empty (matches an empty abbreviation)") << "" << "Stow" << "";
}

void TestRefTables::countyLookups()
{
    QFETCH(QString, input);
    QFETCH(QString, name);
    QFETCH(QString, forCw);
    CountyTable t;
    // The state code in front of each name is removed on reading. Stow appears twice to show that
    // the first match decides: its empty abbreviation is used and ST is not reached.
    QVERIFY(readCountyList("\"ZRAbernell\",\"ABER\"\r\n\"ZRLanyon\",\"LANY\"\r\n"
                           "\"ZRIves\",\"IVES\"\r\n\"ZRStow\",\"\"\r\n\"ZRStow\",\"ST\"\r\n",
                           "ZR", t));
    QCOMPARE(CountyNameFromAbbrev(t, input), name);
    QCOMPARE(ShortCountyForCw(t, input), forCw);
}

void TestRefTables::loadsCountyList()
{
    TestOwner t;
    // Set before the load, because only rows that begin with this state code are kept.
    t.owner.prefs.PartyState = "ZR";
    t.copyData({"county2.txt"});
    QVERIFY(LoadCountyList(t.owner));
    QCOMPARE(t.owner.counties.CountyCount, 100);
    QCOMPARE(CountyNameFromAbbrev(t.owner.counties, "lany"), QStringLiteral("Lanyon"));

    // Other states' rows, and a state code that differs only in case, are skipped;
    // a second load starts from an empty table.
    t.writeStationFile("county2.txt", "\"MAEssex\",\"ESS\"\r\n\"ZRAbernell\",\"ABER\"\r\n"
                                      "\"zRLow\",\"LOW\"\r\n\"ZrHigh\",\"HIGH\"\r\n");
    QVERIFY(LoadCountyList(t.owner));
    QCOMPARE(t.owner.counties.CountyCount, 1);
    QCOMPARE(t.owner.counties.CountyName[1], QStringLiteral("Abernell"));
    // Element 2 was filled by the first load of 100 counties, so an empty one shows that old rows
    // are cleared as well as the count.
    QVERIFY(t.owner.counties.CountyName[2].isEmpty());
}

void TestRefTables::countyListLoadFaults_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("count");
    QTest::newRow("missing") << false << QByteArray() << 0;
    // The complete row before the fault stays in the table although the load reports failure.
    QTest::newRow("row cut short") << true << QByteArray("\"ZRA\",\"A\"\r\n\"ZRB\"\r\n") << 1;
    QTest::newRow("1001 home rows") << true << rows("\"ZRName\",\"AB\"\r\n", 1001) << CountyCapacity;
}

void TestRefTables::countyListLoadFaults()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, data);
    QFETCH(int, count);
    TestOwner t;
    t.owner.prefs.PartyState = "ZR";
    // A count left over from before shows that even a load that finds no file resets it to 0.
    t.owner.counties.CountyCount = 7;   // from an earlier load
    if (present)
        t.writeStationFile("county2.txt", data);
    QVERIFY(!LoadCountyList(t.owner));
    QCOMPARE(t.owner.counties.CountyCount, count);
    // One more than the capacity because of the unused element 0; an overlong file must not make
    // the list grow.
    QCOMPARE(int(t.owner.counties.CountyName.size()), CountyCapacity + 1);
}

void TestRefTables::prefixTableLocation()
{
    TestOwner t;
    t.makeUserFolders();
    // A missing prefix file is no failure, unlike a missing county list: the table is empty and
    // lookups answer with an empty country.
    QVERIFY(LoadPrefixTable(t.owner));   // in none of the three folders
    QCOMPARE(t.owner.prefixes.PrefixCount, 0);
    QCOMPARE(CountryFromCall(t.owner.prefixes, "K1ABC"), QString());

    auto put = [](const QString& dir, const QByteArray& country) {
        QFile f(QDir(dir).filePath("arrlpre2.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"K\",\"" + country + "\",\"NA\",91.87,37.6,5,8,5\r\n");
    };
    put(t.owner.WorkDir, "Work");
    QVERIFY(LoadPrefixTable(t.owner));
    QCOMPARE(t.owner.prefixes.PrefixCountry[1], QStringLiteral("Work"));
    // The files put earlier stay in place, so each step shows which folder wins: DataDir over
    // WorkDir, then SharedDir over both.
    put(t.owner.DataDir, "Data");
    QVERIFY(LoadPrefixTable(t.owner));
    QCOMPARE(t.owner.prefixes.PrefixCountry[1], QStringLiteral("Data"));
    put(t.owner.SharedDir, "Shared");
    QVERIFY(LoadPrefixTable(t.owner));
    // Still 1 after three loads that each read one row, so a load replaces the table and does not
    // add to it.
    QCOMPARE(t.owner.prefixes.PrefixCount, 1);
    QCOMPARE(t.owner.prefixes.PrefixCountry[1], QStringLiteral("Shared"));
    // In this file the longitude comes before the latitude.
    QCOMPARE(t.owner.prefixes.PrefixLongitude[1], 91.87f);
    QCOMPARE(t.owner.prefixes.PrefixLatitude[1], 37.6f);
}

void TestRefTables::prefixTableLoadFaults_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("count");
    const QByteArray row = "\"K\",\"USA\",\"NA\",91.87,37.6,5,8,5\r\n";
    // One row too many fails the load, yet the table is left full up to its capacity.
    QTest::newRow("10001 rows") << rows(row, PrefixCapacity + 1) << PrefixCapacity;
    QTest::newRow("row cut short") << row + "\"W\",\"USA\",\"NA\",91.87\r\n" << 1;
    QTest::newRow("number that is not a number") << row + "\"W\",\"USA\",\"NA\",west,37.6,5,8,5\r\n" << 1;
}

void TestRefTables::prefixTableLoadFaults()
{
    QFETCH(QByteArray, data);
    QFETCH(int, count);
    TestOwner t;
    t.writeStationFile("arrlpre2.txt", data);
    QVERIFY(!LoadPrefixTable(t.owner));
    QCOMPARE(t.owner.prefixes.PrefixCount, count);
    // The last counted element holds a whole row, and the faulty W row is not counted.
    QCOMPARE(t.owner.prefixes.PrefixCountry[count], QStringLiteral("USA"));
    QCOMPARE(int(t.owner.prefixes.Prefix.size()), PrefixCapacity + 1);
}

// A country or continent that many prefixes name is held once.
void TestRefTables::prefixTableHoldsEachNameOnce()
{
    PrefixTable p;
    QVERIFY(readPrefixTable("\"K\",\"USA\",\"NA\",91.87,37.6,5,8,5\r\n"
                            "\"KH6\",\"Hawaii\",\"OC\",157.8,21.3,31,61,10\r\n"
                            "\"N\",\"USA\",\"NA\",91.87,37.6,5,8,5\r\n",
                            p));
    QCOMPARE(p.PrefixCount, 3);
    QCOMPARE(p.PrefixCountry[3], QStringLiteral("USA"));
    // constData gives the address of the characters, so equal addresses mean that both rows share
    // one string and do not hold equal copies. The Hawaii row in between shows that sharing
    // reaches further back than the previous row.
    QCOMPARE(p.PrefixCountry[3].constData(), p.PrefixCountry[1].constData());
    QCOMPARE(p.PrefixContinent[3].constData(), p.PrefixContinent[1].constData());
    QCOMPARE(p.PrefixCountry[2], QStringLiteral("Hawaii"));
    QCOMPARE(p.PrefixContinent[2], QStringLiteral("OC"));
}

void TestRefTables::loadsStateRefTable_data()
{
    QTest::addColumn<QByteArray>("data");   // empty: the shipped file
    QTest::addColumn<bool>("ok");
    QTest::newRow("shipped") << QByteArray() << true;
    // More than 50 rows is no fault; the surplus is left unread or dropped. With 49 rows the load
    // fails but keeps what it read.
    QTest::newRow("52 rows") << rows("\"CT\",41.62,72.73\r\n", 52) << true;
    QTest::newRow("49 rows") << rows("\"CT\",41.62,72.73\r\n", 49) << false;
}

void TestRefTables::loadsStateRefTable()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, ok);
    TestOwner t;
    if (data.isEmpty())
        t.copyData({"states.txt"});
    else
        t.writeStationFile("states.txt", data);
    QCOMPARE(LoadStateRefTable(t.owner), ok);
    const StateRefTable& s = t.owner.states;
    // Elements 0 to 55. Rows fill 1 to 50, and the loop below checks that 51 to 55 stay blank even
    // when the file has 52 rows.
    QCOMPARE(int(s.StateRefCodes.size()), 56);
    QCOMPARE(s.StateRefCodes[1], QStringLiteral("CT"));
    QCOMPARE(s.StateRefLatitude[1], 41.62f);
    QCOMPARE(s.StateRefLongitude[1], 72.73f);
    // Element 50 is the last one a complete file fills, so it is empty exactly when the load
    // failed for lack of rows.
    QCOMPARE(s.StateRefCodes[50].isEmpty(), !ok);
    for (int i = 51; i <= 55; ++i)
        QVERIFY(s.StateRefCodes[i].isEmpty() && s.StateRefLatitude[i] == 0);
    // The made-up files hold nothing but CT, so the search for ZR makes sense for the shipped file
    // alone.
    if (data.isEmpty())
        QVERIFY(std::find(s.StateRefCodes.begin(), s.StateRefCodes.end(), QStringLiteral("ZR")) != s.StateRefCodes.end());
}

QTEST_GUILESS_MAIN(TestRefTables)
#include "tst_reftables.moc"
