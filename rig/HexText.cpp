/*
 * Turns bytes into hex text and back. The two encoders share one loop and differ only in the blank
 * after each pair; the two decoders share another and differ only in the stride. One bad digit
 * empties the whole result, so a caller gets no partial bytes.
 */
#include "rig/HexText.h"

namespace zr {

namespace {

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Pairs starting every `step` characters; a final single digit counts alone.
QByteArray decodePairs(const QString& text, int step)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); i += step) {
        int value = hexValue(text[i]);
        if (value < 0)
            return {};
        if (i + 1 < text.size()) {
            const int low = hexValue(text[i + 1]);
            if (low < 0)
                return {};
            // "2A" gives 2 * 16 + 10 = 42.
            value = value * 16 + low;
        }
        out.append(char(value));
    }
    return out;
}

QString encode(QByteArrayView bytes, bool blanks)
{
    QString out;
    out.reserve(bytes.size() * (blanks ? 3 : 2));
    for (char b : bytes) {
        // Where char is signed, 0xFE would otherwise be -2, and its shifted high half would be
        // outside 0 to 15 and give no digit.
        const int v = static_cast<unsigned char>(b);
        out += NibbleToHexDigit(v >> 4);
        out += NibbleToHexDigit(v & 15);
        if (blanks)
            out += QLatin1Char(' ');
    }
    return out;
}

} // namespace

QString NibbleToHexDigit(int value)
{
    if (value < 0 || value > 15)
        return {};
    return QString(QLatin1Char("0123456789ABCDEF"[value]));
}

QString BytesToHexText(QByteArrayView bytes)
{
    return encode(bytes, true);
}

QString BytesToHexPairs(QByteArrayView bytes)
{
    return encode(bytes, false);
}

QByteArray HexTextToBytes(const QString& text)
{
    return decodePairs(text, 3);
}

QByteArray HexPairsToBytes(const QString& text)
{
    return decodePairs(text, 2);
}

} // namespace zr
