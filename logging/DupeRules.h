#pragma once
// The duplicate rules of the logging windows. A contact counts once per band
// and mode, and a station may be worked again when either side is in another
// county. The rules act at three moments:
//   - while the call is typed: the partial-duplicate list and the check that
//     the second or third character is a digit (PartialDupCheck);
//   - when the call box is left: the earlier contacts with the call fill the
//     empty state and county boxes and give an advisory (in-state
//     CheckPreviousContacts, out-of-state DupCheck2);
//   - when the contact is logged: the full check that refuses a duplicate
//     (DupCheck of each window).
// Every comparison of calls, bands, modes and counties ignores letter case.
// Records are scanned from the oldest to the newest.
//
// The functions read the log and the entry boxes and return what the window
// shows; the window applies it (texts, colours, beeps, the spoken prompt, the
// focus) and keeps DupeFlag and the time of the last duplicate.

#include "logstore/LogStore.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace zr {

inline constexpr int DupeStatusColor = 0x0000FF;       // red, 0xBBGGRR
inline const QString PossibleDuplicateText = QStringLiteral("Possible Duplicate!");
inline const QString NotNumericText = QStringLiteral("The second or third character is not numeric!");

// What the checks read besides the log.
struct DupeContext {
    QString CurrentBand;
    QString CurrentMode;
    QString OwnCounty;            // the county sent (in-state)
    QString PartyState;           // "ZR"
    bool listPrevious = false;    // "List Previous Contacts" is checked
};

// The entry boxes; the checks fill empty state and county boxes from earlier
// contacts (the filled box's whole text is then selected) and empty them all
// after a duplicate.
struct EntryBoxes {
    QString txtCall;
    QString txtCntry;
    QString txtSec;
    bool cntrySelected = false;
    bool secSelected = false;
};

// Whether text can be a call by the check made while a call is typed: three
// characters or more, the second or the third a digit (or "/").
bool isCall(const QString& text);

// The partial-duplicate list while a call is typed. key is the character
// code about to enter the call box (already upper-cased; 0 when the box's
// handler consumed it); callText the box's text before it.
struct PartialDupes {
    QString lblDupe;                       // the list, most recently found first
    bool listShown = false;                // list background 0xC0C000, else button face
    std::optional<QString> lblDialog;      // status text written, if any
    bool beep = false;
};
// In-state the list holds only contacts made from the own county
// (LogCountySent = OwnCounty); out-of-state every contact on the band and mode.
PartialDupes PartialDupCheck(const LogStore& log, const DupeContext& ctx, int key,
                             const QString& callText, bool partialDupesOn, bool timeOnRunning,
                             bool inState);

// What a leave-the-call-box check or a full check did.
struct DupeOutcome {
    int DupeFlag = 0;                      // 1 = a duplicate: the contact is refused
    int record = 0;                        // the record the status text names; 0 none
    std::optional<QString> lblDialog;      // written on the red background
    int beeps = 0;
    bool dupePrompt = false;               // play the "Dupe" prompt (and let it finish)
    bool partialLabelPlain = false;        // lblDupe background back to button face
    bool partialLabelEmptied = false;      // and its text emptied
    bool entryCleared = false;             // boxes emptied; read-outs emptied, county
                                           // heading disabled, focus to the call box
    bool listCleared = false;              // ListView1 emptied before the rows below
    QVector<QStringList> listRows;         // rows appended to ListView1, oldest first
};

namespace instate {

// The full check when logging: same call, band, mode, county received and
// county sent. Fills empty county and state boxes from the earlier contacts
// with the call first.
DupeOutcome DupCheck(const LogStore& log, const DupeContext& ctx, EntryBoxes& boxes);

// Leaving the call box: lists the earlier contacts with the call when asked,
// fills the empty boxes from them, runs the full check at once for an earlier
// contact with a station outside the home state on this band, mode and own
// county, and gives the advisory "Dupe if not rover!" for a contact on this
// band and mode from the own county (the last one when listing).
DupeOutcome CheckPreviousContacts(const LogStore& log, const DupeContext& ctx, EntryBoxes& boxes);

QString duplicateText(const LogStore& log, int i);   // "Duplicate W1AW 09/21 14:15:00  Rec#  3"
QString advisoryText(const LogStore& log, int i);    // "Dupe if not rover!  W1AW  09/24  ..."

} // namespace instate

namespace outofstate {

// The full check when logging: same call, band, mode and county received.
// Fills an empty county box from the oldest contact with the call.
DupeOutcome DupCheck(const LogStore& log, const DupeContext& ctx, EntryBoxes& boxes);

// Leaving the call box: lists the earlier contacts with the call when asked,
// fills an empty county box from the oldest, and gives the advisory
// "Duplicate Unless Rover!" for one on this band and mode (the newest such
// one when listing). It never refuses.
DupeOutcome DupCheck2(const LogStore& log, const DupeContext& ctx, EntryBoxes& boxes);

QString duplicateText(const LogStore& log, int i);   // "Duplicate W1AW  2024/09/21  14:15:00   Rec#  3"
QString advisoryText(const LogStore& log, int i);    // "Duplicate Unless Rover!  W1AW  ..."

} // namespace outofstate

} // namespace zr
