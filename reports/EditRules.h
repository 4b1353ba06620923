#pragma once
// The rules of the QSO edit dialogs that need no window: which texts the
// boxes accept, what each key does in a box, the duplicate scan over the
// other records, the section-code test and the write-back into the record.

#include "logstore/LogStore.h"
#include "logstore/RefTables.h"

#include <QString>

namespace zr {

// The contact as the edit dialog's boxes hold it. The out-of-state dialog has
// no spc and no countySent box; those stay empty there.
struct EditFields {
    QString call;
    QString rstSent;
    QString spc;
    QString rstRcvd;
    QString county;
    QString date;
    QString time;
    QString mode;
    QString band;
    QString countySent;
};

EditFields editFieldsOf(const LogRecord& r);

// A date as the log holds it: exactly "yyyy/mm/dd", naming a real day.
bool isLogDate(const QString& text);
// A time as the log holds it: exactly "hh:mm:ss" or "hh:mm", two digits each.
bool isLogTime(const QString& text);
// The bands the edit dialogs offer ("160" to "1.3 G"), letter case ignored.
bool isEditBand(const QString& text);
// "CW", "PH" or "DG", letter case ignored.
bool isEditMode(const QString& text);
// The whole name of a county of the table, letter case ignored.
bool isCountyName(const CountyTable& table, const QString& text);

// The kinds of key handling of the dialogs' boxes.
enum class EditBoxKind {
    Plain,     // call, mode, band: no double quote, letters upper-cased
    Date,      // Backspace, "/" and the digits
    Time,      // Backspace, the digits and ":"
    County,    // county completion
    Country,   // country completion (in-state state/province/country box)
};

// The steps every box takes first: a double quote (plain, county, country
// boxes) becomes 0; Enter becomes 0 and true is returned, the dialog then
// runs "Done". For plain, date and time boxes the key is then filtered as
// that kind of box wants; completions are the window's business.
bool editBoxKey(EditBoxKind kind, int& KeyAscii);

// Text that reached a box other than by a typed key (pasted): quotes, line
// breaks, other control characters and characters the log file cannot hold
// are removed; a date box keeps only digits and "/", a time box only digits
// and ":".
QString cleanEditText(const QString& text, EditBoxKind kind);

// The records other than editRecord that the edited contact duplicates:
// call, band, mode and county received equal (and, in state, county sent),
// letter case ignored, the boxes compared as they stand. Oldest first.
int editDuplicates(const LogStore& log, int editRecord, const EditFields& f, bool inState);

// The in-state state/province/country test: a 2-character text must be one
// of the section codes; any other length passes.
bool sectionCodePasses(const QString& spc);

// Writes the boxes into the record. In state every box as it stands; out of
// state call, county and both reports without leading and trailing spaces,
// and the record's state and county sent untouched.
void writeEdit(LogRecord& r, const EditFields& f, bool inState);

} // namespace zr
