#pragma once
// The calls of the log kept by band and mode, and by band, mode and county
// sent, so that the calls on one slot starting with a typed prefix are found
// without reading every record. Texts are compared as QString compares them
// with Qt::CaseInsensitive: each key is the case-folded text.
//
// The log store keeps its index in step: LoadLog and SaveLog rebuild it,
// AppendLastRecord adds the appended record. A store whose index counts
// another number of records than LogCount is not in step (a record changed
// without going through the store's functions); its users then read the
// records themselves.

#include <QHash>
#include <QString>
#include <vector>

namespace zr {

struct LogRecord;
class LogSlots;

class CallIndex {
public:
    void clear();
    // Indexes records 1..count of rec.
    void rebuild(const LogSlots& rec, int count);
    void rebuild(const std::vector<LogRecord>& rec, int count);
    // Adds record n (one more than the records indexed so far).
    void add(const LogRecord& r, int n);
    // Records indexed, or -1 before the first rebuild.
    int count() const { return count_; }

    // The record numbers, ascending, of the records on band and mode (and,
    // when countySent is given, that county sent) whose call starts with
    // prefix; at most limit of them, the oldest.
    std::vector<int> startingWith(const QString& band, const QString& mode, const QString* countySent,
                                  const QString& prefix, int limit) const;
    // The record numbers, ascending, of the records on any band and mode
    // whose call is call.
    std::vector<int> withCall(const QString& call) const;

private:
    template <class Records>
    void rebuildFrom(const Records& rec, int count);

    // The case-folded calls of records 1..count_, one after the other in one
    // text; record n's stands from callStart_[n] to callStart_[n + 1].
    QStringView callOf(int record) const
    {
        const qsizetype from = callStart_[size_t(record)];
        return QStringView(calls_).mid(from, callStart_[size_t(record) + 1] - from);
    }
    void appendCall(QStringView folded);

    // Record numbers sorted by their calls, then by number.
    using Slot = std::vector<int>;
    bool less(int a, int b) const;
    static QString key(const QString& band, const QString& mode);
    static QString key(const QString& band, const QString& mode, const QString& countySent);
    void insert(Slot& slot, int record);

    QHash<QString, Slot> byMode_;     // band and mode
    QHash<QString, Slot> byCounty_;   // band, mode and county sent
    QString calls_;
    std::vector<qsizetype> callStart_;
    int count_ = -1;
};

} // namespace zr
