#include "logstore/LogFileWrite.h"

#include "logstore/LogBringTogether.h"

namespace zr {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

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

} // namespace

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
    QByteArray data = logImage(log) + log.beyond;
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
                               || readAppendedRecords(view.sliced(start + line.size()), after))
                           && log.LogCount + before.size() + after.size() <= size_t(LogCapacity);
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

} // namespace zr
