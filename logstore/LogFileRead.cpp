#include "logstore/LogFileRead.h"

#include "logstore/LogBringTogether.h"
#include "logstore/LogFileLook.h"
#include "logstore/LogFileWrite.h"
#include "logstore/SafeFile.h"
#include "logstore/Station.h"

#include <algorithm>

namespace zr {

namespace {

// Whether "log.txt", found with stamp, still holds the bytes the store was
// read from or written to without reading them: the mark describes those
// bytes, and a settled mark with the same stamp means an unchanged file.
bool unchangedSinceMarked(const LogStore& log, const FileStamp& stamp)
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
bool setAsideCutLine(Station& station, QByteArray& data, FileStamp& stamp, bool& settled)
{
    const qsizetype end = std::max(data.lastIndexOf('\n'), data.lastIndexOf('\r')) + 1;
    const QByteArray cut = data.sliced(end);
    // A record's line starts with its quoted call.
    const QByteArray whole = data.first(end);
    std::vector<LogRecord> records;
    if (!cut.startsWith('"') || !readLogRecords(whole, records))
        return false;
    const QString path = station.workFile(LogFileName);
    QString keptAs;
    NoteAside aboutTheNote;
    {
        const LogLock lock(station.WorkDir, LogLock::Exclusive, station.platform.clock, ReadLockWaitMs);
        QByteArray now;
        if (!lock.held() || !readWholeFile(path, now) || now != data
            || writeNewBackup(station, QStringLiteral("-found"), data, keptAs).failed() || !rewriteFile(path, whole)
            || !settleWrittenPath(path, stamp, settled))
            return false;
        aboutTheNote = leaveCopyNote(station.log.file, path, markOf(whole, stamp, settled), std::nullopt);
    }
    data = whole;
    station.tell->cutLineSetAside(qsizetype(records.size()), cut, keptAs);
    if (aboutTheNote.any())
        station.tell->noteSetAside(aboutTheNote);
    return true;
}

} // namespace

LogRead readLogFile(Station& station)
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
        return LogRead::Kept;
    }
    // A change that waits for the lock stays in the store: it is written,
    // with what the file gained, as soon as the lock is free.
    if (log.changeWaits)
        return LogRead::Kept;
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
            return LogRead::Waits;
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
        return LogRead::Kept;
    }
    // A store ahead of the file (records it lost came back) stays as it is
    // until the next write.
    if (log.fileBehind && !log.unsaved && now.kind == PathStamp::File)
        return LogRead::Kept;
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
        return LogRead::Kept;
    if (n < 0 || n > room) {
        // The records in memory may now be the only copy of the log.
        if (log.LogCount > 0)
            writeBackup(station, logImage(log));
        station.tell->logUnreadable();
        station.exitProgram(1);
        return LogRead::Failed;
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
    return LogRead::Read;
}

} // namespace zr
