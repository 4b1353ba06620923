/*
 * Turns clock readings and second counts into the window's texts, and keeps the operating-time
 * total while the clock runs. The local time is always handed in; nothing here reads the system
 * clock. After start(), tick() works the total out afresh from the start moment and the saved
 * seconds, and stop() hands back what the last tick left.
 */
#include "logging/OperatingTime.h"

#include "logging/Rates.h"

#include <QLocale>
#include <cmath>

namespace zr {

namespace {

QString twoDigits(long long v)
{
    v = v < 0 ? -v : v;
    if (v < 10)
        return QStringLiteral("0") + QString::number(v);
    return QString::number(v % 100).rightJustified(2, QLatin1Char('0'));
}

// Marking the wall-clock reading as UTC lets secsTo count plain clock differences, with no
// daylight-saving shift, and dropping the milliseconds keeps them in whole seconds.
QDateTime plainLocal(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()), Qt::UTC);
}

} // namespace

QString operatingTimeText(double seconds)
{
    const double s = std::fabs(seconds);
    const long long hours = (long long)std::floor(s / 3600.0);
    // 7384 s gives 2 hours, floor(123.07 - 120) = 3 minutes and 7384 - 7380 = 4 seconds.
    const long long minutes = (long long)std::floor(s / 60.0 - double(hours) * 60.0);
    const long long secs = (long long)std::floor(s - 60.0 * std::floor(s / 60.0));
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(secs);
}

QString utcClockText(const QDateTime& localNow, float utcOffsetHours)
{
    return utcFromLocal(localNow, utcOffsetHours).time().toString(QStringLiteral("HH:mm:ss"));
}

QString localClockText(const QDateTime& localNow)
{
    const QTime t = localNow.time();
    // Hours 0 and 12 both give 0 here and are shown as 12.
    int h = t.hour() % 12;
    if (h == 0)
        h = 12;
    return QString::number(h) + QLatin1Char(':') + twoDigits(t.minute()) + QLatin1Char(':')
           + twoDigits(t.second());
}

QString amPmText(const QDateTime& localNow)
{
    const QLocale loc;
    return localNow.time().hour() < 12 ? loc.amText() : loc.pmText();
}

QString loggedOffText(const QDateTime& localNow, float utcOffsetHours)
{
    const QDateTime utc = utcFromLocal(localNow, utcOffsetHours);
    return QStringLiteral("Logged Off at ") + QLocale().toString(utc.date(), QLocale::ShortFormat)
           + QLatin1Char(' ') + utc.time().toString(QStringLiteral("HH:mm:ss"));
}

QString timeOnButtonCaption(bool running)
{
    return running ? QStringLiteral("&Log \"Time Off\"") : QStringLiteral("&Log \"Time On\"");
}

void OperatingClock::start(const QDateTime& localNow)
{
    TimeOnStart = localNow;
    TimeOnRunning = true;
}

float OperatingClock::stop()
{
    TimeOnRunning = false;
    return LiveOperatingSeconds;
}

bool OperatingClock::tick(const QDateTime& localNow, float operatingSeconds)
{
    if (!TimeOnRunning)
        return false;
    // Counted from the start each time, so a late or skipped tick loses nothing; operatingSeconds
    // must stay the total from before start().
    const qint64 elapsed = plainLocal(TimeOnStart).secsTo(plainLocal(localNow));
    LiveOperatingSeconds = float(std::fabs(double(elapsed) + double(operatingSeconds)));
    return true;
}

} // namespace zr
