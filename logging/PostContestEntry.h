#pragma once
// Post-contest entry on the logging window: the Options menu's "Post
// Contest Mode" shows or hides the time and date boxes with their captions,
// and the boxes' focus and key handling. The mode is on exactly while the
// time box is shown; the boxes keep their texts while hidden and from one
// contact to the next.
//
// The window's logging step (Mains) calls stamp() first: with the mode on,
// the contact takes the boxes' date and time once they pass the checks.

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class LoggingWindow;

namespace zr {

class Owner;

class PostContestEntry : public QObject {
    Q_OBJECT
public:
    PostContestEntry(Owner& owner, LoggingWindow* window);

    // The window's logging step, run on Enter in either box. Without it,
    // Enter goes on to the box, whose returnPressed the window may connect
    // to its logging step instead.
    std::function<void()> mains;

    bool isOn() const;
    void mnuPostContest_Click();

    // The first step of Mains. With the mode off: true, and date and time are
    // left as they are (the contact takes the clock's UTC date and time).
    // With the mode on the boxes are checked and rewritten in the log's forms
    // ("yyyy/mm/dd", "hh:mm"; "930" becomes "09:30"): true with date and time
    // set from them, or false after the status line shows "Invalid date
    // format!" or "Invalid time format!" with a beep; Mains then ends at once.
    bool stamp(QString& date, QString& time);

    void txtPostConTime_GotFocus();
    void txtPostConDate_GotFocus();
    // Key filters; KeyAscii 0 drops the key.
    void txtPostConTime_KeyPress(int& KeyAscii);
    void txtPostConDate_KeyPress(int& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays the row below the entry boxes and moves the status text down to
    // make room; restored when the row is hidden.
    void placeRow();
    void restoreStatus();
    QRect statusPlace_;
    void boxKey(int& KeyAscii);

    Owner& owner_;
    LoggingWindow* window_;
    QAction* item_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLineEdit* timeBox_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QLineEdit* dateBox_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace zr
