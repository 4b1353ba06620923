/*
 * Converts numbers and typed text for printed files without asking the system locale, and builds
 * padded rows. printedNumber adds its blanks to what generalNumber returns, and readsAsNumber goes
 * the other way, from text to value. PrintedRow uses its text length as the current column, and
 * its building calls return the row so they can be chained.
 */
#include "reports/PrintedText.h"

#include <QLocale>
#include <cmath>

namespace zr {

QString generalNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, written out in fixed form.
    const int intDigits = std::abs(value) >= 1 ? int(std::floor(std::log10(std::abs(value)))) + 1 : 0;
    // 1734 has four whole digits and so gets 11 decimals; the loop below strips the zeros again.
    const int decimals = std::max(0, 15 - intDigits);
    QString s = QLocale::c().toString(value, 'f', decimals);
    s.remove(QLatin1Char(','));
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative value rounds to zero but keeps its sign.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString printedNumber(double value)
{
    const QString s = generalNumber(value);
    return (s.startsWith(QLatin1Char('-')) ? s : QLatin1Char(' ') + s) + QLatin1Char(' ');
}

bool readsAsNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    int i = 0, digits = 0, dots = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    for (; i < t.size(); ++i) {
        if (t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++digits;
        else if (t[i] == QLatin1Char('.') && dots == 0)
            ++dots;
        else
            return false;
    }
    // Refuses empty text, a lone sign and a lone ".".
    if (digits == 0)
        return false;
    if (value) {
        QString n = t;
        if (n.startsWith(QLatin1Char('+')))
            n.remove(0, 1);
        if (n.endsWith(QLatin1Char('.')))
            n.chop(1);
        // ".5" becomes "0.5" and "-.5" becomes "-0.5" before conversion.
        if (n.startsWith(QLatin1Char('.')) || n.startsWith(QLatin1String("-.")))
            n.insert(n.indexOf(QLatin1Char('.')), QLatin1Char('0'));
        *value = QLocale::c().toDouble(n);
    }
    return true;
}

QString oneLine(const QString& text)
{
    // Characters are replaced one for one, so the length stays the same.
    QString s = text;
    for (QChar& c : s) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return s;
}

QByteArray latin1Bytes(const QString& text)
{
    return text.toLatin1();
}

PrintedRow& PrintedRow::tab(int column)
{
    // With four characters, tab(10) fills to nine; with nine or more it adds one blank.
    if (text_.size() >= column - 1 && !text_.isEmpty())
        text_ += QLatin1Char(' ');
    else
        fillTo(column - 1);
    return *this;
}

PrintedRow& PrintedRow::add(const QString& text)
{
    text_ += text;
    return *this;
}

PrintedRow& PrintedRow::fillTo(int column)
{
    if (text_.size() < column)
        text_ += QString(column - text_.size(), QLatin1Char(' '));
    return *this;
}

} // namespace zr
