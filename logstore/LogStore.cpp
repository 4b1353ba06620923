#include "logstore/LogStore.h"

#include "logstore/LogBringTogether.h"
#include "logstore/LogFileLook.h"
#include "logstore/LogFileWrite.h"
#include "logstore/LogWaits.h"
#include "logstore/Station.h"
#include "logstore/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace zr {


// Whatever a write left waiting for another copy's lock is tried again as
// soon as the lock is free.
static void retryWhenFree(Station& station)
{
    const LogStore& log = station.log;
    if (log.file.heldBy != 0 && (log.waiting > 0 || log.changeWaits))
        logWaits(station).start();
}

// Whether "log.txt", found with stamp, still holds the bytes the store was
// read from or written to without reading them: the mark describes those
// bytes, and a settled mark with the same stamp means an unchanged file.
static bool unchangedSinceMarked(const LogStore& log, const FileStamp& stamp)
{
    return log.file.mark && log.file.mark->settled && log.file.mark->stamp == stamp && log.file.readBytes
           && log.file.mark->hash == log.file.readBytes->hash && log.file.mark->stamp.size == log.file.readBytes->size;
}

// At the start: "log.txt" that ends in half a record (an append cut short,
// a power cut) and reads as a log up to its last line end. Under the lock,
// the file as found is kept in the backup folder ("-found"), the whole
// records are written as the file, so that the next append starts a line
// of its own, and the operator is told which line was set aside. data,
// stamp and settled then describe the file written. False for any other
// file, and when the file cannot be kept or written.
static bool setAsideCutLine(Station& station, QByteArray& data, FileStamp& stamp, bool& settled)
{
    const qsizetype end = std::max(data.lastIndexOf('\n'), data.lastIndexOf('\r')) + 1;
    const QByteArray cut = data.sliced(end);
    // A record's line starts with its quoted call.
    const QByteArray whole = data.first(end);
    std::vector<LogRecord> records;
    if (!cut.startsWith('"') || !readLogRecords(whole, records))
        return false;
    const QString path = station.workFile(LogFileName);
    QString keptAs, aboutTheNote;
    {
        const LogLock lock(station.WorkDir, LogLock::Exclusive, station.platform.clock, ReadLockWaitMs);
        QByteArray now;
        if (!lock.held() || !readWholeFile(path, now) || now != data
            || !writeNewBackup(station, QStringLiteral("-found"), data, keptAs) || !rewriteFile(path, whole)
            || !settleWrittenPath(path, stamp, settled))
            return false;
        aboutTheNote = leaveCopyNote(station.log.file, path, markOf(whole, stamp, settled), std::nullopt);
    }
    data = whole;
    station.platform.dialogs->unaskedMessage(
        nullptr,
        QStringLiteral("log.txt ended in a line cut short (a write that did not finish). The %1 whole contacts "
                       "before it are the log; this line was set aside:\n\n%2\n\nThe file as found was copied "
                       "to:\n%3")
            .arg(records.size())
            .arg(QString::fromLatin1(cut), QDir::toNativeSeparators(keptAs)),
        LogFileName, MsgButtons::Ok, MsgIcon::Warning);
    if (!aboutTheNote.isEmpty())
        station.platform.dialogs->unaskedMessage(nullptr, aboutTheNote, LogFileName, MsgButtons::Ok,
                                                 MsgIcon::Warning);
    return true;
}

