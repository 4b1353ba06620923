/*
 * Feeds recorded rig replies to parseReply and checks the frequency, mode and VFO that come out,
 * then checks the hex text conversions. The text and byte tables each name a rig entry, a reply
 * and the expected reading; the test function fills a ReplyContext from the row, and describe
 * flattens the result into one string. The Pegasus test gets its values from a file instead of a
 * reply. The last test runs each entry over replies cut at each length, where the point is that a
 * partial field gives no value and no stray read. The tests share no state, so their order does
 * not matter.
 */
#include "rig/HexText.h"
#include "rig/Parsers.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zr;

namespace {

// "14.02500 CW 1": frequency, mode and VFO a reading gives, "-" for none.
QString describe(const RigReading& r)
{
    // One string covers all three values, so a value that should be absent fails a row just as a
    // wrong one does. Five decimals resolve 10 Hz: 14025000 Hz shows as 14.02500, and 28475001 Hz
    // shows as 28.47500 without its last hertz. A mode that is present but empty shows as '' to
    // keep it apart from no mode.
    return QStringLiteral("%1 %2 %3")
        .arg(r.frequency ? QString::number(*r.frequency, 'f', 5) : QStringLiteral("-"),
             r.mode ? (r.mode->isEmpty() ? QStringLiteral("''") : *r.mode) : QStringLiteral("-"),
             r.vfo ? QString::number(*r.vfo) : QStringLiteral("-"));
}

QByteArray hex(const char* pairs)
{
    // fromHex skips characters that are not hex digits, so the tables can set the fields of a
    // frame apart with blanks: "FEFEE06403 005002" gives eight bytes.
    return QByteArray::fromHex(pairs);
}

const RigEntry& entry(const char* name)
{
    // The name must be one that rigEntryByName knows, because the result is dereferenced directly.
    return *rigEntryByName(QString::fromLatin1(name));
}

} // namespace

// Qt Test runs each private slot as a test, and pairs a slot with its table by the name plus
// _data. Rename both together, or the test finds no columns to fetch.
class TestRigParsers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textReplies_data();
    void textReplies();
    void byteReplies_data();
    void byteReplies();
    void pegasusFile();
    void hexConversions();
    void anyBytesStayInside();
};

// Text replies through the entry's readers, as the poll calls them.
void TestRigParsers::textReplies_data()
{
    QTest::addColumn<QString>("entry");
    // The requests are part of a row because the readers look at them too: the Kenwood reply
    // FA00014025000; gives a frequency after "FA;" but none after "FA".
    QTest::addColumn<QString>("freqRequest");
    QTest::addColumn<QString>("modeRequest");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reading");

    struct Case {
        const char *name, *entry, *freq, *mode, *reply, *reading;
    };
    // Fields are judged one by one, so a reply cut before the mode can still give its frequency.
    // In the IF rows eleven digits of hertz follow the letters, 00014025000 for 14.025 MHz, and
    // further on the mode digit and the VFO digit stand side by side: 31 reads as CW on VFO 1, 70
    // as reverse CW, also shown as CW, on VFO 0. A frequency that lacks its terminator or a digit
    // is dropped rather than read short.
    const Case cases[] = {
        {"fa and md", "Kenwood", "FA;", "MD;", "FA00014025000;MD3;", "14.02500 CW -"},
        {"fa without terminator", "Kenwood", "FA;", "MD;", "FA00014025000", "- - -"},
        {"noise before fa", "Elecraft", "FA;", "MD;", "x\x01?;FA00007025000;", "7.02500 - -"},
        {"fa not digits", "Kenwood", "FA;", "MD;", "FA0001402500x;MD2;", "- PH -"},
        {"short request reads no frequency", "Kenwood", "FA", "MD;", "FA00014025000;MD7;",
         "- CW -"},
        {"single precision hertz", "Kenwood", "FA;", "", "FA00028475001;", "28.47500 - -"},
        {"md cut", "Kenwood", "FA;", "MD;", "MD", "- - -"},
        {"md usb", "Kenwood", "FA;", "MD;", "MD2;", "- PH -"},
        {"if from the emulator", "Kenwood 2", "IF;", "",
         "IF000140250000010+0000000000020000000;", "14.02500 PH 0"},
        {"if cw", "Kenwood 2", "IF;", "", "IF000070250000010+0000000000031000000;",
         "7.02500 CW 1"},
        {"if reverse cw", "Kenwood 2", "IF;", "", "IF000070250000010+0000000000070000000;",
         "7.02500 CW 0"},
        {"if cut before the mode", "Kenwood 2", "IF;", "", "IF000140250000010+00000000000",
         "14.02500 - -"},
        {"if cut in the frequency", "Kenwood 2", "IF;", "", "IF0001402500", "- - -"},
        {"ftdx both", "Yaesu FTdx9000", "FA;", "MD0;", "FA14025000;MD03;", "14.02500 CW -"},
        {"ftdx frequency short a digit", "Yaesu FTdx9000", "FA;", "MD0;", "FA1402500",
         "- - -"},
        {"ftdx letter mode", "Yaesu FTdx9000", "FA;", "MD0;", "MD0C;", "- PH -"},
        {"orion", "Ten Tec Orion", "?AF", "?RMM", "@AF14025000\r@RMM3\r", "14.02500 CW -"},
        {"orion after noise", "Ten Tec Orion", "?AF", "?RMM", "zz\r@AF7025000\r@RMM1",
         "7.02500 PH -"},
        {"orion without carriage return", "Ten Tec Orion", "?AF", "?RMM", "@AF14025000",
         "- - -"},
        {"orion mode 2", "Ten Tec Orion", "?AF", "?RMM", "@RMM2", "- CW -"},
        {"orion mode digit missing", "Ten Tec Orion", "?AF", "?RMM", "@RMM", "- - -"},
        {"orion empty digits", "Ten Tec Orion", "?AF", "?RMM", "@AF\r", "- - -"},
        {"other reads nothing", "Other", "FA;", "MD;", "FA00014025000;MD3;", "- - -"},
    };
    // QByteArray(c.reply) ends at the first zero byte, which suits text replies. The byte replies
    // contain zeros and therefore go through hex instead.
    for (const Case& c : cases)
        QTest::newRow(c.name) << QString::fromLatin1(c.entry) << QString::fromLatin1(c.freq)
                              << QString::fromLatin1(c.mode) << QByteArray(c.reply)
                              << QString::fromLatin1(c.reading);
}

