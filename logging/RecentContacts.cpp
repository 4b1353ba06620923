#include "logging/RecentContacts.h"

#include <QDateTime>
#include <algorithm>
#include <optional>

namespace zr {

QStringList recentContactHeaders(bool inState)
{
    if (inState)
        return {QStringLiteral("Rec#"), QStringLiteral("Call"), QStringLiteral("SPC"),
                QStringLiteral("County"), QStringLiteral("Date/Time"), QStringLiteral("Mo"),
                QStringLiteral("Bnd"), QStringLiteral("County Sent")};
    return {QStringLiteral("Rec#"), QStringLiteral("Call"), QStringLiteral("County"),
            QStringLiteral("Date/Time"), QStringLiteral("Mo"), QStringLiteral("Bnd")};
}

namespace {

// Reads 1..maxDigits digits at text[pos]; -1 when there are none.
int digitsAt(QStringView text, qsizetype& pos, int maxDigits)
{
    int v = 0;
    int n = 0;
    while (n < maxDigits && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        v = v * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++n;
    }
    return n ? v : -1;
}

// "yyyy/M/d" (or with '-' or '.') read directly: the stored dates all have
// this shape. Nothing for any other text.
std::optional<QDate> fixedDate(QStringView t)
{
    if (t.size() < 8 || t.size() > 10)
        return std::nullopt;
    qsizetype pos = 0;
    const int y = digitsAt(t, pos, 4);
    if (pos != 4 || pos >= t.size())
        return std::nullopt;
    const QChar sep = t[pos++];
    if (sep != u'/' && sep != u'-' && sep != u'.')
        return std::nullopt;
    const int m = digitsAt(t, pos, 2);
    if (m < 0 || pos >= t.size() || t[pos++] != sep)
        return std::nullopt;
    const int d = digitsAt(t, pos, 2);
    if (d < 0 || pos != t.size())
        return std::nullopt;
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
    if (std::optional<T> v = fixed(text))
        return v;
    for (const char* f : formats) {
        const T v = T::fromString(text, QLatin1String(f));
        if (v.isValid())
            return v;
    }
    return std::nullopt;
}

} // namespace

QString recentDateTime(const QString& date, const QString& time)
{
    // The stored shapes are read directly; any other text goes through the
    // general parser, which gives the same answer, only slower.
    const auto d = readAs<QDate>(date.trimmed(), fixedDate, {"yyyy/M/d", "yyyy-M-d", "yyyy.M.d"});
    const auto t = readAs<QTime>(time.trimmed(), fixedTime, {"H:m:s", "H:m"});
    return (d ? d->toString(QStringLiteral("MM/dd")) : date) + QLatin1Char(' ')
           + (t ? t->toString(QStringLiteral("HH:mm")) : time);
}

QString recentContactText(const LogStore& log, int i, bool inState, int column)
{
    const LogRecord& r = log.rec[size_t(i)];
    if (!inState && column >= 2)
        ++column;   // no "SPC"
    switch (column) {
    case 0: return QString::number(i);
    case 1: return r.LogCall;
    case 2: return r.LogSpc;
    case 3: return r.LogCounty;
    case 4: return recentDateTime(r.LogDate, r.LogTime);
    case 5: return r.LogMode;
    case 6: return r.LogBand;
    case 7: return inState ? r.LogCountySent : QString();
    default: return {};
    }
}

QStringList recentContactRow(const LogStore& log, int i, bool inState)
{
    QStringList row;
    const int columns = inState ? 8 : 6;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c)
        row << recentContactText(log, i, inState, c);
    return row;
}

RecentRange recentContactRange(const LogStore& log, bool listAll)
{
    const int last = std::min(log.LogCount, int(log.rec.size()) - 1);
    const int first = (listAll || last < RecentContactsShown) ? 1 : last - (RecentContactsShown - 1);
    return {first, last};
}

QVector<QStringList> recentContactRows(const LogStore& log, bool listAll, bool inState)
{
    const RecentRange range = recentContactRange(log, listAll);
    QVector<QStringList> rows;
    rows.reserve(std::max(0, range.last - range.first + 1));
    for (int i = range.last; i >= range.first; --i)
        rows.append(recentContactRow(log, i, inState));
    return rows;
}

void sortRowsByColumn(QVector<QStringList>& rows, int column)
{
    std::stable_sort(rows.begin(), rows.end(), [column](const QStringList& a, const QStringList& b) {
        return a.value(column).compare(b.value(column), Qt::CaseInsensitive) < 0;
    });
}

QString listAsText(const QStringList& headers, const QVector<QStringList>& rows)
{
    const QString eol = QStringLiteral("\r\n");
    QString out = headers.join(QLatin1Char('\t')) + eol;
    for (const QStringList& row : rows)
        out += row.join(QLatin1Char('\t')) + eol;
    return out;
}

int recordNumberOfRow(const QStringList& row)
{
    bool ok = false;
    const int n = row.value(0).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace zr
