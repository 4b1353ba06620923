/*
 * Tests the text made for a contest entry: the Cabrillo log, the summary sheet, the dupe sheet,
 * two of their file names and the bonus sums. Logs, a sample station and a sample form go into the
 * generators, and the bytes that come back are compared with golden files, read again at fixed
 * columns or searched for exact text. In-state and out-of-state entries both run, since they send
 * different exchanges. The tests build their own logs and forms, so they need no order among
 * themselves.
 */
#include "reports/PrintedText.h"
#include "reports/Submission.h"
#include "tests/reports/ReportFixture.h"

#include <QDate>
#include <QtTest>

using namespace zr;
using namespace zr::fixture;

namespace {

SubmissionStation inStateStation()
{
    SubmissionStation st;
    st.ownCall = QStringLiteral("K0ZZ");
    st.arrlSection = QStringLiteral("ZR");
    st.ownCounty = QStringLiteral("Alderwick");
    st.appVersion = QStringLiteral("1.6");
    st.inState = true;
    st.countiesWorked = 3;
    st.sectionsAndDx = 9;
    st.windowScore = 1234;
    return st;
}

SubmissionStation outOfStateStation()
{
    // Starting from the in-state station keeps the call, the section and the county. The county is
    // thus still filled in, and a line that sends CT shows that it does not win over ownSpc here.
    SubmissionStation st = inStateStation();
    st.ownSpc = QStringLiteral("CT");
    st.inState = false;
    st.countiesWorked = 3;
    st.sectionsAndDx = 0;
    st.windowScore = 1180;
    return st;
}

SubmissionForm sampleForm(const QString& category)
{
    SubmissionForm f;
    f.name = QStringLiteral("Ann Example");
    f.address1 = QStringLiteral("1 Main St");
    f.address2 = QStringLiteral("Kerrow ZR 00001");
    f.email = QStringLiteral("ann@example.org");
    f.club = QStringLiteral("KERROWAN ARC");
    f.soapbox = QStringLiteral("Fun!");
    f.category = category;
    f.mobileBonus = QStringLiteral("300");
    f.countyBonus = QStringLiteral("150");
    f.stationBonus = QStringLiteral("50");
    return f;
}

QByteArray col(const QByteArray& line, int column, int width)
{
    // Columns count from 1. mid() returns what is there when the line ends early, so a short line
    // fails a comparison below instead of being read past its end.
    return line.mid(column - 1, width);
}

// What a contest robot needs of one QSO line.
QString qsoLineFault(const QByteArray& line, const CountyTable& counties)
{
    // Right-aligned in five characters, columns 6 to 10. Five blanks are accepted too, for a band
    // printed without a frequency such as 2.3 G.
    static const QList<QByteArray> freqs = {" 1800", " 3500", " 7000", "14000", "21000", "28000",
                                           "   50", "  144", "  222", "  432", "  903", "  1.2",
                                           "     "};
    if (!line.startsWith("QSO: "))
        return QStringLiteral("no QSO: at 1");
    if (!freqs.contains(col(line, 6, 5)))
        return QStringLiteral("frequency");
    if (!QList<QByteArray>{"CW", "PH", "DG"}.contains(col(line, 12, 2)))
        return QStringLiteral("mode");
    if (!QDate::fromString(QString::fromLatin1(col(line, 15, 10)), QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("date");
    const QByteArray t = col(line, 26, 4);
    bool ok = false;
    const int hhmm = t.toInt(&ok);
    // The length is tested as well as the number, since toInt also takes fewer digits. 1405 splits
    // into hour 14 and minute 5.
    if (!ok || t.size() != 4 || hhmm / 100 > 23 || hhmm % 100 > 59)
        return QStringLiteral("time");
    if (col(line, 31, 4) != "K0ZZ")
        return QStringLiteral("own call");
    // The exchange starts at column 74 and is padded to four characters, so a line ends at 73 + 4
    // = 77. A longer exchange, such as the seven letters of Nowhere, makes a longer line and
    // passes, so in effect a line is faulted here when it is shorter than 77.
    if (line.size() != 77 && line.mid(73).size() <= 4)   // fields that fit
        return QStringLiteral("length %1").arg(line.size());
    const QByteArray rcvd = col(line, 74, 4).trimmed();
    // Two-letter codes pass on length alone, with no list of states behind them; longer text must
    // be an abbreviation in the county table. Nowhere is cut to four letters by the columns read,
    // so it needs the exemption below.
    bool known = rcvd == "DX" || rcvd.size() == 2;
    for (int i = 1; i <= counties.CountyCount; ++i)
        known = known || counties.CountyAbbrev[size_t(i)].toLatin1() == rcvd;
    if (!known && !line.contains("Nowhere"))
        return QStringLiteral("received exchange");
    return QString();
}

} // namespace

class TestSubmission : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goldenFiles_data();
    void goldenFiles();
    void cabrilloLinesReadByMachine();
    void qsoLineFields_data();
    void qsoLineFields();
    void numbers_data();
    void numbers();
    void claimedScoreAddsBonus();
    void summarySheetPath_data();
    void summarySheetPath();
    void bonusFraction();
    void bonusAmounts();
    void dupeSheetFileName_data();
    void dupeSheetFileName();
    void dupeSheetGroupOrder();
    void typedTextStaysOnOneLine();
};

void TestSubmission::goldenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("golden");
    const CountyTable counties = countyTable();
    // A failed check here ends the function before rows are added, so an empty county table is
    // reported as such and not as differences from the golden files.
    QVERIFY(counties.CountyCount > 0);
    const LogStore in = inStateLog(), out = outOfStateLog();
    const SubmissionForm inForm = sampleForm(entryCategories().at(0));
    const SubmissionForm outForm = sampleForm(entryCategories().at(4));
    SubmissionStation rover = inStateStation();
    rover.isRover = true;
    QTest::newRow("cabrillo in state") << cabrilloFile(in, counties, inStateStation(), inForm) << "instate.log";
    QTest::newRow("cabrillo out of state") << cabrilloFile(out, counties, outOfStateStation(), outForm) << "outstate.log";
    QTest::newRow("summary in state") << summarySheet(in, inStateStation(), inForm, 2026) << "instate.sum";
    QTest::newRow("summary rover") << summarySheet(in, rover, inForm, 2026) << "rover.sum";
    QTest::newRow("summary out of state") << summarySheet(out, outOfStateStation(), outForm, 2026) << "outstate.sum";
    QTest::newRow("dupe in state") << dupeSheet(in, true) << "instate-dup.txt";
    QTest::newRow("dupe out of state") << dupeSheet(out, false) << "outstate-dup.txt";
    QTest::newRow("dupe empty log") << dupeSheet(LogStore(), true) << "empty-dup.txt";
}

