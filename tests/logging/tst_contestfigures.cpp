/*
 * Checks the contest figures computed from a log: points, multipliers, score, the lists of
 * counties and DX countries, and the texts made from them. Logs are written as short record specs
 * and expanded into a LogStore, which ContestFigures then recounts against a table of fourteen
 * counties. Contacts can also be added one at a time, and several tests compare that path with a
 * full recount, since both must give the same score. The remaining tests cover the "New"
 * indicator, number grouping, and the lookup of sections by code.
 */
#include "logging/DxLists.h"
#include "logging/Score.h"
#include "logging/SectionTable.h"

#include <QLocale>
#include <QtTest>

using namespace zr;

namespace {

// A county table of fourteen counties.
CountyTable sampleCounties()
{
    CountyTable t;
    const QStringList names = {"ZRAlder", "ZRBirch", "ZRCedar", "ZRDunmore", "ZRElm", "ZRFenwick",
                               "ZRGlade", "ZRHollis", "ZRIvy", "ZRJuniper", "ZRKestrel", "ZRLark",
                               "ZRMoor", "ZRNettle"};
    for (const QString& n : names) {
        // Counted up first, so counties occupy rows 1 to 14.
        ++t.CountyCount;
        t.CountyName[t.CountyCount] = n;
        // Skips the two leading letters and takes the next three: "ZRAlder" gives "ALD".
        t.CountyAbbrev[t.CountyCount] = n.mid(2, 3).toUpper();
    }
    return t;
}

// Records written as "spc|county|mode|band", optionally followed by "*n" for
// n copies.
void appendRecords(LogStore& log, const QStringList& specs)
{
    for (const QString& spec : specs) {
        QString body = spec;
        int copies = 1;
        // Without a star the whole spec is the body and one record is made.
        if (const int star = spec.indexOf('*'); star >= 0) {
            copies = spec.mid(star + 1).toInt();
            body = spec.left(star);
        }
        // Empty parts are kept, so "ME||PH|20" has the state ME, no county, mode PH and band 20.
        // Parts missing at the end read as empty.
        const QStringList f = body.split('|');
        for (int c = 0; c < copies; ++c) {
            // Records start at 1. Nothing here checks the store's capacity, so the specs of a test
            // have to fit into it.
            LogRecord& r = log.rec[++log.LogCount];
            // The call carries the row number, for example K12AB in row 12.
            r.LogCall = QStringLiteral("K%1AB").arg(log.LogCount);
            r.LogSpc = f.value(0);
            r.LogCounty = f.value(1);
            r.LogMode = f.value(2);
            r.LogBand = f.value(3);
            r.LogDate = "2026/09/12";
            r.LogTime = "14:00:00";
        }
    }
}

QStringList twelveCountiesFortyContacts()
{
    QStringList specs;
    const QStringList names = {"ZRAlder", "ZRBirch", "ZRCedar", "ZRDunmore", "ZRElm", "ZRFenwick",
                               "ZRGlade", "ZRHollis", "ZRIvy", "ZRJuniper", "ZRKestrel", "ZRLark"};
    // Goes round the twelve names: the first four get four contacts and the other eight get three,
    // 16 + 24 = 40. At 3 points each that is 120 points, and 120 x 12 counties gives the 1,440
    // expected below.
    for (int i = 0; i < 40; ++i)
        specs << QStringLiteral("|%1|CW|20").arg(names[i % 12]);
    return specs;
}

} // namespace

class TestContestFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before the tests and fixes the default locale, so the expected texts with comma
    // grouping don't depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void scoresALog_data();
    void scoresALog();
    void countyListsStaySortedAsFirstLogged();
    void dxCountryCountsOnceAcrossBands();
    void bandDxListStopsAtCapacity();
    void loggedContactCountsAsTheRecount();
    void northAmericanNamesCountAsDxOnBothPaths_data();
    void northAmericanNamesCountAsDxOnBothPaths();
    void newIndicator_data();
    void newIndicator();
    void groupsThousands_data();
    void groupsThousands();
    void hoverCountsEveryRecordOfTheCode();
    void sectionRowFromCode_data();
    void sectionRowFromCode();
};

