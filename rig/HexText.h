#pragma once
// Bytes as hex text and back: how the rig window shows raw replies and how
// byte requests typed as hex pairs become the bytes sent.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zr {

// "0" to "9", "A" to "F" for 0 to 15; empty text for anything else.
QString NibbleToHexDigit(int value);
// Each byte as two hex digits followed by one blank: "FE FE 64 ".
QString BytesToHexText(QByteArrayView bytes);
// Each byte as two hex digits, no separators: "FEFE64".
QString BytesToHexPairs(QByteArrayView bytes);
// Hex pairs with one separator after each ("FE FE 64 E0 03 FD"): a pair is
// taken at every third character, the separators are not examined. Empty when
// a pair is not hexadecimal. A final single digit is a byte of its own.
QByteArray HexTextToBytes(const QString& text);
// Hex pairs without separators ("FEFE64E0"); otherwise as HexTextToBytes.
QByteArray HexPairsToBytes(const QString& text);

} // namespace zr
