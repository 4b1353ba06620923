#include "logstore/LogStore.h"

#include "logstore/LogBringTogether.h"
#include "logstore/LogFileLook.h"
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
    for (QString LogRecord::*field : LogColumns)
        if (field)
            w.text(r.*field);
        else
            w.number(r.LogSpareNumber);
    w.endLine();
    return w.bytes();
}

quint64 recordHash(const LogRecord& r)
{
    // The bytes of logRecordLine, hashed as they are made, with no line built.
    constexpr quint64 prime = 1099511628211ull;
    quint64 h = FileHashStart;
    const auto add = [&h](uchar c) {
        h ^= c;
        h *= prime;
    };
    bool first = true;
    for (QString LogRecord::*field : LogColumns) {
        if (!first)
            add(',');
        first = false;
        if (!field) {
            for (const char c : SeqWriter::formatNumber(r.LogSpareNumber))
                add(uchar(c));
            continue;
        }
        add('"');
        for (const QChar c : r.*field) {
            const char16_t u = c.unicode();
            if (u == u'"')
                continue;
            add(u == u'\r' || u == u'\n' ? uchar(' ') : u > 0xff ? uchar('?') : uchar(u));
        }
        add('"');
    }
    add('\r');
    add('\n');
    return h;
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
    for (int column = 0; column < LogFieldCount; ++column) {
        const auto item = in.nextSpan();
        if (!item)
            return false;
        QString LogRecord::*field = LogColumns[size_t(column)];
        if (!field)
            r.LogSpareNumber = SeqReader::numberValue(*item);
        else if (shared)
            shared->assign(column, r.*field, *item);
        else
            r.*field = fieldText(*item);
    }
    return true;
}

template <class Slots>
int readLogIntoSlots(const QByteArray& data, Slots& into, std::vector<LogRecord>* beyond = nullptr,
                     int room = LogCapacity)
{
    const int capacity = std::min({room, LogCapacity, int(into.size()) - 1});
    SeqReader in(data);
    RepeatedTexts shared;
    int n = 0;
    while (!in.atEnd()) {
        if (n >= capacity) {
            if (!beyond)
                return -1;
            LogRecord r;
            if (!readRecord(in, r, &shared))
                return -1;
            beyond->push_back(std::move(r));
            continue;
        }
        if (!readRecord(in, into[size_t(n + 1)], &shared))
            return -1;
        ++n;
    }
    return n;
}

} // namespace

bool readLogRecords(const QByteArray& data, std::vector<LogRecord>& records, int limit)
{
    records.clear();
    SeqReader in(data);
    while (!in.atEnd()) {
        if (int(records.size()) >= limit)
            return false;
        LogRecord r;
        if (!readRecord(in, r))
            return false;
        records.push_back(std::move(r));
    }
    return true;
}

int readLogInto(const QByteArray& data, LogSlots& into, std::vector<LogRecord>* beyond, int room)
{
    return readLogIntoSlots(data, into, beyond, room);
}

int readLogInto(const QByteArray& data, std::vector<LogRecord>& into) { return readLogIntoSlots(data, into); }

// Whether a text field of r holds a character that answers test.
template <class Test>
static bool anyTextChar(const LogRecord& r, Test test)
{
    for (QString LogRecord::*field : LogColumns)
        if (field)
            for (const QChar c : r.*field)
                if (test(c))
                    return true;
    return false;
}

bool readsBackAsIs(const LogRecord& r)
{
    return !anyTextChar(r, [](QChar c) { return c.unicode() > 0xff || c == u'"' || c == u'\r' || c == u'\n'; })
           && std::isfinite(r.LogSpareNumber);
}

bool holdsLineBreak(const LogRecord& r)
{
    return anyTextChar(r, [](QChar c) { return c == u'\r' || c == u'\n'; });
}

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

// Whether a line end closes the record before it.
static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

bool readAppendedRecords(QByteArrayView bytes, std::vector<LogRecord>& records)
{
    records.clear();
    const QByteArray data = bytes.toByteArray();
    SeqReader in(data);
    while (in.position() < data.size()) {
        if (isLineEnd(data.at(in.position())))
            return false;
        LogRecord r;
        if (!readRecord(in, r) || !isLineEnd(data.at(in.position() - 1)) || holdsLineBreak(r))
            return false;
        records.push_back(std::move(r));
    }
    return !records.empty();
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
        const LogLock lock(station.WorkDir, LogLock::Exclusive, StoreLockWaitMs);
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
    // Read while no other copy of the program writes to it. The records go
    // into slots of their own; only a file read whole replaces the store's
    // records.
    QByteArray data;
    FileStamp stamp;
    bool settled = false;
    bool isRead = false;
    {
        const LogLock lock(station.WorkDir, LogLock::Shared, ReadLockWaitMs);
        isRead = bool(readFileStamped(station.workFile(LogFileName), data, stamp, settled));
    }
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
        && !isCopysWork(station.workFile(LogFileName), data, stamp, fileHash(data)))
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

void reportWriteFailure(Station& station, const QString& path, const QString& error)
{
    if (station.platform.beeper)
        station.platform.beeper->beep();
    station.platform.dialogs->unaskedMessage(
        nullptr, QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(path), error),
        QStringLiteral("Unable to write file."), MsgButtons::Ok, MsgIcon::Critical);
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
    // The file lacks the contacts still waiting: the store holds the log.
    const bool fileRead = log.waiting == 0 && readWholeFile(station.workFile(LogFileName), data);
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
