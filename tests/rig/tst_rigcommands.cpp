/*
 * Checks the bytes built to set a rig's frequency and mode, and the waits kept with the frequency
 * command. A test looks an entry up by name, passes it with its inputs to the builder, and
 * compares the result, turned into readable text by shownBytes, with the expected text. Two
 * outcomes without bytes are kept apart: a frequency that cannot be encoded gives no value and an
 * error text, while an entry with nothing to send gives an empty result. No port is opened and the
 * tests share no state.
 */
#include "rig/RigCommands.h"
#include "tests/rig/ShownBytes.h"

#include <QtTest>

using namespace zr;

namespace {

// Stops the whole run on an unknown name, so a misspelt row fails with that name in the message
// instead of dereferencing a null pointer.
const RigEntry& entry(const QString& name)
{
    const RigEntry* e = rigEntryByName(name);
    if (!e)
        qFatal("no entry %s", qPrintable(name));
    return *e;
}

} // namespace

// Qt Test calls the slot with the same name plus _data first to get the rows, so a slot and its
// _data partner must be renamed together.
class TestRigCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frequencyCommand_data();
    void frequencyCommand();
    void modeCommand_data();
    void modeCommand();
    void waitsBeforeTheFrequencyCommand();
};

// The request text matters as well as the frequency: some entries take the VFO letter or the rig
// address from it. A vfo of 10 stands for no VFO read, and then "Kenwood 2" falls back to FA.
void TestRigCommands::frequencyCommand_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("freqRequest");
    QTest::addColumn<int>("vfo");
    QTest::addColumn<QString>("bytes");   // "error" when nothing can be sent

    QTest::newRow("Kenwood") << "Kenwood" << 14.025f << "FA;" << 10 << "FA00014025000;";
    QTest::newRow("Kenwood, request FB") << "Kenwood" << 7.0f << "FB;" << 10 << "FB00007000000;";
    QTest::newRow("Kenwood 2, VFO A") << "Kenwood 2" << 14.025f << "IF;" << 0
                                      << "FA00014025000;";
    QTest::newRow("Kenwood 2, VFO B") << "Kenwood 2" << 14.025f << "IF;" << 1
                                      << "FB00014025000;";
    QTest::newRow("Kenwood 2, no VFO read") << "Kenwood 2" << 14.025f << "IF;" << 10
                                            << "FA00014025000;";
    QTest::newRow("Elecraft ignores the request") << "Elecraft" << 3.5f << "XY;" << 1
                                                  << "FA00003500000;";
    // This entry writes the hertz without padding, so ten digits go out here and eight at 14.025
    // MHz, where Kenwood pads to eleven.
    QTest::newRow("text written whole") << "Yaesu FTdx9000" << 1270.0f << "FA;" << 10
                                        << "FA1270000000;";
    QTest::newRow("FTdx9000") << "Yaesu FTdx9000" << 14.025f << "FA;" << 10 << "FA14025000;";
    // Ten decimal digits of hertz, two to a byte, lowest pair first: 14025000 is 00 14 02 50 00,
    // sent as 00 50 02 14 00. The 64 is copied from the third byte of the request, as the Omni VI
    // row shows with 04.
    QTest::newRow("Icom") << "Icom" << 14.025f << "FE FE 64 E0 03 FD" << 10
                          << "FE FE 64 E0 05 00 50 02 14 00 FD";
    QTest::newRow("Icom 735") << "Icom 735" << 14.025f << "FE FE 64 E0 03 FD" << 10
                              << "FE FE 64 E0 05 00 50 02 14 00 FD";
    QTest::newRow("Omni VI address") << "Ten Tec Omni VI" << 7.0f << "FE FE 04 E0 03 FD" << 10
                                     << "FE FE 04 E0 05 00 00 00 07 00 FD";
    QTest::newRow("Icom at 1270 MHz") << "Icom" << 1270.0f << "FE FE 64 E0 03 FD" << 10
                                      << "FE FE 64 E0 05 00 00 00 70 12 FD";
    QTest::newRow("Icom address not hex") << "Icom" << 14.025f << "FE FE XY E0 03 FD" << 10
                                          << "error";
    // Four bytes hold eight digits in steps of 10 Hz: 14.025 MHz is 01 40 25 00. "Yaesu" sends
    // them highest pair first, "Yaesu 890" and "Yaesu 1000" lowest first, with a different last
    // byte.
    QTest::newRow("Yaesu") << "Yaesu" << 14.025f << "" << 10 << "01 40 25 00 01";
    QTest::newRow("Yaesu 890") << "Yaesu 890" << 14.025f << "" << 10 << "00 25 40 01 0A";
    QTest::newRow("Yaesu 1000") << "Yaesu 1000" << 0.1365f << "" << 10 << "50 36 01 00 0A";
    // 1270 MHz is 127000000 steps of 10 Hz, nine digits, which four bytes cannot hold.
    QTest::newRow("Yaesu at 1270 MHz") << "Yaesu" << 1270.0f << "" << 10 << "error";
    QTest::newRow("Yaesu 990 at 1270 MHz") << "Yaesu 990" << 1270.0f << "" << 10 << "error";
    // The largest size that still fits. The float nearest to 999.99 is about 999.98999, so the
    // digits are 99998999 and not 99999000.
    QTest::newRow("Yaesu just below 1000 MHz") << "Yaesu" << 999.99f << "" << 10 << "99 99 89 99 01";
    // Here the hertz go out as a 32-bit binary number, high byte first: 14025000 is 00 D6 01 28 in
    // hex. 5000 MHz is above 4294967295 Hz and so gives the error below.
    QTest::newRow("Fnt Pnl") << "Ten Tec Fnt Pnl" << 14.025f << "" << 10
                             << "2A 41 00 D6 01 28 0D";
    QTest::newRow("Fnt Pnl at 1270 MHz") << "Ten Tec Fnt Pnl" << 1270.0f << "" << 10
                                         << "2A 41 4B B2 A9 80 0D";
    QTest::newRow("Fnt Pnl past 32 bits") << "Ten Tec Fnt Pnl" << 5000.0f << "" << 10 << "error";
    QTest::newRow("Orion in MHz") << "Ten Tec Orion" << 14.025f << "" << 10 << "*AF14.025\\r";
    // Empty text, not "error": the command exists but holds no bytes, and the test requires that
    // difference.
    QTest::newRow("Pegasus: nothing to the port") << "Ten Tec Pegasus" << 14.025f << "" << 10
                                                  << "";
    QTest::newRow("Other") << "Other" << 14.025f << "FA;" << 10 << "";
    QTest::newRow("None") << "None" << 14.025f << "FA;" << 10 << "";
}

