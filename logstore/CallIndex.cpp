#include "logstore/CallIndex.h"

#include "logstore/LogStore.h"

#include <algorithm>

namespace zr {

// A separator no band, mode or county text holds (the log is Latin-1).
static constexpr QChar KeySeparator = QChar(0x2028);

QString CallIndex::key(const QString& band, const QString& mode)
{
    return band.toCaseFolded() + KeySeparator + mode.toCaseFolded();
}

QString CallIndex::key(const QString& band, const QString& mode, const QString& countySent)
{
    return key(band, mode) + KeySeparator + countySent.toCaseFolded();
}

bool CallIndex::less(int a, int b) const
{
    const int c = callOf(a).compare(callOf(b));
    return c < 0 || (c == 0 && a < b);
}

void CallIndex::insert(Slot& slot, int record)
{
    // Appended records come in ascending order, so the place is found from
    // the call alone.
    const auto at = std::upper_bound(slot.begin(), slot.end(), record, [this](int a, int b) { return less(a, b); });
    slot.insert(at, record);
}

void CallIndex::clear()
{
    byMode_.clear();
    byCounty_.clear();
    calls_.clear();
    callStart_.clear();
    count_ = -1;
}

void CallIndex::appendCall(QStringView folded)
{
    if (callStart_.empty())
        callStart_ = {0, 0};   // record 0 holds no call
    calls_.append(folded);
    callStart_.push_back(calls_.size());
}

// The first four UTF-16 units of a folded call as one number whose order
// never contradicts the calls' own order: two calls whose numbers differ
// compare as their numbers do, equal numbers leave it to the full compare.
// A unit from 0xD800 up (a surrogate or a letter above them) stands as
// 0xD800 with every unit after it as 0xFFFF, so the order of such letters is
// left to the full compare too; a call shorter than four is padded with 0.
static quint64 callOrderKey(QStringView call)
{
    quint64 key = 0;
    bool high = false;
    for (qsizetype i = 0; i < 4; ++i) {
        char16_t u = 0;
        if (high)
            u = 0xFFFF;
        else if (i < call.size()) {
            u = call[i].unicode();
            if (u >= 0xD800) {
                u = 0xD800;
                high = true;
            }
        }
        key = (key << 16) | u;
    }
    return key;
}

// The call case-folded, as toCaseFolded() gives it. A call of ASCII letters,
// the usual case, is folded here (A to Z become a to z, as case folding has
// it); any other letter leaves it to Qt. Like toCaseFolded(), a call with
// nothing to fold is handed back as it is.
static QString foldedCall(const QString& call)
{
    const QChar* p = call.constData();
    const qsizetype n = call.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80)
            return call.toCaseFolded();
        if (c >= u'A' && c <= u'Z')
            break;
    }
    if (i == n)
        return call;
    QString out(n, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype j = 0; j < n; ++j) {
        const char16_t c = p[j].unicode();
        if (c >= 0x80)
            return call.toCaseFolded();
        o[j] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c);
    }
    return out;
}

namespace {

// A record's band, mode and county sent as they stand in the record.
struct RawSlotKey {
    QStringView band, mode, countySent;
    friend bool operator==(const RawSlotKey& a, const RawSlotKey& b)
    {
        return a.band == b.band && a.mode == b.mode && a.countySent == b.countySent;
    }
    friend size_t qHash(const RawSlotKey& k, size_t seed = 0)
    {
        return qHashMulti(seed, k.band, k.mode, k.countySent);
    }
};

} // namespace

void CallIndex::rebuild(const LogSlots& rec, int count) { rebuildFrom(rec, count); }

void CallIndex::rebuild(const std::vector<LogRecord>& rec, int count) { rebuildFrom(rec, count); }

