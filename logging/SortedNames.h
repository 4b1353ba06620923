#pragma once
// A list of names kept in alphabetical order with letter case ignored, like a
// sorted list box: the county lists and the DX country list of the logging
// window keep their entries this way whatever the order they arrive in.

#include <QString>
#include <QStringList>
#include <vector>

namespace zr {

class SortedNames {
public:
    void clear();
    int count() const { return int(names_.size()); }
    const QStringList& entries() const { return names_; }
    const QString& at(int i) const { return names_.at(i); }

    // Index of the first entry equal to name (letter case ignored), or -1.
    int indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }

    // Adds name after any equal entries; returns its index.
    int insert(const QString& name);
    // Adds name unless an equal entry is there; returns its index, or -1
    // when it was there already.
    int insertUnique(const QString& name);
    // Removes the first entry equal to name; returns its index, or -1.
    int removeFirst(const QString& name);

    // The position at which insert() would put name.
    int insertPosition(const QString& name) const;

private:
    QStringList names_;
    std::vector<QString> keys_;   // case-folded names_, same order
};

} // namespace zr