void TestSubmission::goldenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, golden);
    QVERIFY(matchesGolden(bytes, golden));
}

void TestSubmission::cabrilloLinesReadByMachine()
{
    const CountyTable counties = countyTable();
    for (bool inState : {true, false}) {
        const LogStore log = inState ? inStateLog() : outOfStateLog();
        const QByteArray file = cabrilloFile(log, counties, inState ? inStateStation() : outOfStateStation(),
                                             sampleForm(entryCategories().at(0)));
        QVERIFY(file.endsWith("END-OF-LOG:\r\n"));
        // Dropping the last CR LF stops split() from adding an empty line. The other lines keep
        // their CR, which the loop checks for and takes off.
        const QList<QByteArray> lines = file.chopped(2).split('\n');
        // Thirteen heading lines come first, at 0 to 12, then one line per record and END-OF-LOG,
        // so record i stands at 12 + i.
        QCOMPARE(lines.size(), 13 + log.LogCount + 1);
        for (int i = 1; i <= log.LogCount; ++i) {
            QByteArray line = lines.at(12 + i);
            QVERIFY(line.endsWith('\r'));
            line.chop(1);
            QVERIFY2(qsoLineFault(line, counties).isEmpty(), qPrintable(qsoLineFault(line, counties) + ": " + line));
            // One line per record, in log order.
            QVERIFY(line.contains(log.rec[size_t(i)].LogCall.toLatin1()));
        }
    }
}

void TestSubmission::qsoLineFields_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // The 20 m phone contact at 14:05:33: fields one space apart.
    QTest::newRow("frequency") << true << 1 << 5 << " 14000 PH 2026-09-12 1405 K0ZZ ";
    // The sent exchange starts at column 49 and the other call at 49 + 7 = 56, whether the
    // exchange is ALDE or CT.
    QTest::newRow("sent county") << true << 1 << 49 << "ALDE   W1AW";
    QTest::newRow("state code received") << true << 1 << 74 << "CT  ";
    QTest::newRow("2.3 G: no frequency") << true << 13 << 5 << QString(7, ' ') + "PH";
    QTest::newRow("call kept whole") << true << 13 << 56 << "WA4ZZZ/M          GA  ";
    QTest::newRow("DX received") << true << 6 << 74 << "DX  ";
    QTest::newRow("county abbreviated") << true << 5 << 74 << "KERR";
    QTest::newRow("unknown county whole") << true << 7 << 74 << "Nowhere";
    QTest::newRow("hh:mm time") << true << 4 << 26 << "1420 ";
    QTest::newRow("out of state sent") << false << 1 << 49 << "CT     K0AA";
    QTest::newRow("out of state received") << false << 5 << 74 << "ALDE";
}

