#pragma once
// QSO rates: the contacts of the last 60 minutes and of the last 20 minutes
// (shown scaled to an hour), counted from the end of the log back to the
// first contact an hour old.

#include "logstore/LogStore.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zr {

// UTC as the station keeps it: the local date and time plus the offset in
// whole minutes (offset hours x 60, to the nearest minute). The result is a
// plain date and time (no zone), to the second.
QDateTime utcFromLocal(const QDateTime& localNow, float utcOffsetHours);

// A record's moment from its date ("yyyy/mm/dd") and time ("hh:mm:ss" or
// "hh:mm"), as a plain date and time; nothing when they are not a moment.
std::optional<QDateTime> recordMoment(const QString& date, const QString& time);

struct QsoRates {
    int last60 = 0;   // contacts less than 60 minutes old
    int last20 = 0;   // contacts less than 20 minutes old
    QString lblAQSO60() const { return QString::number(last60); }
    QString lblAQSO20() const { return QString::number(3 * last20); }
};

// Counts from record LogCount down; a record 3600 s or older ends the scan,
// a record in the future counts in both. Nothing when a record scanned has
// no readable date and time, or utcNow no date.
std::optional<QsoRates> countQsoRates(const LogStore& log, const QDateTime& utcNow);

} // namespace zr
