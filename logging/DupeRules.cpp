/*
 * Tells whether a call being entered has been logged before, and words the answer for the entry
 * window. PartialDupCheck() works at each key and lists logged calls that start with the typed
 * text; the checks in instate and outofstate take the whole call and go through its records oldest
 * first. They change the caller's EntryBoxes as they go, filling empty boxes from records found
 * and emptying them after a certain duplicate, and return what to show in a DupeOutcome. Lookups
 * use the log's call index when its count equals LogCount and read the records otherwise.
 */
#include "logging/DupeRules.h"

#include "logging/RecentContacts.h"

#include <QDate>
#include <algorithm>

namespace zr {

namespace {

inline constexpr int PartialListLimit = 100;

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Records are numbered from 1, so slot 0 is not counted. With a LogCount of 5 and only 4 slots the
// result is 3, and with no slots it is -1, so loops from 1 do not run.
int lastRecord(const LogStore& log)
{
    return std::min(log.LogCount, int(log.rec.size()) - 1);
}

// The records 1..LogCount whose call is call (letter case ignored), oldest
// first: from the call index when it is in step with the store, otherwise
// by reading every record.
std::vector<int> recordsWithCall(const LogStore& log, const QString& call)
{
    if (log.calls.count() == log.LogCount)
        return log.calls.withCall(call);
    std::vector<int> found;
    const int last = lastRecord(log);
    for (int i = 1; i <= last; ++i)
        if (same(log.rec[size_t(i)].LogCall, call))
            found.push_back(i);
    return found;
}

// The stored date in another form ("MM/dd", "MM/yy"); as stored when it does
// not read as a date.
QString storedDateAs(const QString& date, const QString& format)
{
    // Both separators are tried in turn: "2024/3/7" and "2024-3-7" each give "03/07" for "MM/dd".
    for (const char* f : {"yyyy/M/d", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(date.trimmed(), QLatin1String(f));
        if (d.isValid())
            return d.toString(format);
    }
    return date;
}

// " 12": a record number as printed with its sign place.
QString recordNumber(int i)
{
    return QLatin1Char(' ') + QString::number(i);
}

// Fills an empty box from a record, its whole text then selected.
void fillEmpty(QString& box, bool& selected, const QString& value)
{
    // The first record with a value wins, as later ones find the box filled. An empty value leaves
    // the box open to the next record, though it is marked as selected.
    if (box.isEmpty()) {
        box = value;
        selected = true;
    }
}

void reportDuplicate(DupeOutcome& out, int i, const QString& text)
{
    out.DupeFlag = 1;
    out.record = i;
    out.lblDialog = text;
    out.partialLabelPlain = true;
    out.partialLabelEmptied = true;
    out.beeps += 1;
    out.dupePrompt = true;
}

// Run it only after the loop over the records is done, because the loop compares with the county
// box and would fill emptied boxes again.
void clearEntry(DupeOutcome& out, EntryBoxes& boxes)
{
    boxes.txtCntry.clear();
    boxes.txtCall.clear();
    boxes.txtSec.clear();
    boxes.cntrySelected = false;
    boxes.secSelected = false;
    out.entryCleared = true;
}

// Folds a nested check into the one that ran it.
void merge(DupeOutcome& into, const DupeOutcome& from)
{
    into.DupeFlag = from.DupeFlag;
    if (from.lblDialog) {
        into.lblDialog = from.lblDialog;
        into.record = from.record;
    }
    into.beeps += from.beeps;
    into.dupePrompt = into.dupePrompt || from.dupePrompt;
    into.partialLabelPlain = into.partialLabelPlain || from.partialLabelPlain;
    into.partialLabelEmptied = into.partialLabelEmptied || from.partialLabelEmptied;
    into.entryCleared = into.entryCleared || from.entryCleared;
}

// The calls on the band and mode (in-state: from the own county) that start
// with typed, newest first; the oldest are taken until the list is longer
// than PartialListLimit.
QString partialList(const LogStore& log, const DupeContext& ctx, const QString& typed, bool inState)
{
    QString list;
    if (log.calls.count() == log.LogCount) {
        // Each call adds at least one character.
        const std::vector<int> found = log.calls.startingWith(
            ctx.CurrentBand, ctx.CurrentMode, inState ? &ctx.OwnCounty : nullptr, typed,
            PartialListLimit + 1);
        for (int i : found) {
            list.prepend(log.rec[size_t(i)].LogCall + QLatin1Char(' '));
            // Tested after adding, so the list may end a little over the limit: with calls of 5
            // letters and a space, 16 make 96 characters and the 17th ends it at 102.
            if (list.size() > PartialListLimit)
                break;
        }
        return list;
    }
    const int last = lastRecord(log);
    for (int i = 1; i <= last; ++i) {
        const LogRecord& r = log.rec[i];
        if (!same(r.LogMode, ctx.CurrentMode) || !same(r.LogBand, ctx.CurrentBand))
            continue;
        if (inState && !same(r.LogCountySent, ctx.OwnCounty))
            continue;
        if (r.LogCall.startsWith(typed, Qt::CaseInsensitive))
            list.prepend(r.LogCall + QLatin1Char(' '));
        if (list.size() > PartialListLimit)
            break;
    }
    return list;
}

} // namespace

// The characters from '/' to '9' are neighbours in code order, so one range test covers the slash
// and all ten digits. "K1A" and "AA1" pass, "ABC" does not; the length is tested first so that
// at(2) exists.
bool isCall(const QString& text)
{
    const auto digitOrSlash = [](QChar c) { return c.unicode() >= '/' && c.unicode() <= '9'; };
    return text.size() >= 3 && (digitOrSlash(text.at(1)) || digitOrSlash(text.at(2)));
}

PartialDupes PartialDupCheck(const LogStore& log, const DupeContext& ctx, int key,
                             const QString& callText, bool partialDupesOn, bool timeOnRunning,
                             bool inState)
{
    PartialDupes out;
    // The struck key is not yet in callText, so it is added here; a key of 0 or less means that
    // the text is checked as it stands.
    const QString typed = key > 0 ? callText + QChar(key) : callText;
    // Admits codes 46 to 90, from '.' to 'Z', which takes in the slash, digits and capitals. Small
    // letters lie above the range and bring up no list.
    const bool callCharacter = key > 45 && key < 91;
    if (partialDupesOn && callCharacter) {
        out.lblDupe = partialList(log, ctx, typed, inState);
        out.listShown = !out.lblDupe.isEmpty();
    }
    // Looks at the text before the key, so the warning comes with the fourth character at the
    // earliest, while the list itself can appear from the first.
    if (!out.lblDupe.isEmpty() && callText.size() > 2)
        out.lblDialog = PossibleDuplicateText;
    else if (timeOnRunning)
        out.lblDialog = QStringLiteral(" ");
    // Judged once, when the third character is struck: "K1" with 'A' blanks the dialog line, "AB"
    // with 'C' gives the warning and a beep. The text before the key then has two characters, so
    // no duplicate warning is overwritten.
    if (typed.size() == 3 && callCharacter) {
        if (isCall(typed)) {
            out.lblDialog = QStringLiteral(" ");
        } else {
            out.lblDialog = NotNumericText;
            out.beep = true;
        }
    }
    return out;
}

namespace instate {

// Reads the record unchecked, so i must be an existing record. A date of 2024/3/7 shows as
// "03/07".
QString duplicateText(const LogStore& log, int i)
{
    const LogRecord& r = log.rec[i];
    return QStringLiteral("Duplicate ") + r.LogCall + QLatin1Char(' ')
           + storedDateAs(r.LogDate, QStringLiteral("MM/dd")) + QLatin1Char(' ') + r.LogTime
           + QStringLiteral("  Rec# ") + recordNumber(i);
}

// Shows month and year where the duplicate text has month and day: 2024/3/7 becomes "03/24".
QString advisoryText(const LogStore& log, int i)
{
    const LogRecord& r = log.rec[i];
    return QStringLiteral("Dupe if not rover!  ") + r.LogCall + QStringLiteral("  ")
           + storedDateAs(r.LogDate, QStringLiteral("MM/yy")) + QStringLiteral("  ") + r.LogTime
           + QStringLiteral("   Rec# ") + recordNumber(i);
}

// Reports the oldest record that agrees in band, mode, county and own county. The boxes are filled
// before the comparison, so with an empty county box the first record with a county sets the one
// that it and all later records are compared with.
DupeOutcome DupCheck(const LogStore& log, const DupeContext& ctx, EntryBoxes& boxes)
{
    DupeOutcome out;
    for (int i : recordsWithCall(log, boxes.txtCall)) {
        const LogRecord& r = log.rec[i];
        fillEmpty(boxes.txtSec, boxes.secSelected, r.LogCounty);
        fillEmpty(boxes.txtCntry, boxes.cntrySelected, r.LogSpc);
        if (same(r.LogBand, ctx.CurrentBand) && same(r.LogMode, ctx.CurrentMode)
            && same(r.LogCounty, boxes.txtSec) && same(r.LogCountySent, ctx.OwnCounty)) {
            reportDuplicate(out, i, duplicateText(log, i));
            break;
        }
    }
    // Waits until the loop has ended, because the loop still needs the county box.
    if (out.DupeFlag == 1)
        clearEntry(out, boxes);
    return out;
}

// Gives a firm duplicate or only an advisory for the call. A record in the same slot (band, mode
// and own county) whose LogSpc is not the PartyState sets off a full DupCheck(); if that finds
// nothing, or the LogSpc is the PartyState, the advisory is given.
DupeOutcome CheckPreviousContacts(const LogStore& log, const DupeContext& ctx, EntryBoxes& boxes)
{
    DupeOutcome out;
    out.listCleared = ctx.listPrevious;
    // Records with another call change nothing here.
    const QString call = boxes.txtCall;
    for (int i : recordsWithCall(log, call)) {
        const LogRecord& r = log.rec[i];
        const bool sameSlot = same(r.LogBand, ctx.CurrentBand) && same(r.LogMode, ctx.CurrentMode)
                              && same(r.LogCountySent, ctx.OwnCounty);
        // The row is added before any break, so the record that ends the search is listed too.
        if (ctx.listPrevious)
            out.listRows.append(recentContactRow(log, i, true));
        fillEmpty(boxes.txtSec, boxes.secSelected, r.LogCounty);
        fillEmpty(boxes.txtCntry, boxes.cntrySelected, r.LogSpc);
        // The nested check goes through all records of the call again, so the record it reports
        // need not be this one.
        if (!same(r.LogSpc, ctx.PartyState) && sameSlot)
            merge(out, DupCheck(log, ctx, boxes));
        // The nested check has just emptied the boxes; going on would fill them again from the
        // next record.
        if (out.DupeFlag != 0)
            break;
        // While listing, the loop runs on: each further match replaces the text and record number
        // and adds a beep, so two matches end with the newer one shown and 2 beeps. Without
        // listing, the oldest match ends it.
        if (sameSlot) {
            out.lblDialog = advisoryText(log, i);
            out.record = i;
            out.partialLabelPlain = true;
            out.partialLabelEmptied = true;
            out.beeps += 1;
            if (!ctx.listPrevious)
                break;
        }
    }
    return out;
}

} // namespace instate

namespace outofstate {

// Unlike the in-state text, this one gives the date just as it is stored.
QString duplicateText(const LogStore& log, int i)
{
    const LogRecord& r = log.rec[i];
    return QStringLiteral("Duplicate ") + r.LogCall + QStringLiteral("  ") + r.LogDate
           + QStringLiteral("  ") + r.LogTime + QStringLiteral("   Rec# ") + recordNumber(i);
}

QString advisoryText(const LogStore& log, int i)
{
    const LogRecord& r = log.rec[i];
    return QStringLiteral("Duplicate Unless Rover!  ") + r.LogCall + QStringLiteral("  ") + r.LogDate
           + QStringLiteral("  ") + r.LogTime + QStringLiteral("   Rec# ") + recordNumber(i);
}

// Works as the in-state check does, but own county plays no part in the match and only the county
// box is filled from records. A duplicate still empties all three boxes.
DupeOutcome DupCheck(const LogStore& log, const DupeContext& ctx, EntryBoxes& boxes)
{
    DupeOutcome out;
    for (int i : recordsWithCall(log, boxes.txtCall)) {
        const LogRecord& r = log.rec[i];
        fillEmpty(boxes.txtSec, boxes.secSelected, r.LogCounty);
        if (same(r.LogBand, ctx.CurrentBand) && same(r.LogMode, ctx.CurrentMode)
            && same(r.LogCounty, boxes.txtSec)) {
            reportDuplicate(out, i, duplicateText(log, i));
            break;
        }
    }
    if (out.DupeFlag == 1)
        clearEntry(out, boxes);
    return out;
}

// Advises on band and mode alone, whatever the county. It never sets DupeFlag and never empties
// the boxes, so the entry can go on.
DupeOutcome DupCheck2(const LogStore& log, const DupeContext& ctx, EntryBoxes& boxes)
{
    DupeOutcome out;
    out.listCleared = ctx.listPrevious;
    for (int i : recordsWithCall(log, boxes.txtCall)) {
        const LogRecord& r = log.rec[i];
        if (ctx.listPrevious)
            out.listRows.append(recentContactRow(log, i, false));
        fillEmpty(boxes.txtSec, boxes.secSelected, r.LogCounty);
        if (same(r.LogBand, ctx.CurrentBand) && same(r.LogMode, ctx.CurrentMode)) {
            // When listing, a later match overwrites this text and record number, so the newest
            // one remains; otherwise the first match ends the loop.
            out.lblDialog = advisoryText(log, i);
            out.record = i;
            out.partialLabelPlain = true;   // its text stays
            out.beeps += 1;
            if (!ctx.listPrevious)
                break;
        }
    }
    return out;
}

} // namespace outofstate

} // namespace zr
