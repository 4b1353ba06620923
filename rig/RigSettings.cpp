/*
 * Converts the rig window's settings to and from a sequential text file. Reading and writing share
 * nothing but the order of the fourteen values, so a value added or moved in one must be added or
 * moved in the other.
 */
#include "rig/RigSettings.h"

#include "logstore/SeqFile.h"

namespace zr {

namespace {

// A bare whole number from lo to hi.
std::optional<int> wholeNumber(SeqReader& in, int lo, int hi)
{
    const auto item = in.next();
    if (!item || item->quoted)
        return std::nullopt;
    bool ok = false;
    const double v = item->text.trimmed().toDouble(&ok);
    // The range test comes before the conversion to int, which would be undefined for a value too
    // large. 4.0 passes as 4; 4.5 is refused.
    if (!ok || v < lo || v > hi || v != int(v))
        return std::nullopt;
    return int(v);
}

} // namespace

QString padBaud(const QString& baud)
{
    // "4800" becomes "4800" and one blank; a longer text loses its tail.
    return baud.left(5).leftJustified(5, QLatin1Char(' '));
}

int readRigSettings(const QByteArray& fileBytes, RigSettings& s)
{
    SeqReader in(fileBytes);
    int n = 0;
    auto text = [&](QString& into, int keep) {
        const auto item = in.next();
        if (!item)
            return false;
        into = keep > 0 ? item->text.left(keep) : item->text;
        ++n;
        return true;
    };
    auto number = [&](int& into, int lo, int hi) {
        const auto v = wholeNumber(in, lo, hi);
        if (!v)
            return false;
        into = *v;
        ++n;
        return true;
    };
    const auto baud = in.next();
    if (!baud)
        return 0;
    s.RigBaud = padBaud(baud->text);
    ++n;
    // Lines 12 to 14 are read before any of them is taken.
    int hex = 0, useFreq = 0, source = 0;
    const bool whole = text(s.RigParity, 1) && text(s.RigDataBits, 1) && text(s.RigStopBits, 1)
        && text(s.RigModeRequest, 0) && text(s.RigFreqRequest, 0) && text(s.CommSettings, 0)
        && number(s.RigComPort, 0, 255) && text(s.RigPower, 1) && text(s.RigPollRate, 1)
        && text(s.RigType, 0) && number(hex, -32768, 32767) && number(useFreq, -32768, 32767)
        && number(source, -32768, 32767);
    if (whole) {
        s.ConvertToHex = hex;
        s.UseFrequency = useFreq;
        s.ModeSource = source;
    }
    return n;
}

QByteArray writeRigSettings(const RigSettings& s)
{
    // Number lines go through integer() because wholeNumber refuses a quoted item on the way back
    // in.
    SeqWriter w;
    w.textLine(s.RigBaud)
        .textLine(s.RigParity)
        .textLine(s.RigDataBits)
        .textLine(s.RigStopBits)
        .textLine(s.RigModeRequest)
        .textLine(s.RigFreqRequest)
        .textLine(s.CommSettings)
        .integer(s.RigComPort).endLine()
        .textLine(s.RigPower)
        .textLine(s.RigPollRate)
        .textLine(s.RigType)
        .integer(s.ConvertToHex).endLine()
        .integer(s.UseFrequency).endLine()
        .integer(s.ModeSource).endLine();
    return w.bytes();
}

} // namespace zr
