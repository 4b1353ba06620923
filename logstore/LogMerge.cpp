/*
 * Merges the log records read from a file with those a store holds, using the hashes of the
 * records both started from as the common ground. Sides lines the two up: it assigns the store's
 * records to base positions, pairs base with the file by content and then by likeness, and works
 * out which records the file dropped. The merge then walks the base in order, edits the file's
 * list in place and notes insertions by position, so the result follows the file's order. Versions
 * that give way are collected rather than discarded.
 */
#include "logstore/LogMerge.h"

#include <algorithm>
#include <unordered_map>

namespace zr {

std::vector<int> pairRecords(const std::vector<quint64>& base, const std::vector<quint64>& found,
                             const std::function<bool(int b, int f)>& sameContact)
{
    std::vector<int> pairs(base.size(), -1);
    std::unordered_map<quint64, std::vector<int>> where;
    for (int f = 0; f < int(found.size()); ++f)
        where[found[size_t(f)]].push_back(f);
    // Counts repeats so that duplicates pair off by rank: the second X in base looks for the
    // second X found, and stays out when found holds only one.
    std::unordered_map<quint64, size_t> seen;
    std::vector<std::pair<int, int>> alike;   // (base, found), base in order
    for (int b = 0; b < int(base.size()); ++b) {
        const size_t nth = seen[base[size_t(b)]]++;
        const auto it = where.find(base[size_t(b)]);
        if (it != where.end() && nth < it->second.size())
            alike.emplace_back(b, it->second[nth]);
    }
    // The longest run of them in order on the found side too.
    std::vector<int> tails, tailAt, before(alike.size(), -1);
    // Longest increasing run by patience sorting: tails[n] is the smallest found position that
    // ends a run of n + 1, tailAt the entry it belongs to. With base A B C and found C A B the
    // positions are 1, 2, 0; A and B form the run and C stays unpaired, although it is still in
    // the file.
    for (int i = 0; i < int(alike.size()); ++i) {
        const int f = alike[size_t(i)].second;
        const size_t at = size_t(std::lower_bound(tails.begin(), tails.end(), f) - tails.begin());
        if (at == tails.size()) {
            tails.push_back(f);
            tailAt.push_back(i);
        } else {
            tails[at] = f;
            tailAt[at] = i;
        }
        // Recorded now because later entries overwrite tailAt; the walk back from the last tail
        // depends on the predecessor as it was at this point.
        before[size_t(i)] = at > 0 ? tailAt[at - 1] : -1;
    }
    std::vector<bool> same(base.size(), false);
    for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = before[size_t(i)]) {
        pairs[size_t(alike[size_t(i)].first)] = alike[size_t(i)].second;
        same[size_t(alike[size_t(i)].first)] = true;
    }
    int lastBase = -1, lastFound = -1;
    // The extra round at b == base.size() acts as a closing pair, so the gap behind the last exact
    // match is searched too.
    for (int b = 0; b <= int(base.size()); ++b) {
        if (b < int(base.size()) && !same[size_t(b)])
            continue;
        const int f = b < int(base.size()) ? pairs[size_t(b)] : int(found.size());
        // In order, each with the next record there made at the same time
        // (a few records on at the most).
        for (int k = lastBase + 1, next = lastFound + 1; k < b && next < f; ++k)
            for (int g = next; g < f && g < next + 64; ++g)
                if (sameContact(k, g)) {
                    pairs[size_t(k)] = g;
                    next = g + 1;
                    break;
                }
        lastBase = b;
        lastFound = f;
    }
    return pairs;
}

bool madeAsOne(const LogRecord& a, const LogRecord& b)
{
    return (a.LogDate == b.LogDate && a.LogTime == b.LogTime)
           || (a.LogCall == b.LogCall && a.LogBand == b.LogBand && a.LogMode == b.LogMode);
}

