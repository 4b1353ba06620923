#include "logstore/LogBringTogether.h"

#include "logstore/LogFileWrite.h"
#include "logstore/Station.h"

#include <QDir>

namespace zr {

namespace {

// Looks and writes in one operation while the file keeps changing under it.
constexpr int MaxLooks = 4;

const QString NotStoredText = QStringLiteral("The change was not stored.");

const QString LogChangedOutsideText =
    QStringLiteral("The log file had been changed outside the program and was rewritten from memory.");

// Records another writer put past the log's capacity stay in the file: they
// are kept as LogStore::beyond, and the operator is told that the log is full.
void keepBeyond(LogStore& log, std::vector<LogRecord>& records, size_t fit)
{
    for (size_t j = fit; j < records.size(); ++j)
        log.beyond += logRecordLine(records[j]);
    records.resize(fit);
    log.readBytes.reset();
    log.outsideNote = QStringLiteral("Log full! 11000 contacts. log.txt holds more.");
    log.outsideNoteDetail = QStringLiteral("Another writer put %1 more contacts in log.txt than the log can hold. "
                                           "They stay in log.txt; this program does not count them.")
                                .arg(log.beyond.count('\n'));
}

// What taking in a file that wins over the store did.
struct TakenIn {
    bool fits = true;      // the store could hold the file's records and its own
    bool rewrite = false;  // the store holds changes that the file does not
    QByteArray replaced;   // the versions that the log no longer holds, as lines
};

// The file as found wins over the store: its records become the store's,
// with the changes that the store holds and the file does not made to them
// (a record changed by this program since the file was last read or written,
// the record deleted) and the contacts waiting behind them. The store's
// version of a record that was changed outside goes into replaced; where
// both sides changed a record, the store's change wins and the file's
// version goes there. The file's records are matched to those this program
// last read or wrote (base) record for record; a file of fewer records
// (another copy's deletion), by the runs they share at the start and the
// end: the records between them are the file's, and the store's versions of
// them go into replaced.
TakenIn takeInFileAsFound(LogStore& log, Look& look, const Pending& pending)
{
    TakenIn out;
    std::vector<LogRecord>& file = look.records;
    const std::vector<LogRecord>& base = look.base;
    const auto keep = [&out](const LogRecord& r) { out.replaced += logRecordLine(r); };
    std::vector<QByteArray> baseLines, fileLines;
    for (const LogRecord& r : base)
        baseLines.push_back(logRecordLine(r));
    for (const LogRecord& r : file)
        fileLines.push_back(logRecordLine(r));
    size_t same = 0;   // records alike at the start
    while (same < base.size() && same < file.size() && baseLines[same] == fileLines[same])
        ++same;
    size_t baseEnd = base.size(), fileEnd = file.size();   // and from these on, at the end
    while (baseEnd > same && fileEnd > same && baseLines[baseEnd - 1] == fileLines[fileEnd - 1]) {
        --baseEnd;
        --fileEnd;
    }
    // A file of at least as many records is matched record for record.
    const bool inPlace = file.size() >= base.size() || baseEnd == fileEnd;
    // The file's record for base record b, or none where the file put others in its place.
    const auto inFile = [&](size_t b) -> std::optional<size_t> {
        if (b < same || inPlace)
            return b;
        if (b >= baseEnd)
            return b - baseEnd + fileEnd;
        return std::nullopt;
    };
    const int own = log.LogCount - log.waiting;
    std::vector<LogRecord> added;   // records of the store that the file never held
    size_t b = 0;
    for (int i = 1; i <= own; ++i, ++b) {
        if (pending.deleted > 0 && b == size_t(pending.deleted - 1))
            ++b;
        const LogRecord& mine = log.rec[size_t(i)];
        if (b >= base.size()) {
            added.push_back(mine);
            out.rewrite = true;
            continue;
        }
        const QByteArray& was = baseLines[b];
        const QByteArray now = logRecordLine(mine);
        const std::optional<size_t> f = inFile(b);
        if (!f) {
            keep(mine);
            continue;
        }
        const QByteArray& found = fileLines[*f];
        if (now == was) {
            if (found != now)
                keep(mine);
            continue;
        }
        if (found != was && found != now)
            keep(file[*f]);
        file[*f] = mine;
        out.rewrite = true;
    }
    if (pending.deleted > 0 && size_t(pending.deleted) <= base.size()) {
        const size_t d = size_t(pending.deleted - 1);
        if (const std::optional<size_t> f = inFile(d)) {
            if (fileLines[*f] != baseLines[d])
                keep(file[*f]);
            file.erase(file.begin() + qsizetype(*f));
            out.rewrite = true;
        }
    }
    if (file.size() + added.size() + size_t(log.waiting) > size_t(LogCapacity)) {
        out.fits = false;
        return out;
    }
    const int fileCount = int(file.size());
    LogSlots merged;
    int n = 0;
    for (LogRecord& r : file)
        merged[size_t(++n)] = std::move(r);
    for (LogRecord& r : added)
        merged[size_t(++n)] = std::move(r);
    for (int i = firstWaiting(log); i <= log.LogCount; ++i)
        merged[size_t(++n)] = std::move(log.rec[size_t(i)]);
    log.rec.swap(merged);
    merged.clear();
    log.LogCount = n;
    // The contact being logged is indexed once it is written or waits.
    log.calls.rebuild(log.rec, n - (pending.contact ? 1 : 0));
    log.fileBytes = look.bytes;
    log.fileMark = look.mark;
    if (out.rewrite) {
        log.readBytes.reset();
    } else {
        log.readBytes = LogStore::Bytes{log.fileBytes.size(), log.fileMark->hash};
        log.readCount = fileCount;
    }
    ++log.changes;
    return out;
}

// Keeps the store's versions of the records that the file as found
// replaced in a new file of the backup folder, and words the status line
// (a few words: it has room for no more) and the detail that names the copy.
void keepReplaced(Station& station, const QByteArray& lines)
{
    QString target;
    const FileResult r = writeNewBackup(station, QStringLiteral("-replaced"), lines, target);
    const QString taken =
        QStringLiteral("log.txt was changed outside the program, and the log now follows it. This program's "
                       "earlier version of the contacts it changed");
    LogStore& log = station.log;
    if (r) {
        log.outsideNote = QStringLiteral("log.txt changed outside: taken in. See BACKUP.");
        log.outsideNoteDetail = QStringLiteral("%1 is in %2").arg(taken, QDir::toNativeSeparators(target));
    } else {
        log.outsideNote = QStringLiteral("log.txt changed outside: taken in. No copy kept!");
        log.outsideNoteDetail = QStringLiteral("%1 could not be kept in %2: %3")
                                    .arg(taken, QDir::toNativeSeparators(target), r.error);
    }
}

// Takes in what a look found that the store can follow: records appended
// (before the contacts waiting, if any) or a file that wins. False when
// the store cannot hold them or the file is lost. rewrite tells that the
// store then holds changes the file does not.
bool takeIn(Station& station, Look& look, const Pending& pending, bool& rewrite)
{
    LogStore& log = station.log;
    rewrite = false;
    switch (look.kind) {
    case Look::AsLeft:
        // Read with the bytes left (touched, or written anew alike).
        if (look.mark)
            log.fileMark = look.mark;
        return true;
    case Look::Grown:
        return takeInAppended(log, look, firstWaiting(log));
    case Look::Wins: {
        TakenIn t = takeInFileAsFound(log, look, pending);
        if (!t.fits)
            return false;
        rewrite = t.rewrite;
        if (!t.replaced.isEmpty())
            keepReplaced(station, t.replaced);
        return true;
    }
    case Look::Lost:
        break;
    }
    return false;
}

// The message for a file changed outside that could not be kept.
QString notKeptText(const QString& what, const QString& where, const QString& error)
{
    return QStringLiteral("The log file had been changed outside the program, and %1:\n\n%2\n\n%3\n\n"
                          "It was left as it is.")
        .arg(what, QDir::toNativeSeparators(where), error);
}

// Before "log.txt", lost or no longer a log, is rewritten from the store:
// the file as found is kept in the backup folder under a new name
// ("yyyymmddhhnn-found.log", then "-found-2.log", ...). keptAs names the copy
// (empty when the file held nothing to keep). False when it could not be
// kept: notKept then holds the message, and the file must be left as it is.
bool keepFoundLog(Station& station, const QString& path, const Look& look, QString& keptAs, QString& notKept)
{
    keptAs.clear();
    if (!look.unread.isEmpty()) {
        notKept = notKeptText(QStringLiteral("it could not be read"), path, look.unread);
        return false;
    }
    if (look.bytes.isEmpty())
        return true;   // deleted or emptied: nothing to keep
    QString target;
    const FileResult r = writeNewBackup(station, QStringLiteral("-found"), look.bytes, target);
    if (!r) {
        notKept = notKeptText(QStringLiteral("it could not be copied to the backup folder"), target, r.error);
        return false;
    }
    keptAs = target;
    return true;
}

// What is written once the look has taken in what changed outside.
enum class Write {
    Nothing,   // a look before a duplicate check
    Contact,   // the contacts waiting (the one being logged the last), appended
    Store,     // records 1..LogCount, after an edit or a deletion
};

// The words for "log.txt" locked by another copy that does not let go.
QString heldText(qint64 pid)
{
    return pid > 0 ? QStringLiteral("log.txt is held by another copy of the program (process %1).").arg(pid)
                   : QStringLiteral("log.txt is held by another copy of the program.");
}

// What an operation tells the operator once the lock is released.
struct Outcome {
    bool ok = true;
    bool wrote = false;               // "log.txt" was written
    qint64 heldBy = 0;                // the lock held by another copy (its process id, -1 unknown)
    bool rewrittenFromMemory = false;
    QString keptAs;      // the file as found, kept before it was rewritten from memory
    QString notKept;     // the message: the file as found could not be kept
    FileResult failed;   // a write that failed
};

// One look at "log.txt" under the lock and the write that follows it, in
// steps: what is pending is taken to the file, or waits in the store.
class Bringing {
public:
    Bringing(Station& station, const QString& path, Pending pending, Write write)
        : station_(station), log_(station.log), path_(path), pending_(pending), write_(write)
    {
    }

