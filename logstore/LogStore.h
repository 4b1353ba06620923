#pragma once
// The in-memory log: one LogRecord per contact, records 1..LogCount
// (element 0 never holds a record), mirrored line for line in "log.txt".

#include <QString>
#include <vector>

namespace zr {

struct LogRecord {
    QString LogCall;
    QString LogRstSent;
    QString LogRstRcvd;
    QString LogSpc;
    QString LogCounty;
    QString LogStateOverride;
    QString LogCountySent;
    QString LogSpare8;
    QString LogSpare9;
    QString LogSpare10;
    QString LogSpare11;
    QString LogDate;
    QString LogTime;
    QString LogMode;
    QString LogBand;
    double LogSpareNumber = 0;
    QString LogSpare17;
    QString LogSpare18;
    QString LogFreq;
};

inline constexpr int LogCapacity = 11000;

struct LogStore {
    // rec[n] is record n; rec[0] and every slot above LogCount stay empty.
    std::vector<LogRecord> rec = std::vector<LogRecord>(LogCapacity + 1);
    int LogCount = 0;
    float LoadedLogCount = 0;
};

} // namespace zr
