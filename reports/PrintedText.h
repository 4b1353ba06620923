#pragma once
// Helpers for the printed text files the reports write (the Cabrillo file,
// the summary and dupe sheets, the exports): numbers in a fixed form that no
// locale changes, rows laid out in columns, and typed text made safe for a
// one-line field of a Latin-1 file.

#include <QByteArray>
#include <QString>

namespace zr {

// A number in general form: "." before a fraction, no group separator, no
// exponent, at most 15 significant digits ("1734", "12.5", "-0.125").
QString generalNumber(double value);

// A number written as an item of its own: a space (or a minus sign) before
// it and a space after it (" 1734 ", "-3 ").
QString printedNumber(double value);

// Whether a box's text reads as a number: trimmed, an optional sign, digits
// and at most one "." (at least one digit). The value is set when it does.
bool readsAsNumber(const QString& text, double* value = nullptr);

// Typed or logged text for one field of a line: every control character
// (line breaks and tabs included) becomes a blank.
QString oneLine(const QString& text);

// The text as the file's bytes: Latin-1, characters outside it as "?".
QByteArray latin1Bytes(const QString& text);

// One row of printed text built from left to right.
class PrintedRow {
public:
    // Moves to column (counted from 1), filling with spaces. A row that has
    // already reached the column before it gets one space instead, so two
    // fields never run together and the row never breaks.
    PrintedRow& tab(int column);
    PrintedRow& add(const QString& text);
    // Fills with spaces up to and including column (no cut when longer).
    PrintedRow& fillTo(int column);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// "\r\n"
inline const QString CrLf = QStringLiteral("\r\n");

} // namespace zr