    // Looks, takes in what changed outside and writes what is pending, as
    // often as the file changes under the look (at most MaxLooks times).
    Outcome run()
    {
        for (int looks = 0; looks < MaxLooks; ++looks)
            if (lookAndWrite() == Step::Done)
                return out_;
        // The file kept changing under every look.
        if (write_ != Write::Nothing && (log_.waiting > 0 || write_ == Write::Store)) {
            out_.failed = {false, QStringLiteral("The file kept changing while it was written.")};
            notWritten();
        }
        return out_;
    }

    // While another copy holds the lock, nothing is written: contacts wait
    // for it, a change is not stored.
    Outcome held(qint64 holder)
    {
        out_.heldBy = log_.heldBy = holder;
        if (write_ == Write::Store)
            out_.failed = {false, heldText(holder)};
        notWritten();
        return out_;
    }

private:
    enum class Step { Done, LookAgain };

    // The contact being logged is in the store to stay, written or waiting.
    void logged()
    {
        if (pending_.contact) {
            log_.changedThisRun = true;
            ++log_.changes;
            pending_.contact = false;
        }
        indexAll(log_);
    }
    // The store, the contacts waiting with it, is on the disk.
    void written()
    {
        logged();
        log_.waiting = 0;
        out_.wrote = true;
    }
    // The contacts waiting stay in the store; a change is not stored.
    void notWritten()
    {
        logged();
        if (write_ == Write::Store)
            out_.ok = false;
    }

