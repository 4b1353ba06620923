#pragma once
// What both logging windows share about entering a contact: the key preview
// (no quote ever reaches a box; Esc clears the entry), the translation of key
// presses into character codes that a box's handler may change or drop,
// ClearEntry, the spoken prompts, the contact's date and time, and
// the step that appends a contact to the log and counts it.
//
// A window variant derives from this and handles its own boxes' keys and
// focus changes (InStateEntry for the in-state window).

#include "logstore/LogStore.h"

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
inline const QString NotLoggedText = QStringLiteral("Not logged: the log file could not be written!");

class EntryCommon : public QObject {
    Q_OBJECT
public:
    EntryCommon(Owner& owner, LoggingWindow* window);

    // The window's key preview: the apostrophe and the double quote become 0;
    // Esc while nothing is being sent clears the entry, while the keyer
    // sends it empties the send buffer; either way it becomes 0.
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

    enum class Append { Logged, StoreFull, WriteFailed };
    // Appends record as LogCount + 1 to the log and "log.txt" and, once the
    // line is on the disk, counts it in the figures, the lists and the score.
    // A full store or a failed write is shown on the status line and leaves
    // the log, the file and the figures as they were.
    Append appendAndCount(const LogRecord& record);

    QLineEdit* box(const QString& name) const;
    QLabel* label(const QString& name) const;
    LoggingWindow* window() const { return window_; }

    // The partial-duplicate list's font follows the screen and the window's
    // size (14.4 points on a screen 1024 pixels wide at 100 percent).
    void sizePartialListFont();
    // The "On"/"Off" button: partial duplicates listed or not; the list's
    // background back to the button face, the cursor back to the call box.
    void togglePartialDupes();
    // Whether text is a county name of the table (letter case ignored).
    bool isCountyName(const QString& text) const;

protected:
    // Installs the key and focus handling on a box of the window.
    void watchBox(QLineEdit* box);
    // A box's key: KeyAscii may be changed; 0 drops it.
    virtual void boxKeyPress(QLineEdit* box, int& KeyAscii) = 0;
    virtual void boxGotFocus(QLineEdit*) {}
    virtual void boxLostFocus(QLineEdit*) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    Owner& owner_;
    LoggingWindow* window_;
};

// Removes quote characters that reached a box by pasting; the caret keeps its
// place. True when the text changed (its change handling runs again then).
bool dropPastedQuotes(QLineEdit* box);

} // namespace zr
