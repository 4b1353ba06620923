#include "logging/Rates.h"

#include <cmath>

namespace zr {

namespace {

QDateTime plain(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }

std::optional<QDate> parseDate(const QString& text)
{
    const QString s = text.trimmed();
    for (const char* f : {"yyyy/M/d", "yyyy-M-d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(s, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& text)
{
    const QString s = text.trimmed();
    for (const char* f : {"H:m:s", "H:m"}) {
        const QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

} // namespace

QDateTime utcFromLocal(const QDateTime& localNow, float utcOffsetHours)
{
    const qint64 minutes = std::llround(double(utcOffsetHours) * 60.0);
    const QTime t = localNow.time();
    const QDateTime local = plain(localNow.date(), QTime(t.hour(), t.minute(), t.second()));
    return local.addSecs(minutes * 60);
}

std::optional<QDateTime> recordMoment(const QString& date, const QString& time)
{
    const auto d = parseDate(date);
    const auto t = parseTime(time);
    if (!d || !t)
        return std::nullopt;
    return plain(*d, *t);
}

std::optional<QsoRates> countQsoRates(const LogStore& log, const QDateTime& utcNow)
{
    QsoRates r;
    const QDateTime now = plain(utcNow.date(), utcNow.time());
    const int n = std::min(log.LogCount, int(log.rec.size()) - 1);
    for (int i = n; i >= 1; --i) {
        const auto moment = recordMoment(log.rec[i].LogDate, log.rec[i].LogTime);
        if (!moment)
            return std::nullopt;
        const qint64 age = moment->secsTo(now);
        if (age < 1200)
            ++r.last20;
        if (age >= 3600)
            break;
        ++r.last60;
    }
    return r;
}

} // namespace zr