    Step lookAndWrite()
    {
        if (write_ == Write::Contact && log_.waiting > 0 && !log_.fileMark)
            return appendBeforeTheFirstLoad();
        std::optional<AppendFile> file;
        FileStamp opened;
        bool isOpen = false;
        if (write_ == Write::Contact && log_.waiting > 0) {
            file.emplace(path_);
            isOpen = file->isOpen() && stampOfFile(file->fd(), opened);
        }
        Look look = lookAtLog(log_, path_, isOpen ? &opened : nullptr);
        bool rewrite = false;
        if (look.kind == Look::Lost || !takeIn(station_, look, pending_, rewrite))
            return rewriteFromMemory(look);
        if (write_ == Write::Nothing)
            return Step::Done;
        if (write_ == Write::Store || rewrite || log_.waiting == 0) {
            if (write_ == Write::Contact && log_.waiting == 0 && !rewrite)
                return Step::Done;   // the contacts are in the file
            return rewriteStore();
        }
        // The file may have been replaced while it was read: written to as it is now.
        if (look.mark || !isOpen)
            file.emplace(path_, true);
        return appendWaiting(*file);
    }

    Step appendBeforeTheFirstLoad()
    {
        out_.failed = appendUnmarked(log_, path_);
        out_.wrote = bool(out_.failed);
        if (!out_.failed)
            notWritten();
        pending_.contact = false;
        return Step::Done;
    }

    Step rewriteStore()
    {
        const Written w = rewriteLog(log_, path_, out_.failed);
        if (w == Written::Changed)
            return Step::LookAgain;
        if (w == Written::Failed)
            notWritten();
        else
            written();
        return Step::Done;
    }

    Step appendWaiting(AppendFile& file)
    {
        const Appended appended = appendContact(log_, path_, file, out_.failed);
        out_.wrote = out_.wrote || appended == Appended::Done || appended == Appended::Changed;
        switch (appended) {
        case Appended::Done:
            return Step::Done;
        case Appended::Failed:
            notWritten();
            return Step::Done;
        case Appended::Moved:
            break;
        case Appended::Changed:
            pending_.contact = false;
            break;
        }
        return Step::LookAgain;
    }

