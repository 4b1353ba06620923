/*
 * Picks the frequency, mode and VFO digit out of the raw bytes a rig sent. parseReply chooses a
 * reader by the entry's parser: the text readers search for a command prefix and check the length
 * behind it, the byte readers take fixed positions or walk frames. A value the bytes do not give
 * stays unset in the RigReading, and merge joins two readings of one buffer. The number helpers
 * return nothing rather than a partial number. No state is kept between calls, so a reply split
 * over two calls is not joined here.
 */
#include "rig/Parsers.h"

#include "logstore/SafeFile.h"
#include "logstore/SeqFile.h"

#include <cmath>

namespace zr {

namespace {

const QString kCw = QStringLiteral("CW");
const QString kPhone = QStringLiteral("PH");

// Hertz to MHz, kept to 10 Hz steps.
float mhzFromHz(double hz)
{
    // 14025004 Hz is 1402500.4 steps of 10 Hz, rounds to 1402500 and gives 14.025 MHz.
    return float(std::round(hz / 10.0) / 100000.0);
}

// The same 10 Hz grid for a value already in MHz: 14.0250049 becomes 14.025.
float roundedMhz(double mhz)
{
    return float(std::round(mhz * 100000.0) / 100000.0);
}

// A run of decimal digits as a number; nothing for an empty run or any other
// character.
std::optional<double> decimalDigits(QByteArrayView s)
{
    if (s.isEmpty())
        return std::nullopt;
    double v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

qsizetype find(QByteArrayView reply, QStringView key)
{
    // An empty key would be found at the start of whatever came in, so an entry without a request
    // text must count as no match.
    if (key.isEmpty())
        return -1;
    return reply.indexOf(key.toLatin1());
}

int byteAt(QByteArrayView s, qsizetype i)
{
    return static_cast<unsigned char>(s[i]);
}

// BCD bytes, most significant first; nothing when a nibble is not a digit.
std::optional<double> bcd(QByteArrayView bytes)
{
    double v = 0;
    for (char c : bytes) {
        const int b = static_cast<unsigned char>(c);
        if ((b >> 4) > 9 || (b & 15) > 9)
            return std::nullopt;
        // Each byte adds two decimal places: 14 02 50 00 builds 14, 1402, 140250, 14025000.
        v = v * 100 + (b >> 4) * 10 + (b & 15);
    }
    return v;
}

// Hex digits first..last (counted from 1) of the reply's hex text as one
// number, or nothing when the reply is too short.
std::optional<double> hexDigits(QByteArrayView reply, int first, int last)
{
    if (first < 1 || last > reply.size() * 2)
        return std::nullopt;
    double v = 0;
    for (int d = first; d <= last; ++d) {
        // Digits 2k - 1 and 2k share byte k - 1, the odd one in the high half: digits 3 and 4 are
        // both in byte 1.
        const int b = byteAt(reply, (d - 1) / 2);
        v = v * 16 + ((d % 2) ? (b >> 4) : (b & 15));
    }
    return v;
}

RigReading modeOnly(const QString& mode)
{
    RigReading r;
    r.mode = mode;
    return r;
}

RigReading frequencyOnly(float mhz)
{
    RigReading r;
    r.frequency = mhz;
    return r;
}

} // namespace

// A value missing from the later reading leaves the present one alone, so a frequency and a mode
// read separately can be put together.
void RigReading::merge(const RigReading& later)
{
    if (later.frequency)
        frequency = later.frequency;
    if (later.mode)
        mode = later.mode;
    if (later.vfo)
        vfo = later.vfo;
}

// ---- Text replies ----

RigReading ParseKenwoodFrequency(QByteArrayView reply, QStringView frequencyRequest)
{
    if (frequencyRequest.size() < 3)
        return {};
    const qsizetype p = find(reply, frequencyRequest.left(2));
    // Eleven digits and at least the terminator after them.
    if (p < 0 || reply.size() <= p + 13)
        return {};
    // In "FA00014025000;" the digits start at p + 2 and read 14025000 Hz, so 14.025 MHz.
    const auto hz = decimalDigits(reply.sliced(p + 2, 11));
    if (!hz)
        return {};
    return frequencyOnly(mhzFromHz(double(float(*hz))));
}

RigReading ParseKenwoodMode(QByteArrayView reply)
{
    const qsizetype p = reply.indexOf(QByteArrayView("MD"));
    if (p < 0 || reply.size() <= p + 2)
        return {};
    const char c = reply[p + 2];
    // 3 is CW, 7 reverse CW.
    return modeOnly(c == '3' || c == '7' ? kCw : kPhone);
}

RigReading ParseKenwoodIfReply(QByteArrayView reply)
{
    const qsizetype p = reply.indexOf(QByteArrayView("IF"));
    if (p < 0 || reply.size() <= p + 13)
        return {};
    const auto hz = decimalDigits(reply.sliced(p + 2, 11));
    if (!hz)
        return {};
    // From here on each field has its own length check: a reply cut after the frequency still
    // gives the frequency.
    RigReading r = frequencyOnly(mhzFromHz(double(float(*hz))));
    // Mode and VFO digits stand 29 and 30 characters after the "I".
    if (reply.size() > p + 29) {
        const char c = reply[p + 29];
        r.mode = (c == '3' || c == '7') ? kCw : kPhone;
    }
    if (reply.size() > p + 30 && reply[p + 30] >= '0' && reply[p + 30] <= '9')
        r.vfo = reply[p + 30] - '0';
    return r;
}

RigReading ParseFtdx9000Reply(QByteArrayView reply, QStringView frequencyRequest,
                              QStringView modeRequest)
{
    // Frequency and mode are looked for independently, so they may come in either order and one
    // may be missing.
    RigReading r;
    const qsizetype f = find(reply, frequencyRequest.left(2));
    // Two letters and eight digits must be there; no terminator is asked for.
    if (f >= 0 && reply.size() >= f + 10)
        if (const auto hz = decimalDigits(reply.sliced(f + 2, 8)))
            r.frequency = mhzFromHz(double(float(*hz)));
    const qsizetype m = find(reply, modeRequest.left(3));
    if (m >= 0 && reply.size() > m + 3)
        r.mode = reply[m + 3] == '3' ? kCw : kPhone;
    return r;
}

RigReading ParseOrionFrequency(QByteArrayView reply)
{
    const qsizetype p = reply.indexOf(QByteArrayView("@AF"));
    if (p < 0)
        return {};
    // The number has no fixed length, so only the carriage return shows that it is whole. In
    // "@AF14025000\r" it stands at 11, leaving 11 - 0 - 3 = 8 digits.
    const qsizetype cr = reply.indexOf('\r', p);
    if (cr < 0)
        return {};
    const auto hz = decimalDigits(reply.sliced(p + 3, cr - p - 3));
    if (!hz)
        return {};
    return frequencyOnly(mhzFromHz(*hz));
}

RigReading ParseOrionMode(QByteArrayView reply)
{
    const qsizetype p = reply.indexOf(QByteArrayView("@RMM"));
    if (p < 0 || reply.size() <= p + 4)
        return {};
    const char c = reply[p + 4];
    return modeOnly(c == '2' || c == '3' ? kCw : kPhone);
}

// ---- CI-V ----

namespace {

// Walks the CI-V frames of a buffer and calls take(data) for each frame of the
// command that FD closes. A frame cut by the end of the buffer is not taken.
// Returns early when take returns true.
template <class Take> void walkCivFrames(QByteArrayView reply, int command, Take take)
{
    // The state tells what was seen last. Bytes that do not continue a frame fall back to Empty,
    // where the next FE can start a new one.
    enum { Empty, GotFirstFE, GotSecondFE, WaitForFD } state = Empty;
    QByteArray data;
    qsizetype i = 0;
    while (i < reply.size()) {
        const int b = byteAt(reply, i);
        switch (state) {
        case GotFirstFE:
            if (b == 0xFE) {
                state = GotSecondFE;
                // From the second FE this lands on the command byte: in FE FE E0 64 03 the index
                // goes from 1 to 4. It may pass the end of the buffer, which simply ends the loop.
                // The continue keeps ++i from skipping the command.
                i += 3;   // this byte and the two addresses, whichever they are
                continue;
            }
            state = Empty;
            break;
        case GotSecondFE:
            // A frame of another command is dropped here, and its remaining bytes are passed over
            // as noise.
            state = b == command ? WaitForFD : Empty;
            data.clear();
            break;
        case WaitForFD:
            if (b == 0xFD) {
                state = Empty;
                // The view points into the local buffer and holds only during the call; a taker
                // that wants the bytes later must copy them.
                if (take(QByteArrayView(data)))
                    return;
            } else {
                data.append(char(b));
            }
            break;
        default:
            if (b == 0xFE)
                state = GotFirstFE;
            break;
        }
        ++i;
    }
}

} // namespace

RigReading ParseCivFrequency(QByteArrayView reply, int frequencyBytes)
{
    RigReading r;
    // The newest answer counts; the echo of the request holds no data.
    walkCivFrames(reply, 0x03, [&](QByteArrayView data) {
        if (data.size() != frequencyBytes)
            return false;
        QByteArray msbFirst(data.toByteArray());
        // bcd() wants the highest pair first: 00 50 02 14 00 becomes 00 14 02 50 00, that is
        // 14025000 Hz. Bytes that are not BCD leave the value of an earlier frame in place.
        std::reverse(msbFirst.begin(), msbFirst.end());
        if (const auto hz = bcd(msbFirst))
            r.frequency = float(*hz / 1000000.0);
        return false;
    });
    return r;
}

RigReading ParseCivMode(QByteArrayView reply)
{
    RigReading r;
    walkCivFrames(reply, 0x04, [&](QByteArrayView data) {
        if (data.isEmpty())
            return false;
        // 03 is CW, 07 reverse CW.
        const int mode = static_cast<unsigned char>(data[0]);
        r.mode = (mode == 0x03 || mode == 0x07) ? kCw : kPhone;
        // Unlike the frequency, the first closed frame with data decides, and the walk ends.
        return true;
    });
    return r;
}

// ---- Yaesu ----

RigReading ParseYaesuStatus(QByteArrayView reply)
{
    if (reply.size() < 5)
        return {};
    RigReading r;
    // The four bytes count steps of 10 Hz: 01 40 25 00 reads 1402500 and gives 14.025 MHz.
    if (const auto tens = bcd(reply.first(4)))
        r.frequency = float(*tens / 100000.0);
    // The mode byte's two hex digits read as a decimal number.
    const int b = byteAt(reply, 4);
    // Byte 0x82 counts as 82. A half above 9 or a number not listed leaves the mode out but keeps
    // the frequency.
    if ((b >> 4) <= 9 && (b & 15) <= 9) {
        switch ((b >> 4) * 10 + (b & 15)) {
        case 0: case 1: case 4: case 8: case 84: case 88:
            r.mode = kPhone;
            break;
        case 2: case 3: case 82: case 83:
            r.mode = kCw;
            break;
        default:
            break;
        }
    }
    return r;
}

RigReading ParseYaesu757Status(QByteArrayView reply)
{
    if (reply.size() < 9)
        return {};
    RigReading r;
    // Bytes 6 to 9, least significant first.
    const char msbFirst[] = {reply[8], reply[7], reply[6], reply[5]};
    // Bytes 00 25 40 01 in the reply turn into 01 40 25 00, which gives 14.025 MHz.
    if (const auto tens = bcd(QByteArrayView(msbFirst, 4)))
        r.frequency = roundedMhz(*tens / 100000.0);
    // The mode is in a tenth byte; a reply of nine still gives the frequency.
    if (reply.size() >= 10) {
        // The pair's leading decimal digits; a pair that starts with a letter reads 0.
        const int b = byteAt(reply, 9);
        const int hi = b >> 4, lo = b & 15;
        // 0x2F gives 2, 0xF2 gives 0, and 0x12 gives 12, which lies past the table and leaves the
        // mode out.
        const int value = hi > 9 ? 0 : (lo > 9 ? hi : hi * 10 + lo);
        static const char* const modes[] = {"PH", "PH", "CW", "CW", "AM", "FM"};
        if (value <= 5)
            r.mode = QString::fromLatin1(modes[value]);
    }
    return r;
}

RigReading ParseYaesuBinaryStatus(QByteArrayView reply, const YaesuBinaryLayout& layout)
{
    if (reply.size() < 5)
        return {};
    RigReading r;
    // The layout names the digits by position in the hex text, so a field may begin in the middle
    // of a byte.
    if (const auto units = hexDigits(reply, layout.firstDigit, layout.lastDigit))
        r.frequency = roundedMhz(*units / layout.divisor);
    if (reply.size() >= 8) {
        // The low half of the eighth byte. With phoneUnlessOne, 1 is CW and the rest phone;
        // otherwise 2 is CW, the others up to 7 are phone, and 8 to 15 leave the mode out.
        const int nibble = byteAt(reply, 7) & 15;
        if (layout.phoneUnlessOne)
            r.mode = nibble == 1 ? kCw : kPhone;
        else if (nibble == 2)
            r.mode = kCw;
        else if (nibble <= 7)
            r.mode = kPhone;
    }
    return r;
}

RigReading ParseFrontPanelFrequency(QByteArrayView reply)
{
    if (reply.size() < 5)
        return {};
    // The length check above guarantees the ten digits, so the result can be dereferenced. Digits
    // 3 to 10 are bytes 1 to 4, highest first: 00 D6 01 28 is 14025000 Hz.
    return frequencyOnly(roundedMhz(*hexDigits(reply, 3, 10) / 1000000.0));
}

RigReading ParseFrontPanelMode(QByteArrayView reply)
{
    if (reply.size() < 3)
        return {};
    const int nibble = byteAt(reply, 1) & 15;
    if (nibble == 3)
        return modeOnly(kCw);
    if (nibble <= 2 || nibble == 4)
        return modeOnly(kPhone);
    return {};
}

RigReading ReadPegasusReply(const QString& path)
{
    QByteArray data;
    if (!readWholeFile(path, data))
        return {};
    return ParsePegasusReply(data);
}

RigReading ParsePegasusReply(const QByteArray& fileBytes)
{
    SeqReader in(fileBytes);
    const auto freq = in.next();
    // Without a usable frequency the mode is not looked at either.
    if (!freq)
        return {};
    bool ok = false;
    const double mhz = freq->text.trimmed().toDouble(&ok);
    if (!ok)
        return {};
    RigReading r = frequencyOnly(float(mhz));
    // A missing second item leaves the mode unset, while an empty one is a value of its own and is
    // passed on. "USB" becomes "PH".
    if (const auto mode = in.next())
        r.mode = (mode->text.isEmpty() || mode->text == kCw) ? mode->text : kPhone;
    return r;
}

// ---- By entry ----

RigReading parseReply(const RigEntry& entry, QByteArrayView reply, const ReplyContext& c)
{
    switch (entry.parser) {
    case ReplyParser::Kenwood: {
        RigReading r = ParseKenwoodFrequency(reply, c.frequencyRequest);
        r.merge(ParseKenwoodMode(reply));
        return r;
    }
    case ReplyParser::KenwoodIf:
        return ParseKenwoodIfReply(reply);
    case ReplyParser::Ftdx9000:
        return ParseFtdx9000Reply(reply, c.frequencyRequest, c.modeRequest);
    case ReplyParser::Orion: {
        RigReading r = ParseOrionFrequency(reply);
        r.merge(ParseOrionMode(reply));
        return r;
    }
    case ReplyParser::Civ:
        // Phase 1 means a frequency was asked for last; any other phase is read as a mode reply.
        return c.pollPhase == 1 ? ParseCivFrequency(reply, entry.civFrequencyBytes)
                                : ParseCivMode(reply);
    case ReplyParser::FrontPanel:
        return c.pollPhase == 1 ? ParseFrontPanelFrequency(reply) : ParseFrontPanelMode(reply);
    case ReplyParser::YaesuBcd:
        return ParseYaesuStatus(reply);
    case ReplyParser::Yaesu757:
        return ParseYaesu757Status(reply);
    case ReplyParser::YaesuBinary:
        return ParseYaesuBinaryStatus(reply, entry.yaesu);
    case ReplyParser::PegasusFile:
        return ReadPegasusReply(c.pegasusFile);
    case ReplyParser::None:
        break;
    }
    return {};
}

} // namespace zr
