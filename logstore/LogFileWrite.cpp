#include "logstore/LogFileWrite.h"

#include "logstore/Station.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {

namespace {

// The mark of "log.txt" once this program has written data to it whole
// (lines: the hash of each record of it): the file is read back, so that
// whatever else wrote to it meanwhile is seen at the next look rather than
// taken for the program's own bytes.
void noteFileWritten(LogStore& log, const QString& path, const QByteArray& data, std::vector<quint64>&& lines)
{
    log.file.lines = std::move(lines);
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
    log.file.mark = markOf(data, stamp, settled);
}

// How many files replaced by a rewrite stay open to be looked at.
constexpr size_t KeptReplacedFiles = 4;

// Keeps fd, opened on "log.txt" before a rewrite replaced it, when it is
// the file the store's mark describes: what it grows by from there on is
// another program's.
void keepReplaced(LogStore& log, int fd)
{
    struct stat st {};
    if (fd < 0)
        return;
    if (!log.file.mark || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || quint64(st.st_dev) != log.file.mark->stamp.device
        || quint64(st.st_ino) != log.file.mark->stamp.inode) {
        ::close(fd);
        return;
    }
    if (log.file.replacedFiles.size() >= KeptReplacedFiles)
        log.file.replacedFiles.erase(log.file.replacedFiles.begin());
    log.file.replacedFiles.push_back(std::make_shared<LogFileState::ReplacedFile>(fd, log.file.mark->stamp.size));
}

// Puts records that another writer put in "log.txt" into the store as
// records first, first + 1, ... (records from first on move up behind them),
// indexed, as one change; those past the capacity, and all of them while
// records are kept beyond it already, are kept beyond it (LogStore::beyond).
// How many went into the store.
int takeInRecords(LogStore& log, int first, std::vector<LogRecord>& records)
{
    const size_t fits = log.beyond.empty() ? std::min(records.size(), size_t(LogCapacity - log.LogCount)) : 0;
    for (size_t j = fits; j < records.size(); ++j)
        log.beyond.push_back(std::move(records[j]));
    records.resize(fits);
    const int indexed = log.calls.count();
    insertRecords(log, first, records);
    indexInserted(log, indexed, first, int(fits));
    if (!log.beyond.empty())
        noteLogFull(log);
    ++log.changes;
    return int(fits);
}

} // namespace

LogFileState::ReplacedFile::~ReplacedFile()
{
    if (fd >= 0)
        ::close(fd);
}