template <class Records>
void CallIndex::rebuildFrom(const Records& rec, int count)
{
    clear();
    const int n = std::min(count, int(rec.size()) - 1);
    count_ = std::max(n, 0);
    callStart_ = {0, 0};
    if (n <= 0)
        return;

    // The slots are filled in local lists and handed to the tables at the
    // end. Records with the same band, mode and county sent, letter for
    // letter, share their slots, so the case-folded keys are worked out once
    // for each such group rather than for each record.
    std::vector<Slot> modeSlots, countySlots;
    QHash<QString, int> modeIds, countyIds;   // case-folded key -> local slot
    struct Group {
        int mode, county;
    };
    std::vector<Group> groups;
    QHash<RawSlotKey, int> groupIds;
    std::vector<int> groupOf(size_t(n) + 1, 0);
    const auto slotId = [](QHash<QString, int>& ids, std::vector<Slot>& lists, const QString& k) {
        const auto it = ids.constFind(k);
        if (it != ids.constEnd())
            return *it;
        const int id = int(lists.size());
        ids.insert(k, id);
        lists.emplace_back();
        return id;
    };

    struct Sorted {
        quint64 key;
        int record;
    };
    std::vector<Sorted> order;
    order.reserve(size_t(n));
    callStart_.reserve(size_t(n) + 2);
    int last = -1;
    for (int i = 1; i <= n; ++i) {
        const LogRecord& r = rec[size_t(i)];
        const RawSlotKey raw{r.LogBand, r.LogMode, r.LogCountySent};
        // Neighbouring records mostly share band, mode and county sent.
        if (last < 0 || !(raw == RawSlotKey{rec[size_t(i - 1)].LogBand, rec[size_t(i - 1)].LogMode,
                                             rec[size_t(i - 1)].LogCountySent})) {
            const auto it = groupIds.constFind(raw);
            if (it != groupIds.constEnd()) {
                last = *it;
            } else {
                const QString mode = key(r.LogBand, r.LogMode);
                const int modeSlot = slotId(modeIds, modeSlots, mode);
                const int countySlot = slotId(countyIds, countySlots,
                                              mode + KeySeparator + r.LogCountySent.toCaseFolded());
                last = int(groups.size());
                groups.push_back({modeSlot, countySlot});
                groupIds.insert(raw, last);
            }
        }
        groupOf[size_t(i)] = last;
        appendCall(foldedCall(r.LogCall));
        order.push_back({callOrderKey(callOf(i)), i});
    }
    calls_.squeeze();

    // One sort of all records by call, then record number, deals them to
    // their slots already in each slot's order.
    std::sort(order.begin(), order.end(), [this](const Sorted& a, const Sorted& b) {
        if (a.key != b.key)
            return a.key < b.key;
        return less(a.record, b.record);
    });
    for (const Sorted& s : order) {
        const Group& g = groups[size_t(groupOf[size_t(s.record)])];
        modeSlots[size_t(g.mode)].push_back(s.record);
        countySlots[size_t(g.county)].push_back(s.record);
    }
    for (auto it = modeIds.cbegin(); it != modeIds.cend(); ++it)
        byMode_.insert(it.key(), std::move(modeSlots[size_t(it.value())]));
    for (auto it = countyIds.cbegin(); it != countyIds.cend(); ++it)
        byCounty_.insert(it.key(), std::move(countySlots[size_t(it.value())]));
}

void CallIndex::add(const LogRecord& r, int n)
{
    Q_ASSERT_X(n == count_ + 1, "CallIndex::add", "records are added in turn");
    appendCall(foldedCall(r.LogCall));
    const QString mode = key(r.LogBand, r.LogMode);
    insert(byMode_[mode], n);
    insert(byCounty_[mode + KeySeparator + r.LogCountySent.toCaseFolded()], n);
    count_ = n;
}

std::vector<int> CallIndex::startingWith(const QString& band, const QString& mode,
                                         const QString* countySent, const QString& prefix,
                                         int limit) const
{
    std::vector<int> found;
    const QHash<QString, Slot>& table = countySent ? byCounty_ : byMode_;
    const auto it = table.constFind(countySent ? key(band, mode, *countySent) : key(band, mode));
    if (it == table.constEnd() || limit <= 0)
        return found;
    const Slot& slot = *it;
    const QString folded = prefix.toCaseFolded();
    // The calls starting with the prefix stand together in call order.
    auto first = std::lower_bound(slot.begin(), slot.end(), folded, [this](int e, const QString& p) {
        return callOf(e).compare(QStringView(p)) < 0;
    });
    for (auto e = first; e != slot.end() && callOf(*e).startsWith(folded); ++e)
        found.push_back(*e);
    if (int(found.size()) > limit) {
        std::partial_sort(found.begin(), found.begin() + limit, found.end());
        found.resize(size_t(limit));
    } else {
        std::sort(found.begin(), found.end());
    }
    return found;
}

std::vector<int> CallIndex::withCall(const QString& call) const
{
    std::vector<int> found;
    const QString folded = foldedCall(call);
    // Every record stands in one slot of band and mode, its call among the
    // equal calls of that slot.
    for (const Slot& slot : byMode_) {
        auto e = std::lower_bound(slot.begin(), slot.end(), folded, [this](int x, const QString& c) {
            return callOf(x).compare(QStringView(c)) < 0;
        });
        for (; e != slot.end() && callOf(*e) == QStringView(folded); ++e)
            found.push_back(*e);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace zr
