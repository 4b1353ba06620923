#include "logging/RecentContacts.h"

#include <QDateTime>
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
    QString d = date;
    for (const char* f : {"yyyy/M/d", "yyyy-M-d", "yyyy.M.d"}) {
        const QDate parsed = QDate::fromString(date.trimmed(), QLatin1String(f));
        if (parsed.isValid()) {
            d = parsed.toString(QStringLiteral("MM/dd"));
            break;
        }
    }
    QString t = time;
    for (const char* f : {"H:m:s", "H:m"}) {
        const QTime parsed = QTime::fromString(time.trimmed(), QLatin1String(f));
        if (parsed.isValid()) {
            t = parsed.toString(QStringLiteral("HH:mm"));
            break;
        }
    }
    return d + QLatin1Char(' ') + t;
}

QStringList recentContactRow(const LogStore& log, int i, bool inState)
{
    const LogRecord& r = log.rec[i];
    if (inState)
        return {QString::number(i), r.LogCall, r.LogSpc, r.LogCounty,
                recentDateTime(r.LogDate, r.LogTime), r.LogMode, r.LogBand, r.LogCountySent};
    return {QString::number(i), r.LogCall, r.LogCounty, recentDateTime(r.LogDate, r.LogTime),
            r.LogMode, r.LogBand};
}

QVector<QStringList> recentContactRows(const LogStore& log, bool listAll, bool inState)
{
    const int last = std::min(log.LogCount, int(log.rec.size()) - 1);
    const int first = (listAll || last < RecentContactsShown) ? 1 : last - (RecentContactsShown - 1);
    QVector<QStringList> rows;
    rows.reserve(std::max(0, last - first + 1));
    for (int i = last; i >= first; --i)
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
