/*
 * Builds the bytes that tune a rig, driven by the forms in its RigEntry. A frequency is scaled to
 * whole units, checked against what the form can hold, padded to the entry's digit count and then
 * framed as text, hex pairs or a binary number. A mode is looked up in the entry's rows and framed
 * in a similar way. Nothing is sent from here: the caller gets the bytes, an empty array when
 * there is nothing to send, or no value and an error text.
 */
#include "rig/RigCommands.h"

#include "rig/HexText.h"

#include <charconv>
#include <cmath>

namespace zr {

namespace {

const QString kOverflow = QStringLiteral("Overflow");
const QString kBadHex = QStringLiteral("Invalid hex text");

// In "FE FE 64 E0 03 FD" the two characters from index 6 are "64".
QString busAddress(const CommandInputs& in)
{
    return in.freqRequest.mid(6, 2);
}

// Hex text of pairs to bytes; empty when a pair is not hexadecimal.
std::optional<QByteArray> pairsToBytes(const QString& hex, QString* error)
{
    QByteArray bytes = HexPairsToBytes(hex);
    // The texts passed in hold fixed pairs and are not empty, so an empty result can only mean a
    // bad digit.
    if (bytes.isEmpty()) {
        if (error)
            *error = kBadHex;
        return std::nullopt;
    }
    return bytes;
}

// The digit pairs of text, last pair first.
QString reversedPairs(const QString& digits)
{
    // "14025000" becomes "00500214".
    QString out;
    for (qsizetype i = digits.size() - 2; i >= 0; i -= 2)
        out += digits.mid(i, 2);
    return out;
}

} // namespace

QString shortestMhzText(float mhz)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, mhz);
    // to_chars writes no closing zero, so the length must come from the end pointer.
    return QString::fromLatin1(buf, r.ptr - buf);
}

std::optional<QByteArray> frequencyCommandBytes(const RigEntry& entry, float mhz,
                                                const CommandInputs& in, QString* error)
{
    const FrequencyCommand& c = entry.frequencyCommand;
    // The two Yaesu BCD forms count in 10 Hz, the others in hertz: 14.025 MHz is 1402500 or
    // 14025000.
    const double units = c.form == FrequencyForm::YaesuBcd
                                 || c.form == FrequencyForm::YaesuBcdReversed
                             ? 1e5
                             : 1e6;
    // Rounding is needed: 14.025 in single precision is about 14.0249996, and cutting off would
    // send 14024999 Hz.
    const double scaled = std::round(double(mhz) * units);
    // Written as a negated "less than" so that a value that is not a number fails as well. The
    // forms left out do not send the scaled number.
    if (c.form != FrequencyForm::None && c.form != FrequencyForm::Orion
        && c.form != FrequencyForm::PegasusFile && !(std::abs(scaled) < 1e15)) {
        if (error)
            *error = kOverflow;
        return std::nullopt;
    }
    const qint64 n = qint64(scaled);
    // Padding does not shorten a longer number, so the size check below can see it.
    const QString digits = QString::number(n).rightJustified(c.digits, QLatin1Char('0'));
    // A byte-framed command holds a fixed count of digits.
    const bool framed = c.form == FrequencyForm::Civ || c.form == FrequencyForm::YaesuBcd
                        || c.form == FrequencyForm::YaesuBcdReversed;
    if ((framed && (n < 0 || digits.size() > c.digits))
        || (c.form == FrequencyForm::FrontPanel && (n < 0 || n > 0xFFFFFFFFLL))) {
        if (error)
            *error = kOverflow;
        return std::nullopt;
    }

    switch (c.form) {
    case FrequencyForm::None:
    case FrequencyForm::PegasusFile:
        return QByteArray();
    case FrequencyForm::Text: {
        QString prefix;
        switch (c.prefix) {
        case FrequencyPrefix::Request: prefix = in.freqRequest.left(2); break;
        case FrequencyPrefix::FA: prefix = QStringLiteral("FA"); break;
        case FrequencyPrefix::Vfo:
            // Any digit but 1 means FA, including the starting value 10.
            prefix = in.vfo == 1 ? QStringLiteral("FB") : QStringLiteral("FA");
            break;
        }
        return (prefix + digits + QLatin1Char(';')).toLatin1();
    }
    // With address 64 and ten digits, 14.025 MHz gives FE FE 64 E0 05 00 50 02 14 00 FD.
    case FrequencyForm::Civ:
        return pairsToBytes(QStringLiteral("FEFE") + busAddress(in) + QStringLiteral("E005")
                                + reversedPairs(digits) + QStringLiteral("FD"),
                            error);
    case FrequencyForm::YaesuBcd:
        return pairsToBytes(digits + QStringLiteral("01"), error);
    case FrequencyForm::YaesuBcdReversed:
        return pairsToBytes(reversedPairs(digits) + QStringLiteral("0A"), error);
    case FrequencyForm::FrontPanel:
        // 14025000 Hz is D60128 in hex, padded to eight digits, and gives 2A 41 00 D6 01 28 0D.
        return pairsToBytes(QStringLiteral("2A41")
                                + QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper()
                                + QStringLiteral("0D"),
                            error);
    case FrequencyForm::Orion:
        return (QStringLiteral("*AF") + shortestMhzText(mhz) + QLatin1Char('\r')).toLatin1();
    }
    return QByteArray();
}

QByteArray modeCommandBytes(const RigEntry& entry, const QString& mode, const CommandInputs& in)
{
    const ModeCommand& c = entry.modeCommand;
    const ModeRow* row = nullptr;
    for (const ModeRow& r : c.rows)
        if (mode == QLatin1String(r.mode))
            row = &r;
    // A row with an empty command counts the same as no row.
    if (!row || !*row->command)
        return QByteArray();
    const QString command = QString::fromLatin1(row->command);
    switch (c.form) {
    case ModeForm::None:
        return QByteArray();
    case ModeForm::Text:
        return command.toLatin1();
    case ModeForm::RequestCode:
        return (in.modeRequest.left(3) + command + QLatin1Char(';')).toLatin1();
    case ModeForm::Civ:
        // Only the preamble and the address are added; the entry's text must hold the rest of the
        // frame.
        return HexPairsToBytes(QStringLiteral("FEFE") + busAddress(in) + command);
    case ModeForm::Hex:
        return HexPairsToBytes(command);
    }
    return QByteArray();
}

} // namespace zr