void TestSubmission::qsoLineFields()
{
    QFETCH(bool, inState);
    QFETCH(int, record);
    QFETCH(int, column);
    QFETCH(QString, text);
    const LogStore log = inState ? inStateLog() : outOfStateLog();
    const QString line = cabrilloQsoLine(log.rec[size_t(record)], inState ? inStateStation() : outOfStateStation(),
                                         countyTable());
    QCOMPARE(line.mid(column - 1, text.size()), text);
}

void TestSubmission::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("printed");
    // The printed form puts a blank where a minus sign would stand and adds one blank after the
    // number.
    QTest::newRow("whole") << 1734.0 << "1734" << " 1734 ";
    // Six significant digits, the usual default of general formatting, would turn this into
    // 1.23457e+06.
    QTest::newRow("large, no exponent") << 1234567.0 << "1234567" << " 1234567 ";
    QTest::newRow("fraction") << 12.5 << "12.5" << " 12.5 ";
    QTest::newRow("negative") << -3.0 << "-3" << "-3 ";
    QTest::newRow("zero") << 0.0 << "0" << " 0 ";
    QTest::newRow("small fraction") << 0.125 << "0.125" << " 0.125 ";
}

void TestSubmission::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, general);
    QFETCH(QString, printed);
    QCOMPARE(generalNumber(value), general);
    QCOMPARE(printedNumber(value), printed);
}

void TestSubmission::claimedScoreAddsBonus()
{
    SubmissionForm f = sampleForm(entryCategories().at(0));
    f.countyBonus = QStringLiteral("50");
    f.stationBonus = QStringLiteral("150");
    f.mobileBonus = QStringLiteral("300");
    // 1234 from the station plus 50 + 150 + 300 from the form.
    QCOMPARE(claimedScore(inStateStation(), f), 1734.0);
    const QByteArray file = cabrilloFile(LogStore(), countyTable(), inStateStation(), f);
    QVERIFY(file.contains("\r\nCLAIMED-SCORE:  1734 \r\nSOAPBOX: Fun!\r\nEND-OF-LOG:\r\n"));
    QCOMPARE(file.count("\r\n"), 14);
}

void TestSubmission::summarySheetPath_data()
{
    QTest::addColumn<QString>("cabrillo");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("log extension") << "/d/ABC.log" << "/d/ABC.sum";
    // Here the last three letters are replaced although no dot precedes them, and in capitals too;
    // the next three rows get .sum appended.
    QTest::newRow("no extension") << "/d/K0ZZLOG" << "/d/K0ZZsum";
    QTest::newRow("short name") << "/d/ABC" << "/d/ABC.sum";
    QTest::newRow("ends in sum") << "/d/x.sum" << "/d/x.sum.sum";
    QTest::newRow("folder ends in sum") << "/sum/ab" << "/sum/ab.sum";
}

void TestSubmission::summarySheetPath()
{
    QFETCH(QString, cabrillo);
    QFETCH(QString, sheet);
    // The zr:: is needed because the slot of the same name hides the free function inside the
    // class.
    QCOMPARE(zr::summarySheetPath(cabrillo), sheet);
}

void TestSubmission::bonusFraction()
{
    SubmissionForm f = sampleForm(entryCategories().at(0));
    f.mobileBonus = QStringLiteral("0");
    f.countyBonus = QStringLiteral("12.5");
    f.stationBonus = QStringLiteral("0");
    SubmissionStation st = inStateStation();
    // The log is empty, so no contact points come in and the station's windowScore of 1234 does
    // not show: the final score is the 12.5 of bonus alone. The bonus total line gives the same
    // sum as the whole number 12.
    const QString sheet = QString::fromLatin1(summarySheet(LogStore(), st, f, 2026));
    QVERIFY(sheet.contains("\r\n                      TOTAL BONUS POINTS: 12\r\n"));
    QVERIFY(sheet.contains("\r\nFINAL SCORE: 12.5\r\n"));
    QVERIFY(sheet.contains("\r\nTOTAL ZR COUNTIES WORKED FROM MOBILE: 0 X 100 = 0\r\n"));
}

