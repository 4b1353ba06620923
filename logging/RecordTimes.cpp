/*
 * Reads dates and times from record texts, trying a hand-written reader first and Qt's format
 * parser after it. recordDate and recordTime each pass their own reader and format list to readAs,
 * which trims the text and returns the first valid result. The readers share digitsAt, which moves
 * a position through the text, so each check relies on the one before it.
 */
#include "logging/RecordTimes.h"

#include <initializer_list>

namespace zr {

namespace {

// Reads 1..maxDigits digits at text[pos]; -1 when there are none.
int digitsAt(QStringView text, qsizetype& pos, int maxDigits)
{
    // pos ends just after the last digit taken and stays put when there is none. With maxDigits 4,
    // "12345" gives 1234 and leaves pos on the "5".
    int v = 0;
    int n = 0;
    while (n < maxDigits && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        v = v * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++n;
    }
    return n ? v : -1;
}

// "yyyy/M/d" (or with '-' or '.') read directly. Nothing for any other text.
std::optional<QDate> fixedDate(QStringView t)
{
    // The shortest form, such as "2024/1/5", has 8 characters and the longest, "2024/01/05", has
    // 10.
    if (t.size() < 8 || t.size() > 10)
        return std::nullopt;
    qsizetype pos = 0;
    const int y = digitsAt(t, pos, 4);
    // Exactly four year digits are required, and a separator must still follow.
    if (pos != 4 || pos >= t.size())
        return std::nullopt;
    const QChar sep = t[pos++];
    if (sep != u'/' && sep != u'-' && sep != u'.')
        return std::nullopt;
    const int m = digitsAt(t, pos, 2);
    // The second separator must equal the first, so "2024/1-15" is refused. The size test comes
    // first to keep the index inside the text.
    if (m < 0 || pos >= t.size() || t[pos++] != sep)
        return std::nullopt;
    const int d = digitsAt(t, pos, 2);
    if (d < 0 || pos != t.size())
        return std::nullopt;
    // The digits alone don't make a date: 2023/2/30 gets this far and is turned down by isValid.
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// "H:m:s" or "H:m" read directly. Nothing for any other text.
std::optional<QTime> fixedTime(QStringView t)
{
    qsizetype pos = 0;
    const int h = digitsAt(t, pos, 2);
    if (h < 0 || pos >= t.size() || t[pos++] != u':')
        return std::nullopt;
    const int m = digitsAt(t, pos, 2);
    // Seconds stay 0 when the text ends after the minutes, as in "9:30". A trailing colon, as in
    // "9:30:", makes them -1 and the text is refused below.
    int s = 0;
    if (m >= 0 && pos < t.size()) {
        if (t[pos++] != u':')
            return std::nullopt;
        s = digitsAt(t, pos, 2);
    }
    if (m < 0 || s < 0 || pos != t.size())
        return std::nullopt;
    const QTime time(h, m, s);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// The fixed-format reading, else the first general format that reads text.
template <typename T>
std::optional<T> readAs(const QString& text, std::optional<T> (*fixed)(QStringView),
                        std::initializer_list<const char*> formats)
{
    const QString t = text.trimmed();
    if (std::optional<T> v = fixed(t))
        return v;
    // Reached only when the direct reading fails. Empty text fits none of the formats either and
    // ends as nothing.
    for (const char* f : formats) {
        const T v = T::fromString(t, QLatin1String(f));
        if (v.isValid())
            return v;
    }
    return std::nullopt;
}

} // namespace

std::optional<QDate> recordDate(const QString& text)
{
    return readAs<QDate>(text, fixedDate, {"yyyy/M/d", "yyyy-M-d", "yyyy.M.d"});
}

std::optional<QTime> recordTime(const QString& text)
{
    return readAs<QTime>(text, fixedTime, {"H:m:s", "H:m"});
}

} // namespace zr
