#pragma once
// The rig entries of the rig window's list, in the list's order, one row per
// entry. Every per-entry rule lives in a field here; code that serves the
// entries reads these fields and never tests an entry's name.

#include <QString>
#include <array>
#include <span>
#include <string_view>

namespace zr {

// How a send tick writes an entry's requests.
enum class RequestForm {
    None,        // no requests (no rig, or a rig read from a file)
    Text,        // each request as typed, one byte a character
    TextCr,      // each request followed by a carriage return
    BytePairs,   // hex pairs at positions 1, 4, 7, ...: a fixed count of bytes
    OtherText,   // as typed, or converted from hex pairs when "Convert to Hex" is ticked
};

// Which requests a send tick writes.
enum class RequestPlan {
    None,
    Both,            // frequency request, then mode request
    FrequencyOnly,   // one status request answers both
    Alternate,       // frequency and mode request on alternate send ticks
};

// The reader of an entry's replies.
enum class ReplyParser {
    None,
    Kenwood,        // "FA" frequency and "MD" mode replies
    KenwoodIf,      // the "IF" status reply
    Ftdx9000,       // key of the frequency request, key of the mode request
    Orion,          // "@AF" and "@RMM" replies
    Civ,            // CI-V frames: frequency or mode by the poll phase
    FrontPanel,     // byte replies: frequency or mode by the poll phase
    YaesuBcd,       // five-byte status: BCD frequency and a mode byte
    Yaesu757,       // status record, frequency in bytes 6 to 9
    YaesuBinary,    // status record holding the frequency as an integer
    PegasusFile,    // the reply file of the Pegasus control program
};

// How a binary Yaesu status record holds the frequency and mode.
struct YaesuBinaryLayout {
    int firstDigit = 0;       // hex digits of the reply, counted from 1
    int lastDigit = 0;
    double divisor = 0;       // from the unit read to MHz
    // Mode by the low nibble of byte 8: true for the status set whose mode is
    // phone unless the nibble is 1 (CW); false for the set that reads 2 as CW,
    // 0, 1 and 3 to 7 as phone and leaves the mode for others.
    bool phoneUnlessOne = false;
};

// How an entry's frequency command is written.
enum class FrequencyForm {
    None,             // nothing is sent
    Text,             // prefix, the frequency in hertz as decimal digits, ";"
    Civ,              // "FEFE", bus address, "E005", hertz as five BCD pairs, least
                      // significant first, "FD" (bytes)
    YaesuBcd,         // 10 Hz units as four BCD pairs in order, then "01" (bytes)
    YaesuBcdReversed, // 10 Hz units as four BCD pairs in reverse order, then "0A" (bytes)
    FrontPanel,       // "2A41", hertz as eight hex digits, "0D" (bytes)
    Orion,            // "*AF", MHz as its shortest decimal text, carriage return
    PegasusFile,      // the Pegasus control program's command file; nothing to the port
};

// The first two characters of a Text frequency command.
enum class FrequencyPrefix {
    Request,   // the frequency request's first two characters
    FA,        // always "FA"
    Vfo,       // "FB" when the last status reply named VFO B, else "FA"
};

struct FrequencyCommand {
    FrequencyForm form = FrequencyForm::None;
    FrequencyPrefix prefix = FrequencyPrefix::Request;
    int digits = 0;             // at least this many, zero-padded on the left
    int delayMs = 0;            // waited before the command
    bool yieldAfterDelay = false;
    int laterDelayMs = 0;       // a second wait after the first
};

// How an entry's mode command is written from its rows.
enum class ModeForm {
    None,          // the entry has no mode command
    Text,          // the row's command as text
    RequestCode,   // the mode request's first three characters, the row's code, ";"
    Civ,           // hex "FEFE", the bus address, the row's tail (bytes)
    Hex,           // the row's hex text (bytes)
};

struct ModeRow {
    const char* mode;
    const char* command;   // empty: the mode sends nothing
};

struct ModeCommand {
    ModeForm form = ModeForm::None;
    std::span<const ModeRow> rows = {};
};

struct RigEntry {
    const char* name;

    // The defaults choosing the entry applies; nullptr or 0: left as it was.
    const char* baud = nullptr;          // "1200" ... "56000"
    char dataBits = 0;                   // '7', '8'
    char stopBits = 0;                   // '1', '2'
    char parity = 0;                     // 'O', 'N', 'E'
    const char* frequencyRequest = "";
    const char* modeRequest = "";
    bool convertToHex = false;           // "Convert to Hex" ticked
    bool convertToHexEditable = false;   // the operator may change it
    bool icomHint = false;               // the hint about the rig's CI-V address
    bool icomHintAtLoad = false;         // the hint also when the window loads with it

    // Polling.
    bool polls = true;                   // Test starts polling
    bool usesPort = true;                // opens the serial port
    bool rtsCtsHandshake = false;        // hardware handshaking on the port
    RequestPlan plan = RequestPlan::None;
    RequestForm form = RequestForm::None;
    int minRequestLength = 1;            // a shorter request is not sent
    int requestBytes = 0;                // bytes sent of a BytePairs request
    ReplyParser parser = ReplyParser::None;
    int civFrequencyBytes = 5;           // data bytes of a CI-V frequency answer
    YaesuBinaryLayout yaesu = {};

    // Bytes written after the port opens, and when the window unloads while
    // polling.
    std::string_view wakeUp = {};
    std::string_view unloadBytes = {};

    // Tuning.
    FrequencyCommand frequencyCommand = {};
    ModeCommand modeCommand = {};
};

inline constexpr int RigEntryCount = 19;
const std::array<RigEntry, RigEntryCount>& rigEntries();

// The entry of a name (exact, letter case included), or nullptr.
const RigEntry* rigEntryByName(const QString& name);
// Its row in the list, or -1.
int rigEntryIndex(const QString& name);

// The interval of the poll timer for a poll-rate letter, or 0 for any other
// letter (the interval stays).
int pollIntervalMs(const QString& rate);

} // namespace zr
