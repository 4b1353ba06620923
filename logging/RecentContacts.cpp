/*
 * Turns log records into the display texts of a list and works on rows already made of such texts.
 * One switch in recentContactText decides what a column holds, and recentContactRow calls it once
 * per column, so a cell read alone and a whole row agree. recentContactRows takes its bounds from
 * recentContactRange and walks them downward. Sorting, text output and finding a record number use
 * just the row texts and don't touch the log.
 */
#include "logging/RecentContacts.h"

#include "logging/RecordTimes.h"

#include <algorithm>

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

QString recentDateTime(const QString& date, const QString& time)
{
    // Written digit by digit: the list reads this text for every row it
    // shows, and a date's own formatting parses its pattern each time.
    auto twoDigits = [](QString& out, int v) {
        // The remainder after dividing by 10 keeps one digit in each place, so 7 gives "07" and 12
        // gives "12".
        out += QLatin1Char(char('0' + v / 10 % 10));
        out += QLatin1Char(char('0' + v % 10));
    };
    const auto d = recordDate(date);
    const auto t = recordTime(time);
    QString out;
    out.reserve(11);
    if (d) {
        twoDigits(out, d->month());
        out += QLatin1Char('/');
        twoDigits(out, d->day());
    } else {
        out += date;
    }
    out += QLatin1Char(' ');
    if (t) {
        twoDigits(out, t->hour());
        out += QLatin1Char(':');
        twoDigits(out, t->minute());
    } else {
        out += time;
    }
    return out;
}

QString recentContactText(const LogStore& log, int i, bool inState, int column)
{
    const LogRecord& r = log.rec[size_t(i)];
    // Columns from 2 on move up by one to share the switch below: 2 becomes 3 (county) and 5
    // becomes 6 (band). Column 6 would become 7, which is why case 7 checks inState again.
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
    // Records count from 1, so the highest usable index is one below the vector's size, even if
    // LogCount is larger. With LogCount 50 and enough records the range is 31 to 50; with LogCount
    // 0 it is 1 to 0, which lists nothing.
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
    // value() gives an empty text for a row too short to have the column, so such rows sort first
    // instead of reading past the end.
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
    // An empty row gives an empty text here, which fails to convert and ends as 0.
    const int n = row.value(0).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace zr
