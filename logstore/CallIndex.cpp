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

static bool entryLess(const QString& callA, int recA, const QString& callB, int recB)
{
    const int c = QStringView(callA).compare(QStringView(callB));
    return c < 0 || (c == 0 && recA < recB);
}

void CallIndex::insert(Slot& slot, Entry e)
{
    // Appended records come in ascending order, so the place is found from
    // the call alone.
    const auto at = std::upper_bound(slot.begin(), slot.end(), e, [](const Entry& a, const Entry& b) {
        return entryLess(a.call, a.record, b.call, b.record);
    });
    slot.insert(at, std::move(e));
}

void CallIndex::clear()
{
    byMode_.clear();
    byCounty_.clear();
    count_ = -1;
}

void CallIndex::rebuild(const std::vector<LogRecord>& rec, int count)
{
    byMode_.clear();
    byCounty_.clear();
    const int n = std::min(count, int(rec.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const LogRecord& r = rec[size_t(i)];
        const QString folded = r.LogCall.toCaseFolded();
        const QString mode = key(r.LogBand, r.LogMode);
        byMode_[mode].push_back({folded, i});
        byCounty_[mode + KeySeparator + r.LogCountySent.toCaseFolded()].push_back({folded, i});
    }
    const auto sortSlot = [](Slot& s) {
        std::sort(s.begin(), s.end(), [](const Entry& a, const Entry& b) {
            return entryLess(a.call, a.record, b.call, b.record);
        });
    };
    for (Slot& s : byMode_)
        sortSlot(s);
    for (Slot& s : byCounty_)
        sortSlot(s);
    count_ = std::max(n, 0);
}

void CallIndex::add(const LogRecord& r, int n)
{
    const QString folded = r.LogCall.toCaseFolded();
    const QString mode = key(r.LogBand, r.LogMode);
    insert(byMode_[mode], {folded, n});
    insert(byCounty_[mode + KeySeparator + r.LogCountySent.toCaseFolded()], {folded, n});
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
    auto first = std::lower_bound(slot.begin(), slot.end(), folded, [](const Entry& e, const QString& p) {
        return QStringView(e.call).compare(QStringView(p)) < 0;
    });
    for (auto e = first; e != slot.end() && e->call.startsWith(folded); ++e)
        found.push_back(e->record);
    if (int(found.size()) > limit) {
        std::partial_sort(found.begin(), found.begin() + limit, found.end());
        found.resize(size_t(limit));
    } else {
        std::sort(found.begin(), found.end());
    }
    return found;
}

} // namespace zr
