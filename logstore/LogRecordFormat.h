#pragma once
// The record format of "log.txt", and nothing else: a record as its line and
// back, and the hashes that tell lines and files apart. No file is opened
// here and no store is touched.
//
// "log.txt" lives in the working folder: one record per CR LF line, the
// nineteen fields in the order of LogRecord, separated by commas; text fields
// between double quotes, LogSpareNumber as a bare number ("0").

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

namespace zr {

struct LogRecord {
    QString LogCall;
    QString LogRstSent;
    QString LogRstRcvd;
    QString LogSpc;
    QString LogCounty;
    QString LogStateOverride;
    QString LogCountySent;
    QString LogSpare8;
    QString LogSpare9;
    QString LogSpare10;
    QString LogSpare11;
    QString LogDate;
    QString LogTime;
    QString LogMode;
    QString LogBand;
    double LogSpareNumber = 0;
    QString LogSpare17;
    QString LogSpare18;
    QString LogFreq;
};

inline constexpr int LogCapacity = 11000;
inline constexpr int LogFieldCount = 19;

// The fields of a record in the order of its line: each text field, and
// nullptr for the one number (LogSpareNumber). Every reading, writing and
// check of a whole record goes through this list.
inline constexpr std::array<QString LogRecord::*, LogFieldCount> LogColumns = {
    &LogRecord::LogCall,       &LogRecord::LogRstSent, &LogRecord::LogRstRcvd, &LogRecord::LogSpc,
    &LogRecord::LogCounty,     &LogRecord::LogStateOverride, &LogRecord::LogCountySent,
    &LogRecord::LogSpare8,     &LogRecord::LogSpare9,  &LogRecord::LogSpare10, &LogRecord::LogSpare11,
    &LogRecord::LogDate,       &LogRecord::LogTime,    &LogRecord::LogMode,    &LogRecord::LogBand,
    nullptr,                   &LogRecord::LogSpare17, &LogRecord::LogSpare18, &LogRecord::LogFreq};

// The store's record slots: slots[n] is record n, for n from 0 to
// LogCapacity. A slot is made when it is first written, with its block of
// neighbours; blocks never move, so a reference to a record stays good while
// later slots are made. A slot not made yet reads as an empty record. The
// store thus holds the records the log holds, not slots for a full log.
class LogSlots {
public:
    LogSlots() = default;
    LogSlots(const LogSlots& other);
    LogSlots& operator=(const LogSlots& other);
    LogSlots(LogSlots&&) noexcept = default;
    LogSlots& operator=(LogSlots&&) noexcept = default;

    // Record n, its slot made (empty) when it was not yet.
    LogRecord& operator[](size_t n)
    {
        Q_ASSERT_X(n <= size_t(LogCapacity), "LogSlots", "a record number beyond the log's capacity");
        const size_t block = n / BlockSize;
        if (block >= blocks_.size())
            grow(block);
        return blocks_[block][n % BlockSize];
    }
    // Record n, or an empty record when its slot was not made.
    const LogRecord& operator[](size_t n) const
    {
        const size_t block = n / BlockSize;
        return block < blocks_.size() ? blocks_[block][n % BlockSize] : emptyRecord();
    }
    // The record numbers the slots take: 0 to LogCapacity.
    static constexpr size_t size() { return size_t(LogCapacity) + 1; }
    // The slots made so far.
    size_t made() const { return blocks_.size() * BlockSize; }
    void clear() { blocks_.clear(); }
    void swap(LogSlots& other) noexcept { blocks_.swap(other.blocks_); }

private:
    static constexpr size_t BlockSize = 256;
    void grow(size_t block);
    static const LogRecord& emptyRecord();
    std::vector<std::unique_ptr<LogRecord[]>> blocks_;
};

// A 64-bit FNV-1a hash; a hash of a whole is the hash of its second part
// continued from the hash of its first. A change of one byte always changes it.
inline constexpr quint64 FileHashStart = 14695981039346656037ull;
quint64 fileHash(QByteArrayView bytes, quint64 from = FileHashStart);

// One record as its line of "log.txt", CR LF included. Double quotes and line
// breaks cannot be held by the format and are left out of the written fields.
QByteArray logRecordLine(const LogRecord& r);
// The hash of a record's line (fileHash of logRecordLine).
quint64 recordHash(const LogRecord& r);

// Reads the records of a "log.txt" image. False when the last record is cut
// short or there are more than limit records; records then holds what was
// read.
bool readLogRecords(const QByteArray& data, std::vector<LogRecord>& records, int limit = LogCapacity);

// Reads the records of a "log.txt" image into slots 1..n. The number of
// records n, or -1 when the last record is cut short or there are more than
// LogCapacity records (or slots for them). A text that repeats in a column
// (a mode, a band, a date, a state) is held once, shared by the records that
// hold it.
// With beyond given, the records past room (at most LogCapacity) go there
// instead of failing.
int readLogInto(const QByteArray& data, LogSlots& into, std::vector<LogRecord>* beyond = nullptr,
                int room = LogCapacity);
int readLogInto(const QByteArray& data, std::vector<LogRecord>& into);


// Whether the record's line reads back as the record itself: the line
// leaves out double quotes and line breaks, and holds Latin-1 letters only.
bool readsBackAsIs(const LogRecord& r);
// Whether a text field of r holds a line break (a quoted item that ran on
// past its line).
bool holdsLineBreak(const LogRecord& r);
// Reads what another program appended after a whole line of "log.txt": whole
// records only, one a line, each line ended, no empty line, so that they read
// as a reading of the whole file reads them and a line appended after them
// starts a record of its own. False for anything else (a line cut short,
// text that is no record, nothing).
bool readAppendedRecords(QByteArrayView bytes, std::vector<LogRecord>& records);
// Whether a line end closes the record before it.
bool isLineEnd(char c);

} // namespace zr
