// The shipped data files: each generator writes exactly the committed files,
// every file reads back row by row as the program reads it, the prefix table
// answers the lookups the logger relies on, and the county map keeps its
// rules.

#include "logstore/SeqFile.h"
#include "tools/CountyMap.h"
#include "tools/DataGen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace zr;
using namespace zr::datagen;

namespace {

// ZR_SOURCE_DIR has to be set for the test run; unset, it reads as empty and the path becomes
// /data.
QString dataDir() { return qEnvironmentVariable("ZR_SOURCE_DIR") + QStringLiteral("/data"); }

// A file that cannot be opened reads as empty, so a test for which empty is a valid content has to
// check separately that the file exists.
QByteArray readData(const QString& name)
{
    // The logo picture is the program's own, beside its window.
    const QString dir = name == QLatin1String("CorvaneLogo.png")
                            ? qEnvironmentVariable("ZR_SOURCE_DIR") + QStringLiteral("/app")
                            : dataDir();
    QFile f(QDir(dir).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file, each without its CR LF; false when a line ends
// otherwise (a bare LF or CR, or no line end at the end).
bool splitCrLf(const QByteArray& bytes, QList<QByteArray>& lines)
{
    // An empty file has no lines and passes. "a\r\nb" leaves "a" in lines but returns false,
    // because "b" has no line end.
    lines.clear();
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0)
            return false;
        const QByteArray line = bytes.mid(from, end - from);
        // The search stops at the first CR LF pair, so a lone LF, as in "a\nb\r\n", ends up inside
        // the line and is caught here.
        if (line.contains('\r') || line.contains('\n'))
            return false;
        lines << line;
        from = end + 2;
    }
    return true;
}

// The numbers stand in the order the file gives them, longitude before latitude; the state table
// has them the other way round.
struct PrefixRow {
    QString prefix;
    QString country;
    QString continent;
    float longitude = 0;
    float latitude = 0;
};

std::vector<PrefixRow> loadPrefixes()
{
    // Row numbers count from 1, so the number of prefixes is the vector's size less one. Code that
    // walks the rows has to skip row 0.
    std::vector<PrefixRow> rows(1);   // row 0 holds nothing
    SeqReader r(readData("arrlpre2.txt"));
    while (!r.atEnd()) {
        PrefixRow row;
        row.prefix = r.text().value_or(QString());
        row.country = r.text().value_or(QString());
        row.continent = r.text().value_or(QString());
        row.longitude = float(r.number().value_or(0));
        row.latitude = float(r.number().value_or(0));
        // A row has eight items and five are used. The other three must still be read, or the next
        // row would start in the middle of this one.
        for (int i = 0; i < 3; ++i)
            r.next();
        rows.push_back(row);
    }
    return rows;
}

// The logger's country lookup over the sorted table: estimate the start row
// from the first character, back off to the start of that character's block
// and scan it for the longest matching prefix.
QString countryFromCall(const std::vector<PrefixRow>& t, const QString& call)
{
    const int count = int(t.size()) - 1;
    QString look = call;
    const int slash = int(look.indexOf(u'/'));
    if (slash >= 0) {
        // The part after the slash replaces the call when it has at least two characters and is
        // shorter than half the whole. "W1AW/KH6" has 3 of 8 and looks up "KH6"; "K1ABC/M" has
        // only 1, and in "VE3/K1ABC" 5 is not below 4.5, so both are looked up whole.
        const int n = int(look.size()) - slash - 1;
        if (n > 1 && n < look.size() / 2.0)
            look = look.right(n);
    }
    if (look.isEmpty())
        return {};
    // A row outside the table, or one with an empty prefix, gives the null character. It equals no
    // first character of a call, so the steps back below end there.
    auto first = [&](int row) { return row >= 1 && row <= count && !t[row].prefix.isEmpty() ? t[row].prefix.at(0) : QChar(); };
    const QChar c0 = look.at(0);
    // Digits sort before the letters, so they are estimated as if they were an A.
    const int c = std::max(int(c0.unicode()), 65);
    // With 1000 prefixes, A starts at row 38, K at 423 and Z at 1000. A lower-case k gives 1653,
    // past the end, so the scan below makes no turn and no country is found.
    int start = int(std::floor((c - 64) / 26.0 * count));
    // An estimate inside the wanted block moves back five rows at a time until it is in front of
    // the block or at row 1. Starting in the middle could miss a longer prefix that stands
    // earlier.
    while (first(start) == c0) {
        start = std::max(start - 5, 1);
        if (start <= 1)
            break;
    }
    // An estimate behind the block is scanned towards row 1, one in front of it towards the end.
    // Here down means falling row numbers.
    const bool down = first(start) > c0;
    QString result;
    int bestLen = 0;
    bool found = false;
    for (int row = start; down ? row >= 1 : row <= count; row += down ? -1 : 1) {
        // The length decides, not the place, so both directions give the same answer. An empty
        // prefix matches any call but is never longer than bestLen.
        if (row >= 1 && look.startsWith(t[row].prefix) && t[row].prefix.size() > bestLen) {
            bestLen = int(t[row].prefix.size());
            result = t[row].country;
            found = true;
        }
        const QChar f = first(row);
        // The table is sorted, so the first row beyond the block's character ends the scan; no
        // later row can match.
        if (!down && !f.isNull() && f > c0)
            break;
        if (down && !f.isNull() && f < c0)
            break;
    }
    // The length of the call decides for this prefix: KG4AB, with five characters, keeps the
    // table's country, while KG4ABC, with six, becomes USA.
    if (found && look.startsWith(QStringLiteral("KG4")) && look.size() > 5)
        result = QStringLiteral("USA");
    return result;
}

// Gives the second item of each row, in file order; the order matters because the map's labels are
// compared with it by index.
QStringList countyAbbrevsFromFile()
{
    QStringList abbrevs;
    SeqReader r(readData("county2.txt"));
    while (!r.atEnd()) {
        r.next();
        abbrevs << r.text().value_or(QString());
    }
    return abbrevs;
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs its partner once for each row it added.
// The checks read the shipped files through readData and change none of them.
class TestDataGen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generatorsWriteTheShippedFiles_data();
    void generatorsWriteTheShippedFiles();
    void filesReadBackRowByRow_data();
    void filesReadBackRowByRow();
    void prefixTableIsSortedAndFits();
    void callsResolveToTheirCountries_data();
    void callsResolveToTheirCountries();
    void everyCountryHasItsDxccCode();
    void countiesKeepTheirRules();
    void countyRulesCatchBadLists_data();
    void countyRulesCatchBadLists();
    void countyMapKeepsItsRules();
    void mapCheckCatchesBadMaps_data();
    void mapCheckCatchesBadMaps();
    void statesAreTheSectionStates();
    void bandPlanGroupsEachBand();
    void firstStartFilesAreUsable();
    void helpTextIsPlainCrLfText();
};

// Each row has to name all the files its program writes, because the output folder's listing is
// compared with the list as a whole.
void TestDataGen::generatorsWriteTheShippedFiles_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("extraArgs");
    QTest::addColumn<QStringList>("files");
    // Of the programs here, only the prefix generator takes an input file; its path follows the
    // output folder on the command line.
    const QString cty = qEnvironmentVariable("ZR_SOURCE_DIR") + QStringLiteral("/tools/input/cty.csv");
    QTest::newRow("prefix tables") << "gen_prefix_tables" << QStringList{cty}
                                   << QStringList{"arrlpre2.txt", "ADIFCnt.txt", "cty-NOTICE.txt"};
    QTest::newRow("counties and map") << "gen_county_data" << QStringList{}
                                      << QStringList{"county2.txt", "CountyMapZR.png", "CountyMapZR.txt"};
    QTest::newRow("states") << "gen_state_table" << QStringList{} << QStringList{"states.txt"};
    QTest::newRow("band plan") << "gen_band_plan" << QStringList{} << QStringList{"BandPlan.txt"};
    QTest::newRow("first start") << "gen_first_start" << QStringList{}
                                 << QStringList{"QSOpref.txt", "log.txt", "cw.txt", "wave2.txt"};
    QTest::newRow("logo") << "gen_logo" << QStringList{} << QStringList{"CorvaneLogo.png"};
}

