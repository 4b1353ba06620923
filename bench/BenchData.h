#pragma once
// Made-up data the benches share: a county table of "ZRCounty001" ..
// "ZRCounty100", and the contacts of a full log spread over states and
// countries, bands and modes, every third one on phone.

#include "logstore/LogStore.h"
#include "logstore/RefTables.h"

namespace zr {

inline void fillBenchCounties(CountyTable& counties)
{
    for (int i = 1; i <= 100; ++i) {
        counties.CountyName[i] = QStringLiteral("ZRCounty%1").arg(i, 3, 10, QLatin1Char('0'));
        counties.CountyCount = i;
    }
}

// Contact i (1 ..) of the full log; home-state contacts name a county of the table.
inline LogRecord benchContact(int i, const CountyTable& counties)
{
    static const char* const spcs[] = {"ZR", "OH", "TX", "ME", "QU", "Japan", "Italy", "ZR", "CA", "ZR"};
    static const char* const bands[] = {"80", "40", "20", "15", "10", "6", "2"};
    LogRecord r;
    r.LogCall = QStringLiteral("K%1AB").arg(i);
    r.LogSpc = QString::fromLatin1(spcs[i % 10]);
    r.LogCounty = r.LogSpc == "ZR" ? counties.CountyName[1 + i % 100] : QString();
    r.LogMode = i % 3 ? "CW" : "PH";
    r.LogBand = QString::fromLatin1(bands[i % 7]);
    r.LogDate = "2026/09/12";
    r.LogTime = "14:00:00";
    return r;
}

} // namespace zr