// CW and DG contacts give 3 points and phone contacts 2; the score is points times multipliers.
// In-state, the multipliers are the counties, the states and provinces, and one more for DX
// however many countries were worked. Out-of-state, counties alone count.
void TestContestFigures::scoresALog_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<float>("points");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("cw");
    QTest::addColumn<QString>("multipliers");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("worked");
    QTest::addColumn<QString>("toGo");
    QTest::addColumn<QString>("extra");   // in-state: Label15 and the DX heading

    // The members follow the order of the columns above, and the loop at the end streams them in
    // that order; a new column has to be added in all three places.
    struct Case {
        const char* name;
        bool inState;
        QStringList records;
        float points;
        const char *phone, *cw, *mult, *score, *worked, *toGo, *extra;
    };
    // "Everything together" as an example: four CW and one DG contact give 15 points and two phone
    // contacts 4, so 19. Three counties, two states and one for DX make 6 multipliers, and 19 x 6
    // = 114. The "full log" has 10,999 CW contacts and one phone contact: 32,997 + 2 = 32,999
    // points, times 5 counties = 164,995.
    const Case cases[] = {
        // In-state station.
        {"in: empty log", true, {}, 0, "0", "0", "0", "0", "Cnty Wkd - 0", "Cnty Rem - 14",
         "States and Provinces Worked: 0 / DX All - 0"},
        {"in: one CW home-state contact", true, {"ZR|ZRAlder|CW|20"}, 3, "0", "1", "1", "3",
         "Cnty Wkd - 1", "Cnty Rem - 13", "States and Provinces Worked: 0 / DX All - 0"},
        {"in: then a phone contact with a new state", true, {"ZR|ZRAlder|CW|20", "ME||PH|20"}, 5,
         "1", "1", "2", "10", "Cnty Wkd - 1", "Cnty Rem - 13",
         "States and Provinces Worked: 1 / DX All - 0"},
        {"in: DG scores 3 and counts in no mode", true, {"ZR|ZRBirch|DG|40"}, 3, "0", "0", "1", "3",
         "Cnty Wkd - 1", "Cnty Rem - 13", "States and Provinces Worked: 0 / DX All - 0"},
        {"in: duplicates score twice", true, {"ZR|ZRAlder|CW|20*2"}, 6, "0", "2", "1", "6",
         "Cnty Wkd - 1", "Cnty Rem - 13", "States and Provinces Worked: 0 / DX All - 0"},
        {"in: ten DX countries are one multiplier", true,
         {"Japan||CW|20", "Italy||CW|20", "Spain||CW|20", "France||CW|40", "Germany||CW|40",
          "Brazil||CW|15", "Chile||CW|15", "Peru||CW|10", "Kenya||CW|2", "Fiji||CW|222"},
         30, "0", "10", "1", "30", "Cnty Wkd - 0", "Cnty Rem - 14",
         "States and Provinces Worked: 0 / DX All - 10"},
        {"in: the home state never counts as a section", true, {"ZR|ZRAlder|CW|20", "zr|ZRBirch|PH|20"},
         5, "1", "1", "2", "10", "Cnty Wkd - 2", "Cnty Rem - 12",
         "States and Provinces Worked: 0 / DX All - 0"},
        {"in: sections ignore case; unknown codes mark nothing", true,
         {"me||CW|20", "ME||CW|40", "QU||PH|20", "XX||CW|20", "DC||CW|20"}, 14, "1", "4", "3", "42",
         "Cnty Wkd - 0", "Cnty Rem - 14", "States and Provinces Worked: 3 / DX All - 0"},
        {"in: counties differing in case count once", true, {"ZR|ZRAlder|CW|20", "ZR|ZRALDER|PH|40"},
         5, "1", "1", "1", "5", "Cnty Wkd - 1", "Cnty Rem - 13",
         "States and Provinces Worked: 0 / DX All - 0"},
        {"in: a county missing from the table counts and removes nothing", true,
         {"ZR|ZRNowhere|CW|20"}, 3, "0", "1", "1", "3", "Cnty Wkd - 1", "Cnty Rem - 14",
         "States and Provinces Worked: 0 / DX All - 0"},
        {"in: USA and Canada in the state entry are DX", true, {"USA||CW|20", "Canada||PH|20"}, 5,
         "1", "1", "1", "5", "Cnty Wkd - 0", "Cnty Rem - 14",
         "States and Provinces Worked: 0 / DX All - 2"},
        {"in: everything together", true,
         {"ZR|ZRAlder|CW|20", "ZR|ZRBirch|PH|20", "OH||CW|20", "TX||PH|40", "Japan||CW|20",
          "Italy||CW|40", "ZR|ZRCedar|DG|20"},
         19, "2", "4", "6", "114", "Cnty Wkd - 3", "Cnty Rem - 11",
         "States and Provinces Worked: 2 / DX All - 2"},
        // Out-of-state station: counties are the only multipliers.
        {"out: empty log", false, {}, 0, "0", "0", "0", "0", "Counties Worked - 0",
         "Counties To Go - 14", ""},
        {"out: 40 CW contacts in 12 counties", false, twelveCountiesFortyContacts(), 120, "0", "40",
         "12", "1,440", "Counties Worked - 12", "Counties To Go - 2", ""},
        {"out: a county on two bands counts once", false, {"|ZRAlder|CW|20", "|ZRAlder|PH|40"}, 5,
         "1", "1", "1", "5", "Counties Worked - 1", "Counties To Go - 13", ""},
        {"out: DG scores 3 and counts in no mode", false, {"|ZRAlder|DG|20"}, 3, "0", "0", "1", "3",
         "Counties Worked - 1", "Counties To Go - 13", ""},
        {"out: state entries make no multiplier", false, {"Japan|ZRAlder|CW|20", "OH|ZRBirch|CW|20"},
         6, "0", "2", "2", "12", "Counties Worked - 2", "Counties To Go - 12", ""},
        {"out: a full log", false,
         {"|ZRAlder|CW|20*3000", "|ZRBirch|CW|20*3000", "|ZRCedar|CW|20*3000", "|ZRDunmore|CW|20*1999",
          "|ZRElm|PH|20"},
         32999, "1", "10,999", "5", "164,995", "Counties Worked - 5", "Counties To Go - 9", ""},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.inState << c.records << c.points << c.phone << c.cw << c.mult
                              << c.score << c.worked << c.toGo << c.extra;
}