void TestDataGen::generatorsWriteTheShippedFiles()
{
    QFETCH(QString, program);
    QFETCH(QStringList, extraArgs);
    QFETCH(QStringList, files);
    // A fresh folder for each generator makes the listing below show its files and no others.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess p;
    p.start(QDir(qEnvironmentVariable("ZR_TOOLS_DIR")).filePath(program), QStringList{out.path()} + extraArgs);
    // This also fails when the program could not be started; the message then comes from the
    // process object, as there is no error output yet.
    QVERIFY2(p.waitForFinished(-1), qPrintable(p.errorString()));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    // Comparing whole lists catches an extra file as well as a missing one. The expected names are
    // sorted first because the folder is listed by name.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), [&] { auto s = files; s.sort(); return s; }());
    for (const QString& name : files) {
        QFile made(QDir(out.path()).filePath(name));
        QVERIFY(made.open(QIODevice::ReadOnly));
        const QByteArray bytes = made.readAll();
        if (name.endsWith(QStringLiteral(".png"))) {
            // Compressed bytes may differ between library versions; the
            // pixels may not.
            const QImage a = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
            const QImage b = QImage::fromData(readData(name)).convertToFormat(QImage::Format_RGB32);
            // Two images that cannot be read are both null and compare as equal, so the null check
            // has to come with the comparison.
            QVERIFY2(!a.isNull() && a == b, qPrintable(name));
        } else {
            QVERIFY2(bytes == readData(name), qPrintable(name + " differs from the shipped file"));
        }
    }
}

