/*
 * Checks the log's ADIF and Brindle exports: single fields and records against literal text, whole
 * logs against golden files, and the two export commands against a temporary station with scripted
 * dialogs. Helpers in the unnamed namespace load the country table, join a log's records into one
 * file image and make single records. Table-driven tests take their rows from the function of the
 * same name ending in _data and fetch the columns by name. Dialog answers have to be queued before
 * an export command is called. The last test passes the ADIF text to an external validator under
 * Node and is skipped where that is not available.
 */
#include "reports/LogExports.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/TestOwner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace zr;
using namespace zr::fixture;

// Lets a record travel in a QVariant, as a test data column needs. The macro has to stand outside
// a namespace, so the type is written with its own.
Q_DECLARE_METATYPE(zr::LogRecord)

namespace {

// A file that cannot be opened gives an empty table and no failure here; goldenFiles_data tests
// the size before it uses the result.
DxccTable shippedDxcc()
{
    QFile f(sourceFile(QStringLiteral("data/ADIFCnt.txt")));
    DxccTable t;
    QString error;
    if (f.open(QIODevice::ReadOnly))
        readDxccTable(f.readAll(), t, error);
    return t;
}

QByteArray adifOf(const LogStore& log, const AdifRun& run)
{
    // The fixed version and export time keep the header the same on each run, which a byte
    // comparison with a golden file needs.
    QByteArray out = adifHeader(QStringLiteral("ZR"), QStringLiteral("1.6"), QStringLiteral("12.09.26 10:00"));
    // Records are numbered from 1 and LogCount is the last one in use, so the loop includes it and
    // leaves slot 0 out.
    for (int i = 1; i <= log.LogCount; ++i)
        out += adifRecord(log.rec[size_t(i)], run);
    return out;
}

// There is no header in this format, so a log without records gives no bytes at all. The power is
// a property of the run and goes into each line unchanged.
QByteArray brindleOf(const LogStore& log, const QString& power)
{
    QByteArray out;
    for (int i = 1; i <= log.LogCount; ++i)
        out += brindleRecord(log.rec[size_t(i)], power, QStringLiteral("ZR"));
    return out;
}

// Builds the record through the fixture's add() in a throwaway log, so that fields not passed here
// are filled as in the sample logs. The expected texts below depend on those values, such as the
// date 2026/09/12.
LogRecord record(const char* call, const char* spc, const char* county, const char* time = "14:00:00",
                 const char* band = "20", const char* mode = "CW")
{
    LogStore log;
    // The list takes the mode before the band, the reverse of this function's parameters.
    add(log, {call, spc, county, "", time, mode, band, ""});
    return log.rec[1];
}

} // namespace

class TestLogExports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goldenFiles_data();
    void goldenFiles();
    void adifTime_data();
    void adifTime();
    void adifFields_data();
    void adifFields();
    void adifLineBreaks();
    void dxccTable_data();
    void dxccTable();
    void brindleFields_data();
    void brindleFields();
    void exportAdifRun();
    void exportAdifFailures_data();
    void exportAdifFailures();
    void exportForBrindleRun();
    void adifAcceptedByValidator();
};

void TestLogExports::goldenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("golden");
    const DxccTable dxcc = shippedDxcc();
    // Stops before a row is made if the table did not load; otherwise the golden comparison would
    // fail on missing country numbers, far from the cause.
    QVERIFY(dxcc.size() > 300);
    // The run holds the table's address, not a copy. That works here because the rows store
    // finished bytes and the run is not used after this function.
    const AdifRun run{QStringLiteral("100"), QStringLiteral("ZR State QSO Party Contest"), QStringLiteral("ZR"), &dxcc};
    QTest::newRow("adif in state") << adifOf(inStateLog(), run) << "instate.adi";
    QTest::newRow("adif out of state") << adifOf(outOfStateLog(), run) << "outstate.adi";
    QTest::newRow("brindle in state") << brindleOf(inStateLog(), "100") << "instate-LogExp.txt";
    QTest::newRow("brindle out of state") << brindleOf(outOfStateLog(), "") << "outstate-LogExp.txt";
}

void TestLogExports::goldenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, golden);
    QVERIFY(matchesGolden(bytes, golden));
}

