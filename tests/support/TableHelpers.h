#pragma once
// Small helpers for table-shaped test data:
//   PrefixTable t = prefixTableOf({{"DL", "Germany", "EU", 52.0f, -13.0f}, ...});
//   bytes += logRecordLine(homeStateContact("W1AW"));
//   QCOMPARE(firstColumn(listRows), QStringList({"W1AW", ...}));

#include "logstore/LogStore.h"
#include "logstore/RefTables.h"

#include <QStringList>
#include <QVector>
#include <initializer_list>

namespace zr {

struct PrefixRow {
    const char* prefix;
    const char* country;
    const char* continent;
    float lat, lon;
};

// A prefix table of the rows in the order given.
PrefixTable prefixTableOf(std::initializer_list<PrefixRow> rows);

// A contact with a station in Alderwick county of the home state ZR, on 20 m
// CW at 2026/09/12 14:00:00.
LogRecord homeStateContact(const QString& call);

// The first cell of every row.
QStringList firstColumn(const QVector<QStringList>& rows);

} // namespace zr
