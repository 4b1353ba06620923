#pragma once
// Key filters shared by the windows. Each takes the character code of a key
// press by reference and may change it; a code of 0 drops the key. A window
// installs them through an event filter on its boxes.

#include <QString>

namespace zr {

inline constexpr int KeyBackspace = 8;
inline constexpr int KeyTab = 9;
inline constexpr int KeyEnter = 13;
inline constexpr int KeySpace = 32;
inline constexpr int KeyDoubleQuote = 34;
inline constexpr int KeyApostrophe = 39;

// "a" to "z" become "A" to "Z"; every other code, Tab included, passes.
void UpperCaseKey(int& KeyAscii);

// Backspace and the digits "0" to "9" pass; every other code, Enter
// included, becomes 0.
void DigitsOnlyKey(int& KeyAscii);

// The setup window's numeric boxes (UTC offset, longitude, latitude):
// Backspace, "-", ".", "/" and the digits pass; every other code becomes 0.
void NumBerr(int& KeyAscii);

// Whether a box's text reads as a number: blanks around it, an optional sign,
// digits with at most one decimal point (at least one digit), and an optional
// exponent. An empty text is not numeric, and neither is "5/2".
bool isNumericText(const QString& text);

// The logging windows' key preview: the apostrophe and the double quote are
// dropped, so neither ever reaches a quoted field of the log.
void DropQuoteKey(int& KeyAscii);

// Pasted text with every apostrophe and double quote removed.
QString stripQuotes(const QString& text);

} // namespace zr
