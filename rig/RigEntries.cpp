/*
 * Builds a constant table of radio descriptions, one row per selectable rig, and finds rows by
 * name. Shared mode tables and frequency commands feed the family builders, each of which returns
 * a complete row; tunedBy then swaps the tuning commands where a rig departs from its family, and
 * rigs outside the families are written out field by field. Nothing here touches a port: callers
 * receive references or pointers into the table and act on its fields. A row's position is also
 * the index handed to callers, so the order of the rows matters.
 */
#include "rig/RigEntries.h"

namespace zr {

namespace {

using namespace std::string_view_literals;

// Yaesu's CAT rigs take five bytes as one command: five zero bytes wake them,
// and opcode 80 at the end leaves them as they were before the program.
constexpr std::string_view kYaesuWake = "\x00\x00\x00\x00\x00"sv;
// The sv suffix takes the length from the literal, so the zero bytes count and the view holds five
// bytes. Built from a plain const char*, it would end at the first zero and be empty.
constexpr std::string_view kYaesuFinal = "\x00\x00\x00\x00\x80"sv;

// Mode commands.
constexpr ModeRow kKenwoodModes[] = {
    {"CW", "MD3;"}, {"LSB", "MD1;"}, {"USB", "MD2;"}, {"FM", "MD4;"},
    {"AM", "MD5;"}, {"RTTY", "MD6;"}, {"FSK", "MD6;"},
};
// The span refers to the rows without copying them, so a mode table must have static storage, as
// these do.
constexpr ModeCommand kKenwoodMode{ModeForm::Text, kKenwoodModes};
// Only the code is stored: with the request "MD0;", USB becomes "MD0" + "2" + ";", that is
// "MD02;".
constexpr ModeRow kFtdx9000Modes[] = {
    {"LSB", "1"}, {"USB", "2"}, {"CW", "3"}, {"FM", "4"}, {"AM", "5"}, {"RTTY", "6"},
    {"CW-R", "7"},
};
// Each tail follows "FEFE" and the bus address: USB at address 64 gives FEFE64E00601FD.
constexpr ModeRow kCivModes[] = {
    {"LSB", "E00600FD"}, {"USB", "E00601FD"}, {"AM", "E00602FD"}, {"CW", "E00603FD"},
    {"RTTY", "E00604FD"}, {"FM", "E00605FD"}, {"CW-R", "E00607FD"}, {"RTTY-R", "E00608FD"},
};
// Mode code, three zero bytes, opcode 07.
constexpr ModeRow kYaesuModes[] = {
    {"LSB", "0000000007"}, {"USB", "0100000007"}, {"CW", "0200000007"},
    {"AM", "0400000007"}, {"FM", "0800000007"}, {"DIG", "0A00000007"},
    {"RTTY", "0A00000007"}, {"PKT", "0C00000007"},
};
// Three zero bytes, mode code, opcode 0C: other codes than the set above.
constexpr ModeRow kYaesuStatusModes[] = {
    {"LSB", "000000000C"}, {"USB", "000000010C"}, {"CW", "000000020C"},
    {"CW-R", "000000030C"}, {"AM", "000000040C"}, {"FM", "000000060C"},
    {"RTTY", "000000080C"}, {"PKT", "0000000A0C"}, {"DIG", ""},
};

// With the request "FA;", 14.2 MHz becomes "FA00014200000;", the hertz padded to 11 digits.
constexpr FrequencyCommand kKenwoodFrequency{FrequencyForm::Text, FrequencyPrefix::Request, 11,
                                             205};
// Ten digits fill the five BCD pairs: 14.2 MHz is 0014200000, sent as 00 00 20 14 00.
constexpr FrequencyCommand kCivFrequency{FrequencyForm::Civ, FrequencyPrefix::Request, 10, 140};
// Counted in 10 Hz units, 14.2 MHz is 01420000, so the bytes sent are 00 00 42 01 0A.
constexpr FrequencyCommand kYaesuFrequency{FrequencyForm::YaesuBcdReversed,
                                           FrequencyPrefix::Request, 8, 205};

constexpr RigEntry kenwoodLike(const char* name)
{
    // Designated initializers must follow the order in which RigEntry declares its fields; those
    // left out keep the defaults given there.
    return RigEntry{
        .name = name, .baud = "4800", .dataBits = '8', .stopBits = '2', .parity = 'N',
        .frequencyRequest = "FA;", .modeRequest = "MD;",
        .plan = RequestPlan::Both, .form = RequestForm::Text, .parser = ReplyParser::Kenwood,
        .frequencyCommand = kKenwoodFrequency, .modeCommand = kKenwoodMode,
    };
}

constexpr RigEntry civ(const char* name, const char* freq, const char* mode, bool hint,
                       bool hintAtLoad, int frequencyBytes)
{
    // Six hex pairs with five separators make 17 characters, hence the minimum length; a shorter
    // request is not sent.
    return RigEntry{
        .name = name, .baud = "1200", .dataBits = '8', .stopBits = '1', .parity = 'N',
        .frequencyRequest = freq, .modeRequest = mode, .convertToHex = true, .icomHint = hint,
        .icomHintAtLoad = hintAtLoad,
        .plan = RequestPlan::Alternate, .form = RequestForm::BytePairs,
        .minRequestLength = 17, .requestBytes = 6, .parser = ReplyParser::Civ,
        .civFrequencyBytes = frequencyBytes, .frequencyCommand = kCivFrequency,
        .modeCommand = {ModeForm::Civ, kCivModes},
    };
}

// A row read by YaesuBinary has to pass its own layout, since the default has no digit range and a
// zero divisor.
constexpr RigEntry yaesu(const char* name, const char* request, ReplyParser parser,
                         YaesuBinaryLayout layout = {})
{
    // The mode request stays empty because the one status reply carries both values. Five pairs
    // with four separators give the minimum of 14 characters.
    return RigEntry{
        .name = name, .baud = "4800", .dataBits = '8', .stopBits = '2', .parity = 'N',
        .frequencyRequest = request, .convertToHex = true,
        .plan = RequestPlan::FrequencyOnly, .form = RequestForm::BytePairs,
        .minRequestLength = 14, .requestBytes = 5, .parser = parser, .yaesu = layout,
        .wakeUp = kYaesuWake, .unloadBytes = kYaesuFinal, .frequencyCommand = kYaesuFrequency,
        .modeCommand = {ModeForm::Hex, kYaesuStatusModes},
    };
}

// An entry with other tuning commands than its family's.
constexpr RigEntry tunedBy(RigEntry e, FrequencyCommand frequency, ModeCommand mode)
{
    // Both commands are replaced whole, so a caller changing one detail must restate the rest: the
    // row with a 10 ms delay repeats its family's form, digits and mode table. An empty
    // ModeCommand leaves the rig without mode commands.
    e.frequencyCommand = frequency;
    e.modeCommand = mode;
    return e;
}

constexpr YaesuBinaryLayout k10HzFrom(int first)
{
    // Six hex digits are three bytes, and 100000 units of 10 Hz make 1 MHz: 15AAE0 is 1420000, or
    // 14.2 MHz.
    return {.firstDigit = first, .lastDigit = first + 5, .divisor = 100000.0};
}

// RigEntryCount must match the number of rows: an extra row does not compile, while a missing one
// leaves a last entry whose name is null. A row with usesPort false can still poll, as the one
// read from a file does.
const std::array<RigEntry, RigEntryCount> kEntries = {{
    {.name = "None", .polls = false, .usesPort = false},
    tunedBy(kenwoodLike("Elecraft"),
            {FrequencyForm::Text, FrequencyPrefix::FA, 11, 205, true, 1000}, kKenwoodMode),
    civ("Icom", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true, true, 5),
    tunedBy(civ("Icom 735", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true, false, 4),
            kCivFrequency, {}),
    kenwoodLike("Kenwood"),
    {.name = "Kenwood 2", .baud = "4800", .dataBits = '8', .stopBits = '2', .parity = 'N',
     .frequencyRequest = "IF;", .plan = RequestPlan::Both, .form = RequestForm::Text,
     .parser = ReplyParser::KenwoodIf,
     .frequencyCommand = {FrequencyForm::Text, FrequencyPrefix::Vfo, 11, 205},
     .modeCommand = kKenwoodMode},
    tunedBy(civ("Ten Tec Omni VI", "FE FE 04 E0 03 FD", "FE FE 04 E0 04 FD", false, false, 5),
            {FrequencyForm::Civ, FrequencyPrefix::Request, 10, 140, false, 220},
            {ModeForm::Civ, kCivModes}),
    {.name = "Ten Tec Orion", .baud = "56000", .dataBits = '8', .stopBits = '1', .parity = 'N',
     .frequencyRequest = "?AF", .modeRequest = "?RMM", .rtsCtsHandshake = true,
     .plan = RequestPlan::Both, .form = RequestForm::TextCr, .parser = ReplyParser::Orion,
     .wakeUp = "X\r"sv, .frequencyCommand = {FrequencyForm::Orion, FrequencyPrefix::Request, 0, 205}},
    {.name = "Ten Tec Fnt Pnl", .baud = "56000", .dataBits = '8', .stopBits = '1', .parity = 'N',
     .frequencyRequest = "3F 41 0D", .modeRequest = "3F 4D 0D", .convertToHex = true,
     .rtsCtsHandshake = true, .plan = RequestPlan::Alternate, .form = RequestForm::BytePairs,
     .minRequestLength = 7, .requestBytes = 3, .parser = ReplyParser::FrontPanel,
     .frequencyCommand = {FrequencyForm::FrontPanel, FrequencyPrefix::Request, 8, 205}},
    {.name = "Ten Tec Pegasus", .usesPort = false, .parser = ReplyParser::PegasusFile,
     .frequencyCommand = {FrequencyForm::PegasusFile, FrequencyPrefix::Request, 0, 205}},
    tunedBy(yaesu("Yaesu", "00 00 00 00 03", ReplyParser::YaesuBcd),
            {FrequencyForm::YaesuBcd, FrequencyPrefix::Request, 8, 205},
            {ModeForm::Hex, kYaesuModes}),
    yaesu("Yaesu 757 GX II", "00 00 00 00 10", ReplyParser::Yaesu757),
    yaesu("Yaesu 890", "00 00 00 02 10", ReplyParser::YaesuBinary, k10HzFrom(5)),
    yaesu("Yaesu 920", "00 00 00 02 10", ReplyParser::YaesuBinary,
          {.firstDigit = 3, .lastDigit = 10, .divisor = 1000000.0, .phoneUnlessOne = true}),
    yaesu("Yaesu 990", "00 00 00 02 10", ReplyParser::YaesuBinary, k10HzFrom(3)),
    yaesu("Yaesu 1000 D", "00 00 00 02 10", ReplyParser::YaesuBinary, k10HzFrom(3)),
    tunedBy(yaesu("Yaesu 1000", "00 00 00 02 10", ReplyParser::YaesuBinary, k10HzFrom(4)),
            {FrequencyForm::YaesuBcdReversed, FrequencyPrefix::Request, 8, 10},
            {ModeForm::Hex, kYaesuStatusModes}),
    {.name = "Yaesu FTdx9000", .baud = "4800", .frequencyRequest = "FA;", .modeRequest = "MD0;",
     .plan = RequestPlan::Alternate, .form = RequestForm::Text, .minRequestLength = 2,
     .parser = ReplyParser::Ftdx9000,
     .frequencyCommand = {FrequencyForm::Text, FrequencyPrefix::Request, 8, 205},
     .modeCommand = {ModeForm::RequestCode, kFtdx9000Modes}},
    {.name = "Other", .convertToHexEditable = true, .plan = RequestPlan::Both,
     .form = RequestForm::OtherText},
}};

} // namespace

const std::array<RigEntry, RigEntryCount>& rigEntries()
{
    // The table lives as long as the program, so references and pointers to its rows stay valid.
    return kEntries;
}

int rigEntryIndex(const QString& name)
{
    // Whole names are compared, so "Icom" does not match "Icom 735", and the first match wins.
    for (int i = 0; i < RigEntryCount; ++i)
        if (name == QLatin1String(kEntries[i].name))
            return i;
    return -1;
}

const RigEntry* rigEntryByName(const QString& name)
{
    const int i = rigEntryIndex(name);
    // The sign is tested before indexing because -1 would read outside the array.
    return i < 0 ? nullptr : &kEntries[i];
}

// Letters are matched exactly, so "f" is not "F".
int pollIntervalMs(const QString& rate)
{
    if (rate == QLatin1String("F"))
        return 50;
    if (rate == QLatin1String("M"))
        return 250;
    if (rate == QLatin1String("S"))
        return 1000;
    if (rate == QLatin1String("R"))
        return 5000;
    // Zero means no known rate and must not reach the timer as an interval: a QTimer set to 0
    // fires on every pass of the event loop.
    return 0;
}

} // namespace zr