void TestRigParsers::textReplies()
{
    QFETCH(QString, entry);
    QFETCH(QString, freqRequest);
    QFETCH(QString, modeRequest);
    QFETCH(QByteArray, reply);
    QFETCH(QString, reading);
    ReplyContext c;
    c.frequencyRequest = freqRequest;
    c.modeRequest = modeRequest;
    QCOMPARE(describe(parseReply(*rigEntryByName(entry), reply, c)), reading);
}

// Byte replies; the phase says which request the CI-V and front-panel
// replies answer (1: frequency).
void TestRigParsers::byteReplies_data()
{
    QTest::addColumn<QString>("entry");
    // The same CI-V frequency frame reads as 14.025 in phase 1 and as nothing in phase 0, so a
    // late answer to one request is not taken for the other.
    QTest::addColumn<int>("phase");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reading");

    struct Case {
        const char *name, *entry;
        int phase;
        const char *reply, *reading;
    };
    // CI-V sends decimal digit pairs lowest first: 00 50 02 14 00 turned round is 0014025000 Hz.
    // The Yaesu entry sends tens of hertz highest first, 01 40 25 00, then the mode; the 757 sends
    // the four pairs lowest first and needs nine bytes before it gives a frequency. The 890, 1000
    // and 990 rows hold the same hex digits 156684, but starting at the fifth, fourth and third
    // digit of the reply, so each entry has its own scale. The 920 sends plain hertz, 00D60128.
    const Case cases[] = {
        {"civ echo then answer", "Icom", 1, "FEFE64E003FD FEFE E064 03 0050021400 FD",
         "14.02500 - -"},
        {"civ echo only", "Icom", 1, "FEFE64E003FD", "- - -"},
        {"civ answer cut by the tick", "Icom", 1, "FEFE64E003FD FEFEE06403 005002", "- - -"},
        {"civ answer without fd", "Icom", 1, "FEFEE06403 0050021400", "- - -"},
        {"civ newest of two answers", "Icom", 1,
         "FEFEE06403 0050021400 FD FEFEE06403 0050020700 FD", "7.02500 - -"},
        {"civ short data", "Icom", 1, "FEFEE06403 00500214 FD", "- - -"},
        {"civ not bcd", "Icom", 1, "FEFEE06403 005002A400 FD", "- - -"},
        {"icom 735 four bytes", "Icom 735", 1, "FEFEE06403 00500214 FD", "14.02500 - -"},
        {"omni vi", "Ten Tec Omni VI", 1, "FEFEE00403 0050021400 FD", "14.02500 - -"},
        {"civ mode cw", "Icom", 0, "FEFE64E004FD FEFEE06404 0301 FD", "- CW -"},
        {"civ mode reverse cw", "Icom", 0, "FEFEE06404 0701 FD", "- CW -"},
        {"civ mode usb", "Icom", 0, "FEFEE06404 0101 FD", "- PH -"},
        {"civ mode echo only", "Icom", 0, "FEFE64E004FD", "- - -"},
        {"civ mode cut", "Icom", 0, "FEFEE06404 03", "- - -"},
        {"civ frequency frame in mode phase", "Icom", 0, "FEFEE06403 0050021400 FD",
         "- - -"},
        {"yaesu", "Yaesu", 0, "0140250002", "14.02500 CW -"},
        {"yaesu mode 0a", "Yaesu", 0, "014025000A", "14.02500 - -"},
        {"yaesu 475 khz", "Yaesu", 0, "0004750001", "0.47500 PH -"},
        {"yaesu mode 82", "Yaesu", 0, "0140250082", "14.02500 CW -"},
        {"yaesu four bytes", "Yaesu", 0, "01402500", "- - -"},
        {"757 eight bytes", "Yaesu 757 GX II", 0, "0000000000002540", "- - -"},
        {"757 nine bytes", "Yaesu 757 GX II", 0, "000000000000254001", "14.02500 - -"},
        {"757 ten bytes cw", "Yaesu 757 GX II", 0, "00000000000025400102", "14.02500 CW -"},
        {"757 fm", "Yaesu 757 GX II", 0, "00000000000025400105", "14.02500 FM -"},
        {"757 letter pair reads 0", "Yaesu 757 GX II", 0, "000000000000254001A3",
         "14.02500 PH -"},
        // 14.025 MHz is 0x156684 tens of hertz, 0xD60128 hertz.
        {"890", "Yaesu 890", 0, "0000156684000002", "14.02500 CW -"},
        {"890 mode 8 leaves", "Yaesu 890", 0, "0000156684000008", "14.02500 - -"},
        {"1000", "Yaesu 1000", 0, "0001566840000001", "14.02500 PH -"},
        {"990", "Yaesu 990", 0, "0015668400000002", "14.02500 CW -"},
        {"1000 d", "Yaesu 1000 D", 0, "0015668400000002", "14.02500 CW -"},
        {"920", "Yaesu 920", 0, "0000D6012800 0001", "14.02500 CW -"},
        {"920 letter", "Yaesu 920", 0, "0000D6012800 000C", "14.02500 PH -"},
        {"920 without byte 8", "Yaesu 920", 0, "0000D60128", "14.02500 - -"},
        {"890 four bytes", "Yaesu 890", 0, "0000155A", "- - -"},
        {"front panel frequency", "Ten Tec Fnt Pnl", 1, "4100D601280D", "14.02500 - -"},
        {"front panel four bytes", "Ten Tec Fnt Pnl", 1, "4100D601", "- - -"},
        {"front panel cw", "Ten Tec Fnt Pnl", 0, "4D330D", "- CW -"},
        {"front panel am", "Ten Tec Fnt Pnl", 0, "4D300D", "- PH -"},
        {"front panel unknown", "Ten Tec Fnt Pnl", 0, "4D350D", "- - -"},
        {"front panel two bytes", "Ten Tec Fnt Pnl", 0, "4D33", "- - -"},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << QString::fromLatin1(c.entry) << c.phase
                              << hex(c.reply) << QString::fromLatin1(c.reading);
}

void TestRigParsers::byteReplies()
{
    QFETCH(QString, entry);
    QFETCH(int, phase);
    QFETCH(QByteArray, reply);
    QFETCH(QString, reading);
    ReplyContext c;
    // The requests stay unset here: these readers work from the entry, the phase and the bytes.
    c.pollPhase = phase;
    QCOMPARE(describe(parseReply(*rigEntryByName(entry), reply, c)), reading);
}

void TestRigParsers::pegasusFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PEGASUS.OUT"));
    // Opening with WriteOnly empties the file, so nothing of the previous case is left. It has to
    // be closed before parseReply runs, or the bytes could still sit in the write buffer. The
    // reply passed is empty, so the values can come only from the file.
    auto read = [&](const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        ReplyContext c;
        c.pegasusFile = path;
        return describe(parseReply(entry("Ten Tec Pegasus"), {}, c));
    };
    // A comma and a line break both separate the two fields. A missing mode and an empty one give
    // different readings, and a first field that is not a number drops the mode as well.
    QCOMPARE(read("14.025,\"CW\"\r\n"), QStringLiteral("14.02500 CW -"));
    QCOMPARE(read("7.2\r\n\"USB\"\r\n"), QStringLiteral("7.20000 PH -"));
    QCOMPARE(read("7.2,\"\"\r\n"), QStringLiteral("7.20000 '' -"));
    QCOMPARE(read("7.2\r\n"), QStringLiteral("7.20000 - -"));
    QCOMPARE(read("\"abc\",\"CW\"\r\n"), QStringLiteral("- - -"));
    // With the file gone the reader gives an empty reading, the same as for a file it cannot use.
    QFile::remove(path);
    ReplyContext c;
    c.pegasusFile = path;
    QCOMPARE(describe(parseReply(entry("Ten Tec Pegasus"), {}, c)), QStringLiteral("- - -"));
}

