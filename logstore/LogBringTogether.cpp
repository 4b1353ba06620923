#include "logstore/LogBringTogether.h"

#include "logstore/LogFileWrite.h"
#include "logstore/LogMerge.h"
#include "logstore/Station.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <unordered_map>

namespace zr {

namespace {

// Looks and writes in one operation while the file keeps changing under it.
constexpr int MaxLooks = 4;

// What taking in a file that wins over the store did.
struct TakenIn {
    bool rewrite = false;    // the store holds changes that the file does not
    bool restored = false;   // records the file lost came back from the store
    bool leftAlone = false;  // lost records that only a write can put back: nothing taken in
    QByteArray replaced;     // the versions that the log no longer holds, as lines
};

} // namespace

bool losesRecords(const LogStore& log, const std::vector<quint64>& found,
                  const std::function<const LogRecord&(int f)>& foundRecord)
{
    const int own = log.LogCount - log.waiting;
    const auto mine = [&](int b) -> const LogRecord* {
        if (b < own)
            return &log.rec[size_t(b + 1)];
        return size_t(b - own) < log.beyond.size() ? &log.beyond[size_t(b - own)] : nullptr;
    };
    const std::vector<int> pairs = pairRecords(log.file.lines, found, [&](int b, int f) {
        const LogRecord* r = mine(b);
        return !r || madeAsOne(*r, foundRecord(f)) || changedFromOne(*r, foundRecord(f), log.file.lines[size_t(b)]);
    });
    for (const bool lost : lostRecords(log.file.lines, found, pairs, [](int) { return true; }))
        if (lost)
            return true;
    return false;
}

namespace {

// The file as found wins over the store: its records become the store's,
// with the changes that the store holds and the file does not made to them
// (a record changed by this program since the file was last read or
// written, the records deleted) and the contacts waiting behind them. Records
// are matched by what they hold (pairRecords), not by their place: another
// copy may have deleted or added records before them. The store's version
// of a record that the file changed or no longer holds goes into replaced;
// where both sides changed a record, the store's change wins and the file's
// version goes there; a record this program changed that the file no longer
// holds is kept, where it stood. A file that no copy wrote so loses no
// record: a record of the store that it lost comes back where it stood.
// What the store cannot hold stays in the file beyond the capacity
// (LogStore::beyond). mayWrite false: a file that would have records come
// back is left alone (TakenIn::leftAlone); with onlyLook, nothing is taken
// in, the result only tells whether records would come back.
TakenIn takeInFileAsFound(LogStore& log, Look& look, const Pending& pending, bool mayWrite, bool onlyLook = false)
{
    TakenIn out;
    const int own = log.LogCount - log.waiting;
    const StoreSide store{log.file.lines, own + int(log.beyond.size()),
                          [&log, own](int m) -> const LogRecord& {
                              return m < own ? log.rec[size_t(m + 1)] : log.beyond[size_t(m - own)];
                          },
                          pending.deletions};
    if (onlyLook) {
        out.leftAlone = !look.byCopy && !mayWrite && fileLosesHeld(store, look.records);
        return out;
    }
    std::vector<quint64> asFound;
    asFound.reserve(look.records.size());
    for (const LogRecord& r : look.records)
        asFound.push_back(recordHash(r));
    Merged m = mergeWithFile(store, std::move(look.records), look.byCopy, mayWrite);
    look.records.clear();
    out.rewrite = m.rewrite;
    out.restored = m.restored;
    out.leftAlone = m.leftAlone;
    for (const LogRecord& r : m.replaced)
        out.replaced += logRecordLine(r);
    if (m.leftAlone)
        return out;
    std::vector<LogRecord>& merged = m.records;

    // The store holds what fits beside the contacts waiting; the rest stays
    // in the file beyond it.
    const size_t fits = std::min(merged.size(), size_t(LogCapacity - log.waiting));
    LogSlots into;
    int n = 0;
    for (size_t i = 0; i < fits; ++i)
        into[size_t(++n)] = std::move(merged[i]);
    std::vector<LogRecord> beyond(std::make_move_iterator(merged.begin() + qsizetype(fits)),
                                  std::make_move_iterator(merged.end()));
    for (int i = firstWaiting(log); i <= log.LogCount; ++i)
        into[size_t(++n)] = std::move(log.rec[size_t(i)]);
    log.rec.swap(into);
    into.clear();
    log.LogCount = n;
    log.beyond = std::move(beyond);
    // The contact being logged is indexed once it is written or waits.
    log.calls.rebuild(log.rec, n - (pending.contact ? 1 : 0));
    log.file.lines = asFound;
    log.file.mark = look.mark;
    if (out.rewrite || !log.beyond.empty()) {
        log.file.readBytes.reset();
    } else {
        log.file.readBytes = LogFileState::Bytes{log.file.mark->stamp.size, log.file.mark->hash};
        log.file.readCount = int(fits);
    }
    ++log.changes;
    return out;
}

// Room made in the store (a deletion) takes in the records kept beyond the
// capacity, in their order: they follow the store's records in the file.
void fillFromBeyond(LogStore& log)
{
    const size_t k = std::min(log.beyond.size(), size_t(std::max(0, LogCapacity - log.LogCount)));
    if (k == 0)
        return;
    std::vector<LogRecord> moved(std::make_move_iterator(log.beyond.begin()),
                                 std::make_move_iterator(log.beyond.begin() + qsizetype(k)));
    log.beyond.erase(log.beyond.begin(), log.beyond.begin() + qsizetype(k));
    insertRecords(log, firstWaiting(log), moved);
    log.file.readBytes.reset();
}

// Keeps the store's versions of the records that the file as found
// replaced in a new file of the backup folder, and notes it for the status
// line, naming the copy.
void keepReplaced(Station& station, const QByteArray& lines)
{
    QString target;
    const WriteFault r = writeNewBackup(station, QStringLiteral("-replaced"), lines, target);
    station.log.outside = {OutsideNote::TakenIn, target, r, 0};
}

// Takes in what a look found that the store can follow: records appended
// (before the contacts waiting, if any) or a file that wins. False when the
// file is lost. rewrite tells that the store then holds changes the file
// does not; restored, that among them are records the file lost (only
// when mayWrite: otherwise such a file is left for the next write).
bool takeIn(Station& station, Look& look, const Pending& pending, bool mayWrite, bool& rewrite, bool& restored)
{
    LogStore& log = station.log;
    rewrite = restored = false;
    switch (look.kind) {
    case Look::AsLeft:
        // Read with the bytes left (touched, or written anew alike).
        if (look.mark)
            log.file.mark = look.mark;
        return true;
    case Look::Grown:
        takeInAppended(log, look, firstWaiting(log));
        return true;
    case Look::Wins: {
        TakenIn t = takeInFileAsFound(log, look, pending, mayWrite);
        rewrite = t.rewrite;
        log.fileBehind = log.fileBehind || t.rewrite;
        restored = t.restored;
        if (!t.replaced.isEmpty())
            keepReplaced(station, t.replaced);
        if (!log.beyond.empty())
            noteLogFull(log);
        return true;
    }
    case Look::Lost:
        break;
    }
    return false;
}

// Before "log.txt", lost or no longer a log, is rewritten from the store:
// the file as found is kept in the backup folder under a new name
// ("yyyymmddhhnn-found.log", then "-found-2.log", ...). keptAs names the copy
// (empty when the file held nothing to keep). False when it could not be
// kept: notKept then says why, and the file must be left as it is.
bool keepFoundLog(Station& station, const QString& path, const Look& look, QString& keptAs, FoundNotKept& notKept)
{
    keptAs.clear();
    if (!look.unread.isEmpty()) {
        notKept = {FoundNotKept::Unread, path, {WriteFault::System, look.unread}};
        return false;
    }
    if (look.bytes.isEmpty())
        return true;   // deleted or emptied: nothing to keep
    QString target;
    const WriteFault r = writeNewBackup(station, QStringLiteral("-found"), look.bytes, target);
    if (r.failed()) {
        notKept = {FoundNotKept::NotCopied, target, r};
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

// What an operation tells the operator once the lock is released.
struct Outcome {
    std::optional<LogFileMark> appendedTo;   // the file as found, when the write only appended to it
    bool ok = true;
    bool wrote = false;               // "log.txt" was written
    qint64 heldBy = 0;                // the lock held by another copy (its process id, -1 unknown)
    bool rewrittenFromMemory = false;
    QString keptAs;         // the file as found, kept before it was rewritten from memory
    FoundNotKept notKept;   // the file as found could not be kept
    WriteFault fault;       // a write that failed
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
            out_.fault = {WriteFault::KeptChanging, {}, 0};
            notWritten();
        }
        return out_;
    }

    // While another copy holds the lock, nothing is written: contacts and a
    // change wait for it in the store.
    Outcome held(qint64 holder)
    {
        out_.heldBy = log_.file.heldBy = holder;
        logged();
        return out_;
    }

    // A folder that cannot be locked is not written to, as a write that
    // failed: contacts wait, a change is not stored.
    Outcome unlocked(const QString& why)
    {
        if (write_ != Write::Nothing)
            out_.fault = {WriteFault::LockFailed, why};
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
        takeInFromReplaced(log_);
        if (write_ == Write::Contact && log_.waiting > 0 && !log_.file.mark)
            return appendBeforeTheFirstLoad();
        std::optional<AppendFile> file;
        FileStamp opened;
        bool isOpen = false;
        if (write_ == Write::Contact && log_.waiting > 0) {
            file.emplace(path_);
            isOpen = file->isOpen() && stampOfFile(file->fd(), opened);
        }
        Look look = lookAtLog(log_.file, path_, isOpen ? &opened : nullptr);
        merged_ = merged_ || look.kind == Look::Wins;
        if (look.note)
            log_.file.copyNote = look.note;
        // A file that lost records is kept as found before they are written
        // back; one that cannot be kept is left as it is.
        if (look.kind == Look::Wins && !look.byCopy && write_ != Write::Nothing
            && takeInFileAsFound(log_, look, pending_, false, true).leftAlone) {
            if (!keepFoundLog(station_, path_, look, out_.keptAs, out_.notKept)) {
                notWritten();
                return Step::Done;
            }
            restored_ = true;
        }
        // A store ahead of the file is not merged again with a file changed
        // otherwise once more: it is written whole, the file as found kept.
        if (log_.fileBehind && look.kind == Look::Wins)
            return rewriteFromMemory(look);
        bool rewrite = false, restored = false;
        if (look.kind == Look::Lost
            || !takeIn(station_, look, pending_, write_ != Write::Nothing, rewrite, restored))
            return rewriteFromMemory(look);
        rewrite = rewrite || log_.fileBehind;
        if (write_ == Write::Nothing)
            return Step::Done;
        // Contacts go behind the records kept beyond the capacity once they
        // are written, and the store holds them before those: written whole.
        if (write_ == Write::Store || rewrite || log_.waiting == 0 || !log_.beyond.empty()) {
            if (write_ == Write::Contact && log_.waiting == 0 && !rewrite)
                return Step::Done;   // the contacts are in the file
            return rewriteStore();
        }
        // The file may have been replaced while it was read: written to as
        // it is now. Unread, it was found as left by the stamp of the file
        // open.
        bool asLeft = isOpen && !look.mark;
        if (!asLeft) {
            // Read by the look: as it was read while its stamp is the mark's.
            file.emplace(path_, true);
            FileStamp reopened;
            asLeft = log_.file.mark->settled && file->isOpen() && stampOfFile(file->fd(), reopened)
                     && reopened == log_.file.mark->stamp;
        }
        return appendWaiting(*file, asLeft, look.from == 0 && look.mark ? &look.bytes : nullptr);
    }

    Step appendBeforeTheFirstLoad()
    {
        const FileResult r = appendUnmarked(log_, path_);
        out_.fault = WriteFault::of(r);
        out_.wrote = bool(r);
        if (!r)
            notWritten();
        pending_.contact = false;
        return Step::Done;
    }

    Step rewriteStore()
    {
        const Written w = rewriteLog(log_, path_, failed_);
        out_.fault = WriteFault::of(failed_);
        if (w == Written::Changed && merged_ && write_ == Write::Store) {
            // The store no longer lines up with the file record for record:
            // the change is not taken to a file that changed once more.
            out_.fault = {WriteFault::KeptChanging, {}, 0};
            notWritten();
            return Step::Done;
        }
        if (w == Written::Changed)
            return Step::LookAgain;
        if (w == Written::Failed) {
            notWritten();
        } else {
            written();
            out_.rewrittenFromMemory = out_.rewrittenFromMemory || restored_;
        }
        return Step::Done;
    }

    Step appendWaiting(AppendFile& file, bool asLeft, const QByteArray* read)
    {
        const LogFileMark left = *log_.file.mark;
        const Appended appended = appendContact(log_, path_, file, asLeft, read, failed_);
        out_.fault = WriteFault::of(failed_);
        out_.wrote = out_.wrote || appended == Appended::Done || appended == Appended::Changed;
        switch (appended) {
        case Appended::Done:
            out_.appendedTo = left;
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
        const std::optional<LogFileMark> mark = log_.file.mark;
        log_.file.mark = look.mark ? look.mark : markOf(QByteArrayView(), FileStamp{}, false);
        const Written w = rewriteLog(log_, path_, failed_);
        out_.fault = WriteFault::of(failed_);
        if (w != Written::Done)
            log_.file.mark = mark;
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
    FileResult failed_;       // the last write's, as the system told it
    bool merged_ = false;     // a file that wins was taken in
    bool restored_ = false;   // with records it lost put back from the store
};

// What the operator is told of the copies' note (leaveCopyNote), once the
// lock is released: made before the lock, it goes after it.
struct ToldAfterTheLock {
    Station& station;
    NoteAside note;
    ~ToldAfterTheLock()
    {
        if (note.any())
            station.tell->noteSetAside(note);
    }
};

// Looks at "log.txt" under the lock, takes in what changed outside and
// writes what is pending; what this copy wrote is noted beside the file
// before the lock goes. The lock is one try that does not block (or, with
// lockWaitMs, waits that long on the program's clock): while another copy
// holds it, contacts and a change wait in the store, tried again as soon as
// it is free (LogWaits). A change that waits goes with the next write.
Outcome bringTogether(Station& station, const QString& path, Pending pending, Write write, int lockWaitMs = 0)
{
    LogStore& log = station.log;
    if (log.changeWaits) {
        write = Write::Store;
        pending.deletions.insert(pending.deletions.end(), log.deletedWaiting.begin(), log.deletedWaiting.end());
    }
    Bringing bringing(station, path, pending, write);
    ToldAfterTheLock aboutTheNote{station, {}};
    const LogLock lock(station.WorkDir, LogLock::Exclusive, station.platform.clock, lockWaitMs);
    log.file.heldBy = 0;
    if (lock.busy()) {
        const Outcome out = bringing.held(lock.holder());
        if (write == Write::Store) {
            log.changeWaits = true;
            log.deletedWaiting = std::move(pending.deletions);
            log.file.readBytes.reset();   // the store holds what the file does not
        }
        return out;
    }
    Outcome out;
    if (!lock.held()) {
        out = bringing.unlocked(lock.failure());
    } else {
        out = bringing.run();
        if (out.wrote && log.file.mark)
            aboutTheNote.note = leaveCopyNote(log.file, path, *log.file.mark, out.appendedTo);
    }
    if (write == Write::Store) {
        log.changeWaits = false;
        log.deletedWaiting.clear();
        if (!out.ok) {
            log.file.readBytes.reset();   // the store no longer holds what the file holds
            log.unsaved = true;
        }
    }
    return out;
}

// Tells the operator, with the lock released, what became of the file;
// changeNotStored: an edit or a deletion, undone when it failed.
void tell(Station& station, const QString& path, const Outcome& out, bool changeNotStored = false)
{
    if (out.notKept.any())
        station.tell->foundNotKept(out.notKept, changeNotStored);
    else if (out.fault.failed())
        station.tell->writeFailed(path, out.fault, changeNotStored);
    else if (out.rewrittenFromMemory)
        station.tell->rewrittenFromMemory(out.keptAs);
}

} // namespace


bool appendContactToLog(Station& station)
{
    LogStore& log = station.log;
    if (log.LogCount < 1 || log.LogCount > LogCapacity)
        return false;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    ++log.waiting;
    const Outcome out = bringTogether(station, path, {true, {}}, Write::Contact);
    tell(station, path, out);
    return true;
}


bool writeWaitingToLog(Station& station)
{
    LogStore& log = station.log;
    if (log.waiting <= 0 && !log.changeWaits)
        return false;
    const quint64 before = log.changes;
    const int waiting = log.waiting;
    const bool change = log.changeWaits;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    const Outcome out = bringTogether(station, path, {}, Write::Contact);
    // A change that waited: what became of it, as when it was made.
    if (change && !log.changeWaits)
        tell(station, path, out, true);
    return log.changes != before || log.waiting != waiting || change != log.changeWaits;
}

WriteFault replaceLogFile(Station& station, const QByteArray& data)
{
    const QString path = station.workFile(LogFileName);
    ToldAfterTheLock aboutTheNote{station, {}};
    const LogLock lock(station.WorkDir, LogLock::Exclusive);
    if (lock.busy())
        return {WriteFault::HeldByCopy, {}, lock.holder()};
    if (!lock.held())
        return {WriteFault::LockFailed, lock.failure()};
    const FileResult r = rewriteFile(path, data);
    if (r) {
        // The log it replaced goes, with the change that waited for it.
        station.log.changeWaits = station.log.readWaits = station.log.fileBehind = false;
        station.log.deletedWaiting.clear();
        station.log.file.heldBy = 0;   // the lock was free
    }
    FileStamp stamp;
    bool settled = false;
    if (r && settleWrittenPath(path, stamp, settled))
        aboutTheNote.note = leaveCopyNote(station.log.file, path, markOf(data, stamp, settled), std::nullopt);
    return WriteFault::of(r);
}

void closeLogFile(Station& station)
{
    LogStore& log = station.log;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    // Looked at under the lock as every write does, also with no contact
    // waiting: a file that lost contacts gets them back (the file as found
    // kept) before the backup is made of it.
    const Outcome out = bringTogether(station, path, {}, Write::Contact, CloseLockWaitMs);
    if (log.waiting == 0 && !log.changeWaits) {
        tell(station, path, out);
        backupLogFile(station);
        return;
    }
    // Still not in "log.txt": the whole log, theirs included, goes where a
    // backup goes, and the operator is told which contacts they are.
    LeftUnwritten left{path, {}, out.notKept, out.fault, {}, {}};
    if (out.heldBy != 0)
        left.why = {WriteFault::HeldByCopy, {}, out.heldBy};
    for (int i = firstWaiting(log); i <= log.LogCount; ++i)
        left.contacts.push_back(log.rec[size_t(i)]);
    left.backupFault = writeNewBackup(station, QString(), logImage(log), left.backup);
    station.tell->leftUnwritten(left);
}

bool takeInOutsideChanges(Station& station)
{
    LogStore& log = station.log;
    // The path names the working folder itself: no change of folder needed.
    const QString path = station.workFile(LogFileName);
    // One stat while the file is as this program left it.
    if (!log.file.mark)
        return false;
    const bool fromReplaced = takeInFromReplaced(log);
    const PathStamp now = stampOfPath(path);
    if (!fromReplaced && now.kind == PathStamp::File && log.file.mark->settled && now.stamp == log.file.mark->stamp)
        return false;
    const quint64 before = log.changes;
    // Records taken in from a file that was replaced are written at once:
    // until then they are only in memory and in a file that has no name.
    bringTogether(station, path, {}, fromReplaced ? Write::Contact : Write::Nothing);
    return fromReplaced || log.changes != before;
}

bool saveStore(Station& station, int deleted, const LogRecord* removed)
{
    LogStore& log = station.log;
    // The records may have been changed in the store before (an edit).
    ++log.changes;
    log.changedThisRun = true;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    fillFromBeyond(log);
    log.calls.rebuild(log.rec, log.LogCount);
    Pending pending;
    if (deleted > 0 && removed) {
        // Its place in the file: the deleted-th line of it that the store
        // still holds (deletions waiting for the lock are gone from it).
        int line = 0;
        for (int kept = 0;; ++line) {
            bool gone = false;
            for (const LogStore::Deleted& d : log.deletedWaiting)
                gone = gone || (log.changeWaits && d.line == line);
            if (!gone && ++kept == deleted)
                break;
        }
        pending.deletions.push_back({line, *removed});
    }
    const Outcome out = bringTogether(station, path, std::move(pending), Write::Store);
    if (!out.ok) {
        log.file.readBytes.reset();   // the store no longer holds what the file holds
        log.unsaved = true;
    }
    tell(station, path, out, true);
    return out.ok;
}


} // namespace zr
