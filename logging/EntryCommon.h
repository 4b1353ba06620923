#pragma once
// What both logging windows share about entering a contact: the key preview
// (no quote ever reaches a box; Esc clears the entry), the translation of key
// presses into character codes that a box's handler may change or drop,
// ClearEntry, the spoken prompts, the contact's date and time, the call box's
// Enter and Space and its focus, the county box's keys, the checks' flags,
// how a duplicate check's outcome is shown, Recall, the step that appends a
// contact to the log and counts it, and the end of every logging attempt.
//
// A window variant derives from this and handles its own boxes' keys and
// focus changes (InStateEntry for the in-state window, OutStateEntry for the
// out-of-state window).

#include "logging/DupeRules.h"
#include "logstore/LogStore.h"
#include "ui/TypeAhead.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QObject>
#include <QString>
#include <cstdint>

class LoggingWindow;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace zr {

class Owner;

inline const QString StoreFullText = QStringLiteral("Log full! 11000 contacts.");

class EntryCommon : public QObject {
    Q_OBJECT
public:
    EntryCommon(Owner& owner, LoggingWindow* window);

    // The logging step of the window (Enter in an entry box, the keyer's "!").
    virtual void Mains() = 0;
    // Recall: the newest contact's call back into the call box, the cursor
    // into the county box with its text selected. Nothing with an empty log.
    void mnuRecall_Click();

    // The window's key preview: Esc stops a voice message playing; the
    // apostrophe and the double quote become 0; Esc while the WinKey sends
    // empties its buffer, while the own keyer sends empties the send buffer,
    // and otherwise clears the entry; either way it becomes 0. With keyboard
    // CW on, every character goes to the send buffer instead of a box.
    void previewKeyPress(int& KeyAscii);

    // Empties the entry boxes, the status line, the partial-duplicate list and
    // the read-outs, and puts the cursor into the call box.
    void ClearEntry();

    // Plays a navigation prompt ("Call", "SPC", "County", "Dupe").
    void BlindKeyPhone(const QString& q);
    int voiceLevel() const;

    // The character code of a key press; -1 for keys that type nothing
    // (arrows, Tab, Delete, Ctrl combinations), which go on untouched.
    static int keyAsciiOf(const QKeyEvent* event);

    // Status line and partial-duplicate list.
    void setStatus(const QString& text);
    void setStatusBack(std::uint32_t bgr);
    void setDupeList(const QString& text, bool shown);
    void beep();

    // Sends one Tab keystroke to the focused control; it is handled after
    // the key being handled now.
    void sendTab();

    // The UTC date ("yyyy/mm/dd") and time ("hh:mm:ss") of a contact logged
    // now: the local clock shifted by the UTC offset.
    QString utcDateText() const;
    QString utcTimeText() const;

    // The first step of logging: the contact's date and time. In post-contest
    // mode the boxes' checked texts, or false (the message shown, with a
    // beep) when one is not valid; otherwise the UTC date and time now.
    bool contactDateTime(QString& date, QString& time);

    enum class Append { Logged, StoreFull };
    // Appends record as LogCount + 1 to the log and "log.txt" and counts it
    // in the figures, the lists and the score. A contact whose write failed
    // waits in the store to be written with the next write (the status line
    // says how many wait). A full store is shown on the status line and
    // leaves the log, the file and the figures as they were.
    Append appendAndCount(const LogRecord& record);

    QLineEdit* box(const QString& name) const;
    QLabel* label(const QString& name) const;
    LoggingWindow* window() const { return window_; }

    // The partial-duplicate list's font follows the screen and the window's
    // size (14.4 points on a screen 1024 pixels wide at 100 percent).
    void sizePartialListFont();
    // The "On"/"Off" button: partial duplicates listed or not; the list's
    // background back to the button face, the cursor back to the call box.
    void cmdDup_Click();
    // Whether text is a county name of the table (letter case ignored).
    bool isCountyName(const QString& text) const;