void TestRigParsers::hexConversions()
{
    QCOMPARE(NibbleToHexDigit(9), QStringLiteral("9"));
    QCOMPARE(NibbleToHexDigit(10), QStringLiteral("A"));
    // A nibble is 0 to 15; 16 gives an empty string, not a wrapped digit.
    QCOMPARE(NibbleToHexDigit(16), QString());
    // Each pair is followed by a blank, the last one too, so the text is three characters per
    // byte.
    QCOMPARE(BytesToHexText(hex("FEFE64")), QStringLiteral("FE FE 64 "));
    QCOMPARE(BytesToHexPairs(hex("FEFE0A")), QStringLiteral("FEFE0A"));
    QCOMPARE(HexTextToBytes(QStringLiteral("FE FE 64 E0 03 FD")), hex("FEFE64E003FD"));
    // The separators are not examined; a lone last digit is a byte.
    QCOMPARE(HexTextToBytes(QStringLiteral("FE-fe:6")), hex("FEFE06"));
    // One bad digit empties the whole result, even though the pair before it was good. A caller
    // cannot end up with half a command.
    QCOMPARE(HexTextToBytes(QStringLiteral("FE FG 64")), QByteArray());
    // Without separators the pairs follow directly, and the lone E at the end becomes 0E. A blank
    // counts as a bad digit here: "FE 0" splits into "FE" and " 0" and gives nothing.
    QCOMPARE(HexPairsToBytes(QStringLiteral("FEFE64E")), hex("FEFE640E"));
    QCOMPARE(HexPairsToBytes(QStringLiteral("FE 0")), QByteArray());
    QCOMPARE(HexTextToBytes(QString()), QByteArray());
}