void TestContestFigures::scoresALog()
{
    QFETCH(bool, inState);
    QFETCH(QStringList, records);
    LogStore log;
    appendRecords(log, records);
    ContestFigures f;
    // Set before the recount, because the station's side decides which entries become multipliers.
    f.inState = inState;
    f.recount(log, sampleCounties());

    const ScoreTexts t = scoreTexts(f);
    QTEST(f.QsoPoints, "points");
    QTEST(t.lblTotCon, "phone");
    QTEST(t.lblSectogo, "cw");
    QTEST(t.lblTotSec, "multipliers");
    QTEST(t.lblTotScore, "score");
    QTEST(workedHeading(f), "worked");
    QTEST(toGoHeading(f), "toGo");
    // In-state the label and the DX heading are joined into one text to fit the single column;
    // out-of-state the label alone is checked and must be empty.
    QTEST(inState ? t.Label15 + " / " + dxHeading(f) : t.Label15, "extra");
}

void TestContestFigures::countyListsStaySortedAsFirstLogged()
{
    LogStore log;
    // Elm comes twice with different spellings, and the contacts aren't in alphabetical order.
    appendRecords(log, {"ZR|zrelm|CW|20", "ZR|ZRCedar|CW|20", "ZR|ZRELM|CW|40", "ZR|ZRAlder|PH|20"});
    ContestFigures f;
    f.recount(log, sampleCounties());
    // The first spelling logged, "zrelm", is kept, and the later "ZRELM" adds no entry.
    QCOMPARE(f.CountiesWorked.entries(), QStringList({"ZRAlder", "ZRCedar", "zrelm"}));
    // The county leaves the to-go list although the log spells it differently from the table.
    QVERIFY(!f.CountiesToGo.contains("ZRElm"));
    // Alder was worked, so Birch moves to the front; three of fourteen counties are gone and 11
    // remain.
    QCOMPARE(f.CountiesToGo.entries().first(), QString("ZRBirch"));
    QCOMPARE(f.CountiesToGo.count(), 11);
}

void TestContestFigures::dxCountryCountsOnceAcrossBands()
{
    LogStore log;
    appendRecords(log, {"Japan||CW|20", "Japan||CW|40", "JAPAN||PH|20", "Kenya||CW|2"});
    // The station's side is left at its default. The multiplier expected for DX at the end shows
    // that this is in-state.
    ContestFigures f;
    f.recount(log, sampleCounties());
    QCOMPARE(f.DxCountries.entries(), QStringList({"Japan", "Kenya"}));
    // The country appears in the list of each band it was worked on, but once in the overall list.
    QCOMPARE(f.BandDx.list(dxBandIndex("20")), QStringList({"Japan"}));
    QCOMPARE(f.BandDx.list(dxBandIndex("40")), QStringList({"Japan"}));
    // Band 2 has no list of its own, so Kenya must not turn up under another band, although it
    // counts in the overall list.
    for (int b = 0; b < DxBandCount; ++b)
        QVERIFY(!f.BandDx.contains(b, "Kenya"));
    QCOMPARE(f.multipliers(), 1);
}

