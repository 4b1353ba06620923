// The record format of "log.txt" on its own: lines and records, in memory.
#include "logstore/LogRecordFormat.h"
#include "tests/support/LogFixtures.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Checks that a record written as a line comes back unchanged, and that damaged or surplus input
// is refused as a whole or kept apart. Most tests build a byte image with logRecordLine and pass
// it to the three readers: readLogRecords, readLogInto with its slots counted from 1, and the
// stricter readAppendedRecords. Results are compared through fieldsOf, so a difference in a single
// column shows. The tests share no state. The metatype declaration lets a LogRecord travel as a
// column of a data table.
Q_DECLARE_METATYPE(zr::LogRecord)

using namespace zr;
using zr::test::contact;

namespace {

// Every field, letter for letter, the number last.
QStringList fieldsOf(const LogRecord& r)
{
    QStringList out;
    // LogColumns has a null entry where no text field belongs, and reading through a null member
    // pointer would be undefined, hence the test in the loop.
    for (QString LogRecord::*field : LogColumns)
        if (field)
            out << r.*field;
    // Seventeen significant digits tell any two different doubles apart, so a number that lost
    // precision on the way does not pass as equal.
    out << QString::number(r.LogSpareNumber, 'g', 17);
    return out;
}

QByteArray imageOf(const std::vector<LogRecord>& records)
{
    QByteArray out;
    for (const LogRecord& r : records)
        out += logRecordLine(r);
    return out;
}

QStringList callsOf(const std::vector<LogRecord>& records)
{
    QStringList calls;
    for (const LogRecord& r : records)
        calls << r.LogCall;
    return calls;
}

// A record with every field set, each to a text of its own.
LogRecord everyFieldSet()
{
    // The texts run f1, f2, f3 and so on in column order, so two columns swapped by a writer or
    // reader give a mismatch that equal texts would hide.
    LogRecord r;
    int n = 0;
    for (QString LogRecord::*field : LogColumns)
        if (field)
            r.*field = QStringLiteral("f%1").arg(++n);
    r.LogSpareNumber = 7;
    return r;
}

} // namespace

// Each slot ending in _data fills the table for the slot named without that ending, which Qt Test
// then runs once for each row.
class TestLogRecordFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheLineFormat();
    void aFileHashContinues();
    void aLineReadsBackAsTheRecord_data();
    void aLineReadsBackAsTheRecord();
    void repeatedTextsReadBackAsThemselves();
    void whatALineCannotHold_data();
    void whatALineCannotHold();
    void aRecordCutShort_data();
    void aRecordCutShort();
    void recordsPastTheRoom();
    void appendedRecords_data();
    void appendedRecords();
};

void TestLogRecordFormat::writesTheLineFormat()
{
    LogRecord r = contact(1);
    r.LogCounty = QStringLiteral("Lanyon, North");
    r.LogSpare8 = QStringLiteral("say \"hi\"");
    // Text fields stand in quotes and the number stands bare. A comma inside a field stays, while
    // the quotes around hi are dropped because a quote would end the field.
    QCOMPARE(logRecordLine(r),
             QByteArray("\"K1ABC\",\"\",\"\",\"MA\",\"Lanyon, North\",\"\",\"Abernell\",\"say hi\",\"\","
                        "\"\",\"\",\"2026/09/12\",\"14:01:00\",\"CW\",\"20\",0,\"\",\"\",\"14.025\"\r\n"));
    r.LogSpareNumber = -2.5;
    QVERIFY(logRecordLine(r).contains(",\"20\",-2.5,\"\","));
    // A record's hash is that of its line, whatever its fields hold.
    QCOMPARE(recordHash(r), fileHash(logRecordLine(r)));
    // Mixes a Latin-1 letter, letters beyond Latin-1, one of them a surrogate pair, line breaks
    // and quotes, so recordHash has to make the same replacements as logRecordLine to agree with
    // it.
    r.LogSpare9 = QStringLiteral("caf\u00e9 \u03a9 \U0001F600 a\rb\nc \"q\"");
    r.LogSpareNumber = 1e300;
    QCOMPARE(recordHash(r), fileHash(logRecordLine(r)));
    QCOMPARE(recordHash(LogRecord{}), fileHash(logRecordLine(LogRecord{})));
}

