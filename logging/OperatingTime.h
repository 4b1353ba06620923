#pragma once
// The clocks of the logging window: the local and UTC time of day, and the
// operating-time clock that adds up the time on the air between "Time On"
// and "Time Off" across runs of the program.

#include <QDateTime>
#include <QString>

namespace zr {

// Operating time as hh:mm:ss; each part is two digits, so hours of 100 or
// more show only their last two digits (3725 s is 01:02:05).
QString operatingTimeText(double seconds);

// The UTC time of day, "hh:mm:ss" (local time plus the offset in whole minutes).
QString utcClockText(const QDateTime& localNow, float utcOffsetHours);
// The local time of day in 12-hour form without the designator, "h:mm:ss".
QString localClockText(const QDateTime& localNow);
// The AM/PM designator of the local time.
QString amPmText(const QDateTime& localNow);
// "Logged Off at " with the UTC date (short date form) and time, the offset
// applied as the clocks apply it (a half-hour offset included).
QString loggedOffText(const QDateTime& localNow, float utcOffsetHours);
// Caption of the time-on button: &Log "Time On" while stopped, &Log "Time Off" while running.
QString timeOnButtonCaption(bool running);

// The running state of the operating-time clock. It is stopped at every start
// of the program; OperatingSeconds (kept in the preferences) holds the total
// up to the last stop.
struct OperatingClock {
    bool TimeOnRunning = false;
    QDateTime TimeOnStart;            // local date and time of the last start
    float LiveOperatingSeconds = 0;   // the total as the last tick computed it

    void start(const QDateTime& localNow);
    // Stops the clock; returns the total to keep as OperatingSeconds.
    float stop();
    // One tick while running: the total is |seconds since TimeOnStart +
    // operatingSeconds|. Returns false (and changes nothing) while stopped.
    bool tick(const QDateTime& localNow, float operatingSeconds);
};

} // namespace zr
