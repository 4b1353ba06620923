#include "logstore/LogStore.h"

#include "logstore/Station.h"
#include "logstore/SafeFile.h"
#include "logstore/SeqFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>

namespace zr {

QByteArray logRecordLine(const LogRecord& r)
{
    SeqWriter w;
    w.text(r.LogCall).text(r.LogRstSent).text(r.LogRstRcvd).text(r.LogSpc).text(r.LogCounty);
    w.text(r.LogStateOverride).text(r.LogCountySent);
    w.text(r.LogSpare8).text(r.LogSpare9).text(r.LogSpare10).text(r.LogSpare11);
    w.text(r.LogDate).text(r.LogTime).text(r.LogMode).text(r.LogBand);
    w.number(r.LogSpareNumber);
    w.text(r.LogSpare17).text(r.LogSpare18).text(r.LogFreq);
    w.endLine();
    return w.bytes();
}

LogSlots::LogSlots(const LogSlots& other)
{
    blocks_.reserve(other.blocks_.size());
    for (const auto& block : other.blocks_) {
        blocks_.push_back(std::make_unique<LogRecord[]>(BlockSize));
        std::copy(block.get(), block.get() + BlockSize, blocks_.back().get());
    }
}

LogSlots& LogSlots::operator=(const LogSlots& other)
{
    if (this != &other)
        *this = LogSlots(other);
    return *this;
}

void LogSlots::grow(size_t block)
{
    while (blocks_.size() <= block)
        blocks_.push_back(std::make_unique<LogRecord[]>(BlockSize));
}

const LogRecord& LogSlots::emptyRecord()
{
    static const LogRecord empty;
    return empty;
}

namespace {

// A text field from its item: a quoted item's bytes are the text; a bare
// item is trimmed as SeqReader::next() trims it.
QString fieldText(const SeqSpan& item)
{
    const QString text = QString::fromLatin1(item.bytes);
    return item.quoted ? text : text.trimmed();
}

// The texts read lately in each column of the file. Most columns repeat a
// few texts from record to record (mode, band, date, state, county sent,
// reports): a field equal to one of its column's recent texts shares that
// text's buffer instead of holding a copy. A column whose texts hardly
// repeat (calls, times) is no longer searched after a few records.
class RepeatedTexts {
public:
    void assign(int column, QString& field, const SeqSpan& item)
    {
        Column& c = columns_[size_t(column)];
        if (c.off || !item.quoted || item.bytes.isEmpty()) {
            field = fieldText(item);
            return;
        }
        const QLatin1String text(item.bytes.data(), item.bytes.size());
        ++c.searched;
        for (const QString& recent : c.recent)
            if (recent.size() == text.size() && recent == text) {
                field = recent;
                return;
            }
        field = fieldText(item);
        c.recent[c.next++ % c.recent.size()] = field;
        // Searched for the first records, then only while most are found.
        if (++c.misses * 2 > c.searched && c.searched >= 32)
            c.off = true;
    }

private:
    struct Column {
        std::array<QString, 16> recent;
        size_t next = 0;
        int misses = 0, searched = 0;
        bool off = false;
    };
    std::array<Column, LogFieldCount> columns_;
};

// Reads the nineteen items of one record into r; false when the data ends
// first (r then holds the items read).
bool readRecord(SeqReader& in, LogRecord& r, RepeatedTexts* shared = nullptr)
{
    QString* const fields[] = {&r.LogCall,   &r.LogRstSent,       &r.LogRstRcvd,    &r.LogSpc,
                               &r.LogCounty, &r.LogStateOverride, &r.LogCountySent, &r.LogSpare8,
                               &r.LogSpare9, &r.LogSpare10,       &r.LogSpare11,    &r.LogDate,
                               &r.LogTime,   &r.LogMode,          &r.LogBand,       nullptr,
                               &r.LogSpare17, &r.LogSpare18,      &r.LogFreq};
    for (int column = 0; column < LogFieldCount; ++column) {
        const auto item = in.nextSpan();
        if (!item)
            return false;
        if (!fields[column])
            r.LogSpareNumber = SeqReader::numberValue(*item);
        else if (shared)
            shared->assign(column, *fields[column], *item);
        else
            *fields[column] = fieldText(*item);
    }
    return true;
}

template <class Slots>
int readLogIntoSlots(const QByteArray& data, Slots& into)
{
    const int capacity = std::min(LogCapacity, int(into.size()) - 1);
    SeqReader in(data);
    RepeatedTexts shared;
    int n = 0;
    while (!in.atEnd()) {
        if (n >= capacity || !readRecord(in, into[size_t(n + 1)], &shared))
            return -1;
        ++n;
    }
    return n;
}

} // namespace

bool readLogRecords(const QByteArray& data, std::vector<LogRecord>& records)
{
    records.clear();
    SeqReader in(data);
    while (!in.atEnd()) {
        if (int(records.size()) == LogCapacity)
            return false;
        LogRecord r;
        if (!readRecord(in, r))
            return false;
        records.push_back(std::move(r));
    }
    return true;
}

int readLogInto(const QByteArray& data, LogSlots& into) { return readLogIntoSlots(data, into); }

int readLogInto(const QByteArray& data, std::vector<LogRecord>& into) { return readLogIntoSlots(data, into); }

// Whether the record's line reads back as the record itself: the line
// leaves out double quotes and line breaks, and holds Latin-1 letters only.
static bool readsBackAsIs(const LogRecord& r)
{
    for (const QString* field :
         {&r.LogCall, &r.LogRstSent, &r.LogRstRcvd, &r.LogSpc, &r.LogCounty, &r.LogStateOverride,
          &r.LogCountySent, &r.LogSpare8, &r.LogSpare9, &r.LogSpare10, &r.LogSpare11, &r.LogDate,
          &r.LogTime, &r.LogMode, &r.LogBand, &r.LogSpare17, &r.LogSpare18, &r.LogFreq})
        for (const QChar c : *field)
            if (c.unicode() > 0xff || c == u'"' || c == u'\r' || c == u'\n')
                return false;
    return std::isfinite(r.LogSpareNumber);
}

// "log.txt" now holds data, written whole from records 1..LogCount: a reload
// may keep the store when every record reads back from its line as it is.
static void noteLogWritten(LogStore& log, const QByteArray& data)
{
    for (int i = 1; i <= log.LogCount; ++i)
        if (!readsBackAsIs(log.rec[size_t(i)])) {
            log.readBytes.reset();
            return;
        }
    log.readBytes = LogStore::Bytes{};
    log.readBytes->append(data);
    log.readCount = log.LogCount;
}

// Records 1..LogCount as the lines of "log.txt".
static QByteArray logImage(const LogStore& log)
{
    QByteArray data;
    data.reserve(qsizetype(log.LogCount) * 64);
    for (int i = 1; i <= log.LogCount; ++i)
        data.append(logRecordLine(log.rec[i]));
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
// folder when missing; a failure is reported.
static bool writeBackup(Station& station, const QByteArray& data)
{
    const BackupName name = backupName(station);
    const QString target = name.file(QStringLiteral(".log"));
    station.makeWorkDirCurrent();
    FileResult r = makeBackupFolder(station, name);
    if (r)
        r = rewriteFile(target, data);
    station.makeWorkDirCurrent();
    if (!r)
        reportWriteFailure(station, target, r.error);
    return bool(r);
}

// Whether "log.txt", found with stamp, still holds the bytes the store was
// read from or written to without reading them: the mark describes those
// bytes, and a settled mark with the same stamp means an unchanged file.
static bool unchangedSinceMarked(const LogStore& log, const FileStamp& stamp)
{
    return log.fileMark && log.fileMark->settled && log.fileMark->stamp == stamp && log.readBytes
           && log.fileMark->hash == log.readBytes->hash && log.fileMark->stamp.size == log.readBytes->size;
}

bool LoadLog(Station& station)
{
    station.makeWorkDirCurrent();
    LogStore& log = station.log;

    // A file left as the store's records were last read or written: one
    // stat tells it (a band or mode change reloads an unchanged log).
    const PathStamp now = stampOfPath(station.workFile(LogFileName));
    if (now.kind == PathStamp::File && log.LogCount == log.readCount && unchangedSinceMarked(log, now.stamp)) {
        if (log.LoadedLogCount == 0)
            log.LoadedLogCount = float(log.LogCount);
        return true;
    }
    // The records go into slots of their own; only a file read whole
    // replaces the store's records.
    QByteArray data;
    FileStamp stamp;
    bool settled = false;
    const bool isRead = bool(readFileStamped(station.workFile(LogFileName), data, stamp, settled));
    if (isRead && log.readBytes && log.LogCount == log.readCount && data.size() == log.readBytes->size
        && (unchangedSinceMarked(log, stamp) || fileHash(data) == log.readBytes->hash)) {
        // The store already holds these records (a band or mode change
        // reloads an unchanged log). The mark describes these bytes already:
        // only the stamp is new (a file written anew with the same bytes).
        if (log.fileMark && log.fileMark->stamp.size == data.size()) {
            log.fileMark->stamp = stamp;
            log.fileMark->settled = settled;
        } else {
            log.fileMark = markOf(data, stamp, settled);
        }
        if (log.LoadedLogCount == 0)
            log.LoadedLogCount = float(log.LogCount);
        return true;
    }
    LogSlots read;
    const int n = isRead ? readLogInto(data, read) : -1;
    if (n < 0) {
        // The records in memory may now be the only copy of the log.
        if (log.LogCount > 0)
            writeBackup(station, logImage(log));
        station.platform.dialogs->unaskedMessage(nullptr, QStringLiteral("Error opening file."),
                                                 QStringLiteral("File Error"));
        station.exitProgram(1);
        return false;
    }

    // The slots read before go; the new ones hold no record above the new
    // count.
    log.rec.swap(read);
    read.clear();
    log.LogCount = n;
    log.fileMark = markOf(data, stamp, settled);
    if (log.LoadedLogCount == 0)
        log.LoadedLogCount = float(n);
    log.calls.rebuild(log.rec, n);
    log.readBytes = LogStore::Bytes{data.size(), log.fileMark->hash};
    log.readCount = n;
    ++log.changes;
    return true;
}

void reportWriteFailure(Station& station, const QString& path, const QString& error)
{
    if (station.platform.beeper)
        station.platform.beeper->beep();
    station.platform.dialogs->unaskedMessage(
        nullptr, QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(path), error),
        QStringLiteral("Unable to write file."), MsgButtons::Ok, MsgIcon::Critical);
}

// Whether the file's last line has no line end (a file another program
// wrote); an appended line then needs one before it.
static bool lastLineIsOpen(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || !f.seek(f.size() - 1))
        return false;
    char c = 0;
    return f.getChar(&c) && c != '\n' && c != '\r';
}