void TestContestFigures::bandDxListStopsAtCapacity()
{
    LogStore log;
    QStringList specs;
    // Makes one country more than a band list holds, numbered from Land0. The last one is
    // therefore numbered with the capacity itself, and the name "Land1000" below has to follow if
    // that constant changes.
    for (int i = 0; i < BandDxCapacity + 1; ++i)
        specs << QStringLiteral("Land%1||CW|20").arg(i);
    appendRecords(log, specs);
    ContestFigures f;
    f.recount(log, sampleCounties());
    QCOMPARE(f.BandDx.count(dxBandIndex("20")), BandDxCapacity);
    QVERIFY(!f.BandDx.contains(dxBandIndex("20"), "Land1000"));
    // The all-band list has no such limit: the country still counts as worked.
    QCOMPARE(f.DxCountries.count(), BandDxCapacity + 1);
}

// A contact counted as it is logged leaves the figures as a recount of the
// log would: a state entry "USA" is a DX country on both paths.
void TestContestFigures::loggedContactCountsAsTheRecount()
{
    const CountyTable counties = sampleCounties();
    LogStore log;
    appendRecords(log, {"ZR|ZRAlder|CW|20", "OH||PH|20"});
    ContestFigures live;
    live.recount(log, counties);

    // The record is put into the log first and then counted from there, so the later recount sees
    // the same contacts.
    appendRecords(log, {"USA||CW|20"});
    const FigureChanges ch = live.add(log.rec[log.LogCount]);
    // Positions count from 0: the DX list was empty, so the country goes in at the front.
    QCOMPARE(ch.dxInsertedAt, 0);
    QCOMPARE(ch.dxBandAdded, dxBandIndex("20"));

    appendRecords(log, {"ZR|ZRBirch|PH|40"});
    const FigureChanges ch2 = live.add(log.rec[log.LogCount]);
    // Birch sorts after Alder in the worked list, giving 1. In the to-go list Alder was already
    // gone, so Birch was at the front and leaves from 0.
    QCOMPARE(ch2.workedInsertedAt, 1);
    QCOMPARE(ch2.toGoRemovedAt, 0);

    // Built from the finished log alone, with none of the state the live figures carry.
    ContestFigures reloaded;
    reloaded.recount(log, counties);
    QCOMPARE(scoreTexts(live).lblTotScore, scoreTexts(reloaded).lblTotScore);
    // The 10 points are two CW contacts at 3 and two phone contacts at 2.
    QCOMPARE(scoreTexts(live).lblTotScore, QString("40"));   // (1 DX + 2 counties + OH) x 10
    QCOMPARE(live.DxCountries.entries(), reloaded.DxCountries.entries());
    QCOMPARE(live.CountiesToGo.entries(), reloaded.CountiesToGo.entries());
}

// The "New" label never shows for these names, yet a record holding one is a
// DX record: counted as it is logged, the score must already be what a reload
// of the log gives, so reopening the log never changes it.
void TestContestFigures::northAmericanNamesCountAsDxOnBothPaths_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("score");
    // Before: one CW county contact (3 points, 1 multiplier); then the DX contact.
    QTest::newRow("USA on 20") << "USA" << "20" << "12";
    QTest::newRow("Canada on 40") << "Canada" << "40" << "12";
    QTest::newRow("hawaii on 2 (no band list)") << "hawaii" << "2" << "12";
    QTest::newRow("ALASKA on 6") << "ALASKA" << "6" << "12";
}

void TestContestFigures::northAmericanNamesCountAsDxOnBothPaths()
{
    QFETCH(QString, country);
    QFETCH(QString, band);
    const CountyTable counties = sampleCounties();
    LogStore log;
    appendRecords(log, {"ZR|ZRAlder|CW|20"});
    ContestFigures live;
    live.recount(log, counties);
    // Asked before the contact is logged, so the label stays hidden because of the name and not
    // because the country was already worked.
    QVERIFY(!dxNewIndicatorShown(country, band, live.BandDx));

    appendRecords(log, {country + "||CW|" + band});
    live.add(log.rec[log.LogCount]);
    ContestFigures reloaded;
    reloaded.recount(log, counties);

    QTEST(scoreTexts(live).lblTotScore, "score");
    QCOMPARE(scoreTexts(reloaded).lblTotScore, scoreTexts(live).lblTotScore);
    QCOMPARE(scoreTexts(live).lblTotSec, QString("2"));
    QCOMPARE(dxHeading(live), QString("DX All - 1"));
    QCOMPARE(dxHeading(reloaded), dxHeading(live));
    // Negative for a band without a list. The lists accept such an index: nothing is stored for it
    // and contains() answers false, while the country still counts in the DX heading.
    const int b = dxBandIndex(band);
    QCOMPARE(live.BandDx.list(b), reloaded.BandDx.list(b));
    QCOMPARE(live.BandDx.contains(b, country), b >= 0);
}

