#pragma once
// The recent-contacts list: the last 20 contacts (or the whole log), newest
// first, one row per record whose first column is the record number.

#include "logstore/LogStore.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zr {

inline constexpr int RecentContactsShown = 20;

// Column headers: in-state "Rec#", "Call", "SPC", "County", "Date/Time", "Mo",
// "Bnd", "County Sent"; out-of-state without "SPC" and "County Sent".
QStringList recentContactHeaders(bool inState);

// The "Date/Time" column: the date as "mm/dd", a space, the time as "hh:mm".
// A part that is not a date or time shows as stored.
QString recentDateTime(const QString& date, const QString& time);

// The row of record i.
QStringList recentContactRow(const LogStore& log, int i, bool inState);
// One column of that row; empty past the last column.
QString recentContactText(const LogStore& log, int i, bool inState, int column);

// The records the list shows: last down to first (first > last: none).
struct RecentRange {
    int first = 1, last = 0;
};
RecentRange recentContactRange(const LogStore& log, bool listAll);

// Rows from record LogCount down to record 1 when listAll is set or the log
// holds fewer than 20 records, otherwise down to LogCount - 19.
QVector<QStringList> recentContactRows(const LogStore& log, bool listAll, bool inState);

// Sorts rows once by one column, ascending, comparing the texts (so record
// 10 sorts before record 9); equal texts keep their order.
void sortRowsByColumn(QVector<QStringList>& rows, int column);

// The list as text: the header line and one line per row, items separated by
// a Tab, every line ended by CR LF.
QString listAsText(const QStringList& headers, const QVector<QStringList>& rows);

// The record number a row stands for, or 0 when its first column is not one.
int recordNumberOfRow(const QStringList& row);

} // namespace zr