// Logged times against the four digits ADIF wants. An empty result means the time cannot be used,
// and the "bad time" row of adifFields_data shows that the Time_On field is then left out.
void TestLogExports::adifTime_data()
{
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("timeOn");
    QTest::newRow("seconds") << "17:05:33" << "1705";
    QTest::newRow("hh:mm") << "17:05" << "1705";
    // Without a colon the last two digits are the minutes: 905 is 9 and 05, padded to 0905.
    QTest::newRow("three digits") << "905" << "0905";
    QTest::newRow("one-digit hour") << "9:05" << "0905";
    // A time left empty counts as midnight, unlike one that cannot be read.
    QTest::newRow("empty") << "" << "0000";
    QTest::newRow("blanks") << " 00:00 " << "0000";
    QTest::newRow("letters") << "ab:cd" << "";
    QTest::newRow("hour 25") << "25:00" << "";
    QTest::newRow("minute 60") << "12:60" << "";
}

void TestLogExports::adifTime()
{
    QFETCH(QString, logged);
    QFETCH(QString, timeOn);
    // The qualifier is needed: inside the class, plain adifTime means the test slot, which hides
    // the function under test.
    QCOMPARE(zr::adifTime(logged), timeOn);
}

// Rows give pieces that must or must not occur in one record's output. A present piece includes
// its length, so "<Band:4>33CM " also proves that the four characters of 33CM were counted. Absent
// pieces stop before the colon and so match whatever the length.
void TestLogExports::adifFields_data()
{
    QTest::addColumn<LogRecord>("rec");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QStringList none;
    QTest::newRow("902 band") << record("K1A", "CT", "", "14:00", "902") << "" << QStringList{"<Band:4>33CM "} << none;
    QTest::newRow("222 band") << record("K1A", "CT", "", "14:00", "222") << "" << QStringList{"<Band:5>1.25M "} << none;
    QTest::newRow("2.3 G band") << record("K1A", "CT", "", "14:00", "2.3 G") << "" << QStringList{"<Band:4>13CM "} << none;
    QTest::newRow("10 G band") << record("K1A", "CT", "", "14:00", "10 G") << "" << QStringList{"<Band:3>3CM "} << none;
    // Blanks are trimmed before counting: "100  " has five characters but is written with length
    // 3.
    QTest::newRow("power trailing blanks") << record("K1A", "CT", "") << "100  " << QStringList{"<Tx_Pwr:3>100 "} << none;
    QTest::newRow("power not a number") << record("K1A", "CT", "") << "100W" << none << QStringList{"<Tx_Pwr"};
    // An empty second argument makes a contact within the home state, so the state comes from the
    // run's "ZR". It also prefixes the county: "ZR,Kerrow" is 2 + 1 + 6 = 9 characters.
    QTest::newRow("out of state record")
        << record("K0AA", "", "Kerrow") << ""
        << QStringList{"<State:2>ZR ", "<Cnty:9>ZR,Kerrow ", "<Cont:2>NA ", "<DXCC:3>291 "} << none;
    QTest::newRow("Canada") << record("VE3A", "ON", "") << "" << QStringList{"<DXCC:1>1 "}
                            << QStringList{"<State", "<Cont"};
    // Alaska and Hawaii are states but have country numbers of their own, 6 and 110 instead of
    // 291.
    QTest::newRow("Alaska") << record("KL7A", "AK", "") << "" << QStringList{"<State:2>AK ", "<DXCC:1>6 "} << none;
    QTest::newRow("Hawaii") << record("KH6A", "HI", "") << "" << QStringList{"<DXCC:3>110 "} << none;
    QTest::newRow("DX country") << record("DL1A", "Germany", "") << "" << QStringList{"<DXCC:3>230 "}
                                << QStringList{"<State", "<Cnty", "<Cont"};
    // A name that the table lacks drops the DXCC field instead of writing a zero or failing the
    // record.
    QTest::newRow("DX country without row") << record("XX1A", "Atlantis", "") << "" << none
                                            << QStringList{"<DXCC", "<State"};
    LogRecord badDate = record("K1A", "CT", "");
    // Well formed but no day of the calendar. The date field is dropped and the band follows the
    // call directly.
    badDate.LogDate = QStringLiteral("2026/02/30");
    QTest::newRow("invalid date") << badDate << "" << QStringList{"<Call:3>K1A <Band:3>20M "} << QStringList{"<Qso_Date"};
    QTest::newRow("phone mode") << record("K1A", "CT", "", "14:00", "20", "PH") << "" << QStringList{"<Mode:3>SSB\r\n"} << none;
    QTest::newRow("bad time") << record("K1A", "CT", "", "99:99") << "" << none << QStringList{"<Time_On"};
}

void TestLogExports::adifFields()
{
    QFETCH(LogRecord, rec);
    QFETCH(QString, power);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // Has to outlive the adifRecord call, since the run refers to it by address.
    const DxccTable dxcc = shippedDxcc();
    const QByteArray out = adifRecord(rec, AdifRun{power, QString(), QStringLiteral("ZR"), &dxcc});
    for (const QString& s : present)
        QVERIFY2(out.contains(s.toLatin1()), out.constData());
    for (const QString& s : absent)
        QVERIFY2(!out.contains(s.toLatin1()), out.constData());
}