bool changedFromOne(const LogRecord& a, const LogRecord& b, quint64 base)
{
    constexpr int MostFields = 4;
    std::vector<QString LogRecord::*> differ;
    for (QString LogRecord::*field : LogColumns)
        if (field && a.*field != b.*field)
            differ.push_back(field);
    // With one differing field the only mixes are the two records themselves. LogSpareNumber is
    // not among the fields mixed, so it has to agree. Four fields at most keep this to 14 hashes.
    if (differ.size() < 2 || differ.size() > size_t(MostFields) || a.LogSpareNumber != b.LogSpareNumber)
        return false;
    LogRecord mixed = a;
    // Every mix but the two records themselves.
    for (unsigned mask = 1; mask + 1 < (1u << differ.size()); ++mask) {
        // A set bit takes the field from b, a clear one from a. If a has a new time and b a new
        // call, b's time with a's call gives back the base record.
        for (size_t i = 0; i < differ.size(); ++i)
            mixed.*differ[i] = (mask >> i) & 1 ? b.*differ[i] : a.*differ[i];
        if (recordHash(mixed) == base)
            return true;
    }
    return false;
}

std::vector<bool> lostRecords(const std::vector<quint64>& base, const std::vector<quint64>& found,
                              const std::vector<int>& pairs, const std::function<bool(int b)>& held)
{
    std::unordered_map<quint64, int> unclaimed;
    for (const quint64 h : found)
        ++unclaimed[h];
    // Lines already paired unchanged are used up first, so one line cannot vouch for two base
    // records.
    for (size_t b = 0; b < base.size(); ++b)
        if (pairs[b] >= 0 && found[size_t(pairs[b])] == base[b])
            --unclaimed[base[b]];
    std::vector<bool> lost(base.size(), false);
    for (size_t b = 0; b < base.size(); ++b) {
        if (pairs[b] >= 0 || !held(int(b)))
            continue;
        // An unpaired record whose content is still unclaimed was only moved. Each such line is
        // claimed once: two unpaired copies of X against one free X leave the second lost.
        const auto it = unclaimed.find(base[b]);
        if (it != unclaimed.end() && it->second > 0)
            --it->second;
        else
            lost[b] = true;
    }
    return lost;
}

namespace {

// The store's side set against the base records: its record for each base
// record (nullptr for one deleted or not held), the record deleted for each
// base record deleted, and the records it added behind them.
struct Sides {
    // mine and removed point into the store's records and deletions, so neither may change while a
    // Sides is in use.
    std::vector<const LogRecord*> mine;
    std::vector<const LogRecord*> removed;
    std::vector<LogRecord> added;
    std::vector<quint64> found;
    std::vector<int> pairs;
    std::vector<bool> lost;

    Sides(const StoreSide& store, const std::vector<LogRecord>& file)
        : mine(store.base.size(), nullptr), removed(store.base.size(), nullptr)
    {
        const std::vector<quint64>& base = store.base;
        for (const DeletedRecord& d : store.deletions)
            if (d.line >= 0 && d.line < int(base.size()))
                removed[size_t(d.line)] = &d.record;
        for (int m = 0, b = 0; m < store.count; ++m, ++b) {
            while (deleted(b))
                ++b;
            const LogRecord& r = store.record(m);
            if (b < int(base.size()))
                mine[size_t(b)] = &r;
            else
                added.push_back(r);
        }
        found.reserve(file.size());
        for (const LogRecord& r : file)
            found.push_back(recordHash(r));
        // A deleted record is compared by what it held, so a deletion still finds its line after
        // the other side changed it. A base record neither held nor deleted has nothing to compare
        // and accepts any candidate.
        pairs = pairRecords(base, found, [&](int b, int f) {
            const LogRecord* r = deleted(b) ? removed[size_t(b)] : mine[size_t(b)];
            return !r || madeAsOne(*r, file[size_t(f)]) || changedFromOne(*r, file[size_t(f)], base[size_t(b)]);
        });
        lost = lostRecords(base, found, pairs, [&](int b) { return !deleted(b) && mine[size_t(b)]; });
    }
    bool deleted(int b) const { return b < int(removed.size()) && removed[size_t(b)]; }
    bool anyLost() const { return std::find(lost.begin(), lost.end(), true) != lost.end(); }
};

} // namespace