void TestSubmission::bonusAmounts()
{
    const ContestBonusData& data = contestBonusData();
    LogStore log;
    QCOMPARE(mobileBonus(log, true), QStringLiteral("0"));
    QCOMPARE(countyBonus(log, data), QStringLiteral("0"));
    // The fourth value is the county sent. Alderwick, the empty text and Cobham make three
    // different ones, since ALDERWICK matches Alderwick, and 3 x 100 = 300.
    add(log, {"W0KRW/M", "ZR", "kerrow", "Alderwick", "", "CW", "20", ""});
    add(log, {"K0AA", "ZR", "Lanyon", "", "", "CW", "20", ""});
    add(log, {"k0krw", "ZR", "Lanyon", "ALDERWICK", "", "CW", "20", ""});
    add(log, {"K0BB", "ZR", "Lanyon", "Cobham", "", "CW", "20", ""});
    // Two ways of writing one county count once; an empty county sent counts
    // as a value of its own.
    QCOMPARE(mobileBonus(log, true), QStringLiteral("300"));
    QCOMPARE(mobileBonus(log, false), QStringLiteral("0"));
    QCOMPARE(countyBonus(log, data), QStringLiteral("50"));
    // "W0KRW/M" is not the bonus station W0KRW.
    QCOMPARE(stationBonus(log, data), QStringLiteral("50"));
    add(log, {"W0KRW", "ZR", "PORT ELLIS", "Cobham", "", "CW", "20", ""});
    QCOMPARE(countyBonus(log, data), QStringLiteral("150"));
    QCOMPARE(stationBonus(log, data), QStringLiteral("150"));
}

void TestSubmission::dupeSheetFileName_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "K0ZZ" << "K0ZZdup.txt";
    // Ten characters still go into the file name; eleven fall back to the fixed name, as do a
    // blank call and one with a slash, which would be read as a folder separator.
    QTest::newRow("ten characters") << "ab3cdefghi" << "ab3cdefghidup.txt";
    QTest::newRow("eleven") << "AB3CDEFGHIJ" << "ASCIIDup.txt";
    QTest::newRow("slash") << "K0ZZ/M" << "ASCIIDup.txt";
    QTest::newRow("empty") << "  " << "ASCIIDup.txt";
    QTest::newRow("trimmed") << " K0ZZ " << "K0ZZdup.txt";
}

void TestSubmission::dupeSheetFileName()
{
    QFETCH(QString, call);
    QFETCH(QString, name);
    QCOMPARE(zr::dupeSheetFileName(call), name);
}

void TestSubmission::dupeSheetGroupOrder()
{
    LogStore log;
    for (const char* call : {"W1AW", "K0ZZ", "ABC", "N0AA", "k0ab", "W1AW"})
        add(log, {call, "ZR", "Kerrow", "Alderwick", "", "CW", "20", ""});
    const QList<QByteArray> lines = dupeSheet(log, false).split('\n');
    QStringList calls;
    for (int i = 3; i < 9; ++i)
        calls << QString::fromLatin1(lines.at(i).left(19)).trimmed();
    // k0ab before K0ZZ shows that the order ignores case; a plain comparison of character codes
    // would put it last. The second W1AW is kept and counted in the total of six.
    QCOMPARE(calls, QStringList({"ABC", "k0ab", "K0ZZ", "N0AA", "W1AW", "W1AW"}));
    QCOMPARE(lines.at(10), QByteArray("20  CW Total Contacts  6 \r"));
}

void TestSubmission::typedTextStaysOnOneLine()
{
    SubmissionForm f = sampleForm(entryCategories().at(0));
    f.soapbox = QStringLiteral("line one\r\nline two\tend \u20ac");
    const QByteArray file = cabrilloFile(LogStore(), countyTable(), inStateStation(), f);
    // CR and LF become a blank each, hence the two blanks, and the tab becomes one. The euro sign
    // has no Latin-1 code and comes out as a question mark. A line break left in the text would
    // start a line without a tag in the file.
    QVERIFY(file.contains("\r\nSOAPBOX: line one  line two end ?\r\nEND-OF-LOG:"));
}

QTEST_GUILESS_MAIN(TestSubmission)
#include "tst_submission.moc"
