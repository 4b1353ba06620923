/*
 * Keeps two parallel lists, the names as given and their case-folded keys, and finds places by
 * binary search over the keys alone. Each change is made to both lists at the same index, since an
 * index found in the keys is used directly on the names.
 */
#include "logging/SortedNames.h"

#include <algorithm>

namespace zr {

void SortedNames::clear()
{
    names_.clear();
    keys_.clear();
}

int SortedNames::indexOf(const QString& name) const
{
    const QString key = name.toCaseFolded();
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    return (it != keys_.end() && *it == key) ? int(it - keys_.begin()) : -1;
}

int SortedNames::insertPosition(const QString& name) const
{
    const QString key = name.toCaseFolded();
    return int(std::upper_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
}

int SortedNames::insert(const QString& name)
{
    const QString key = name.toCaseFolded();
    // The place is behind all equal keys, so "abc" put into "ABC", "abd" lands at index 1.
    const int pos = int(std::upper_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
    keys_.insert(keys_.begin() + pos, key);
    names_.insert(pos, name);
    return pos;
}

int SortedNames::insertUnique(const QString& name)
{
    const QString key = name.toCaseFolded();
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (it != keys_.end() && *it == key)
        return -1;
    // The index is taken before the insert, which invalidates the iterator.
    const int pos = int(it - keys_.begin());
    keys_.insert(it, key);
    names_.insert(pos, name);
    return pos;
}

int SortedNames::removeFirst(const QString& name)
{
    const int pos = indexOf(name);
    if (pos >= 0) {
        keys_.erase(keys_.begin() + pos);
        names_.removeAt(pos);
    }
    return pos;
}

} // namespace zr
