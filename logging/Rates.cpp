#include "logging/Rates.h"

#include "logging/RecordTimes.h"

#include <cmath>

namespace zr {

namespace {

QDateTime plain(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }

// Milliseconds from the start of the Julian day count to a plain date and
// time: the difference of two is the difference of their moments.
qint64 msOf(const QDate& d, const QTime& t)
{
    return d.toJulianDay() * 86400000 + t.msecsSinceStartOfDay();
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
    const auto d = recordDate(date);
    const auto t = recordTime(time);
    if (!d || !t)
        return std::nullopt;
    return plain(*d, *t);
}

std::optional<QsoRates> countQsoRates(const LogStore& log, const QDateTime& utcNow)
{
    if (!utcNow.date().isValid())
        return std::nullopt;
    QsoRates r;
    const qint64 now = msOf(utcNow.date(), utcNow.time());
    const int n = std::min(log.LogCount, int(log.rec.size()) - 1);
    for (int i = n; i >= 1; --i) {
        // Whole seconds from the record's moment to now, cut toward zero.
        const auto d = recordDate(log.rec[i].LogDate);
        const auto t = d ? recordTime(log.rec[i].LogTime) : std::nullopt;
        if (!t)
            return std::nullopt;
        const qint64 age = (now - msOf(*d, *t)) / 1000;
        if (age < 1200)
            ++r.last20;
        if (age >= 3600)
            break;
        ++r.last60;
    }
    return r;
}

} // namespace zr
