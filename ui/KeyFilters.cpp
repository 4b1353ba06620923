#include "ui/KeyFilters.h"

#include <QRegularExpression>

namespace zr {

void UpperCaseKey(int& KeyAscii)
{
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 'a' - 'A';
}

void DigitsOnlyKey(int& KeyAscii)
{
    if (KeyAscii == KeyBackspace)
        return;
    if (KeyAscii < '0' || KeyAscii > '9')
        KeyAscii = 0;
}

void NumBerr(int& KeyAscii)
{
    if (KeyAscii == KeyBackspace)
        return;
    if (KeyAscii < '-' || KeyAscii > '9')
        KeyAscii = 0;
}

bool isNumericText(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

void DropQuoteKey(int& KeyAscii)
{
    if (KeyAscii == KeyApostrophe || KeyAscii == KeyDoubleQuote)
        KeyAscii = 0;
}

QString stripQuotes(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    return out;
}

} // namespace zr
