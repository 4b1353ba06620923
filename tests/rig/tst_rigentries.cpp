/*
 * Pins down the table of rig entries and the format of the rig settings file. The table tests
 * flatten an entry into one line of text with bars between the fields and compare it with a row in
 * the same position, so a changed value or a changed order shows up as a readable difference. The
 * file tests write a full RigSettings, read it back, and then read damaged files to see how many
 * values were taken before the read stopped.
 */
#include "rig/RigEntries.h"
#include "rig/RigSettings.h"

#include <QtTest>

using namespace zr;

// The two table tests share the row order of rigEntries(): a new entry needs a row at the same
// position in both lists.
class TestRigEntries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults_data();
    void defaults();
    void polling_data();
    void polling();
    void namesAreExact();
    void settingsFile();
    void settingsFileStops_data();
    void settingsFileStops();
};

// What choosing each entry fills in ("-": left as it was).
void TestRigEntries::defaults_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    // The fields are name, baud, data bits, stop bits, parity, frequency request, mode request,
    // hex conversion, whether that can be edited, and two digits for the Icom hint: on choosing
    // and at load. "Icom 735" ends in 10, so it shows the hint only when chosen.
    const char* rows[RigEntryCount] = {
        "None|-|-|-|-|||0|0|00",
        "Elecraft|4800|8|2|N|FA;|MD;|0|0|00",
        "Icom|1200|8|1|N|FE FE 64 E0 03 FD|FE FE 64 E0 04 FD|1|0|11",
        "Icom 735|1200|8|1|N|FE FE 64 E0 03 FD|FE FE 64 E0 04 FD|1|0|10",
        "Kenwood|4800|8|2|N|FA;|MD;|0|0|00",
        "Kenwood 2|4800|8|2|N|IF;||0|0|00",
        "Ten Tec Omni VI|1200|8|1|N|FE FE 04 E0 03 FD|FE FE 04 E0 04 FD|1|0|00",
        "Ten Tec Orion|56000|8|1|N|?AF|?RMM|0|0|00",
        "Ten Tec Fnt Pnl|56000|8|1|N|3F 41 0D|3F 4D 0D|1|0|00",
        "Ten Tec Pegasus|-|-|-|-|||0|0|00",
        "Yaesu|4800|8|2|N|00 00 00 00 03||1|0|00",
        "Yaesu 757 GX II|4800|8|2|N|00 00 00 00 10||1|0|00",
        "Yaesu 890|4800|8|2|N|00 00 00 02 10||1|0|00",
        "Yaesu 920|4800|8|2|N|00 00 00 02 10||1|0|00",
        "Yaesu 990|4800|8|2|N|00 00 00 02 10||1|0|00",
        "Yaesu 1000 D|4800|8|2|N|00 00 00 02 10||1|0|00",
        "Yaesu 1000|4800|8|2|N|00 00 00 02 10||1|0|00",
        "Yaesu FTdx9000|4800|-|-|-|FA;|MD0;|0|0|00",
        "Other|-|-|-|-|||0|1|00",
    };
    for (int i = 0; i < RigEntryCount; ++i)
        QTest::newRow(rows[i]) << i << QString::fromLatin1(rows[i]);
}

void TestRigEntries::defaults()
{
    QFETCH(int, row);
    QFETCH(QString, expected);
    const RigEntry& e = rigEntries()[row];
    // A zero character means the entry leaves that setting alone and is shown as "-". An empty
    // request is different: it is shown as nothing, because choosing the entry clears the box.
    auto ch = [](char c) { return c ? QString(QLatin1Char(c)) : QStringLiteral("-"); };
    const QStringList got = {
        QString::fromLatin1(e.name), e.baud ? QString::fromLatin1(e.baud) : QStringLiteral("-"),
        ch(e.dataBits), ch(e.stopBits), ch(e.parity), QString::fromLatin1(e.frequencyRequest),
        QString::fromLatin1(e.modeRequest), QString::number(e.convertToHex),
        QString::number(e.convertToHexEditable), QString::number(e.icomHint) + QString::number(e.icomHintAtLoad)};
    QCOMPARE(got.join(QLatin1Char('|')), expected);
}

// How each entry polls: starts polling, opens the port, RTS/CTS, request
// plan and form, shortest request sent, bytes sent, bytes at open, bytes at
// unload.
void TestRigEntries::polling_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    // Shared by the seven entries from "Yaesu" to "Yaesu 1000", rows 10 to 16. The 14 is the
    // length of five hex pairs with blanks between them, 5 * 2 + 4, and the 5 is the bytes they
    // make.
    const QString yaesu = QStringLiteral("1|1|0|freq|pairs|14|5|0000000000|0000000080");
    const QStringList rows = {
        "0|0|0|none|none|1|0||",
        "1|1|0|both|text|1|0||",
        "1|1|0|alternate|pairs|17|6||",
        "1|1|0|alternate|pairs|17|6||",
        "1|1|0|both|text|1|0||",
        "1|1|0|both|text|1|0||",
        "1|1|0|alternate|pairs|17|6||",
        "1|1|1|both|text+cr|1|0|580d|",
        "1|1|1|alternate|pairs|7|3||",
        "1|0|0|none|none|1|0||",
        yaesu, yaesu, yaesu, yaesu, yaesu, yaesu, yaesu,
        "1|1|0|alternate|text|2|0||",
        "1|1|0|both|other|1|0||",
    };
    for (int i = 0; i < RigEntryCount; ++i)
        QTest::newRow(rigEntries()[i].name) << i << rows[i];
}