void TestLogRecordFormat::aFileHashContinues()
{
    const QByteArray first = logRecordLine(contact(1));
    const QByteArray second = logRecordLine(contact(2));
    // The second argument is the hash of the bytes before, so a file that grew can be hashed from
    // its new bytes alone.
    QCOMPARE(fileHash(second, fileHash(first)), fileHash(first + second));
    // Without this, a hash that ignored its input would pass the comparison above.
    QVERIFY(fileHash(first) != fileHash(second));
}

void TestLogRecordFormat::aLineReadsBackAsTheRecord_data()
{
    QTest::addColumn<LogRecord>("record");
    LogRecord comma = contact(1);
    comma.LogCounty = QStringLiteral("Lanyon, North");
    comma.LogFreq = QStringLiteral("7,025.5");
    LogRecord latin1 = contact(1);
    // The last of these letters, U+00FF, is the highest code Latin-1 has.
    latin1.LogCall = QStringLiteral("\u00c5\u00e9\u00ff");
    LogRecord number = contact(1);
    number.LogSpareNumber = -2.5;
    LogRecord blanks = contact(1);
    // Blanks inside the quotes belong to the text and must not be trimmed.
    blanks.LogSpare8 = QStringLiteral("  two words  ");
    QTest::newRow("a contact") << contact(1);
    QTest::newRow("every field its own text") << everyFieldSet();
    QTest::newRow("commas in fields") << comma;
    QTest::newRow("Latin-1 letters") << latin1;
    QTest::newRow("a fraction below zero") << number;
    QTest::newRow("blanks around a text") << blanks;
    QTest::newRow("every field empty") << LogRecord{};
}

void TestLogRecordFormat::aLineReadsBackAsTheRecord()
{
    QFETCH(LogRecord, record);
    QVERIFY(readsBackAsIs(record));
    QVERIFY(!holdsLineBreak(record));
    // Behind another record, so that the second line is read from where the first ended.
    const QByteArray image = logRecordLine(contact(9)) + logRecordLine(record);

    std::vector<LogRecord> records;
    QVERIFY(readLogRecords(image, records));
    QCOMPARE(records.size(), size_t(2));
    QCOMPARE(fieldsOf(records[1]), fieldsOf(record));

    LogSlots held;
    // Slot 0 is not used, so the second record lands in held[2], while the plain vector above has
    // it at index 1.
    QCOMPARE(readLogInto(image, held), 2);
    QCOMPARE(fieldsOf(held[2]), fieldsOf(record));
    // The slots start out filled with another contact, so a field the reader failed to overwrite,
    // such as an empty one, would show the old text.
    std::vector<LogRecord> into(LogCapacity + 1, contact(5));
    QCOMPARE(readLogInto(image, into), 2);
    QCOMPARE(fieldsOf(into[2]), fieldsOf(record));

    // The vector still holds the two records read earlier; a size of 2 afterwards shows that the
    // reader replaces its contents and does not add to them.
    QVERIFY(readAppendedRecords(image, records));
    QCOMPARE(records.size(), size_t(2));
    QCOMPARE(fieldsOf(records[1]), fieldsOf(record));
}