bool takeInFromReplaced(LogStore& log)
{
    bool any = false;
    for (const auto& kept : log.file.replacedFiles) {
        struct stat st {};
        if (::fstat(kept->fd, &st) != 0 || st.st_size <= kept->known)
            continue;
        QByteArray more(qsizetype(st.st_size - kept->known), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < more.size()) {
            const ssize_t n = ::pread(kept->fd, more.data() + got, size_t(more.size() - got), off_t(kept->known + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        more.truncate(got);
        // Whole lines only, each ended by its LF (a CR alone may be the first
        // half of a CR LF still being written): a line still being written
        // waits for the next look.
        const qsizetype end = more.lastIndexOf('\n') + 1;
        if (end == 0)
            continue;
        more.truncate(end);
        kept->known += end;
        std::vector<LogRecord> records;
        if (!readAppendedRecords(more, records)) {
            // Something among them is no record (a blank line, stray text):
            // the lines that are records are taken all the same.
            records.clear();
            for (qsizetype from = 0; from < end;) {
                const qsizetype to = more.indexOf('\n', from) + 1;
                std::vector<LogRecord> line;
                if (readAppendedRecords(QByteArrayView(more).sliced(from, to - from), line))
                    std::move(line.begin(), line.end(), std::back_inserter(records));
                from = to;
            }
            if (records.empty())
                continue;   // no records: nothing there for the log
        }
        // Before the contacts waiting, as contacts waiting themselves.
        log.waiting += takeInRecords(log, firstWaiting(log), records);
        log.changedThisRun = true;
        any = true;
    }
    return any;
}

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

// Writes records 1..LogCount, and the records kept beyond the capacity, as
// the whole of "log.txt". Records that another program appends meanwhile are
// written too, behind them, and taken in; a file changed otherwise meanwhile
// is left as it is (Changed: look again).
Written rewriteLog(LogStore& log, const QString& path, FileResult& error)
{
    std::vector<quint64> lines;
    QByteArray data = logImage(log, &lines);
    bool changed = false;
    if (log.afterLook)
        log.afterLook();
    // The file to be replaced, kept open once it is (keepReplaced).
    const int replaced = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    error = rewriteFileWithLastLook(path, data, [&](QByteArray& more) {
        Look again = lookAtLog(log.file, path);
        if (again.kind == Look::AsLeft)
            return true;
        const qsizetype left = log.file.mark->stamp.size;
        // With contacts waiting, records appended meanwhile belong before
        // them: the write starts over and its first look puts them there.
        if (again.kind == Look::Grown && log.waiting == 0) {
            for (const LogRecord& r : again.records)
                lines.push_back(recordHash(r));
            takeInAppended(log, again, log.LogCount + 1);
            more = again.bytes.sliced(left - again.from);
            data += more;
            return true;
        }
        changed = true;
        return false;
    });
    if (changed || !error) {
        if (replaced >= 0)
            ::close(replaced);
        return changed ? Written::Changed : Written::Failed;
    }
    keepReplaced(log, replaced);
    noteFileWritten(log, path, data, std::move(lines));
    noteLogWritten(log);
    log.fileBehind = false;
    return Written::Done;
}

// Appends the contacts waiting (records LogCount - waiting + 1..LogCount) as
// lines to "log.txt", found as LogFileState::mark describes it, in one write,
// and reads the file back from where the program left it (with asLeft, the
// lock and the file's stamp have shown that no other writer changed it;
// otherwise what comes before is told by the bytes the look read, read, or
// by its hash): whole records that
// another program appended before the lines or after them come in around
// the contacts. Lines written to a file that another program meanwhile moved
// away or replaced stay there, and the contacts wait (Moved: look again); a
// file changed otherwise meanwhile holds the contacts, and the rest is
// looked at again (Changed).
Appended appendContact(LogStore& log, const QString& path, AppendFile& file, bool asLeft, const QByteArray* read,
                       FileResult& error)
{
    const LogFileMark left = *log.file.mark;
    const int contact = firstWaiting(log);
    QByteArray line;
    std::vector<quint64> lines;   // of the contacts
    bool readsBack = log.file.readBytes && log.file.readCount == contact - 1 && log.file.readBytes->size == left.stamp.size;
    for (int i = contact; i <= log.LogCount; ++i) {
        const QByteArray one = logRecordLine(log.rec[size_t(i)]);
        lines.push_back(fileHash(one));
        line += one;
        readsBack = readsBack && readsBackAsIs(log.rec[size_t(i)]);
    }
    if (left.lastLineOpen)
        line.prepend("\r\n");
    if (log.afterLook)
        log.afterLook();
    // Still as the look found it, up to the write.
    FileStamp justBefore;
    asLeft = asLeft && stampOfFile(file.fd(), justBefore) && justBefore == left.stamp;
    qint64 end = 0;
    error = file.append(line, &end);
    if (!error) {
        // The flush failed, yet the line may be in the file, another
        // program's record behind it (the file is then not cut back): one
        // contact is one record, so it is taken as written (the failure
        // still reported), not kept waiting to be written again.
        QByteArray after;
        std::vector<LogRecord> others;
        const qsizetype at = file.readFrom(left.stamp.size, after) ? after.indexOf(line) : -1;
        if (at < 0 || (at > 0 && (left.lastLineOpen || !readAppendedRecords(QByteArrayView(after).first(at), others)))
            || (at + line.size() < after.size()
                && !readAppendedRecords(QByteArrayView(after).sliced(at + line.size()), others)))
            return Appended::Failed;
        end = left.stamp.size + at + line.size();
    }
    bool settled = false;
    const FileStamp stamp = settleWrittenFile(file.fd(), settled);
    const qsizetype was = left.stamp.size;
    QByteArray rest;
    if (asLeft) {
        asLeft = bool(file.readFrom(was, rest));
    } else if (read && read->size() >= was) {
        // Against the bytes the look read, whose hash it checked.
        asLeft = file.startsWith(QByteArrayView(*read).first(was), rest);
    } else {
        QByteArray all;
        asLeft = file.readAll(all) && all.size() >= was && fileHash(QByteArrayView(all).first(was)) == left.hash;
        if (asLeft)
            rest = all.sliced(was);
    }
    const PathStamp now = stampOfPath(path);
    if (now.kind != PathStamp::File || now.stamp.device != stamp.device || now.stamp.inode != stamp.inode)
        return Appended::Moved;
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
                               || readAppendedRecords(view.sliced(start + line.size()), after))
                           && log.LogCount + before.size() + after.size() <= size_t(LogCapacity);
    if (!asWritten) {
        // The contacts are in the file; what else changed is for the next look.
        log.file.lines.insert(log.file.lines.end(), lines.begin(), lines.end());
        FileStamp assumed = stamp;
        assumed.size = was + line.size();
        log.file.mark = markOfMore(left, line, assumed, false);
        log.file.readBytes.reset();
        indexAll(log);
        return Appended::Changed;
    }
    const bool indexed = log.calls.count() == contact - 1;
    const bool takenIn = !before.empty() || !after.empty();
    for (const LogRecord& r : before)
        log.file.lines.push_back(recordHash(r));
    log.file.lines.insert(log.file.lines.end(), lines.begin(), lines.end());
    for (const LogRecord& r : after)
        log.file.lines.push_back(recordHash(r));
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
    log.file.mark = markOfMore(left, rest, stamp, settled);
    if (readsBack) {
        log.file.readBytes = LogFileState::Bytes{log.file.mark->stamp.size, log.file.mark->hash};
        log.file.readCount = log.LogCount;
    } else {
        log.file.readBytes.reset();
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
        log.file.mark = markOf(bytes, stamp, settled);
        std::vector<LogRecord> records;
        log.file.lines.clear();
        if (readLogRecords(bytes, records, std::numeric_limits<int>::max()))
            for (const LogRecord& rec : records)
                log.file.lines.push_back(recordHash(rec));
    }
    log.file.readBytes.reset();
    log.changedThisRun = true;
    ++log.changes;
    log.waiting = 0;
    indexAll(log);
    return r;
}

void noteLogWritten(LogStore& log)
{
    if (!log.beyond.empty() || !log.file.mark) {
        log.file.readBytes.reset();   // the file holds more than the store
        return;
    }
    for (int i = 1; i <= log.LogCount; ++i)
        if (!readsBackAsIs(log.rec[size_t(i)])) {
            log.file.readBytes.reset();
            return;
        }
    log.file.readBytes = LogFileState::Bytes{log.file.mark->stamp.size, log.file.mark->hash};
    log.file.readCount = log.LogCount;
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
static WriteFault makeBackupFolder(const Station& station, const BackupName& name)
{
    if (station.DataDir.isEmpty())
        return {WriteFault::NoDataFolder, {}, 0};
    if (!QFileInfo(name.dir).isDir() && !QDir(station.DataDir).mkdir(QStringLiteral("BACKUP")))
        return {WriteFault::FolderNotMade, {}, 0};
    return {};
}

// Writes data to <DataDir>/BACKUP/yyyymmddhhnn.log (local time), creating the
// folder when missing; never over a backup already there (that minute's
// next free name, as writeNewBackup takes it). A failure is reported.
bool writeBackup(Station& station, const QByteArray& data)
{
    QString target;
    station.makeWorkDirCurrent();
    const WriteFault r = writeNewBackup(station, QString(), data, target);
    if (r.failed())
        station.tell->writeFailed(target, r, false);
    return !r.failed();
}

WriteFault writeNewBackup(Station& station, const QString& tail, const QByteArray& data, QString& target)
{
    const BackupName name = backupName(station);
    target = name.file(tail + QStringLiteral(".log"));
    WriteFault r = makeBackupFolder(station, name);
    for (int n = 2; !r.failed(); ++n) {
        r = WriteFault::of(writeNewFile(target, data));
        // Written, failed for another reason than the name, or out of names.
        if (!r.failed() || !QFileInfo::exists(target) || n > 999)
            break;
        r = {};
        target = name.file(QStringLiteral("%1-%2.log").arg(tail).arg(n));
    }
    station.makeWorkDirCurrent();
    return r;
}

void noteLogFull(LogStore& log)
{
    log.outside = {OutsideNote::LogFull, {}, {}, qsizetype(log.beyond.size())};
}

bool backupLogFile(Station& station, bool always)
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

// Takes the records that another program appended to "log.txt" into the
// store as records first, first + 1, ... (before the contacts waiting, or
// behind the store's records); those past the capacity, and all of them
// while records are kept beyond it already, are kept beyond it.
void takeInAppended(LogStore& log, Look& look, int first)
{
    for (const LogRecord& r : look.records)
        log.file.lines.push_back(recordHash(r));
    const QByteArrayView appended = QByteArrayView(look.bytes).sliced(log.file.mark->stamp.size - look.from);
    const int k = takeInRecords(log, first, look.records);
    // The bytes read so far and the lines taken in make the file now.
    if (log.beyond.empty() && log.file.readBytes && log.file.readCount == first - 1
        && log.file.readBytes->size == log.file.mark->stamp.size) {
        log.file.readBytes->append(appended);
        log.file.readCount += k;
    } else {
        log.file.readBytes.reset();
    }
    log.file.mark = look.mark;
}

} // namespace zr