// Turns the entry into the same nine fields as the expected row, in the same order.
void TestRigEntries::polling()
{
    QFETCH(int, row);
    QFETCH(QString, expected);
    const RigEntry& e = rigEntries()[row];
    // Indexed by the enum values, so the order of these names must follow the order of the enums;
    // a value added in the middle would shift the names after it.
    static const char* plans[] = {"none", "both", "freq", "alternate"};
    static const char* forms[] = {"none", "text", "text+cr", "pairs", "other"};
    // Uses the stored length and not a terminating zero, since the Yaesu wake-up is five zero
    // bytes and would otherwise come out empty.
    auto bytes = [](std::string_view s) {
        return QByteArray(s.data(), qsizetype(s.size())).toHex();
    };
    const QStringList got = {
        QString::number(e.polls), QString::number(e.usesPort), QString::number(e.rtsCtsHandshake),
        QString::fromLatin1(plans[int(e.plan)]), QString::fromLatin1(forms[int(e.form)]),
        QString::number(e.minRequestLength), QString::number(e.requestBytes),
        QString::fromLatin1(bytes(e.wakeUp)), QString::fromLatin1(bytes(e.unloadBytes))};
    QCOMPARE(got.join(QLatin1Char('|')), expected);
}

// Lookups match the whole name with its case: lower case gives -1 and a trailing blank gives null.
// An unknown poll rate letter gives 0, not a default interval.
void TestRigEntries::namesAreExact()
{
    QCOMPARE(rigEntryIndex(QStringLiteral("Yaesu FTdx9000")), 17);
    QCOMPARE(rigEntryIndex(QStringLiteral("yaesu ftdx9000")), -1);
    QVERIFY(!rigEntryByName(QStringLiteral("Kenwood ")));
    QCOMPARE(pollIntervalMs(QStringLiteral("F")), 50);
    QCOMPARE(pollIntervalMs(QStringLiteral("R")), 5000);
    QCOMPARE(pollIntervalMs(QStringLiteral("X")), 0);
}

// Writes a full set and reads it back, with a different value in neighbouring fields so that
// swapped lines would be noticed.
void TestRigEntries::settingsFile()
{
    RigSettings s;
    // Padding makes the baud five characters, "4800 ", which is the width the file holds.
    s.RigBaud = padBaud(QStringLiteral("4800"));
    s.RigParity = "N";
    s.RigDataBits = "8";
    s.RigStopBits = "2";
    s.RigModeRequest = "MD;";
    s.RigFreqRequest = "FA\"A;";
    s.CommSettings = "4800,N,8,2";
    s.RigComPort = 3;
    s.RigPower = "R";
    s.RigPollRate = "F";
    s.RigType = "Kenwood";
    s.ConvertToHex = 0;
    s.UseFrequency = 1;
    s.ModeSource = 2;
    const QByteArray bytes = writeRigSettings(s);
    // The mode request comes before the frequency request; a quote never
    // reaches the file.
    QCOMPARE(bytes, QByteArray("\"4800 \"\r\n\"N\"\r\n\"8\"\r\n\"2\"\r\n\"MD;\"\r\n\"FAA;\"\r\n"
                               "\"4800,N,8,2\"\r\n3\r\n\"R\"\r\n\"F\"\r\n\"Kenwood\"\r\n0\r\n1\r\n2\r\n"));
    RigSettings back;
    // The return value is the number of values read, and 14 means the whole file.
    QCOMPARE(readRigSettings(bytes, back), 14);
    QCOMPARE(back.RigFreqRequest, QStringLiteral("FAA;"));
    QCOMPARE(back.RigModeRequest, QStringLiteral("MD;"));
    QCOMPARE(back.RigComPort, 3);
    QCOMPARE(back.ModeSource, 2);
    // Single-character values keep their first character; the baud is padded.
    RigSettings cut;
    // Two lines are a short file, yet the values read before the end are kept. "12000000" is cut
    // to its first five characters.
    QCOMPARE(readRigSettings("\"12000000\"\r\n\"None\"\r\n", cut), 2);
    QCOMPARE(cut.RigBaud, QStringLiteral("12000"));
    QCOMPARE(cut.RigParity, QStringLiteral("N"));
}

// Where a damaged file stops the read.
void TestRigEntries::settingsFileStops_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("read");
    const QByteArray head = "\"4800 \"\r\n\"N\"\r\n\"8\"\r\n\"2\"\r\n\"MD;\"\r\n\"FA;\"\r\n\"4800,N,8,2\"\r\n";
    const QByteArray tail = "\"R\"\r\n\"F\"\r\n\"Kenwood\"\r\n0\r\n1\r\n1\r\n";
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("port not a number") << head + "\"x\"\r\n" + tail << 7;
    QTest::newRow("port over 255") << head + "256\r\n" + tail << 7;
    QTest::newRow("short") << head + "3\r\n\"R\"\r\n" << 9;
    QTest::newRow("line 13 not a number") << head + "3\r\n\"R\"\r\n\"F\"\r\n\"Kenwood\"\r\n0\r\n\"a\"\r\n1\r\n" << 12;
    QTest::newRow("whole") << head + "3\r\n" + tail << 14;
}

void TestRigEntries::settingsFileStops()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, read);
    RigSettings s;
    // A marker that differs from the 0 in the files, so an untouched field can be told from one
    // that was read.
    s.ConvertToHex = 7;
    QCOMPARE(readRigSettings(bytes, s), read);
    // Lines 12 to 14 are taken only from a whole file.
    QCOMPARE(s.ConvertToHex, read == 14 ? 0 : 7);
}

// Only tables and byte strings are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestRigEntries)
#include "tst_rigentries.moc"