// Compares complete text, including line ends. Without mode and signal reports the fields stay on
// one line up to the end mark; with a mode, a line break follows it, and another follows the
// comment.
void TestLogExports::adifLineBreaks()
{
    LogRecord r = record("K1A", "", "");
    r.LogMode.clear();
    r.LogRstRcvd.clear();
    r.LogRstSent.clear();
    // With a null table the record is still written, just without a DXCC field. The empty power
    // and comment leave theirs out too.
    const AdifRun run{QString(), QString(), QStringLiteral("ZR"), nullptr};
    QCOMPARE(adifRecord(r, run),
             QByteArray("<Call:3>K1A <Qso_Date:8:d>20260912 <Band:3>20M <Time_On:4>1400 <State:2>ZR <eor>\r\n\r\n"));
    // A comment typed with a line break and a character beyond Latin-1: one
    // line, and the length counts the bytes written.
    r.LogMode = QStringLiteral("CW");
    // The line break becomes a blank and the euro sign a single "?", so "a b ?" counts 5. In UTF-8
    // the sign alone would take three bytes.
    const AdifRun typed{QString(), QStringLiteral("a\nb \u20ac"), QStringLiteral("ZR"), nullptr};
    QVERIFY(adifRecord(r, typed).endsWith("<Mode:2>CW\r\n<Time_On:4>1400 <State:2>ZR <Comment:5>a b ?\r\n<eor>\r\n\r\n"));
}

// A row count of -1 means the reader must refuse the data. The first row mixes CRLF and LF line
// ends, and both are accepted.
void TestLogExports::dxccTable_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("rows");
    QTest::newRow("rows") << QByteArray("\"USA\",291\r\n\"Canada\",1\n") << 2;
    QTest::newRow("missing number") << QByteArray("\"USA\"\r\n") << -1;
    QTest::newRow("not a number") << QByteArray("\"USA\",x\r\n") << -1;
    // 40000 lies above 32767, the largest signed 16-bit number.
    QTest::newRow("over 16 bits") << QByteArray("\"USA\",40000\r\n") << -1;
    QTest::newRow("unquoted name") << QByteArray("USA,291\r\n") << -1;
    QByteArray many;
    // Fills the table to exactly its capacity. The rows share one name, so repeated names are
    // accepted and counted separately.
    for (int i = 0; i < DxccCapacity; ++i)
        many += "\"C\"," + QByteArray::number(i) + "\r\n";
    QTest::newRow("full table") << many << DxccCapacity;
    QTest::newRow("one row too many") << many + "\"D\",1\r\n" << -1;
}

void TestLogExports::dxccTable()
{
    QFETCH(QByteArray, data);
    QFETCH(int, rows);
    DxccTable t;
    QString error;
    const bool ok = readDxccTable(data, t, error);
    QCOMPARE(ok, rows >= 0);
    // After a refusal just the message is checked, which has to name the file; what the table then
    // holds is left open.
    if (ok)
        QCOMPARE(int(t.size()), rows);
    else
        QVERIFY(error.contains("ADIFCnt.txt"));
}

void TestLogExports::brindleFields_data()
{
    QTest::addColumn<LogRecord>("rec");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("home state W") << record("W1A", "ZR", "")
        << QByteArray("\"W1A\",\"2026/09/12\",\"20\",\"CW\",\"5\",\"14:00:00\",\"59\",\"57\",,\"USA\",\"ZR\",\"\",,,,\"QSO Party Contest\"\r\n");
    // The mode is matched with its case: lower-case "cw" is not taken as CW and comes out as SSB.
    // A province gives the country but leaves the state empty.
    QTest::newRow("Canada") << record("VE3A", "ON", "", "14:00:00", "20", "cw")
        << QByteArray("\"VE3A\",\"2026/09/12\",\"20\",\"SSB\",\"5\",\"14:00:00\",\"59\",\"57\",,\"Canada\",\"\",\"\",,,,\"QSO Party Contest\"\r\n");
    // The override supplies both country and state, while the county stays as logged. The quote in
    // the call is dropped, so it cannot end the quoted field early.
    LogRecord over = record("K\"1A", "", "Kerrow", "14:00:00", "1.3 G", "DG");
    over.LogStateOverride = QStringLiteral("AK");
    QTest::newRow("override and quote") << over
        << QByteArray("\"K1A\",\"2026/09/12\",\"1.3 G\",\"DG\",\"5\",\"14:00:00\",\"59\",\"57\",,\"Alaska\",\"AK\",\"Kerrow\",,,,\"QSO Party Contest\"\r\n");
}

