/*
 * Rewrites single key codes in place, and tests or cleans whole texts. The key filters keep no
 * state and report a dropped key only by writing 0, so a caller has to look at the code again
 * afterwards. They see one key at a time; a whole text goes through isNumericText or stripQuotes.
 */
#include "ui/KeyFilters.h"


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
    // Codes 45 to 57 run "-", ".", "/", "0" to "9" without a gap, so one range test is enough; ","
    // (44) becomes 0.
    if (KeyAscii < '-' || KeyAscii > '9')
        KeyAscii = 0;
}

bool isNumericText(const QString& text)
{
    // Blanks (space, tab, line ends, form feed) around; a sign; digits 0-9
    // with at most one point, at least one digit; an exponent with digits.
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0, n = text.size();
    while (i < n && blank(text[i]))
        ++i;
    while (n > i && blank(text[n - 1]))
        --n;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && digit(text[i]))
            ++i;
        return i - from;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point count together: "5." and ".5" give 1, a lone "." gives 0.
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Leftover characters fail the text: "5/2" stops at i = 1 with n = 3.
    return i == n;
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