void TestDataGen::filesReadBackRowByRow_data()
{
    // Item kinds: Q a quoted text, N a bare number. A pattern as long as a
    // row is every row's; otherwise the file has one item a line and the
    // pattern gives each line's kind.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("itemsPerRow");
    QTest::addColumn<int>("rows");   // -1: any number
    QTest::addColumn<QString>("pattern");
    QTest::newRow("arrlpre2.txt") << "arrlpre2.txt" << 8 << -1 << "QQQNNNNN";
    QTest::newRow("ADIFCnt.txt") << "ADIFCnt.txt" << 2 << -1 << "QN";
    QTest::newRow("county2.txt") << "county2.txt" << 2 << 100 << "QQ";
    QTest::newRow("states.txt") << "states.txt" << 3 << 50 << "QNN";
    QTest::newRow("CountyMapZR.txt") << "CountyMapZR.txt" << 5 << 100 << "QNNNN";
    QTest::newRow("QSOpref.txt") << "QSOpref.txt" << 1 << 25 << "QQQQQQQQQQNNNQNNNNQNNNQNN";
    QTest::newRow("cw.txt") << "cw.txt" << 1 << 18 << "QQQQQQQQQQQQQQNQNQ";
    QTest::newRow("wave2.txt") << "wave2.txt" << 1 << 13 << "QQQQQQQQQQNQQ";
    // With no rows there is nothing to match, so the item count and the empty pattern are not
    // used.
    QTest::newRow("log.txt") << "log.txt" << 19 << 0 << "";
}

void TestDataGen::filesReadBackRowByRow()
{
    QFETCH(QString, file);
    QFETCH(int, itemsPerRow);
    QFETCH(int, rows);
    QFETCH(QString, pattern);
    QFile f(QDir(dataDir()).filePath(file));
    // Without this a missing log.txt would pass, since it is expected to have no rows and a
    // missing file reads as empty.
    QVERIFY2(f.exists(), qPrintable(file));
    const QByteArray bytes = readData(file);
    QList<QByteArray> lines;
    QVERIFY2(splitCrLf(bytes, lines), "every line ends with CR LF");
    if (rows >= 0)
        QCOMPARE(lines.size(), rows);
    for (int i = 0; i < lines.size(); ++i) {
        // Each line gets its own reader, so a row that runs over into the next line shows up as a
        // wrong item count.
        SeqReader r(lines[i]);
        QString kinds;
        while (auto item = r.next()) {
            kinds += item->quoted ? u'Q' : u'N';
            if (!item->quoted) {
                bool ok = false;
                // The C locale takes a point as the decimal sign whatever the machine's settings.
                QLocale::c().toDouble(item->text, &ok);
                QVERIFY2(ok, qPrintable(QStringLiteral("%1 line %2: %3 is no number").arg(file).arg(i + 1).arg(item->text)));
            }
        }
        QCOMPARE(kinds.size(), itemsPerRow);
        // For QSOpref.txt, with one item a row and a pattern of 25, i = 13 picks "Q"; for
        // ADIFCnt.txt both sizes are 2, so each line is held against "QN".
        const QString want = pattern.size() == itemsPerRow ? pattern : pattern.mid(i, 1);
        QVERIFY2(kinds == want, qPrintable(QStringLiteral("%1 line %2: %3").arg(file).arg(i + 1).arg(kinds)));
    }
}