// The fetched variable named entry hides the helper of that name, hence the :: in the call.
void TestRigCommands::frequencyCommand()
{
    QFETCH(QString, entry);
    QFETCH(float, mhz);
    QFETCH(QString, freqRequest);
    QFETCH(int, vfo);
    QFETCH(QString, bytes);

    QString error;
    const auto command = frequencyCommandBytes(::entry(entry), mhz,
                                               {.freqRequest = freqRequest, .modeRequest = {}, .vfo = vfo}, &error);
    if (bytes == QLatin1String("error")) {
        QVERIFY(!command);
        // A refusal must come with a text, since the caller has nothing else to tell it by but the
        // missing value.
        QVERIFY(!error.isEmpty());
    } else {
        QVERIFY2(command, qPrintable(error));
        QCOMPARE(shownBytes(*command), bytes);
    }
}

// A mode the entry does not know gives empty bytes, not an error. Names are matched with their
// case, so "cw" gives nothing where "CW" gives MD3.
void TestRigCommands::modeCommand_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("bytes");

    QTest::newRow("Kenwood CW") << "Kenwood" << "CW" << "MD3;";
    QTest::newRow("Kenwood RTTY") << "Kenwood" << "RTTY" << "MD6;";
    QTest::newRow("Kenwood FSK") << "Kenwood" << "FSK" << "MD6;";
    QTest::newRow("Kenwood 2 AM") << "Kenwood 2" << "AM" << "MD5;";
    QTest::newRow("Elecraft LSB") << "Elecraft" << "LSB" << "MD1;";
    QTest::newRow("Kenwood PKT: none") << "Kenwood" << "PKT" << "";
    QTest::newRow("Kenwood lower case: none") << "Kenwood" << "cw" << "";
    QTest::newRow("FTdx9000 CW-R") << "Yaesu FTdx9000" << "CW-R" << "MD07;";
    QTest::newRow("Icom CW") << "Icom" << "CW" << "FE FE 64 E0 06 03 FD";
    QTest::newRow("Omni VI RTTY-R") << "Ten Tec Omni VI" << "RTTY-R" << "FE FE 04 E0 06 08 FD";
    QTest::newRow("Icom DIG: none") << "Icom" << "DIG" << "";
    QTest::newRow("Icom 735 CW: none") << "Icom 735" << "CW" << "";
    // "Yaesu" puts the mode in the first byte and ends with 07; "Yaesu 890" and "Yaesu 1000" put
    // it in the fourth and end with 0C. The codes differ too: FM is 08 in one and 06 in the other.
    QTest::newRow("Yaesu FM") << "Yaesu" << "FM" << "08 00 00 00 07";
    QTest::newRow("Yaesu DIG") << "Yaesu" << "DIG" << "0A 00 00 00 07";
    QTest::newRow("Yaesu RTTY") << "Yaesu" << "RTTY" << "0A 00 00 00 07";
    QTest::newRow("Yaesu 890 FM") << "Yaesu 890" << "FM" << "00 00 00 06 0C";
    QTest::newRow("Yaesu 1000 PKT") << "Yaesu 1000" << "PKT" << "00 00 00 0A 0C";
    QTest::newRow("Yaesu 890 DIG: none") << "Yaesu 890" << "DIG" << "";
    QTest::newRow("Fnt Pnl: none") << "Ten Tec Fnt Pnl" << "CW" << "";
    QTest::newRow("Orion: none") << "Ten Tec Orion" << "CW" << "";
    QTest::newRow("Other: none") << "Other" << "USB" << "";
}

