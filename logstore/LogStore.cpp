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
bool readRecord(SeqReader& in, LogRecord& r, RepeatedTexts* shared)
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
        if (!readRecord(in, r, nullptr))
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
    log.readBytes = data;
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

bool LoadLog(Station& station)
{
    station.makeWorkDirCurrent();
    LogStore& log = station.log;

    // The records go into slots of their own; only a file read whole
    // replaces the store's records.
    QByteArray data;
    const bool isRead = bool(readWholeFile(station.workFile(LogFileName), data));
    if (isRead && log.readBytes && log.LogCount == log.readCount && data == *log.readBytes) {
        // The store already holds these records (a band or mode change
        // reloads an unchanged log).
        log.fileSize = data.size();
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
        station.platform.dialogs->message(nullptr, QStringLiteral("Error opening file."),
                                          QStringLiteral("File Error"));
        station.exitProgram(1);
        return false;
    }

    // The slots read before go; the new ones hold no record above the new
    // count.
    log.rec.swap(read);
    read.clear();
    log.LogCount = n;
    log.fileSize = data.size();
    if (log.LoadedLogCount == 0)
        log.LoadedLogCount = float(n);
    log.calls.rebuild(log.rec, n);
    log.readBytes = std::move(data);
    log.readCount = n;
    ++log.changes;
    return true;
}

void reportWriteFailure(Station& station, const QString& path, const QString& error)
{
    if (station.platform.beeper)
        station.platform.beeper->beep();
    station.platform.dialogs->message(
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

// Whether "log.txt" is no longer as this program left it (grown, cut short or
// deleted by another program or by hand): a rewrite from the store would then
// drop what was changed outside.
static bool changedOutside(const LogStore& log, qint64 sizeNow)
{
    return log.fileSize >= 0 && sizeNow != log.fileSize;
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
    FileResult r = readWholeFile(path, found);
    if (r && found.isEmpty())
        return true;   // emptied: nothing to keep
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
        station.platform.dialogs->message(
            nullptr,
            QStringLiteral("The log file had been changed outside the program, and it could not be copied "
                           "to the backup folder:\n\n%1\n\n%2\n\nIt was left as it is.")
                    .arg(QDir::toNativeSeparators(target), r.error)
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
    station.platform.dialogs->message(nullptr, text, LogFileName, MsgButtons::Ok, MsgIcon::Warning);
}

// Adds the appended record to the call index, when the index is in step.
static void indexLastRecord(LogStore& log)
{
    if (log.calls.count() == log.LogCount - 1)
        log.calls.add(log.rec[size_t(log.LogCount)], log.LogCount);
}

bool AppendLastRecord(Station& station)
{
    LogStore& log = station.log;
    if (log.LogCount < 1 || log.LogCount > LogCapacity)
        return false;
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    const QFileInfo file(path);
    const qint64 sizeNow = file.exists() ? file.size() : 0;
    FileResult r;
    if (changedOutside(log, sizeNow)) {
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
            log.fileSize = data.size();
            log.changedThisRun = true;
            ++log.changes;
            noteLogWritten(log, data);
            indexLastRecord(log);
            reportRewrittenFromMemory(station, keptAs);
            return true;
        }
    } else {
        QByteArray line = logRecordLine(log.rec[log.LogCount]);
        if (lastLineIsOpen(path))
            line.prepend("\r\n");
        r = appendFileDurable(path, line);
        if (r) {
            // The bytes read so far and the line make the file now.
            if (log.readBytes && log.readCount == log.LogCount - 1 && log.readBytes->size() == sizeNow
                && readsBackAsIs(log.rec[size_t(log.LogCount)])) {
                log.readBytes->append(line);
                log.readCount = log.LogCount;
            } else {
                log.readBytes.reset();
            }
            log.fileSize = sizeNow + line.size();
            log.changedThisRun = true;
            ++log.changes;
            indexLastRecord(log);
            return true;
        }
    }
    // The file does not hold the contact, so neither does the store.
    log.rec[log.LogCount] = LogRecord{};
    --log.LogCount;
    reportWriteFailure(station, path, r.error);
    return false;
}

bool SaveLog(Station& station)
{
    LogStore& log = station.log;
    // The records may have been changed in the store before (an edit).
    ++log.changes;
    log.calls.rebuild(log.rec, log.LogCount);
    const QByteArray data = logImage(log);
    station.makeWorkDirCurrent();
    const QString path = station.workFile(LogFileName);
    log.changedThisRun = true;
    // What was written to the file outside the program is kept first.
    const QFileInfo file(path);
    QString keptAs;
    const bool outside = changedOutside(log, file.exists() ? file.size() : 0);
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
        log.fileSize = data.size();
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
    station.log.fileSize = 0;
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