void TestDataGen::prefixTableIsSortedAndFits()
{
    const auto t = loadPrefixes();
    QVERIFY(t.size() > 1000);
    // Row 0 is not a prefix, so it is left out of the limit of 10000.
    QVERIFY(t.size() - 1 <= 10000);
    // The order has to be strict, so a prefix that occurs twice fails too. The lookup needs it: it
    // stops at the first row past a character's block. Row 0 is empty, hence the start at the pair
    // of rows 1 and 2.
    for (size_t i = 2; i < t.size(); ++i)
        QVERIFY2(t[i - 1].prefix.toLatin1() < t[i].prefix.toLatin1(), qPrintable(t[i].prefix));
    for (size_t i = 1; i < t.size(); ++i) {
        QVERIFY(!t[i].prefix.isEmpty() && t[i].country.size() >= 3 && t[i].country.size() <= 30);
        QVERIFY(t[i].latitude >= -90 && t[i].latitude <= 90 && t[i].longitude >= -180 && t[i].longitude <= 180);
    }
}

void TestDataGen::callsResolveToTheirCountries_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("country");
    struct Case { const char* call; const char* country; };
    // Several calls share their first letters with a shorter prefix of another country, such as
    // KL7 and KH6 beside K, so they fail if the longest match does not win. The last two have no
    // country: an empty call and one in lower case.
    const Case cases[] = {
        {"K1ABC", "USA"}, {"W1AW", "USA"}, {"N5XX", "USA"}, {"AA1A", "USA"},
        {"VE3ABC", "Canada"}, {"VA7XYZ", "Canada"},
        {"KL7ABC", "Alaska"}, {"AL7X", "Alaska"},
        {"KH6ABC", "Hawaii"}, {"W1AW/KH6", "Hawaii"},
        {"KG4AB", "Guantanamo Bay"}, {"KG4ABC", "USA"},
        {"DL1ABC", "Germany"}, {"G3XYZ", "England"}, {"JA1ABC", "Japan"}, {"4X1AB", "Israel"},
        {"1A0KM", "Sov Mil Order of Malta"}, {"ZS6AB", "South Africa"},
        {"IT9ABC", "Italy"}, {"TA1AB", "Turkey"},
        {"K1ABC/M", "USA"}, {"VE3/K1ABC", "Canada"},
        {"", ""}, {"k1abc", ""},
    };
    // The empty call gets a name of its own, so that its row can be told apart in the output.
    for (const Case& c : cases)
        QTest::newRow(*c.call ? c.call : "empty") << QString::fromLatin1(c.call) << QString::fromLatin1(c.country);
}

void TestDataGen::callsResolveToTheirCountries()
{
    // This function runs once for each call; the static table is loaded on the first run and
    // shared by the rest.
    static const auto table = loadPrefixes();
    QFETCH(QString, call);
    QFETCH(QString, country);
    QCOMPARE(countryFromCall(table, call), country);
}

void TestDataGen::everyCountryHasItsDxccCode()
{
    QHash<QString, int> dxcc;
    SeqReader r(readData("ADIFCnt.txt"));
    while (!r.atEnd()) {
        const QString name = r.text().value_or(QString());
        // insert would silently replace an earlier code, so a repeated name has to be caught
        // before it.
        QVERIFY2(!dxcc.contains(name), qPrintable(name));
        dxcc.insert(name, int(r.number().value_or(0)));
    }
    QVERIFY(dxcc.size() <= 1000);
    QCOMPARE(dxcc.value("USA"), 291);
    QCOMPARE(dxcc.value("Canada"), 1);
    QCOMPARE(dxcc.value("Alaska"), 6);
    QCOMPARE(dxcc.value("Hawaii"), 110);
    // A country without an entry gives 0 and fails the lower bound. The upper bound keeps the code
    // within a signed 16-bit number. Row 0 has no country and is passed over.
    for (const PrefixRow& row : loadPrefixes())
        if (!row.prefix.isEmpty())
            QVERIFY2(dxcc.value(row.country) > 0 && dxcc.value(row.country) < 32768, qPrintable(row.country));
}