bool LoadLog(Station& station)
{
    station.makeWorkDirCurrent();
    LogStore& log = station.log;

    // A file left as the store's records were last read or written: one
    // stat tells it (a band or mode change reloads an unchanged log).
    const int read = log.LogCount - log.waiting;   // the records the file should hold
    const PathStamp now = stampOfPath(station.workFile(LogFileName));
    // A file that holds records past the capacity (LogStore::beyond) and is
    // as the store left it stays as the store holds it.
    const bool fullAsLeft = !log.beyond.empty() && log.file.mark && log.file.mark->settled
                            && log.file.mark->stamp == now.stamp;
    if (now.kind == PathStamp::File && !log.unsaved
        && ((read == log.file.readCount && unchangedSinceMarked(log, now.stamp)) || fullAsLeft)) {
        if (log.LoadedLogCount == 0)
            log.LoadedLogCount = float(log.LogCount);
        return true;
    }
    // A change that waits for the lock stays in the store: it is written,
    // with what the file gained, as soon as the lock is free.
    if (log.changeWaits)
        return true;
    // Read while no other copy of the program writes to it, with the note
    // that copy left. The records go into slots of their own; only a file
    // read whole replaces the store's records. During the run the lock is
    // not waited for: while another copy holds it, the store stays as it is
    // and the file is read once the lock is free. Only the first load waits
    // (no window takes keys yet), then reads without it.
    QByteArray data;
    FileStamp stamp;
    bool settled = false;
    bool isRead = false;
    std::optional<CopyNote> note;
    {
        const LogLock lock(station.WorkDir, LogLock::Shared, station.platform.clock, log.file.mark ? 0 : ReadLockWaitMs);
        if (lock.busy() && log.file.mark) {
            log.file.heldBy = lock.holder();
            log.readWaits = true;
            logWaits(station).start();
            return true;
        }
        isRead = bool(readFileStamped(station.workFile(LogFileName), data, stamp, settled));
        if (isRead && log.file.mark)
            note = readCopyNote(station.workFile(LogFileName));
    }
    log.readWaits = false;
    if (isRead && !log.unsaved && log.file.readBytes && read == log.file.readCount && data.size() == log.file.readBytes->size
        && (unchangedSinceMarked(log, stamp) || fileHash(data) == log.file.readBytes->hash)) {
        // The store already holds these records (a band or mode change
        // reloads an unchanged log). The mark describes these bytes already:
        // only the stamp is new (a file written anew with the same bytes).
        const quint64 hash = log.file.readBytes->hash;
        log.file.mark = markOf(data, data.size(), hash, stamp, settled);
        if (log.LoadedLogCount == 0)
            log.LoadedLogCount = float(log.LogCount);
        return true;
    }
    // A store ahead of the file (records it lost came back) stays as it is
    // until the next write.
    if (log.fileBehind && !log.unsaved && now.kind == PathStamp::File)
        return true;
    LogSlots records;
    // During the run, records another writer put past the capacity stay in
    // the file and are kept beyond the store; at the start, such a file is
    // no log this program can take.
    std::vector<LogRecord> beyond;
    const int room = LogCapacity - log.waiting;
    int n = !isRead ? -1 : readLogInto(data, records, log.file.mark ? &beyond : nullptr, room);
    // At the start, a file that ends in half a record gives its whole
    // records; the file as found is kept, and written again without it.
    if (n < 0 && isRead && !log.file.mark && setAsideCutLine(station, data, stamp, settled)) {
        records = LogSlots();
        n = readLogInto(data, records, nullptr, room);
    }
    // During the run, a file that lost records no copy removed is not taken
    // as the log: the store keeps them, and the next write puts them back
    // (keeping the file as found).
    std::vector<quint64> lines;
    if (n >= 0) {
        lines.reserve(size_t(n) + beyond.size());
        for (int i = 1; i <= n; ++i)
            lines.push_back(recordHash(records[size_t(i)]));
        for (const LogRecord& r : beyond)
            lines.push_back(recordHash(r));
    }
    const auto foundRecord = [&](int f) -> const LogRecord& {
        return f < n ? records[size_t(f + 1)] : beyond[size_t(f - n)];
    };
    if (n >= 0 && log.file.mark && !log.unsaved && losesRecords(log, lines, foundRecord)
        && !isCopysWork(note, data, stamp, fileHash(data)))
        return true;
    if (n < 0 || n > room) {
        // The records in memory may now be the only copy of the log.
        if (log.LogCount > 0)
            writeBackup(station, logImage(log));
        station.platform.dialogs->unaskedMessage(nullptr, QStringLiteral("Error opening file."),
                                                 QStringLiteral("File Error"));
        station.exitProgram(1);
        return false;
    }

    // The contacts still waiting follow the records read. The slots read
    // before go; the new ones hold no record above the new count.
    for (int i = 1; i <= log.waiting; ++i)
        records[size_t(n + i)] = std::move(log.rec[size_t(read + i)]);
    log.rec.swap(records);
    records.clear();
    log.LogCount = n + log.waiting;
    log.unsaved = log.fileBehind = false;
    log.beyond = std::move(beyond);
    log.file.mark = markOf(data, stamp, settled);
    log.file.lines = std::move(lines);
    if (log.LoadedLogCount == 0)
        log.LoadedLogCount = float(n);
    log.calls.rebuild(log.rec, log.LogCount);
    if (log.beyond.empty()) {
        log.file.readBytes = LogFileState::Bytes{data.size(), log.file.mark->hash};
        log.file.readCount = n;
    } else {
        log.file.readBytes.reset();
        noteLogFull(log);
    }
    ++log.changes;
    return true;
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
    const bool saved = saveStore(station, waited ? 0 : index, &removed);
    retryWhenFree(station);
    return saved;
}

bool StartNewLog(Station& station)
{
    const QString answer = station.platform.dialogs->input(
        nullptr,
        QStringLiteral("Are you sure that you want to start a new log file?  This function will "
                       "ERASE the existing log file!\n\nTo verify that you want to start a new "
                       "log file, please type: YES"),
        QStringLiteral("WARNING - Your existing log file will be ERASED!"), QString());
    if (answer.toUpper() != QLatin1String("YES"))
        return false;
    // The log is erased only once its backup is safe.
    if (!BackupLog(station, true))
        return false;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    const FileResult r = ReplaceLogFile(station, QByteArray());
    if (!r) {
        reportWriteFailure(station, path, r.error);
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


bool AppendLastRecord(Station& station)
{
    const bool logged = appendContactToLog(station);
    retryWhenFree(station);
    return logged;
}

bool WriteWaitingContacts(Station& station)
{
    const bool changed = writeWaitingToLog(station);
    retryWhenFree(station);
    return changed;
}

bool SaveLog(Station& station)
{
    const bool saved = saveStore(station, 0);
    retryWhenFree(station);
    return saved;
}

bool takeInAppendedRecords(Station& station)
{
    const bool changed = takeInOutsideChanges(station);
    retryWhenFree(station);
    return changed;
}

void CloseLog(Station& station)
{
    closeLogFile(station);
    retryWhenFree(station);
}

FileResult ReplaceLogFile(Station& station, const QByteArray& data) { return replaceLogFile(station, data); }

bool BackupLog(Station& station, bool always) { return backupLogFile(station, always); }

QString waitingNote(const LogStore& log) { return waitingWords(log); }

bool isWaitingNote(const QString& text) { return isWaitingWords(text); }

void reportWriteFailure(Station& station, const QString& path, const QString& error, const QString& lead)
{
    reportFailedWrite(station, path, error, lead);
}

void tellFailure(Station& station, const QString& text) { tellWriteFailure(station, text); }

} // namespace zr
