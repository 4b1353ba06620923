#pragma once
// What a settings box lets in. A double quote never gets in, typed or
// pasted, because the settings files store texts in double quotes without
// escapes. A box can also take only some characters from the keyboard, and
// turn typed letters to upper case; texts set by the program are not changed.

#include <QObject>
#include <QValidator>
#include <functional>

class QLineEdit;

namespace zr {

// Drops double quotes from every edit of a box, typed or pasted.
class QuoteFilter : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // The text without double quotes; pos moves back by those removed before it.
    static QString strip(const QString& text, int* pos = nullptr);
};

// Key filter of one box: printable characters that allowed() refuses are
// swallowed; with upper set, typed "a" to "z" arrive as "A" to "Z". Control
// keys (Backspace, Tab, shortcuts) pass.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(QLineEdit* box, std::function<bool(QChar)> allowed, bool upper);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    std::function<bool(QChar)> allowed_;
    bool upper_;
};

enum class TypedCase { Keep, Upper };

// Installs the quote filter and, when given, a key filter on a box.
void filterBox(QLineEdit* box, std::function<bool(QChar)> allowed = nullptr,
               TypedCase c = TypedCase::Keep);

// Whether an event means the operator has left a box: a focus-out, but not
// the one a box's context menu or a switch to another window causes, after
// which the focus comes straight back.
bool isBoxLeft(const QEvent* event);

// Common character sets.
bool isDigit(QChar c);                 // "0" .. "9"
bool isDigitOrColon(QChar c);          // "0" .. "9", ":"
bool isWordSpaceChar(QChar c);         // "-", ".", "/", "0" .. "9", ":"
bool isDigitOrPoint(QChar c);          // "0" .. "9", "."

} // namespace zr