void TestDataGen::countiesKeepTheirRules()
{
    std::vector<County> list;
    SeqReader r(readData("county2.txt"));
    while (!r.atEnd()) {
        const QString a = r.text().value_or(QString());
        // The file writes the state in front of each county name. It is cut off below, so the
        // rules are checked on the bare names.
        QVERIFY2(a.startsWith(QStringLiteral("ZR")), qPrintable(a));
        list.push_back({a.mid(2), r.text().value_or(QString())});
    }
    QCOMPARE(int(list.size()), 100);
    // checkCounties answers with the text of what is wrong; an empty string means the list keeps
    // the rules.
    QCOMPARE(checkCounties(list), QString());
    // An abbreviation is shorter than its name, so CW sends the short form.
    for (const County& c : list)
        QVERIFY(c.abbrev.size() < c.name.size());
}

void TestDataGen::countyRulesCatchBadLists_data()
{
    // Names and abbreviations take turns in one flat list, which the test puts back into pairs.
    QTest::addColumn<QStringList>("namesAndAbbrevs");
    QTest::newRow("name twice in other case") << QStringList{"Ashford", "ASHF", "ASHFORD", "ASFD"};
    QTest::newRow("abbreviation twice") << QStringList{"Ashford", "ASH", "Ashby Vale", "ASH"};
    // BRI belongs to Ashford but also begins Bristow, so typed text could mean either county.
    QTest::newRow("abbreviation begins another name") << QStringList{"Ashford", "BRI", "Bristow", "BRIS"};
    QTest::newRow("name begins another name") << QStringList{"Ashby", "AY", "Ashby Vale", "AV"};
    QTest::newRow("abbreviation too long") << QStringList{"Ashford", "ASHFO"};
    QTest::newRow("abbreviation in lower case") << QStringList{"Ashford", "Ashf"};
    QTest::newRow("quote in a name") << QStringList{"Ash\"ford", "ASHF"};
}

void TestDataGen::countyRulesCatchBadLists()
{
    QFETCH(QStringList, namesAndAbbrevs);
    std::vector<County> list;
    for (int i = 0; i + 1 < namesAndAbbrevs.size(); i += 2)
        list.push_back({namesAndAbbrevs[i], namesAndAbbrevs[i + 1]});
    // Any message counts as caught; its wording is not compared.
    QVERIFY(!checkCounties(list).isEmpty());
}

void TestDataGen::countyMapKeepsItsRules()
{
    const QImage image = QImage::fromData(readData("CountyMapZR.png"));
    // The picture has the same size as the one drawn for the fault tests below, so both go through
    // checkCountyMap under the same conditions.
    QCOMPARE(image.size(), QSize(616, 241));
    QVERIFY(!image.hasAlphaChannel());
    std::vector<MapLabel> labels;
    // As with the other checks, an empty string means success; the labels are then in file order.
    QCOMPARE(readLabelTable(readData("CountyMapZR.txt"), labels), QString());
    const QStringList abbrevs = countyAbbrevsFromFile();
    QCOMPARE(checkCountyMap(image, labels, abbrevs), QString());
    // Label i belongs to county row i + 1.
    for (int i = 0; i < int(labels.size()); ++i)
        QCOMPARE(labels[i].abbrev, abbrevs[i]);
}

void TestDataGen::mapCheckCatchesBadMaps_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // The unchanged drawing has to pass, which shows that the errors in the other rows come from
    // the one fault added to it.
    QTest::newRow("sound map") << "" << "";
    QTest::newRow("gap in a county line") << "gap" << "share an area";
    QTest::newRow("county open to the edge") << "open" << "not closed";
    QTest::newRow("label centre on a line") << "centre" << "not white";
    QTest::newRow("grey pixel") << "grey" << "neither white nor black";
    QTest::newRow("state over the hint") << "hint" << "hint area";
}

