#include "logstore/LogStore.h"

#include "logstore/LogBringTogether.h"
#include "logstore/LogFileLook.h"
#include "logstore/LogWaits.h"
#include "logstore/Station.h"
#include "logstore/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace zr {

void noteLogWritten(LogStore& log)
{
    if (!log.beyond.empty() || !log.fileMark) {
        log.readBytes.reset();   // the file holds more than the store
        return;
    }
    for (int i = 1; i <= log.LogCount; ++i)
        if (!readsBackAsIs(log.rec[size_t(i)])) {
            log.readBytes.reset();
            return;
        }
    log.readBytes = LogStore::Bytes{log.fileMark->stamp.size, log.fileMark->hash};
    log.readCount = log.LogCount;
}

QByteArray logImage(const LogStore& log, std::vector<quint64>* lines)
{
    QByteArray data;
    data.reserve(qsizetype(log.LogCount + log.beyond.size()) * 64);
    if (lines)
        lines->clear();
    const auto add = [&](const LogRecord& r) {
        const QByteArray line = logRecordLine(r);
        data.append(line);
        if (lines)
            lines->push_back(fileHash(line));
    };
    for (int i = 1; i <= log.LogCount; ++i)
        add(log.rec[size_t(i)]);
    for (const LogRecord& r : log.beyond)
        add(r);
    return data;
}

// Where backup files go: <DataDir>/BACKUP, each named from the local time of
// writing (yyyymmddhhnn) and a tail (".log", "-found.log").
struct BackupName {
    QString dir;
    QString stamp;
    QString file(const QString& tail) const { return QDir(dir).filePath(stamp + tail); }
};

static BackupName backupName(const Station& station)
{
    return {station.DataDir + QStringLiteral("/BACKUP"),
            station.platform.clock->localNow().toString(QStringLiteral("yyyyMMddHHmm"))};
}

// The backup folder, made when missing.
static FileResult makeBackupFolder(const Station& station, const BackupName& name)
{
    if (station.DataDir.isEmpty())
        return {false, QStringLiteral("There is no data folder.")};
    if (!QFileInfo(name.dir).isDir() && !QDir(station.DataDir).mkdir(QStringLiteral("BACKUP")))
        return {false, QStringLiteral("The folder could not be created.")};
    return {};
}

// Writes data to <DataDir>/BACKUP/yyyymmddhhnn.log (local time), creating the
// folder when missing; never over a backup already there (that minute's
// next free name, as writeNewBackup takes it). A failure is reported.
static bool writeBackup(Station& station, const QByteArray& data)
{
    QString target;
    station.makeWorkDirCurrent();
    const FileResult r = writeNewBackup(station, QString(), data, target);
    if (!r)
        reportWriteFailure(station, target, r.error);
    return bool(r);
}

FileResult writeNewBackup(Station& station, const QString& tail, const QByteArray& data, QString& target)
{
    const BackupName name = backupName(station);
    target = name.file(tail + QStringLiteral(".log"));
    FileResult r = makeBackupFolder(station, name);
    for (int n = 2; r; ++n) {
        r = writeNewFile(target, data);
        // Written, failed for another reason than the name, or out of names.
        if (r || !QFileInfo::exists(target) || n > 999)
            break;
        r = {};
        target = name.file(QStringLiteral("%1-%2.log").arg(tail).arg(n));
    }
    station.makeWorkDirCurrent();
    return r;
}

