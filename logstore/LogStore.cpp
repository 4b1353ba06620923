#include "logstore/LogStore.h"

#include "logstore/LogBringTogether.h"
#include "logstore/LogFileRead.h"
#include "logstore/LogFileWrite.h"
#include "logstore/LogWaits.h"
#include "logstore/Station.h"

namespace zr {

// Whatever a write left waiting for another copy's lock is tried again as
// soon as the lock is free.
static void retryWhenFree(Station& station)
{
    const LogStore& log = station.log;
    if (log.file.heldBy != 0 && (log.waiting > 0 || log.changeWaits))
        logWaits(station).start();
}

// What a write returned (done), once what it left waiting is set to be
// tried again.
static bool retryingWhenFree(Station& station, bool done)
{
    retryWhenFree(station);
    return done;
}

bool LoadLog(Station& station)
{
    const LogRead read = readLogFile(station);
    if (read == LogRead::Waits)
        logWaits(station).start();
    return read != LogRead::Failed;
}


bool DeleteLogRecord(Station& station, int index)
{
    LogStore& log = station.log;
    if (index < 1 || index > log.LogCount)
        return false;
    const LogRecord removed = std::move(log.rec[index]);
    for (int i = index; i < log.LogCount; ++i)
        log.rec[i] = std::move(log.rec[i + 1]);
    log.rec[log.LogCount] = LogRecord{};
    --log.LogCount;
    // A contact still waiting is not in the file: nothing there to remove.
    const bool waited = index > log.LogCount + 1 - log.waiting;
    if (waited)
        --log.waiting;
    return retryingWhenFree(station, saveStore(station, waited ? 0 : index, &removed));
}

bool StartNewLog(Station& station)
{
    if (!station.tell->confirmNewLog())
        return false;
    // The log is erased only once its backup is safe.
    if (!BackupLog(station, true))
        return false;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    const WriteFault r = ReplaceLogFile(station, QByteArray());
    if (r.failed()) {
        station.tell->writeFailed(path, r, false);
        return false;
    }
    station.prefs.OperatingSeconds = 0;
    station.log.LogCount = 0;
    station.log.waiting = 0;   // in the backup with the rest
    station.log.changedThisRun = true;
    ++station.log.changes;
    SavePreferences(station);
    LoadLog(station);
    return true;
}


bool AppendLastRecord(Station& station) { return retryingWhenFree(station, appendContactToLog(station)); }

bool WriteWaitingContacts(Station& station) { return retryingWhenFree(station, writeWaitingToLog(station)); }

bool SaveLog(Station& station) { return retryingWhenFree(station, saveStore(station, 0)); }

bool takeInAppendedRecords(Station& station) { return retryingWhenFree(station, takeInOutsideChanges(station)); }

void CloseLog(Station& station)
{
    closeLogFile(station);
    retryWhenFree(station);
}

WriteFault ReplaceLogFile(Station& station, const QByteArray& data) { return replaceLogFile(station, data); }

bool BackupLog(Station& station, bool always) { return backupLogFile(station, always); }

} // namespace zr