void TestLogRecordFormat::repeatedTextsReadBackAsThemselves()
{
    // Columns that repeat a few texts of one length, and one that never
    // repeats: each record reads back with its own texts.
    std::vector<LogRecord> written;
    const QStringList modes{"CW", "PH", "RY"};
    const QStringList bands{"20", "40", "80", "15", "10"};
    // The columns repeat at different intervals, so neighbouring records share some texts and not
    // others. Record 8, for example, gets mode RY (8 % 3 = 2), band 10 (8 / 2 = 4) and x8, while
    // record 7 gets an empty LogSpare8.
    for (int i = 1; i <= 80; ++i) {
        LogRecord r = contact(i);
        r.LogMode = modes[i % modes.size()];
        r.LogBand = bands[(i / 2) % bands.size()];
        r.LogSpare8 = i % 7 == 0 ? QString() : QStringLiteral("x%1").arg(i % 20);
        written.push_back(r);
    }
    const QByteArray image = imageOf(written);
    LogSlots held;
    QCOMPARE(readLogInto(image, held), int(written.size()));
    for (size_t i = 0; i < written.size(); ++i)
        QCOMPARE(fieldsOf(held[i + 1]), fieldsOf(written[i]));
}

void TestLogRecordFormat::whatALineCannotHold_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<bool>("lineBreak");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("a double quote") << QStringLiteral("K2\"ABC\"") << 0.0 << QStringLiteral("K2ABC") << false;
    // CR and LF each turn into one blank, so the pair gives two.
    QTest::newRow("CR LF") << QStringLiteral("two\r\nlines") << 0.0 << QStringLiteral("two  lines") << true;
    QTest::newRow("a lone LF") << QStringLiteral("a\nb") << 0.0 << QStringLiteral("a b") << true;
    QTest::newRow("a lone CR") << QStringLiteral("a\rb") << 0.0 << QStringLiteral("a b") << true;
    QTest::newRow("a letter outside Latin-1") << QStringLiteral("\u03a9x") << 0.0 << QStringLiteral("?x") << false;
    // The text itself survives here; only the infinite number keeps the record from reading back
    // as it was.
    QTest::newRow("a number without end") << QStringLiteral("K2ABC") << inf << QStringLiteral("K2ABC") << false;
}

void TestLogRecordFormat::whatALineCannotHold()
{
    QFETCH(QString, field);
    QFETCH(double, number);
    QFETCH(QString, readBack);
    QFETCH(bool, lineBreak);
    LogRecord r = contact(2);
    r.LogCall = field;
    r.LogSpareNumber = number;
    QVERIFY(!readsBackAsIs(r));
    QCOMPARE(holdsLineBreak(r), lineBreak);
    const QByteArray line = logRecordLine(r);
    QCOMPARE(recordHash(r), fileHash(line));
    // What the line holds is still one whole record, the field as the file keeps it.
    std::vector<LogRecord> records;
    // The strict reader takes exactly one record here, so a line break in a field cannot split the
    // record in two.
    QVERIFY(readAppendedRecords(line, records));
    QCOMPARE(records.size(), size_t(1));
    QCOMPARE(records[0].LogCall, readBack);
    QCOMPARE(records[0].LogFreq, r.LogFreq);
    QVERIFY(std::isfinite(records[0].LogSpareNumber));
}

void TestLogRecordFormat::aRecordCutShort_data()
{
    QTest::addColumn<QByteArray>("image");
    const QByteArray whole = logRecordLine(contact(1)) + logRecordLine(contact(2));
    const QByteArray third = logRecordLine(contact(3));
    // Three bytes leave an opening quote and K3, a field that is never closed.
    QTest::newRow("in its first field") << whole + third.left(3);
    QTest::newRow("in a middle field") << whole + third.left(third.indexOf("Abernell") + 3);
    // Cuts just behind the comma before the number, so the number is missing altogether.
    QTest::newRow("at the number") << whole + third.left(third.indexOf(",0,") + 1);
    QTest::newRow("after its last comma") << whole + third.left(third.lastIndexOf(',') + 1);
}