void TestDataGen::mapCheckCatchesBadMaps()
{
    // Two counties side by side: boxes with a shared wall at x = 300.
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QImage img(616, 241, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    // A one-pixel pen puts the walls at x = 250 and 350 and at y = 20 and 80. With the line at x =
    // 300, the insides are x = 251 to 299 and 301 to 349.
    p.drawRect(250, 20, 100, 60);
    p.drawLine(300, 20, 300, 80);
    if (fault == "hint")
        p.drawRect(60, 170, 140, 50);
    // The painter has to let go of the image before single pixels are set or a second painter is
    // opened on it.
    p.end();
    // One white pixel in the shared wall is enough to join the two insides into one area.
    if (fault == "gap")
        img.setPixel(300, 50, qRgb(255, 255, 255));
    if (fault == "open") {
        // a white corridor from the left box to the picture's edge
        QPainter q(&img);
        q.setPen(Qt::black);
        // The two lines keep the corridor apart from the white around it. Taking out the wall at x
        // = 250 between them, y = 46 to 54, then connects the left box with the edge at x = 0.
        q.drawLine(0, 45, 250, 45);
        q.drawLine(0, 55, 250, 55);
        q.end();
        for (int y = 46; y <= 54; ++y)
            img.setPixel(250, y, qRgb(255, 255, 255));
    }
    if (fault == "grey")
        img.setPixel(10, 10, qRgb(128, 128, 128));
    // Label ONE covers x = 262 to 285 and TWO 312 to 335, so each lies wholly inside its own box.
    std::vector<MapLabel> labels{{"ONE", QRect(262, 40, 24, 14)}, {"TWO", QRect(312, 40, 24, 14)}};
    if (fault == "centre")
        labels[1].rect.moveLeft(288);   // centre at x = 300, on the wall
    const QString error = checkCountyMap(img, labels, {"ONE", "TWO"});
    if (message.isEmpty())
        QCOMPARE(error, QString());
    else
        QVERIFY2(error.contains(message), qPrintable(error));
}

void TestDataGen::statesAreTheSectionStates()
{
    // The order counts as well as the codes, because the two lists are compared item by item.
    const QStringList sectionStates = {
        "CT", "MA", "ME", "NH", "RI", "VT", "NY", "NJ", "DE", "PA", "MD", "AL", "GA", "KY", "ZR",
        "FL", "SC", "TN", "VA", "AR", "LA", "MS", "NM", "TX", "OK", "CA", "HI", "AZ", "WA", "ID",
        "MT", "NV", "OR", "UT", "WY", "AK", "MI", "OH", "WV", "IL", "IN", "WI", "CO", "IA", "KS",
        "MN", "MO", "NE", "ND", "SD"};
    QStringList codes;
    SeqReader r(readData("states.txt"));
    while (!r.atEnd()) {
        codes << r.text().value_or(QString());
        // Latitude comes first in this file. An item that is missing or no number reads as 0 and
        // fails the range check.
        const double lat = r.number().value_or(0);
        const double lon = r.number().value_or(0);
        // North of the equator, west of Greenwich (longitudes count west).
        QVERIFY2(lat > 18 && lat < 72 && lon > 66 && lon < 180, qPrintable(codes.last()));
    }
    QCOMPARE(codes, sectionStates);
}

void TestDataGen::bandPlanGroupsEachBand()
{
    const QByteArray bytes = readData("BandPlan.txt");
    QList<QByteArray> lines;
    QVERIFY2(splitCrLf(bytes, lines), "every line ends with CR LF");
    // The first line holds the date, so it is not counted among the 200 rows.
    QVERIFY(lines.size() > 1 && lines.size() - 1 <= 200);
    SeqReader date(lines[0]);
    // The date is a single quoted item with nothing after it.
    QVERIFY(date.next()->quoted);
    QVERIFY(!date.next());

    struct Row { QString band, cls, mode; double lower, upper; };
    QList<Row> rows;
    for (int i = 1; i < lines.size(); ++i) {
        SeqReader r(lines[i]);
        QString kinds;
        QStringList items;
        while (auto item = r.next()) {
            kinds += item->quoted ? u'Q' : u'N';
            items << item->text;
        }
        // This has to come before the items are used by index: it proves that there are five and
        // that the last two are numbers.
        QCOMPARE(kinds, QStringLiteral("QQQNN"));
        rows.append({items[0], items[1], items[2], items[3].toDouble(), items[4].toDouble()});
    }
    // Each band opens with its whole extent; its classes' segments follow
    // directly and lie inside it.
    QStringList bands;
    // Until the first whole-band row, this has an empty band name, so a class row that comes too
    // early fails the band comparison before its limits are looked at.
    Row whole;
    for (const Row& row : rows) {
        if (row.cls == "O") {
            // A band may open only once, so its segments cannot be split over two places in the
            // file.
            QVERIFY2(!bands.contains(row.band), qPrintable(row.band));
            QVERIFY(row.lower < row.upper);
            bands << row.band;
            whole = row;
            continue;
        }
        QCOMPARE(row.band, whole.band);
        // contains alone would also accept an empty class or a run such as "NT", hence the length
        // check.
        QVERIFY2(QStringLiteral("NTPGAE").contains(row.cls) && row.cls.size() == 1, qPrintable(row.cls));
        QVERIFY2(row.mode == "CW" || row.mode == "PH", qPrintable(row.mode));
        // A segment may touch the ends of its band but has to have some width.
        QVERIFY(row.lower >= whole.lower && row.upper <= whole.upper && row.lower < row.upper);
    }
    QVERIFY(bands.size() <= 20);
    // The Extra rows give the mode to tune to.
    auto extraMode = [&](double mhz) {
        for (const Row& row : rows)
            if (row.cls == "E" && row.lower < mhz && mhz < row.upper)
                return row.mode;
        return QString();
    };
    QCOMPARE(extraMode(14.025), QStringLiteral("CW"));
    QCOMPARE(extraMode(14.250), QStringLiteral("PH"));
    QCOMPARE(extraMode(3.550), QStringLiteral("CW"));
    QCOMPARE(extraMode(7.200), QStringLiteral("PH"));
    QCOMPARE(extraMode(13.0), QString());
}

void TestDataGen::firstStartFilesAreUsable()
{
    QStringList prefs;
    SeqReader r(readData("QSOpref.txt"));
    // The items are read through without regard to lines, so an index here is one less than the
    // line number in the file.
    while (auto item = r.next())
        prefs << item->text;
    QCOMPARE(prefs.size(), 25);
    QCOMPARE(prefs[8], QStringLiteral("CW"));       // CurrentMode
    QCOMPARE(prefs[9], QStringLiteral("20"));       // CurrentBand
    QCOMPARE(prefs[18], QStringLiteral("ZR"));      // PartyState
    QCOMPARE(prefs[19], QStringLiteral("0"));       // IsOutOfState: in-state
    QCOMPARE(prefs[22], QStringLiteral("None"));    // RigType
    QCOMPARE(prefs[14], QStringLiteral("100"));     // FormSizePercent
    // These are line numbers counted from 1, so 15 is prefs[14], the form size checked above. Each
    // value has to fit into one byte.
    for (int byteLine : {15, 20, 21, 22, 24, 25}) {
        bool ok = false;
        const int v = prefs[byteLine - 1].toInt(&ok);
        QVERIFY2(ok && v >= 0 && v <= 255, qPrintable(QString::number(byteLine)));
    }
    SeqReader counties(readData("county2.txt"));
    QStringList names;
    while (!counties.atEnd()) {
        // The two letters of the state are cut off, since the preferences hold the bare county
        // name.
        names << counties.text().value_or(QString()).mid(2);
        counties.next();
    }
    QVERIFY2(names.contains(prefs[6]), "the own county is a county of the state");

    // An empty log and a missing one read the same, so the file's existence is checked on its own.
    QVERIFY(QFile::exists(QDir(dataDir()).filePath("log.txt")));
    QCOMPARE(readData("log.txt").size(), 0);

    QStringList cw;
    SeqReader c(readData("cw.txt"));
    while (auto item = c.next())
        cw << item->text;
    QCOMPARE(cw.size(), 18);
    QCOMPARE(cw[14], QStringLiteral("0"));          // no keying interface
    QVERIFY(!cw[8].isEmpty());                      // the test message
}

void TestDataGen::helpTextIsPlainCrLfText()
{
    const QByteArray text = readData("ReadSQSO.txt");
    // The size also catches a missing file, which would otherwise pass as text without any lines.
    QVERIFY(text.size() > 2000);
    QList<QByteArray> lines;
    QVERIFY2(splitCrLf(text, lines), "every line ends with CR LF");
    // Only printable ASCII passes, so a tab fails as well. The cast to uchar matters where char is
    // signed: a byte from 0x80 on would be negative there.
    for (const QByteArray& l : lines)
        for (char ch : l)
            QVERIFY2(uchar(ch) >= 0x20 && uchar(ch) < 0x7f, l.constData());
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestDataGen)
#include "tst_datagen.moc"
