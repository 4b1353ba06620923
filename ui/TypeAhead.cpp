/*
 * Works out what a name box should show when a key arrives, without touching a widget or keeping
 * state between calls. The county and country handlers first settle the caret, the emptying of the
 * box and the key's letter case, then end in completeFrom(), which searches the table and builds
 * the result. That order matters, because the adjusted key becomes part of the completed text.
 */
#include "ui/TypeAhead.h"

#include "ui/KeyFilters.h"

#include <algorithm>

namespace zr {

namespace {

TypeAheadResult passOn(int key, const BoxText& box)
{
    TypeAheadResult r;
    r.key = key;
    r.box = box;
    return r;
}

// A key at the start of a box empties it; the box then takes the key.
void emptyBox(BoxText& box)
{
    box.text.clear();
    box.selStart = 0;
    box.selLength = 0;
}

int caretIn(const BoxText& box)
{
    // Clamping keeps the later left() and at() calls within the text.
    return std::clamp(box.selStart, 0, int(box.text.size()));
}

} // namespace

int lastRowStartingWith(const std::vector<QString>& names, int count, const QString& typed)
{
    if (typed.isEmpty())
        return 0;
    // Names count from row 1, which frees 0 to mean no match. The cap guards the index: 5 entries
    // with a count of 9 search rows 4 to 1, and an empty table gives -1 and no search.
    count = std::min(count, int(names.size()) - 1);
    for (int row = count; row >= 1; --row)
        if (names[row].startsWith(typed, Qt::CaseInsensitive))
            return row;
    return 0;
}

TypeAheadResult completeFrom(const std::vector<QString>& names, int count, int key,
                             const BoxText& box)
{
    if (key <= 0)
        return passOn(key, box);
    // Text after the caret is ignored, which drops the tail offered for the previous key. With
    // "Adams" in the table, "A" and the key "d" give "Adams" with the caret at 2 and 3 characters
    // selected.
    const QString typed = box.text.left(caretIn(box)) + QChar(key);
    const int row = lastRowStartingWith(names, count, typed);
    if (row == 0)
        return passOn(key, box);
    const QString& name = names[row];
    TypeAheadResult r;
    r.key = 0;
    r.row = row;
    r.box.text = typed + name.mid(typed.size());
    r.box.selStart = int(typed.size());
    r.box.selLength = int(name.size() - typed.size());
    return r;
}

TypeAheadResult CountyTypeAhead(const CountyTable& table, int key, const BoxText& box,
                                bool spaceAtStartEmpties)
{
    BoxText b = box;
    b.selStart = caretIn(b);
    // Comes before the empty-box test, so a key that has just emptied the box is upper-cased as
    // its first letter.
    if (b.selStart == 0 && key > 0 && (key != KeySpace || spaceAtStartEmpties))
        emptyBox(b);
    if (b.text.isEmpty() && key > 0)
        UpperCaseKey(key);
    // This serves an offered tail: in "San Juan" with the caret at 4, a typed "j" becomes "J".
    // With the caret at the end of the text the case is left alone.
    if (b.selStart > 0 && b.selStart < b.text.size() && b.text.at(b.selStart - 1) == QLatin1Char(' '))
        UpperCaseKey(key);
    return completeFrom(table.CountyName, table.CountyCount, key, b);
}

TypeAheadResult CountryTypeAhead(const PrefixTable& table, int key, const BoxText& box)
{
    return completeFrom(table.PrefixCountry, table.PrefixCount, key, box);
}

TypeAheadResult setupCountryKey(const PrefixTable& table, int key, const BoxText& box)
{
    if (caretIn(box) == 0)
        UpperCaseKey(key);
    return CountryTypeAhead(table, key, box);
}

TypeAheadResult editCountryKey(const PrefixTable& table, int key, const BoxText& box)
{
    BoxText b = box;
    b.selStart = caretIn(b);
    if (key > 0 && (b.text.isEmpty() || b.selStart == 0)) {
        emptyBox(b);
        UpperCaseKey(key);
    }
    return CountryTypeAhead(table, key, b);
}

TypeAheadResult inStateCountyKey(const CountyTable& table, int key, const BoxText& box)
{
    BoxText b = box;
    b.selStart = caretIn(b);
    // The range takes in the digits and marks such as the apostrophe, hyphen and period, so none
    // of them is typed into this box.
    if (key >= '!' && key <= '9')
        key = KeySpace;
    if (key == KeySpace) {
        const int caret = b.selStart;
        const int length = int(b.text.size());
        bool tab = false;
        // An empty box counts as the end of the text. In "Adams" a Space at caret 2 hands the
        // focus on, but at caret 4, before the last letter, it is typed. "LA" is excused only
        // while more text follows the caret.
        if (caret >= length)
            tab = true;
        else if (caret + 1 < length && b.text.at(caret) != QLatin1Char(' '))
            tab = b.text.left(caret).compare(QLatin1String("LA"), Qt::CaseInsensitive) != 0;
        if (tab) {
            TypeAheadResult r = passOn(0, b);
            r.sendTab = true;
            return r;
        }
    }
    return CountyTypeAhead(table, key, b, false);
}

} // namespace zr