void TestLogRecordFormat::aRecordCutShort()
{
    QFETCH(QByteArray, image);
    std::vector<LogRecord> records;
    QVERIFY(!readLogRecords(image, records));
    // The reader reports failure yet leaves the whole records before the cut in the vector, so a
    // caller must check the result before taking them for the full file.
    QCOMPARE(callsOf(records), QStringList({"K1ABC", "K2ABC"}));
    LogSlots held;
    QCOMPARE(readLogInto(image, held), -1);
    std::vector<LogRecord> into(LogCapacity + 1);
    QCOMPARE(readLogInto(image, into), -1);
    std::vector<LogRecord> beyond;
    // With room for one record the cut lies among those meant for beyond, and the reading fails
    // all the same.
    QCOMPARE(readLogInto(image, held, &beyond, 1), -1);
}

void TestLogRecordFormat::recordsPastTheRoom()
{
    const QByteArray image = imageOf({contact(1), contact(2), contact(3)});
    std::vector<LogRecord> records;
    QVERIFY(readLogRecords(image, records, 3));
    QVERIFY(!readLogRecords(image, records, 2));

    LogSlots held;
    QCOMPARE(readLogInto(image, held, nullptr, 3), 3);
    // Without a vector for the surplus, one record too many fails the whole reading.
    QCOMPARE(readLogInto(image, held, nullptr, 2), -1);
    std::vector<LogRecord> beyond;
    // With one, the result counts only the records in the slots; the third goes to beyond.
    QCOMPARE(readLogInto(image, held, &beyond, 2), 2);
    QCOMPARE(held[2].LogCall, QStringLiteral("K2ABC"));
    QCOMPARE(callsOf(beyond), QStringList({"K3ABC"}));

    // Slots for two records only.
    std::vector<LogRecord> into(3);
    QCOMPARE(readLogInto(image, into), -1);
}

void TestLogRecordFormat::appendedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("calls");   // empty: refused
    const QByteArray one = logRecordLine(contact(1));
    const QByteArray two = logRecordLine(contact(2));
    QByteArray lf = one;
    lf.replace("\r\n", "\n");
    QByteArray tooMany = one;
    // Goes in before the closing CR LF, so the line is well formed but has one field more than a
    // record.
    tooMany.insert(tooMany.size() - 2, ",\"x\"");
    QByteArray quoteOverBreak = two;
    quoteOverBreak.replace("\"Lanyon\"", "\"Lan\r\nyon\"");
    QTest::newRow("whole lines") << one + two << QStringList{"K1ABC", "K2ABC"};
    QTest::newRow("LF lines") << lf + two << QStringList{"K1ABC", "K2ABC"};
    // A last record complete but for its line end is refused too, and the whole record before it
    // with it.
    QTest::newRow("a last line without its end") << one + two.chopped(2) << QStringList{};
    QTest::newRow("a last line cut in a field") << one + two.left(20) << QStringList{};
    QTest::newRow("an empty line first") << "\r\n" + one << QStringList{};
    QTest::newRow("an empty line between") << one + "\r\n" + two << QStringList{};
    // Read on from the empty line, the line after it would end a record.
    QTest::newRow("an empty line, then a field short")
        << one + "\r\n" + two.mid(two.indexOf(',') + 1) << QStringList{};
    QTest::newRow("nothing") << QByteArray() << QStringList{};
    QTest::newRow("text that is no record") << one + "hello\r\n" << QStringList{};
    QTest::newRow("a field too many") << tooMany + two << QStringList{};
    QTest::newRow("a quoted field over a line break") << one + quoteOverBreak << QStringList{};
}

void TestLogRecordFormat::appendedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, calls);
    std::vector<LogRecord> records;
    // The answer is all or nothing: one bad line refuses the bytes, and no bytes at all are
    // refused as well.
    QCOMPARE(readAppendedRecords(bytes, records), !calls.isEmpty());
    if (!calls.isEmpty()) {
        QCOMPARE(callsOf(records), calls);
        // Every accepted row has contact 2 as its second record, so this also shows that reading
        // resumed at the right byte after an LF line end.
        QCOMPARE(fieldsOf(records[1]), fieldsOf(contact(2)));
    }
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLogRecordFormat)
#include "tst_logrecordformat.moc"