    // The flags of the last logging attempt's checks (1 = set).
    int DupeFlag = 0;
    QDateTime LastDupeTime;   // local time of the last duplicate (shown nowhere)
    int MissingFieldFlag = 0;
    int BadCountyFlag = 0;

protected:
    // Keyboard CW: Backspace takes back the last character not yet sent;
    // in mode "CW" any other character is sent.
    void keyboardCw(int& KeyAscii);
    // Installs the key and focus handling on a box of the window.
    void watchBox(QLineEdit* box);
    // A box's key: KeyAscii may be changed; 0 drops it.
    virtual void boxKeyPress(QLineEdit* box, int& KeyAscii) = 0;
    virtual void boxGotFocus(QLineEdit*) {}
    // A full duplicate check found a duplicate (DupeFlag and LastDupeTime set).
    virtual void duplicateFound() {}
    virtual void boxLostFocus(QLineEdit*) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool timeOnRunning() const;
    // When the operator typed the key being handled (or the last one): the
    // key event's own time, in milliseconds of the window system's clock.
    std::int64_t lastKeyTypedMs() const { return lastKeyTypedMs_; }
    DupeContext dupeContext() const;
    EntryBoxes readBoxes() const;
    // Before a duplicate check: contacts that another program (a second copy
    // on the same folder) appended to "log.txt", and a correction made to it
    // outside, come into the log, and the figures, lists and marks are
    // counted again with them, as after a reload; the status line says where
    // the log's own version of a corrected contact was kept. One stat while
    // the file is as this program left it.
    void takeInOtherContacts();
    // Shows what a duplicate check found: the earlier contacts listed, the
    // empty boxes filled, the message, the beeps, the "Dupe" prompt (its wait
    // bounded), DupeFlag, and the entry emptied after a duplicate.
    void applyOutcome(const DupeOutcome& out, const EntryBoxes& boxes);
    // The partial-duplicate list and the status line for the key about to
    // enter the call box; with writeStatus false only the list is emptied.
    void PartialDupCheck(int KeyAscii, bool writeStatus);

    // The call box's key after the window's own steps: Enter logs, Space
    // moves the cursor to spaceTarget (both keep the message they caused on
    // the status line), letters become capitals, then the partial check.
    void callBoxAction(int& KeyAscii, QLineEdit* spaceTarget);
    // Every call-box key while the operating-time clock is off: a reminder
    // and a beep.
    void remindTimeOn();
    // The call box gets the cursor: the edit buttons hide, the hidden report
    // boxes of an empty entry are emptied, the prompt "Call" at voice levels
    // 1 and 2, and the recent contacts come back after a listing of earlier
    // contacts with a call.
    void callBoxGotFocus();
    // The county box's key: Enter logs; Space hands the cursor on at the end
    // of the text or before a completed remainder (not after "LA"); other keys
    // complete the county from the table. With digitsAreSpace the keys "!" to
    // "9" count as a Space.
    void countyBoxKey(int& KeyAscii, bool digitsAreSpace);

    // A refused field: beep, the message, MissingFieldFlag, the cursor there.
    void missingField(const QString& text, QLineEdit* focus);
    // The county box must hold a county of the table; BadCountyFlag.
    void CheckCounty();
    // The status line and the partial list made plain, then the append.
    Append logRecord(const LogRecord& record);
    // The end of every logging attempt that passed the post-contest checks:
    // the entry emptied and the cursor in the call box when entryDone (the
    // contact logged, or refused as a duplicate or by a full log), the
    // partial list plain, the rates, and the rig frequency used up.
    void endAttempt(bool entryDone);
    // Empties the entry boxes of the window and the read-outs; in-state the
    // county heading greys.
    void clearEntryBoxes();

    Owner& owner_;
    LoggingWindow* window_;
    QPointer<QWidget> cmdEdit_, cmdDelete_;
    QLineEdit* txtCall_;
    QLineEdit* txtCntry_;
    QLineEdit* txtSec_;
    std::int64_t lastDupeMono_ = 0;   // monotonic time of the last duplicate
    bool callFocusSeen_ = false;      // the call box has had the focus once
    std::int64_t lastKeyTypedMs_ = 0;
    OutsideNote noteAtLastLog_;       // LogStore::outside when the last contact was logged
};

// Removes quote characters that reached a box by pasting; the caret keeps its
// place. True when the text changed (its change handling runs again then).
bool dropPastedQuotes(QLineEdit* box);

// Writes the status line: text, with the detail of what the log store says
// of "log.txt" changed outside as its tool tip while text is those words.
void showStatus(QLabel* status, const QString& text, const LogStore& log);
// Paints a label's background in a colour given as 0xBBGGRR.
void setBack(QLabel* l, std::uint32_t bgr);

// What the log store says of "log.txt" for the status line: the contacts
// waiting to be written to it, else the words on the file changed outside
// (LogStore::outside); empty when nothing.
QString storeNote(const LogStore& log);

// Text the program puts into a box: the caret at the start of the box, with
// nothing selected, so that the next key does not run on from the end.
void showText(QLineEdit* box, const QString& text);

// A box's caret (the start of its selection), its text and selection as the
// completions read them, and a completion's result written back.
int caretOf(const QLineEdit* box);
BoxText boxText(const QLineEdit* box);
void applyBox(QLineEdit* box, const BoxText& text);

} // namespace zr