void TestRigCommands::modeCommand()
{
    QFETCH(QString, entry);
    QFETCH(QString, mode);
    QFETCH(QString, bytes);

    const RigEntry& e = ::entry(entry);
    // The entry's own default requests are used, which is where the 64 and 04 address bytes in the
    // Icom and Omni VI rows come from.
    const CommandInputs in{.freqRequest = QString::fromLatin1(e.frequencyRequest),
                           .modeRequest = QString::fromLatin1(e.modeRequest)};
    QCOMPARE(shownBytes(modeCommandBytes(e, mode, in)), bytes);
}

void TestRigCommands::waitsBeforeTheFrequencyCommand()
{
    // The list order is first delay, yield flag, later delay. The expected lists below need their
    // own parentheses, because the preprocessor would split the macro's arguments at the commas
    // inside the braces.
    auto waits = [](const char* name) {
        const FrequencyCommand& c = entry(QString::fromLatin1(name)).frequencyCommand;
        return QList<int>{c.delayMs, c.yieldAfterDelay, c.laterDelayMs};
    };
    QCOMPARE(waits("Kenwood"), (QList<int>{205, 0, 0}));
    QCOMPARE(waits("Elecraft"), (QList<int>{205, 1, 1000}));
    QCOMPARE(waits("Icom"), (QList<int>{140, 0, 0}));
    QCOMPARE(waits("Ten Tec Omni VI"), (QList<int>{140, 0, 220}));
    QCOMPARE(waits("Yaesu 1000"), (QList<int>{10, 0, 0}));
    QCOMPARE(waits("Yaesu 1000 D"), (QList<int>{205, 0, 0}));
    QCOMPARE(waits("Ten Tec Pegasus"), (QList<int>{205, 0, 0}));
    QCOMPARE(waits("Other"), (QList<int>{0, 0, 0}));
}

// A main without a GUI is enough, as no widget is made. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRigCommands)
#include "tst_rigcommands.moc"