    // The file as found is kept, then the store written whole over it.
    Step rewriteFromMemory(const Look& look)
    {
        if (write_ == Write::Nothing)
            return Step::Done;   // left for the next write, without a word
        if (!keepFoundLog(station_, path_, look, out_.keptAs, out_.notKept)) {
            notWritten();
            return Step::Done;
        }
        // Written over the file as found (a missing one as an empty one),
        // unless it changes again meanwhile.
        const std::optional<LogFileMark> mark = log_.fileMark;
        const QByteArray bytes = log_.fileBytes;
        log_.fileMark = look.mark ? look.mark : markOf(QByteArrayView(), FileStamp{}, false);
        log_.fileBytes = look.bytes;
        const Written w = rewriteLog(log_, path_, out_.failed);
        if (w != Written::Done) {
            log_.fileMark = mark;
            log_.fileBytes = bytes;
        }
        if (w == Written::Changed)
            return Step::LookAgain;
        if (w == Written::Failed) {
            notWritten();
            return Step::Done;
        }
        written();
        out_.rewrittenFromMemory = true;
        return Step::Done;
    }

    Station& station_;
    LogStore& log_;
    const QString& path_;
    Pending pending_;
    const Write write_;
    Outcome out_;
};

// Looks at "log.txt" under the lock, takes in what changed outside and
// writes what is pending; what this copy wrote is noted beside the file
// before the lock goes. Contacts that are not written wait in the store.
Outcome bringTogether(Station& station, const QString& path, Pending pending, Write write)
{
    LogStore& log = station.log;
    Bringing bringing(station, path, pending, write);
    const LogLock lock(station.WorkDir, LogLock::Exclusive,
                       write == Write::Store      ? StoreLockWaitMs
                       : write == Write::Contact ? ContactLockWaitMs
                                                 : 0);
    log.heldBy = 0;
    if (lock.busy())
        return bringing.held(lock.holder());
    const Outcome out = bringing.run();
    if (out.wrote && log.fileMark)
        leaveCopyNote(path, log.fileMark->stamp.size, log.fileMark->hash);
    return out;
}

// Tells the operator, with the lock released, what became of the file.
void tell(Station& station, const QString& path, const Outcome& out, const QString& more = {})
{
    const QString tail = more.isEmpty() ? QString() : QStringLiteral("\n\n") + more;
    if (!out.notKept.isEmpty()) {
        if (station.platform.beeper)
            station.platform.beeper->beep();
        station.platform.dialogs->unaskedMessage(nullptr, out.notKept + tail, QStringLiteral("Unable to write file."),
                                                 MsgButtons::Ok, MsgIcon::Critical);
    } else if (!out.failed) {
        reportWriteFailure(station, path, out.failed.error + tail);
    } else if (out.rewrittenFromMemory) {
        QString text = LogChangedOutsideText;
        if (!out.keptAs.isEmpty())
            text += QStringLiteral("\n\nThe file as found was copied to:\n") + QDir::toNativeSeparators(out.keptAs);
        station.platform.dialogs->unaskedMessage(nullptr, text, LogFileName, MsgButtons::Ok, MsgIcon::Warning);
    }
}

} // namespace

// Takes the records that another program appended to "log.txt" into the
// store as records first, first + 1, ... (before the contacts waiting, or
// behind the store's records); those past the capacity are kept beyond it.
bool takeInAppended(LogStore& log, Look& look, int first)
{
    if (log.LogCount + look.records.size() > size_t(LogCapacity))
        keepBeyond(log, look.records, size_t(std::max(0, LogCapacity - log.LogCount)));
    const int k = int(look.records.size());
    const QByteArrayView appended = QByteArrayView(look.bytes).sliced(log.fileMark->stamp.size);
    const int indexed = log.calls.count();
    insertRecords(log, first, look.records);
    // The bytes read so far and the lines taken in make the file now.
    if (log.readBytes && log.readCount == first - 1 && log.readBytes->size == log.fileMark->stamp.size) {
        log.readBytes->append(appended);
        log.readCount += k;
    } else {
        log.readBytes.reset();
    }
    indexInserted(log, indexed, first, k);
    log.fileBytes = look.bytes;
    log.fileMark = look.mark;
    ++log.changes;
    return true;
}

bool AppendLastRecord(Station& station)
{
    LogStore& log = station.log;
    if (log.LogCount < 1 || log.LogCount > LogCapacity)
        return false;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    ++log.waiting;
    const Outcome out = bringTogether(station, path, {true, 0}, Write::Contact);
    tell(station, path, out);
    return out.ok;
}

QString waitingNote(const LogStore& log)
{
    if (log.waiting <= 0)
        return {};
    const QString wait = log.waiting == 1 ? QStringLiteral("1 contact waits") : QStringLiteral("%1 contacts wait").arg(log.waiting);
    if (log.heldBy > 0)
        return QStringLiteral("log.txt held by copy %1: %2.").arg(log.heldBy).arg(wait);
    if (log.heldBy != 0)
        return QStringLiteral("log.txt held by another copy: %1.").arg(wait);
    return wait + QStringLiteral(" to be written to log.txt.");
}

bool isWaitingNote(const QString& text)
{
    return text.startsWith(QStringLiteral("log.txt held by ")) || text.endsWith(QStringLiteral(" to be written to log.txt."));
}

bool WriteWaitingContacts(Station& station)
{
    LogStore& log = station.log;
    if (log.waiting <= 0)
        return false;
    const quint64 before = log.changes;
    const int waiting = log.waiting;
    bringTogether(station, station.workFile(LogFileName), {}, Write::Contact);
    return log.changes != before || log.waiting != waiting;
}

FileResult ReplaceLogFile(Station& station, const QByteArray& data)
{
    const QString path = station.workFile(LogFileName);
    const LogLock lock(station.WorkDir, LogLock::Exclusive, StoreLockWaitMs);
    if (lock.busy())
        return {false, heldText(lock.holder())};
    const FileResult r = rewriteFile(path, data);
    if (r)
        leaveCopyNote(path, data.size(), fileHash(data));
    return r;
}

void CloseLog(Station& station)
{
    LogStore& log = station.log;
    if (log.waiting <= 0) {
        BackupLog(station);
        return;
    }
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    const Outcome out = bringTogether(station, path, {}, Write::Contact);
    if (log.waiting == 0) {
        tell(station, path, out);
        BackupLog(station);
        return;
    }
    // Still not in "log.txt": the whole log, theirs included, goes where a
    // backup goes, and the operator is told which contacts they are.
    QString contacts;
    for (int i = firstWaiting(log); i <= log.LogCount; ++i) {
        const LogRecord& r = log.rec[size_t(i)];
        contacts += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                        .arg(r.LogCall, r.LogSpc, r.LogDate, r.LogTime, r.LogBand, r.LogMode);
    }
    QString target;
    const FileResult r = writeNewBackup(station, QString(), logImage(log), target);
    const QString why = !out.notKept.isEmpty() ? out.notKept : out.heldBy != 0 ? heldText(out.heldBy) : out.failed.error;
    QString text = QStringLiteral("%1 could not be written to %2:\n\n%3\n%4\n\n")
                       .arg(log.waiting == 1 ? QStringLiteral("This contact")
                                             : QStringLiteral("These %1 contacts").arg(log.waiting),
                            QDir::toNativeSeparators(path), contacts, why);
    if (r)
        text += QStringLiteral("The whole log, with them, was written to:\n%1").arg(QDir::toNativeSeparators(target));
    else
        text += QStringLiteral("The whole log could not be written to the backup folder either:\n%1\n%2\n\n"
                               "Write these contacts down.")
                    .arg(QDir::toNativeSeparators(target), r.error);
    if (station.platform.beeper)
        station.platform.beeper->beep();
    station.platform.dialogs->message(nullptr, text, QStringLiteral("Unable to write file."), MsgButtons::Ok,
                                      MsgIcon::Critical);
}

bool takeInAppendedRecords(Station& station)
{
    LogStore& log = station.log;
    // The path names the working folder itself: no change of folder needed.
    const QString path = station.workFile(LogFileName);
    // One stat while the file is as this program left it.
    if (!log.fileMark)
        return false;
    const PathStamp now = stampOfPath(path);
    if (now.kind == PathStamp::File && log.fileMark->settled && now.stamp == log.fileMark->stamp)
        return false;
    const quint64 before = log.changes;
    bringTogether(station, path, {}, Write::Nothing);
    return log.changes != before;
}

bool saveStore(Station& station, int deleted)
{
    LogStore& log = station.log;
    // The records may have been changed in the store before (an edit).
    ++log.changes;
    log.changedThisRun = true;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    log.calls.rebuild(log.rec, log.LogCount);
    const Outcome out = bringTogether(station, path, {false, deleted}, Write::Store);
    if (!out.ok)
        log.readBytes.reset();   // the store no longer holds what the file holds
    tell(station, path, out, NotStoredText);
    return out.ok;
}

bool SaveLog(Station& station) { return saveStore(station, 0); }

} // namespace zr