void TestLogExports::brindleFields()
{
    QFETCH(LogRecord, rec);
    QFETCH(QByteArray, line);
    QCOMPARE(brindleRecord(rec, QStringLiteral("5"), QStringLiteral("ZR")), line);
}

void TestLogExports::exportAdifRun()
{
    TestOwner t;
    t.makeLoggingStation(false);
    t.owner.log = outOfStateLog();
    // The data folder's table wins over the working folder's.
    QFile::copy(sourceFile("data/ADIFCnt.txt"), t.owner.DataDir + "/ADIFCnt.txt");
    // A decoy: if this table were read, the records would carry 999 and the check for 291 below
    // would fail.
    t.writeStationFile("ADIFCnt.txt", "\"USA\",999\r\n");
    t.writeStationFile("log.txt", "keep");
    // Answers are used up in the order of the prompts: power, comment, then the target file.
    t.fake.dialogs.inputAnswers.enqueue("100");
    t.fake.dialogs.inputAnswers.enqueue("");   // the comment cancelled
    const QString target = t.owner.DataDir + "/ZR.adi";
    t.fake.dialogs.fileAnswers.enqueue(target);
    ExportAdif(t.owner, nullptr);
    // Index 2 is the save dialog, after the two prompts.
    QCOMPARE(t.fake.dialogs.shown.at(2).kind, QStringLiteral("save"));
    QCOMPARE(t.fake.dialogs.shown.at(2).text, target);   // proposed in the data folder
    QCOMPARE(t.fake.dialogs.titles().last(), QStringLiteral("File Written Successfully."));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // The comparison ends before the export time, which differs on each run.
    QVERIFY(data.startsWith("Exported from Corvane's ZR State QSO Party Logging Program 1.6\r\nLog exported on: "));
    QCOMPARE(data.count("<eor>"), 5);
    QVERIFY(data.contains("<DXCC:3>291 "));
    QVERIFY(!data.contains("<Comment"));
    QCOMPARE(t.readStationFile("log.txt"), QByteArray("keep"));
}

void TestLogExports::exportAdifFailures_data()
{
    QTest::addColumn<QByteArray>("table");   // in the working folder; empty: none
    QTest::addColumn<QString>("target");     // chosen file; "log" the working log
    QTest::addColumn<bool>("reported");
    QTest::newRow("no table anywhere") << QByteArray() << "x.adi" << true;
    QTest::newRow("bad table row") << QByteArray("\"USA\",291\r\nbad\r\n") << "x.adi" << true;
    // Cancelling is no failure: neither a message nor a beep is expected, and no file.
    QTest::newRow("cancelled dialog") << QByteArray("\"USA\",291\r\n") << "" << false;
    QTest::newRow("working log chosen") << QByteArray("\"USA\",291\r\n") << "log" << true;
    QTest::newRow("folder missing") << QByteArray("\"USA\",291\r\n") << "nodir/x.adi" << true;
}

void TestLogExports::exportAdifFailures()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, target);
    QFETCH(bool, reported);
    TestOwner t;
    t.makeLoggingStation(true);
    t.owner.log = inStateLog();
    t.writeStationFile("log.txt", "keep");
    if (!table.isEmpty())
        t.writeStationFile("ADIFCnt.txt", table);
    // The word "log" stands for the working log itself, and an empty target becomes the empty path
    // of a cancelled dialog.
    const QString path = target == "log" ? t.stationFile("log.txt")
                         : target.isEmpty() ? QString() : t.stationFile(target);
    t.fake.dialogs.fileAnswers.enqueue(path);
    ExportAdif(t.owner, nullptr);
    QCOMPARE(t.fake.dialogs.titles().contains("Unable to write file."), reported);
    QVERIFY(!t.fake.dialogs.titles().contains("File Written Successfully."));
    QCOMPARE(t.fake.beeper.count, reported ? 1 : 0);
    QCOMPARE(t.readStationFile("log.txt"), QByteArray("keep"));
    if (table.isEmpty() || table.contains("bad")) {
        // The table is read before any target is chosen.
        for (const ShownDialog& d : t.fake.dialogs.shown)
            QVERIFY(d.kind != "save");
    }
    // A refused export may not leave a file behind, not even an empty one. The working log is left
    // out because it exists beforehand; its bytes are compared above.
    if (!path.isEmpty() && target != "log")
        QVERIFY(!QFile::exists(path));
}

