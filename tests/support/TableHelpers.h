#pragma once
// Small helpers for table-shaped test data:
//   PrefixTable t = prefixTableOf({{"DL", "Germany", "EU", 52.0f, -13.0f}, ...});
//   QCOMPARE(firstColumn(listRows), QStringList({"W1AW", ...}));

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

// The first cell of every row.
QStringList firstColumn(const QVector<QStringList>& rows);

} // namespace zr