bool fileLosesHeld(const StoreSide& store, const std::vector<LogRecord>& file)
{
    return Sides(store, file).anyLost();
}

Merged mergeWithFile(const StoreSide& store, std::vector<LogRecord> file, bool byCopy, bool mayWrite)
{
    Merged out;
    const std::vector<quint64>& base = store.base;
    Sides sides(store, file);
    const std::vector<int>& pairs = sides.pairs;
    const std::vector<bool>& lost = sides.lost;
    std::vector<quint64>& found = sides.found;
    const auto deleted = [&](int b) { return sides.deleted(b); };
    const auto keep = [&out](const LogRecord& r) { out.replaced.push_back(r); };
    out.rewrite = !sides.added.empty();
    // A file that no copy wrote so keeps no record from losing one: the
    // store's comes back where it stood. Only a write can put it back.
    const bool restore = !byCopy;
    // Decided before anything is merged: records stays empty while rewrite may already be true, so
    // leftAlone has to be looked at first.
    if (restore && !mayWrite && sides.anyLost()) {
        out.leftAlone = true;
        return out;
    }
    std::vector<bool> erased(file.size(), false);
    // Insertions wait here because putting them into file directly would shift the positions that
    // pairs refers to. Slot 0 goes ahead of the first line.
    std::vector<std::vector<LogRecord>> insertedAfter(file.size() + 1);   // [f + 1]: after found record f
    int lastFound = -1;
    for (int b = 0; b < int(base.size()); ++b) {
        const int f = pairs[size_t(b)];
        if (f >= 0)
            lastFound = f;
        if (deleted(b)) {
            if (f >= 0) {
                // The deletion wins even over a line changed in the file, but that changed version
                // is kept in replaced.
                if (found[size_t(f)] != base[size_t(b)])
                    keep(file[size_t(f)]);
                erased[size_t(f)] = true;
                out.rewrite = true;
            }
            continue;
        }
        if (!sides.mine[size_t(b)])
            continue;
        const LogRecord& r = *sides.mine[size_t(b)];
        const quint64 now = recordHash(r);
        // Unchanged in the store, so the file's version stands, except that a lost record is put
        // back when restoring.
        if (now == base[size_t(b)]) {
            if (lost[size_t(b)] && restore) {
                insertedAfter[size_t(lastFound + 1)].push_back(r);
                out.rewrite = out.restored = true;
            } else if (lost[size_t(b)] || (f >= 0 && found[size_t(f)] != now)) {
                keep(r);
            }
            continue;
        }
        // Changed in the store: this version goes into the log even if the file dropped the
        // record, also under byCopy.
        out.rewrite = true;
        if (f < 0) {
            insertedAfter[size_t(lastFound + 1)].push_back(r);
            continue;
        }
        // With base time 1200, 1205 in the file and 1207 in the store, 1207 enters the log and
        // 1205 goes to replaced. If both made the same change, nothing is set aside.
        if (found[size_t(f)] != base[size_t(b)] && found[size_t(f)] != now)
            keep(file[size_t(f)]);
        file[size_t(f)] = r;
        found[size_t(f)] = now;
    }
    out.records.reserve(file.size() + sides.added.size());
    // Runs one past the last line so that insertions behind it, or into an empty file, are also
    // taken.
    for (size_t f = 0; f <= file.size(); ++f) {
        if (f > 0 && !erased[f - 1])
            out.records.push_back(std::move(file[f - 1]));
        for (LogRecord& r : insertedAfter[f])
            out.records.push_back(std::move(r));
    }
    for (LogRecord& r : sides.added)
        out.records.push_back(std::move(r));
    return out;
}

} // namespace zr