void TestContestFigures::newIndicator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("band");
    QTest::addColumn<bool>("shown");
    QTest::newRow("new on 20") << "Italy" << "20" << true;
    QTest::newRow("worked on 20, case ignored") << "JAPAN" << "20" << false;
    QTest::newRow("worked on 20 but not 40") << "Japan" << "40" << true;
    // A band without a list has no record of what was worked, so the country shows as new.
    QTest::newRow("band without a list") << "Japan" << "2" << true;
    QTest::newRow("section code") << "OH" << "20" << false;
    QTest::newRow("Not Found") << "not found" << "20" << false;
    QTest::newRow("USA") << "usa" << "20" << false;
    // The name rules the label out even on a band that has no list.
    QTest::newRow("Canada") << "Canada" << "2" << false;
    QTest::newRow("Hawaii") << "Hawaii" << "20" << false;
    QTest::newRow("Alaska") << "ALASKA" << "20" << false;
}

void TestContestFigures::newIndicator()
{
    QFETCH(QString, text);
    QFETCH(QString, band);
    BandDxLists lists;
    // Japan on 20 is the one country worked, so the other hidden cases are hidden because of their
    // text.
    lists.add(dxBandIndex("20"), "Japan");
    QTEST(dxNewIndicatorShown(text, band, lists), "shown");
}

void TestContestFigures::groupsThousands_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("three digits") << 999.0 << "999";
    QTest::newRow("four digits") << 1000.0 << "1,000";
    QTest::newRow("over a million") << 1234567.0 << "1,234,567";
    // A half rounds up here; rounding to the even neighbour would give 2.
    QTest::newRow("rounded") << 2.5 << "3";
}

void TestContestFigures::groupsThousands()
{
    QFETCH(double, value);
    QTEST(groupedNumber(value), "text");
}

void TestContestFigures::hoverCountsEveryRecordOfTheCode()
{
    LogStore log;
    // The first two records differ in the case of the code and have to be counted together.
    appendRecords(log, {"ZR|ZRAlder|CW|20", "zr|ZRBirch|CW|40", "OH||CW|20"});
    QCOMPARE(sectionHoverText(sectionRowOf("ZR"), log), QString("Kerrowan      Total = 2"));
    // A section without contacts still gets a text, with a total of 0.
    QCOMPARE(sectionHoverText(sectionRowOf("DC"), log), QString("DC      Total = 0"));
}

void TestContestFigures::sectionRowFromCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("row");
    QTest::newRow("first row") << "CT" << 1;
    QTest::newRow("last row") << "DC" << 64;
    QTest::newRow("home state") << "ZR" << 15;
    // The expected row comes from the same function, so this case just shows that letter case
    // makes no difference; the loop in the test ties codes to their rows.
    QTest::newRow("lower case") << "oh" << sectionRowOf("OH");
    QTest::newRow("mixed case") << "nS" << sectionRowOf("NS");
    // Row 0 means no section, which works because rows start at 1.
    QTest::newRow("not a code") << "XX" << 0;
    QTest::newRow("one letter") << "O" << 0;
    QTest::newRow("three letters") << "OHI" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letter and digit") << "O1" << 0;
    // A letter outside A to Z has to be turned away like any other unknown character. The escape
    // ends before the K, which is no hex digit, so the text has two characters.
    QTest::newRow("Latin-1 letter") << QString::fromLatin1("\xc4K") << 0;
}

void TestContestFigures::sectionRowFromCode()
{
    QFETCH(QString, code);
    QTEST(sectionRowOf(code), "row");
    // Goes from row to code and back for the whole table. Two rows sharing a code would fail here,
    // since the lookup can return just one of them.
    for (int row = 1; row <= SectionCount; ++row) {
        QCOMPARE(sectionRowOf(sectionCode(row)), row);
        QCOMPARE(sectionRowOf(sectionCode(row).toLower()), row);
    }
}

// Runs the tests with an application object, and the moc file below is needed because the test
// class is declared in this source file.
QTEST_MAIN(TestContestFigures)
#include "tst_contestfigures.moc"