// Every reader over every cut of noisy replies: values only from whole
// fields (address sanitizer builds catch any read outside the buffer).
void TestRigParsers::anyBytesStayInside()
{
    const QByteArray replies[] = {
        "FA00014025000;MD3;IF000140250000010+0000000000030100000;@AF14025000\r@RMM2",
        hex("FEFE64E003FDFEFEE064030050021400FDFEFEE06404 03FD 000015668400000002"),
        QByteArray("\xFE\xFE\xFE\xFE\x03\xFD\xFE", 7),
    };
    for (const RigEntry& e : rigEntries()) {
        for (const QByteArray& reply : replies) {
            // The cut runs from 0 to the full size inclusive, so the empty and the whole reply are
            // both tried. first(cut) makes an array of its own, so a reader that goes too far
            // leaves that array instead of finding the rest of the reply.
            for (qsizetype cut = 0; cut <= reply.size(); ++cut) {
                for (int phase = 0; phase < 2; ++phase) {
                    ReplyContext c;
                    // The frequency request keeps its semicolon because the Kenwood reader gives
                    // no frequency for the shorter form, which would leave its digits untested.
                    c.frequencyRequest = QStringView(u"FA;");
                    c.modeRequest = QStringView(u"MD0;");
                    c.pollPhase = phase;
                    const RigReading r = parseReply(e, reply.first(cut), c);
                    // No frequency is a fine outcome for a cut reply. Where there is one it is in
                    // MHz, and eleven digits of hertz stay below 100000. The message names the
                    // entry that failed.
                    if (r.frequency)
                        QVERIFY2(*r.frequency >= 0 && *r.frequency < 1.0e5f, e.name);
                }
            }
        }
    }
}

// Nothing here needs a window, so the test runs without a GUI application. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRigParsers)
#include "tst_rigparsers.moc"
