#pragma once
// Name completion while a name is typed into a box: a county name from the
// county table, a country name from the prefix table's country column. The
// table is searched from its last row to its first, so of several names that
// begin with the typed text the one in the highest-numbered row is offered.
//
// A box is given as its text and selection (the caret is the selection's
// start). The result is what the box shows before the key is typed: when a
// name is completed the key is consumed (0), the text is the typed part
// followed by the rest of the name and the rest is selected, so the next key
// replaces it; otherwise the key is still to be typed by the box, which
// inserts it at the caret, replacing any selection.

#include "logstore/RefTables.h"

#include <QString>

namespace zr {

struct BoxText {
    QString text;
    int selStart = 0;    // the caret
    int selLength = 0;
};

struct TypeAheadResult {
    int key = 0;         // the key still to be typed; 0 = consumed
    BoxText box;         // the box after the key's handling
    int row = 0;         // table row the completion came from; 0 = none
    bool sendTab = false;   // the box hands the focus on (in-state county box)
};

// The first row, searching from the last to the first, whose name begins with
// typed (letter case ignored), or 0. An empty typed text matches nothing.
int lastRowStartingWith(const std::vector<QString>& names, int count, const QString& typed);

// The completion step: typed = the text before the caret followed by the
// key's character; on a match the box shows typed, then the rest of the name
// selected, and the key is consumed. Typed keeps the operator's letter case.
TypeAheadResult completeFrom(const std::vector<QString>& names, int count, int key,
                             const BoxText& box);

// County completion of the edit and county-change dialogs' county boxes:
// a key at the start of a filled box empties it first (a Space too only when
// spaceAtStartEmpties), the first letter of an empty box and a letter after a
// blank inside the text are upper-cased, then the name is completed.
// Double quote and Enter are the dialog's own business before this runs.
TypeAheadResult CountyTypeAhead(const CountyTable& table, int key, const BoxText& box,
                                bool spaceAtStartEmpties);

// Country completion over the prefix table's country column, the completion
// step alone (the logging window's state box runs it once the box holds more
// than one character).
TypeAheadResult CountryTypeAhead(const PrefixTable& table, int key, const BoxText& box);

// The setup window's country box: only a key typed at the start is
// upper-cased, then the country is completed. Enter and Backspace complete
// nothing and pass on.
TypeAheadResult setupCountryKey(const PrefixTable& table, int key, const BoxText& box);

// The in-state edit dialog's state/province/country box: a key at the start
// (or in an empty box) empties the box and is upper-cased, then the country
// is completed.
TypeAheadResult editCountryKey(const PrefixTable& table, int key, const BoxText& box);

// The in-state logging window's county box, after its double-quote and Enter
// handling: a key from "!" to "9" counts as a Space; a Space at the end of
// the text, or before a non-blank that is not the last character, hands the
// focus on (sendTab, key dropped) unless the text before the caret is "LA";
// otherwise the Space is typed. Then as CountyTypeAhead, with no exception
// for a Space at the start.
TypeAheadResult inStateCountyKey(const CountyTable& table, int key, const BoxText& box);

} // namespace zr