// Whether "log.txt", found with stamp, still holds the bytes the store was
// read from or written to without reading them: the mark describes those
// bytes, and a settled mark with the same stamp means an unchanged file.
static bool unchangedSinceMarked(const LogStore& log, const FileStamp& stamp)
{
    return log.fileMark && log.fileMark->settled && log.fileMark->stamp == stamp && log.readBytes
           && log.fileMark->hash == log.readBytes->hash && log.fileMark->stamp.size == log.readBytes->size;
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
        aboutTheNote = leaveCopyNote(station.log, path, markOf(whole, stamp, settled), std::nullopt);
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
    const bool fullAsLeft = !log.beyond.empty() && log.fileMark && log.fileMark->settled
                            && log.fileMark->stamp == now.stamp;
    if (now.kind == PathStamp::File && !log.unsaved
        && ((read == log.readCount && unchangedSinceMarked(log, now.stamp)) || fullAsLeft)) {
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
        const LogLock lock(station.WorkDir, LogLock::Shared, station.platform.clock, log.fileMark ? 0 : ReadLockWaitMs);
        if (lock.busy() && log.fileMark) {
            log.heldBy = lock.holder();
            log.readWaits = true;
            logWaits(station).start();
            return true;
        }
        isRead = bool(readFileStamped(station.workFile(LogFileName), data, stamp, settled));
        if (isRead && log.fileMark)
            note = readCopyNote(station.workFile(LogFileName));
    }
    log.readWaits = false;
    if (isRead && !log.unsaved && log.readBytes && read == log.readCount && data.size() == log.readBytes->size
        && (unchangedSinceMarked(log, stamp) || fileHash(data) == log.readBytes->hash)) {
        // The store already holds these records (a band or mode change
        // reloads an unchanged log). The mark describes these bytes already:
        // only the stamp is new (a file written anew with the same bytes).
        const quint64 hash = log.readBytes->hash;
        log.fileMark = markOf(data, data.size(), hash, stamp, settled);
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
    int n = !isRead ? -1 : readLogInto(data, records, log.fileMark ? &beyond : nullptr, room);
    // At the start, a file that ends in half a record gives its whole
    // records; the file as found is kept, and written again without it.
    if (n < 0 && isRead && !log.fileMark && setAsideCutLine(station, data, stamp, settled)) {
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
    if (n >= 0 && log.fileMark && !log.unsaved && losesRecords(log, lines, foundRecord)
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
    log.fileMark = markOf(data, stamp, settled);
    log.fileLines = std::move(lines);
    if (log.LoadedLogCount == 0)
        log.LoadedLogCount = float(n);
    log.calls.rebuild(log.rec, log.LogCount);
    if (log.beyond.empty()) {
        log.readBytes = LogStore::Bytes{data.size(), log.fileMark->hash};
        log.readCount = n;
    } else {
        log.readBytes.reset();
        noteLogFull(log);
    }
    ++log.changes;
    return true;
}

void noteLogFull(LogStore& log)
{
    log.outsideNote = QStringLiteral("Log full! 11000 contacts. log.txt holds more.");
    log.outsideNoteDetail = QStringLiteral("Another writer put %1 more contacts in log.txt than the log can hold. "
                                           "They stay in log.txt; this program does not count them.")
                                .arg(log.beyond.size());
}

void reportWriteFailure(Station& station, const QString& path, const QString& error, const QString& lead)
{
    QString text = lead + QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(path), error);
    if (path == station.workFile(LogFileName) && station.log.waiting > 0)
        text += QStringLiteral("\n\n") + waitingNote(station.log);
    tellFailure(station, text);
}

void tellFailure(Station& station, const QString& text)
{
    // While the message about the same file is up, a later failure updates
    // it: the operator has heard the beep already.
    const QString title = QStringLiteral("Unable to write file.");
    Dialogs& dialogs = *station.platform.dialogs;
    if (station.platform.beeper && !dialogs.alreadyUp(text, title))
        station.platform.beeper->beep();
    dialogs.unaskedMessage(nullptr, text, title, MsgButtons::Ok, MsgIcon::Critical);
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
    return saveStore(station, waited ? 0 : index, &removed);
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
    station.log.heldBy = 0;
    station.log.changedThisRun = true;
    ++station.log.changes;
    SavePreferences(station);
    LoadLog(station);
    return true;
}

bool BackupLog(Station& station, bool always)
{
    const LogStore& log = station.log;
    station.makeWorkDirCurrent();
    QByteArray data;
    // The file lacks the contacts (or the change) still waiting: the store
    // holds the log.
    // So does a store that holds records the file lost and its write
    // could not put back.
    const bool fileRead = log.waiting == 0 && !log.changeWaits && !log.fileBehind
                          && readWholeFile(station.workFile(LogFileName), data);
    if (always) {
        // A log carried over from an earlier run may not be in the store yet;
        // a file that is gone or empty leaves the store as the log to keep.
        if (data.isEmpty())
            data = logImage(log);
        if (data.isEmpty())
            return true;
    } else {
        if (log.LogCount <= 0 || !log.changedThisRun)
            return true;
        if (!fileRead || data.isEmpty())
            data = logImage(log);
    }
    return writeBackup(station, data);
}

} // namespace zr
