#include "logstore/OutsideChanges.h"

#include "logstore/Station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zr {

namespace {

// How long a copy waits for another copy's lock: a holder keeps it for one
// look and write, so only a program that stopped holds it this long.
constexpr qint64 LockWaitMs = 5000;
// Looks and writes in one operation while the file keeps changing under it.
constexpr int MaxLooks = 4;

qint64 monotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void sleepMs(int ms)
{
    const timespec t{0, long(ms) * 1000000L};
    nanosleep(&t, nullptr);
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

const QString NotStoredText = QStringLiteral("The change was not stored.");

const QString LogChangedOutsideText =
    QStringLiteral("The log file had been changed outside the program and was rewritten from memory.");

// What a look at "log.txt" found, against the bytes this program last read
// or wrote (LogStore::fileBytes, described by fileMark).
struct Look {
    enum Kind {
        AsLeft,   // those bytes
        Grown,    // those bytes, then whole records (records)
        Wins,     // changed otherwise, still a log of at least as many records
                  // (records: all of the file's; base: those of the bytes left)
        Lost,     // missing, unreadable, cut, lost records or no longer a log
    } kind = AsLeft;
    QByteArray bytes;                  // the file as read, when it was read
    std::optional<LogFileMark> mark;   // of bytes
    std::vector<LogRecord> records;
    std::vector<LogRecord> base;
    QString unread;                    // Lost: why the file that is there could not be read
};

// Reads "log.txt" as found. A last line without its line end where the
// program left none is read again after a moment or two: another program
// may be writing it.
FileResult readAsFound(const QString& path, const LogFileMark& left, QByteArray& bytes, FileStamp& stamp,
                       bool& settled)
{
    for (int tries = 0;; ++tries) {
        const FileResult r = readFileStamped(path, bytes, stamp, settled);
        if (!r || tries == 2 || bytes.isEmpty() || isLineEnd(bytes.back())
            || (left.lastLineOpen && bytes.size() == left.stamp.size))
            return r;
        sleepMs(2);
    }
}

// Whether bytes start with what the program left in the file.
bool startsAsLeft(const LogStore& log, QByteArrayView bytes)
{
    const qsizetype left = log.fileMark->stamp.size;
    if (bytes.size() < left)
        return false;
    if (log.fileBytes.size() == left)
        return bytes.first(left) == QByteArrayView(log.fileBytes);
    return fileHash(bytes.first(left)) == log.fileMark->hash;
}

// Whether bytes read as a log that a line can be appended to: whole records
// whose fields hold no line break (no quote left open across a line), ending
// so that a line written after them (after a line end, when they have none)
// reads as one more record and leaves theirs as they are. records then
// holds them.
bool readsAsALog(const QByteArray& bytes, std::vector<LogRecord>& records)
{
    if (!readLogRecords(bytes, records))
        return false;
    for (const LogRecord& r : records)
        if (holdsLineBreak(r))
            return false;
    if (records.empty())
        return bytes.trimmed().isEmpty();
    const QByteArray line = logRecordLine(LogRecord{});
    const QByteArray tried = bytes + (isLineEnd(bytes.back()) ? QByteArray() : QByteArray("\r\n")) + line;
    std::vector<LogRecord> more;
    return readLogRecords(tried, more) && more.size() == records.size() + 1
           && logRecordLine(more.back()) == line
           && logRecordLine(more[more.size() - 2]) == logRecordLine(records.back())
           && !holdsLineBreak(more[more.size() - 2]);
}

// Looks at "log.txt": one stat tells a file left as it was (or, with
// opened, the stamp of the file opened to write to); otherwise its bytes are
// read and compared with what the program left. Nothing is known before the
// first load: the file counts as left as it was then.
Look lookAtLog(const LogStore& log, const QString& path, const FileStamp* opened = nullptr)
{
    Look look;
    if (!log.fileMark)
        return look;
    const LogFileMark& left = *log.fileMark;
    if (opened && left.settled && *opened == left.stamp)
        return look;
    const PathStamp now = stampOfPath(path);
    if (now.kind == PathStamp::Missing) {
        if (left.stamp.size != 0)
            look.kind = Look::Lost;
        return look;
    }
    if (now.kind == PathStamp::File && left.settled && now.stamp == left.stamp)
        return look;
    FileStamp stamp;
    bool settled = false;
    if (const FileResult r = readAsFound(path, left, look.bytes, stamp, settled); !r) {
        look.kind = Look::Lost;
        look.unread = r.error;
        return look;
    }
    const QByteArrayView bytes(look.bytes);
    if (startsAsLeft(log, bytes)) {
        look.mark = markOf(bytes, left.stamp.size, left.hash, stamp, settled);
        if (bytes.size() == left.stamp.size)
            return look;
        // After a last line without its line end, what follows would join it.
        if (!left.lastLineOpen && readAppendedRecords(bytes.sliced(left.stamp.size), look.records)) {
            look.kind = Look::Grown;
            return look;
        }
    }
    look.mark = markOf(bytes, stamp, settled);
    look.kind = readsAsALog(look.bytes, look.records) && readLogRecords(log.fileBytes, look.base)
                        && look.records.size() >= look.base.size()
                    ? Look::Wins
                    : Look::Lost;
    return look;
}

// What the store holds that "log.txt" does not: the contacts waiting
// (LogStore::waiting, the contact being logged the last of them), the
// record deleted (its number before it went), and the records changed since
// the file was last read or written.
struct Pending {
    bool contact = false;   // record LogCount, being logged: not yet indexed nor counted
    int deleted = 0;
};

// The first of the records that "log.txt" lacks at the store's end.
int firstWaiting(const LogStore& log) { return log.LogCount - log.waiting + 1; }

// Puts records into the store as records first, first + 1, ...; the
// records from first on move up behind them.
void insertRecords(LogStore& log, int first, std::vector<LogRecord>& records)
{
    const int k = int(records.size());
    for (int i = log.LogCount; i >= first; --i)
        log.rec[size_t(i + k)] = std::move(log.rec[size_t(i)]);
    for (int j = 0; j < k; ++j)
        log.rec[size_t(first + j)] = std::move(records[size_t(j)]);
    log.LogCount += k;
}

// Brings the call index up to records 1..LogCount.
void indexAll(LogStore& log)
{
    if (log.calls.count() == log.LogCount - 1)
        log.calls.add(log.rec[size_t(log.LogCount)], log.LogCount);
    else if (log.calls.count() != log.LogCount)
        log.calls.rebuild(log.rec, log.LogCount);
}

// Keeps the call index, which held indexed records, in step once k records
// were put in as records first.. : they are added behind the index's end;
// records it held from first on moved up, so it is built again.
void indexInserted(LogStore& log, int indexed, int first, int k)
{
    if (indexed == first - 1)
        for (int j = 0; j < k; ++j)
            log.calls.add(log.rec[size_t(first + j)], first + j);
    else if (indexed >= first)
        log.calls.rebuild(log.rec, indexed + k);
}

// Takes the records that another program appended to "log.txt" into the
// store as records first, first + 1, ... (before the contact being logged,
// or behind the store's records). False, with the store as it was, when it
// cannot hold them all.
bool takeInAppended(LogStore& log, Look& look, int first)
{
    const int k = int(look.records.size());
    if (log.LogCount + k > LogCapacity)
        return false;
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
// version goes there.
TakenIn takeInFileAsFound(LogStore& log, Look& look, const Pending& pending)
{
    TakenIn out;
    std::vector<LogRecord>& file = look.records;
    const std::vector<LogRecord>& base = look.base;
    const auto keep = [&out](const LogRecord& r) { out.replaced += logRecordLine(r); };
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
        const QByteArray was = logRecordLine(base[b]);
        const QByteArray now = logRecordLine(mine);
        const QByteArray found = logRecordLine(file[b]);
        if (now == was) {
            if (found != now)
                keep(mine);
            continue;
        }
        if (found != was && found != now)
            keep(file[b]);
        file[b] = mine;
        out.rewrite = true;
    }
    if (pending.deleted > 0 && size_t(pending.deleted) <= base.size()) {
        const size_t d = size_t(pending.deleted - 1);
        if (logRecordLine(file[d]) != logRecordLine(base[d]))
            keep(file[d]);
        file.erase(file.begin() + qsizetype(d));
        out.rewrite = true;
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

// The mark of "log.txt" once this program has written data to it whole:
// the file is read back, so that whatever else wrote to it meanwhile is seen
// at the next look rather than taken for the program's own bytes.
void noteFileWritten(LogStore& log, const QString& path, const QByteArray& data)
{
    log.fileBytes = data;
    FileStamp stamp;
    bool settled = false;
    bool asWritten = false;
    {
        AppendFile file(path);
        QByteArray rest;
        if (file.isOpen()) {
            stamp = settleWrittenFile(file.fd(), settled);
            asWritten = file.startsWith(data, rest) && rest.isEmpty();
        }
    }
    if (!asWritten) {
        stamp.size = data.size();
        settled = false;
    }
    log.fileMark = markOf(data, stamp, settled);
}

enum class Written { Done, Failed, Changed };

// Writes records 1..LogCount as the whole of "log.txt". Records that another
// program appends meanwhile are written too, behind them, and taken in; a
// file changed otherwise meanwhile is left as it is (Changed: look again).
Written rewriteLog(LogStore& log, const QString& path, FileResult& error)
{
    QByteArray data = logImage(log);
    bool changed = false;
    if (log.afterLook)
        log.afterLook();
    error = rewriteFileWithLastLook(path, data, [&](QByteArray& more) {
        Look again = lookAtLog(log, path);
        if (again.kind == Look::AsLeft)
            return true;
        const qsizetype left = log.fileMark->stamp.size;
        // With contacts waiting, records appended meanwhile belong before
        // them: the write starts over and its first look puts them there.
        if (again.kind == Look::Grown && log.waiting == 0 && takeInAppended(log, again, log.LogCount + 1)) {
            more = again.bytes.sliced(left);
            data += more;
            return true;
        }
        changed = true;
        return false;
    });
    if (changed)
        return Written::Changed;
    if (!error)
        return Written::Failed;
    noteFileWritten(log, path, data);
    noteLogWritten(log);
    return Written::Done;
}

enum class Appended { Done, Failed, Moved, Changed };

// Appends the contacts waiting (records LogCount - waiting + 1..LogCount) as
// lines to "log.txt", found as LogStore::fileBytes holds it, in one write,
// and reads the file back: whole records that another program appended
// before the lines or after them come in around the contacts. The lines
// written to a file that another program meanwhile moved away or replaced
// are taken back out of it (Moved: look again); a file changed otherwise
// meanwhile holds the contacts, and the rest is looked at again (Changed).
Appended appendContact(LogStore& log, const QString& path, AppendFile& file, FileResult& error)
{
    const LogFileMark left = *log.fileMark;
    const int contact = firstWaiting(log);
    QByteArray line;
    bool readsBack = log.readBytes && log.readCount == contact - 1 && log.readBytes->size == left.stamp.size;
    for (int i = contact; i <= log.LogCount; ++i) {
        line += logRecordLine(log.rec[size_t(i)]);
        readsBack = readsBack && readsBackAsIs(log.rec[size_t(i)]);
    }
    if (left.lastLineOpen)
        line.prepend("\r\n");
    if (log.afterLook)
        log.afterLook();
    qint64 end = 0;
    error = file.append(line, &end);
    if (!error)
        return Appended::Failed;
    bool settled = false;
    const FileStamp stamp = settleWrittenFile(file.fd(), settled);
    // The file read back: what the program left, then the rest.
    const qsizetype was = left.stamp.size;
    QByteArray rest;
    const bool asLeft = log.fileBytes.size() == was && file.startsWith(log.fileBytes, rest);
    const PathStamp now = stampOfPath(path);
    if (now.kind != PathStamp::File || now.stamp.device != stamp.device || now.stamp.inode != stamp.inode) {
        if (asLeft && end == was + rest.size() && rest.endsWith(line))
            file.cutBack(end - line.size());
        return Appended::Moved;
    }
    log.changedThisRun = true;
    ++log.changes;
    log.waiting = 0;
    const QByteArrayView view(rest);
    const qsizetype start = end - line.size() - was;   // of the line in rest
    std::vector<LogRecord> before, after;
    const bool asWritten = asLeft && start >= 0 && start + line.size() <= view.size()
                           && view.sliced(start, line.size()) == QByteArrayView(line)
                           && (start == 0 || (!left.lastLineOpen && readAppendedRecords(view.first(start), before)))
                           && (start + line.size() == view.size()
                               || readAppendedRecords(view.sliced(start + line.size()), after));
    if (!asWritten) {
        // The contact is in the file; what else changed is for the next look.
        log.fileBytes += line;
        FileStamp assumed = stamp;
        assumed.size = log.fileBytes.size();
        log.fileMark = markOf(log.fileBytes, was, left.hash, assumed, false);
        log.readBytes.reset();
        indexAll(log);
        return Appended::Changed;
    }
    const bool indexed = log.calls.count() == contact - 1;
    const bool takenIn = !before.empty() || !after.empty();
    insertRecords(log, contact, before);
    insertRecords(log, log.LogCount + 1, after);
    if (indexed)
        for (int i = contact; i <= log.LogCount; ++i)
            log.calls.add(log.rec[size_t(i)], i);
    else if (before.empty())
        indexAll(log);
    else
        log.calls.rebuild(log.rec, log.LogCount);   // records it held moved up
    if (takenIn)
        ++log.changes;
    log.fileBytes += rest;
    log.fileMark = markOf(log.fileBytes, was, left.hash, stamp, settled);
    if (readsBack) {
        log.readBytes = LogStore::Bytes{log.fileBytes.size(), log.fileMark->hash};
        log.readCount = log.LogCount;
    } else {
        log.readBytes.reset();
    }
    return Appended::Done;
}

// Appends the contacts waiting before the first load, with nothing known of
// the file: it is read once afterwards.
FileResult appendUnmarked(LogStore& log, const QString& path)
{
    AppendFile file(path, true);
    QByteArray bytes;
    QByteArray line;
    for (int i = firstWaiting(log); i <= log.LogCount; ++i)
        line += logRecordLine(log.rec[size_t(i)]);
    if (file.readAll(bytes) && !bytes.isEmpty() && !isLineEnd(bytes.back()))
        line.prepend("\r\n");
    const FileResult r = file.append(line);
    if (!r)
        return r;
    bool settled = false;
    const FileStamp stamp = settleWrittenFile(file.fd(), settled);
    if (file.readAll(bytes)) {
        log.fileMark = markOf(bytes, stamp, settled);
        log.fileBytes = bytes;
    }
    log.readBytes.reset();
    log.changedThisRun = true;
    ++log.changes;
    log.waiting = 0;
    indexAll(log);
    return r;
}

// What is written once the look has taken in what changed outside.
enum class Write {
    Nothing,   // a look before a duplicate check
    Contact,   // the contacts waiting (the one being logged the last), appended
    Store,     // records 1..LogCount, after an edit or a deletion
};

// What an operation tells the operator once the lock is released.
struct Outcome {
    bool ok = true;
    bool rewrittenFromMemory = false;
    QString keptAs;      // the file as found, kept before it was rewritten from memory
    QString notKept;     // the message: the file as found could not be kept
    FileResult failed;   // a write that failed
};

// Looks at "log.txt" under the lock, takes in what changed outside and
// writes what is pending. Contacts that are not written wait in the store.
Outcome bringTogether(Station& station, const QString& path, Pending pending, Write write)
{
    LogStore& log = station.log;
    Outcome out;
    // The contact being logged is in the store to stay, written or waiting.
    const auto logged = [&] {
        if (pending.contact) {
            log.changedThisRun = true;
            ++log.changes;
            pending.contact = false;
        }
        indexAll(log);
    };
    // The store, the contacts waiting with it, is on the disk.
    const auto written = [&] {
        logged();
        log.waiting = 0;
    };
    // The contacts waiting stay in the store; a change is not stored.
    const auto notWritten = [&] {
        logged();
        if (write == Write::Store)
            out.ok = false;
    };
    // The file as found is kept, then the store written whole.
    const auto rewriteFromMemory = [&](const Look& look) -> bool {
        if (write == Write::Nothing)
            return true;   // left for the next write, without a word
        if (!keepFoundLog(station, path, look, out.keptAs, out.notKept)) {
            notWritten();
            return true;
        }
        // Written over the file as found (a missing one as an empty one),
        // unless it changes again meanwhile.
        const std::optional<LogFileMark> mark = log.fileMark;
        const QByteArray bytes = log.fileBytes;
        log.fileMark = look.mark ? look.mark : markOf(QByteArrayView(), FileStamp{}, false);
        log.fileBytes = look.bytes;
        const Written w = rewriteLog(log, path, out.failed);
        if (w != Written::Done) {
            log.fileMark = mark;
            log.fileBytes = bytes;
        }
        if (w == Written::Changed)
            return false;
        if (w == Written::Failed) {
            notWritten();
            return true;
        }
        written();
        out.rewrittenFromMemory = true;
        return true;
    };

    const LogLock lock(station.WorkDir, LogLock::Exclusive);
    for (int looks = 0; looks < MaxLooks; ++looks) {
        if (write == Write::Contact && log.waiting > 0 && !log.fileMark) {
            out.failed = appendUnmarked(log, path);
            if (!out.failed)
                notWritten();
            pending.contact = false;
            return out;
        }
        std::optional<AppendFile> file;
        FileStamp opened;
        bool isOpen = false;
        if (write == Write::Contact && log.waiting > 0) {
            file.emplace(path);
            isOpen = file->isOpen() && stampOfFile(file->fd(), opened);
        }
        Look look = lookAtLog(log, path, isOpen ? &opened : nullptr);
        bool rewrite = false;
        if (look.kind == Look::Lost || !takeIn(station, look, pending, rewrite)) {
            if (rewriteFromMemory(look))
                return out;
            continue;
        }
        if (write == Write::Nothing)
            return out;
        if (write == Write::Store || rewrite || log.waiting == 0) {
            if (write == Write::Contact && log.waiting == 0 && !rewrite)
                return out;   // the contacts are in the file
            const Written w = rewriteLog(log, path, out.failed);
            if (w == Written::Changed)
                continue;
            if (w == Written::Failed)
                notWritten();
            else
                written();
            return out;
        }
        // The file may have been replaced while it was read: written to as it is now.
        if (look.mark || !isOpen)
            file.emplace(path, true);
        switch (appendContact(log, path, *file, out.failed)) {
        case Appended::Done:
            return out;
        case Appended::Failed:
            notWritten();
            return out;
        case Appended::Moved:
            break;
        case Appended::Changed:
            pending.contact = false;
            break;
        }
    }
    // The file kept changing under every look.
    if (write != Write::Nothing && (log.waiting > 0 || write == Write::Store)) {
        out.failed = {false, QStringLiteral("The file kept changing while it was written.")};
        notWritten();
    }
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

LogLock::LogLock(const QString& folder, Kind kind)
{
    fd_ = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    const int op = (kind == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const qint64 until = monotonicMs() + LockWaitMs;
    for (;;) {
        if (::flock(fd_, op) == 0) {
            held_ = true;
            return;
        }
        // A folder that takes no lock (some network file systems) is
        // written without one.
        if ((errno != EWOULDBLOCK && errno != EINTR) || monotonicMs() >= until)
            return;
        sleepMs(1);
    }
}

LogLock::~LogLock()
{
    if (fd_ >= 0)
        ::close(fd_);   // releases the lock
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
    return log.waiting == 1 ? QStringLiteral("1 contact waits to be written to log.txt.")
                            : QStringLiteral("%1 contacts wait to be written to log.txt.").arg(log.waiting);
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
    const QString why = !out.notKept.isEmpty() ? out.notKept : out.failed.error;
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
