// "log.txt": the reader that checks a restored file and the one-pass reader
// of LoadLog must agree on every input, record for record.
#include "logstore/LogStore.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

static bool sameRecord(const zr::LogRecord& a, const zr::LogRecord& b)
{
    return a.LogCall == b.LogCall && a.LogRstSent == b.LogRstSent && a.LogRstRcvd == b.LogRstRcvd
           && a.LogSpc == b.LogSpc && a.LogCounty == b.LogCounty && a.LogStateOverride == b.LogStateOverride
           && a.LogCountySent == b.LogCountySent && a.LogSpare8 == b.LogSpare8 && a.LogSpare9 == b.LogSpare9
           && a.LogSpare10 == b.LogSpare10 && a.LogSpare11 == b.LogSpare11 && a.LogDate == b.LogDate
           && a.LogTime == b.LogTime && a.LogMode == b.LogMode && a.LogBand == b.LogBand
           && a.LogSpareNumber == b.LogSpareNumber && a.LogSpare17 == b.LogSpare17
           && a.LogSpare18 == b.LogSpare18 && a.LogFreq == b.LogFreq;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = zr::fuzz::bytes(data, size);
    std::vector<zr::LogRecord> records;
    const bool whole = zr::readLogRecords(input, records);
    // Slots that still hold other records, as on a reload.
    static std::vector<zr::LogRecord> into(zr::LogCapacity + 1);
    const int n = zr::readLogInto(input, into);
    if (whole != (n >= 0))
        std::abort();
    if (!whole)
        return 0;
    if (n != int(records.size()))
        std::abort();
    for (int i = 0; i < n; ++i) {
        if (!sameRecord(records[size_t(i)], into[size_t(i + 1)]))
            std::abort();
        // A record written back reads back as one record.
        std::vector<zr::LogRecord> again;
        if (!zr::readLogRecords(zr::logRecordLine(records[size_t(i)]), again) || again.size() != 1)
            std::abort();
    }
    zr::CallIndex index;
    index.rebuild(into, n);
    if (n > 0)
        index.startingWith(into[1].LogBand, into[1].LogMode, &into[1].LogCountySent,
                           into[1].LogCall.left(2), 101);
    return 0;
}