// Closes the message when an edit or a deletion could not be written.
static const QString NotStoredText = QStringLiteral("The change was not stored.");

const QString LogChangedOutsideText =
    QStringLiteral("The log file had been changed outside the program and was rewritten from memory.");

// Whether a line end closes the record before it.
static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether a text field holds a line break (a quoted item that ran on past its
// line, or to the end of the data for want of its closing quote).
static bool holdsLineBreak(const LogRecord& r)
{
    for (const QString* field :
         {&r.LogCall, &r.LogRstSent, &r.LogRstRcvd, &r.LogSpc, &r.LogCounty, &r.LogStateOverride,
          &r.LogCountySent, &r.LogSpare8, &r.LogSpare9, &r.LogSpare10, &r.LogSpare11, &r.LogDate,
          &r.LogTime, &r.LogMode, &r.LogBand, &r.LogSpare17, &r.LogSpare18, &r.LogFreq})
        if (field->contains(u'\r') || field->contains(u'\n'))
            return true;
    return false;
}

// Reads what another program appended after a whole line of "log.txt": whole
// records only, one a line, each line ended, no empty line, so that they read
// as a reading of the whole file reads them and a line appended after them
// starts a record of its own. False for anything else (a line cut short,
// text that is no record).
static bool readAppendedRecords(const QByteArray& bytes, std::vector<LogRecord>& records)
{
    records.clear();
    SeqReader in(bytes);
    while (in.position() < bytes.size()) {
        if (isLineEnd(bytes.at(in.position())))
            return false;
        LogRecord r;
        if (!readRecord(in, r) || !isLineEnd(bytes.at(in.position() - 1)) || holdsLineBreak(r))
            return false;
        records.push_back(std::move(r));
    }
    return !records.empty();
}

// What became of "log.txt" since this program last read or wrote it.
struct FoundLog {
    enum Kind { Unchanged, Appended, Changed } kind = Unchanged;
    QByteArray appended;              // Appended: the bytes after what the program left
    std::vector<LogRecord> records;   // Appended: the records they hold
    std::optional<LogFileMark> mark;  // the file as read, when it had to be read

    static FoundLog of(Kind k)
    {
        FoundLog f;
        f.kind = k;
        return f;
    }
};

// Looks at "log.txt": one stat tells a file left as it was; otherwise its
// bytes are read and compared with what the program left (a file only
// touched, or written anew with the same bytes, is unchanged). Nothing is
// known before the first load: the file counts as unchanged then.
static FoundLog examineLogFile(const LogStore& log, const QString& path)
{
    if (!log.fileMark)
        return {};
    const LogFileMark& left = *log.fileMark;
    const PathStamp now = stampOfPath(path);
    if (now.kind == PathStamp::Missing)
        return FoundLog::of(left.stamp.size == 0 ? FoundLog::Unchanged : FoundLog::Changed);
    if (now.kind == PathStamp::File && left.settled && now.stamp == left.stamp)
        return {};
    QByteArray bytes;
    FileStamp stamp;
    bool settled = false;
    if (!readFileStamped(path, bytes, stamp, settled) || bytes.size() < left.stamp.size)
        return FoundLog::of(FoundLog::Changed);
    const QByteArrayView view(bytes);
    const quint64 leftHash = fileHash(view.first(left.stamp.size));
    if (leftHash != left.hash)
        return FoundLog::of(FoundLog::Changed);
    FoundLog found;
    found.mark = markOf(view, left.stamp.size, leftHash, stamp, settled);
    if (bytes.size() == left.stamp.size)
        return found;
    // After a last line without its line end, what follows would join it.
    found.appended = bytes.sliced(left.stamp.size);
    if (left.lastLineOpen || !readAppendedRecords(found.appended, found.records))
        return FoundLog::of(FoundLog::Changed);
    found.kind = FoundLog::Appended;
    return found;
}

// Takes the records that another program appended to "log.txt" into the
// store as records first, first + 1, ...; the records from first on (the
// contact being logged) move up behind them. False, with the store as it
// was, when it cannot hold them all.
static bool takeInAppended(LogStore& log, FoundLog& found, int first)
{
    const int k = int(found.records.size());
    if (log.LogCount + k > LogCapacity)
        return false;
    for (int i = log.LogCount; i >= first; --i)
        log.rec[size_t(i + k)] = std::move(log.rec[size_t(i)]);
    for (int j = 0; j < k; ++j)
        log.rec[size_t(first + j)] = std::move(found.records[size_t(j)]);
    log.LogCount += k;
    // The bytes read so far and the lines taken in make the file now.
    if (log.readBytes && log.readCount == first - 1 && log.readBytes->size == log.fileMark->stamp.size) {
        log.readBytes->append(found.appended);
        log.readCount += k;
    } else {
        log.readBytes.reset();
    }
    if (log.calls.count() == first - 1)
        for (int j = 0; j < k; ++j)
            log.calls.add(log.rec[size_t(first + j)], first + j);
    log.fileMark = found.mark;
    ++log.changes;
    return true;
}

// The mark of "log.txt" once this program has written data to it whole.
static void noteFileWritten(LogStore& log, const QString& path, const QByteArray& data)
{
    FileStamp stamp;
    bool settled = false;
    settleWrittenPath(path, stamp, settled);
    // Something else wrote to it meanwhile: its bytes decide at the next check.
    if (stamp.size != data.size()) {
        stamp.size = data.size();
        settled = false;
    }
    log.fileMark = markOf(data, stamp, settled);
}

// Looks at "log.txt" before the store writes to it (examineLogFile) and
// takes in the records another program appended, as records first, ...; a
// file found unchanged after a reading gets its new mark. Unchanged (the
// records taken in, if any) or Changed (anything else, also appended records
// that the store cannot hold).
static FoundLog::Kind takeInOutsideChanges(LogStore& log, const QString& path, int first)
{
    FoundLog found = examineLogFile(log, path);
    if (found.kind == FoundLog::Appended)
        return takeInAppended(log, found, first) ? FoundLog::Unchanged : FoundLog::Changed;
    if (found.kind == FoundLog::Unchanged && found.mark)
        log.fileMark = found.mark;
    return found.kind;
}

// Before "log.txt", changed outside the program, is rewritten from the store:
// the file as found is copied into the backup folder under a name no earlier
// file has ("yyyymmddhhnn-found.log", then "-found-2.log", ...), so nothing
// written to it outside is lost. keptAs names the copy (empty when the file
// held nothing to keep). False when it could not be copied: the failure is
// reported (followed by more, when given: what became of the change), and
// the file must be left as it is.
static bool keepFoundLog(Station& station, const QString& path, QString& keptAs, const QString& more = {})
{
    keptAs.clear();
    if (!QFileInfo::exists(path))
        return true;   // deleted: nothing to keep
    QByteArray found;
    FileStamp stamp;
    bool settled = false;
    FileResult r = readFileStamped(path, found, stamp, settled);
    if (r && found.isEmpty())
        return true;   // emptied: nothing to keep
    // What cannot be read (a folder put in its place) is named itself.
    const QString unread = r ? QString() : path;
    const BackupName name = backupName(station);
    QString target = name.file(QStringLiteral("-found.log"));
    if (r)
        r = makeBackupFolder(station, name);
    for (int n = 2; r; ++n) {
        r = writeNewFile(target, found);
        // Written, failed for another reason than the name, or out of names.
        if (r || !QFileInfo::exists(target) || n > 999)
            break;
        r = {};
        target = name.file(QStringLiteral("-found-%1.log").arg(n));
    }
    station.makeWorkDirCurrent();
    if (!r) {
        if (station.platform.beeper)
            station.platform.beeper->beep();
        const QString what = unread.isEmpty()
                                 ? QStringLiteral("it could not be copied to the backup folder")
                                 : QStringLiteral("it could not be read");
        station.platform.dialogs->unaskedMessage(
            nullptr,
            QStringLiteral("The log file had been changed outside the program, and %1:\n\n%2\n\n%3\n\n"
                           "It was left as it is.")
                    .arg(what, QDir::toNativeSeparators(unread.isEmpty() ? target : unread), r.error)
                + (more.isEmpty() ? QString() : QStringLiteral("\n\n") + more),
            QStringLiteral("Unable to write file."), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    keptAs = target;
    return true;
}

// Tells the operator that "log.txt" was rewritten from the store after a
// change outside, and where the file as found was kept.
static void reportRewrittenFromMemory(Station& station, const QString& keptAs)
{
    QString text = LogChangedOutsideText;
    if (!keptAs.isEmpty())
        text += QStringLiteral("\n\nThe file as found was copied to:\n") + QDir::toNativeSeparators(keptAs);
    station.platform.dialogs->unaskedMessage(nullptr, text, LogFileName, MsgButtons::Ok, MsgIcon::Warning);
}

// Adds the appended record to the call index, when the index is in step.
static void indexLastRecord(LogStore& log)
{
    if (log.calls.count() == log.LogCount - 1)
        log.calls.add(log.rec[size_t(log.LogCount)], log.LogCount);
}

// Appends the store's last record as a line to "log.txt", found as this
// program left it (with what another program appended taken in), and keeps
// the store's picture of the file up to date. file, when given, is
// "log.txt" already open for appending.
static FileResult appendLastLine(LogStore& log, const QString& path, AppendFile* file)
{
    const std::optional<LogFileMark> before = log.fileMark;
    QByteArray line = logRecordLine(log.rec[log.LogCount]);
    if (before ? before->lastLineOpen : lastLineIsOpen(path))
        line.prepend("\r\n");
    std::optional<LogFileMark> after;
    const auto settle = [&](int fd) {
        if (!before)
            return;
        LogFileMark m;
        m.stamp = settleWrittenFile(fd, m.settled);
        m.hash = fileHash(line, before->hash);
        // Another program's write between the check and this one shows
        // in the size: the bytes decide at the next check.
        if (m.stamp.size != before->stamp.size + line.size()) {
            m.stamp.size = before->stamp.size + line.size();
            m.settled = false;
        }
        after = m;
    };
    const FileResult r = file ? file->append(line) : appendFileDurable(path, line, settle);
    if (!r)
        return r;
    if (file)
        settle(file->fd());
    // The bytes read so far and the line make the file now.
    if (log.readBytes && log.readCount == log.LogCount - 1 && before && log.readBytes->size == before->stamp.size
        && readsBackAsIs(log.rec[size_t(log.LogCount)])) {
        log.readBytes->append(line);
        log.readCount = log.LogCount;
    } else {
        log.readBytes.reset();
    }
    if (after) {
        log.fileMark = after;
    } else {
        // Not known before (no load yet): the file is read once.
        QByteArray data;
        FileStamp stamp;
        bool settled = false;
        if (readFileStamped(path, data, stamp, settled))
            log.fileMark = markOf(data, stamp, settled);
    }
    log.changedThisRun = true;
    ++log.changes;
    indexLastRecord(log);
    return r;
}

bool AppendLastRecord(Station& station)
{
    LogStore& log = station.log;
    if (log.LogCount < 1 || log.LogCount > LogCapacity)
        return false;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    FileResult r;
    // The file opened for the append is, by one look at the open file, as
    // this program left it: the line goes after it. Anything else (no
    // settled mark, a file missing, replaced or changed) is looked into
    // below before the file is written.
    std::optional<AppendFile> file;
    if (log.fileMark && log.fileMark->settled) {
        file.emplace(path);
        FileStamp now;
        if (!file->isOpen() || !stampOfFile(file->fd(), now) || !(now == log.fileMark->stamp))
            file.reset();
    }
    if (file) {
        r = appendLastLine(log, path, &*file);
        file.reset();
        if (r)
            return true;
    } else if (takeInOutsideChanges(log, path, log.LogCount) == FoundLog::Changed) {
        // Deleted, cut short or changed by another program: an append would
        // leave a file without the earlier contacts. The store is the log,
        // once the file as found is kept; when it cannot be kept, the file
        // stays as it is and the contact is not logged.
        QString keptAs;
        if (!keepFoundLog(station, path, keptAs)) {
            log.rec[log.LogCount] = LogRecord{};
            --log.LogCount;
            return false;
        }
        const QByteArray data = logImage(log);
        r = rewriteFile(path, data);
        if (r) {
            noteFileWritten(log, path, data);
            log.changedThisRun = true;
            ++log.changes;
            noteLogWritten(log, data);
            indexLastRecord(log);
            reportRewrittenFromMemory(station, keptAs);
            return true;
        }
    } else {
        // The file is as this program left it, with what was appended
        // outside taken in: the line goes after it.
        r = appendLastLine(log, path, nullptr);
        if (r)
            return true;
    }
    // The file does not hold the contact, so neither does the store.
    log.rec[log.LogCount] = LogRecord{};
    --log.LogCount;
    reportWriteFailure(station, path, r.error);
    return false;
}

bool takeInAppendedRecords(Station& station)
{
    LogStore& log = station.log;
    const quint64 before = log.changes;
    // The path names the working folder itself: no change of folder needed.
    takeInOutsideChanges(log, station.workFile(LogFileName), log.LogCount + 1);
    return log.changes != before;
}

bool SaveLog(Station& station)
{
    LogStore& log = station.log;
    // The records may have been changed in the store before (an edit).
    ++log.changes;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    log.changedThisRun = true;
    // Records appended outside the program are written with the store's;
    // what was changed in the file otherwise is kept first.
    log.calls.rebuild(log.rec, log.LogCount);
    const bool outside = takeInOutsideChanges(log, path, log.LogCount + 1) == FoundLog::Changed;
    const QByteArray data = logImage(log);
    QString keptAs;
    if (outside && !keepFoundLog(station, path, keptAs, NotStoredText)) {
        log.readBytes.reset();
        return false;
    }
    const FileResult r = rewriteFile(path, data);
    if (!r) {
        // The store no longer holds what the file holds.
        log.readBytes.reset();
        reportWriteFailure(station, path, r.error + QStringLiteral("\n\n") + NotStoredText);
    } else {
        noteFileWritten(log, path, data);
        noteLogWritten(log, data);
        if (outside)
            reportRewrittenFromMemory(station, keptAs);
    }
    return bool(r);
}

bool DeleteLogRecord(Station& station, int index)
{
    LogStore& log = station.log;
    if (index < 1 || index > log.LogCount)
        return false;
    for (int i = index; i < log.LogCount; ++i)
        log.rec[i] = std::move(log.rec[i + 1]);
    log.rec[log.LogCount] = LogRecord{};
    --log.LogCount;
    return SaveLog(station);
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
    const FileResult r = rewriteFile(path, QByteArray());
    if (!r) {
        reportWriteFailure(station, path, r.error);
        return false;
    }
    station.prefs.OperatingSeconds = 0;
    station.log.LogCount = 0;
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
    const bool fileRead = bool(readWholeFile(station.workFile(LogFileName), data));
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