void TestLogExports::exportForBrindleRun()
{
    TestOwner t;
    t.makeLoggingStation(false);
    t.owner.log = outOfStateLog();
    // Old content that has to be replaced, not appended to.
    t.writeStationFile("LogExp.txt", "old");
    ExportForBrindle(t.owner, nullptr);   // the power prompt cancelled
    QCOMPARE(t.readStationFile("LogExp.txt"), brindleOf(outOfStateLog(), ""));
    QCOMPARE(t.fake.dialogs.titles(), QStringList({"Export Successful!"}));
    QCOMPARE(t.fake.beeper.count, 1);
    // An empty log: an empty file and the same message.
    t.owner.log = LogStore();
    ExportForBrindle(t.owner, nullptr);
    QCOMPARE(t.readStationFile("LogExp.txt"), QByteArray());
    // The list of titles keeps growing over both exports, so two means one message from each.
    QCOMPARE(t.fake.dialogs.titles().size(), 2);
}

void TestLogExports::adifAcceptedByValidator()
{
    const QString node = QStandardPaths::findExecutable("node");
    const QString npm = QStandardPaths::findExecutable("npm");
    // The validator is installed in this folder and found there by later runs, so npm is needed on
    // the network just once.
    const QString npmDir = QString::fromLocal8Bit(qgetenv("ZR_NPM_DIR"));
    if (node.isEmpty() || npm.isEmpty() || npmDir.isEmpty())
        QSKIP("node and npm are needed for the ADIF validator (Debian packages nodejs, npm)");
    if (!QFile::exists(npmDir + "/node_modules/tcadif/package.json")) {
        QDir().mkpath(npmDir);
        QProcess install;
        install.setWorkingDirectory(npmDir);   // an earlier test's folder may be gone
        install.start(npm, {"install", "--no-audit", "--no-fund", "--prefix", npmDir, "tcadif@2.4.0"});
        // Waits up to three minutes. The exit code is read after the wait has succeeded, since it
        // means nothing before that.
        if (!install.waitForFinished(180000) || install.exitCode() != 0)
            QSKIP(qPrintable("the ADIF validator tcadif 2.4.0 could not be installed: "
                             + install.readAllStandardError().right(300)));
    }

    QTemporaryDir dir;
    const DxccTable dxcc = shippedDxcc();
    const AdifRun run{QStringLiteral("100"), QStringLiteral("ZR State QSO Party Contest"), QStringLiteral("ZR"), &dxcc};
    LogStore log = inStateLog();
    const LogStore out = outOfStateLog();
    // Appends the second log to the first. LogCount is raised before it is used as the index, so a
    // record lands just behind the last one in use.
    for (int i = 1; i <= out.LogCount; ++i)
        log.rec[size_t(++log.LogCount)] = out.rec[size_t(i)];
    const QString file = dir.filePath("check.adi");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(adifOf(log, run));
    // Closing writes out buffered data, so the script reads the complete file.
    f.close();

    QProcess check;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets Node find the package although the script lies in the source tree, away from the
    // install folder.
    env.insert("NODE_PATH", npmDir + "/node_modules");
    check.setProcessEnvironment(env);
    check.setWorkingDirectory(dir.path());
    check.start(node, {sourceFile("tests/reports/adif_check.js"), file});
    QVERIFY(check.waitForFinished(-1));
    QCOMPARE(check.exitCode(), 0);
    // The script prints one JSON line per record, in log order. Trimming removes the last line
    // end, which would otherwise add an empty entry and upset the count.
    const QList<QByteArray> lines = check.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), log.LogCount);
    for (int i = 1; i <= log.LogCount; ++i) {
        const LogRecord& r = log.rec[size_t(i)];
        const QJsonObject o = QJsonDocument::fromJson(lines.at(i - 1)).object();
        // The validator must refuse these records, which also shows that it does judge the
        // content.
        if (r.LogMode.compare("DG", Qt::CaseInsensitive) == 0) {
            // "DG" is this logger's own mode name, which ADIF does not know.
            QVERIFY2(!o.value("ok").toBool(), lines.at(i - 1).constData());
            continue;
        }
        QVERIFY2(o.value("ok").toBool(), qPrintable(r.LogCall + ": " + lines.at(i - 1)));
        const QJsonObject q = o.value("qso").toObject();
        QCOMPARE(q.value("CALL").toString(), r.LogCall.toUpper());
        QCOMPARE(q.value("QSO_DATE").toString(), QStringLiteral("20260912"));
        QCOMPARE(q.value("TX_PWR").toString(), QStringLiteral("100"));
    }
}

QTEST_GUILESS_MAIN(TestLogExports)
#include "tst_logexports.moc"
