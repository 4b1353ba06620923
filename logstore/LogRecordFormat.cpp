#include "logstore/LogRecordFormat.h"

#include "logstore/SeqFile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zr {

quint64 fileHash(QByteArrayView bytes, quint64 from)
{
    quint64 h = from;
    for (const char c : bytes) {
        h ^= quint64(uchar(c));
        h *= 1099511628211ull;
    }
    return h;
}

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

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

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

} // namespace zr
