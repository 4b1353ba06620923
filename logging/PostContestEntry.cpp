#include "logging/PostContestEntry.h"

#include "app/Owner.h"
#include "logging/LoggingWindow.h"
#include "logging/PostContest.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace zr {

PostContestEntry::PostContestEntry(Owner& owner, LoggingWindow* window)
    : QObject(window), owner_(owner), window_(window)
{
    item_ = window->control<QAction>(QStringLiteral("mnuPostContest"));
    timeLabel_ = window->control<QLabel>(QStringLiteral("lblPostConTime"));
    timeBox_ = window->control<QLineEdit>(QStringLiteral("txtPostConTime"));
    dateLabel_ = window->control<QLabel>(QStringLiteral("lblPostConDate"));
    dateBox_ = window->control<QLineEdit>(QStringLiteral("txtPostConDate"));
    status_ = window->control<QLabel>(QStringLiteral("lblDialog"));
    if (item_) {
        item_->setCheckable(true);
        item_->setChecked(false);
        connect(item_, &QAction::triggered, this, &PostContestEntry::mnuPostContest_Click);
    }
    for (QLineEdit* box : {timeBox_, dateBox_})
        if (box)
            box->installEventFilter(this);
}

bool PostContestEntry::isOn() const
{
    return timeBox_ && !timeBox_->isHidden();
}

void PostContestEntry::mnuPostContest_Click()
{
    // The check mark says whether the mode was on (a click on a checkable
    // item has already turned it over), so the boxes say it.
    const QList<QWidget*> controls{timeLabel_, timeBox_, dateLabel_, dateBox_};
    if (isOn()) {
        if (item_)
            item_->setChecked(false);
        for (QWidget* w : controls)
            if (w)
                w->hide();
        restoreStatus();
    } else {
        placeRow();
        for (QWidget* w : controls)
            if (w)
                w->show();
        if (item_)
            item_->setChecked(true);
    }
}

// The row stands right below the entry boxes, read left to right as the
// cursor moves: "Time", the time box, "Date", the date box. It takes the
// top of the status text's place; the status keeps its bottom edge.
void PostContestEntry::placeRow()
{
    auto* call = window_->control<QWidget>(QStringLiteral("txtCall"));
    auto* status = window_->control<QWidget>(QStringLiteral("lblDialog"));
    if (!call || !status || !timeLabel_ || !timeBox_ || !dateLabel_ || !dateBox_)
        return;
    const int gap = 2;
    const QRect c = call->geometry();
    const int top = c.bottom() + 1 + gap;
    const int h = c.height();
    int x = c.left();
    auto place = [&](QWidget* w, const QString& widest) {
        const int width = w->fontMetrics().horizontalAdvance(widest) + 10;
        w->setGeometry(x, top, width, h);
        x += width + gap;
    };
    place(timeLabel_, timeLabel_->property("text").toString());
    place(timeBox_, QStringLiteral("00:00"));
    place(dateLabel_, dateLabel_->property("text").toString());
    place(dateBox_, QStringLiteral("0000/00/00"));

    if (statusPlace_.isNull())
        statusPlace_ = status->geometry();
    const int statusTop = top + h + gap;
    status->setGeometry(statusPlace_.left(), statusTop, statusPlace_.width(),
                        std::max(h, statusPlace_.bottom() + 1 - statusTop));
}

void PostContestEntry::restoreStatus()
{
    auto* status = window_->control<QWidget>(QStringLiteral("lblDialog"));
    if (status && !statusPlace_.isNull())
        status->setGeometry(statusPlace_);
    statusPlace_ = QRect();
}

bool PostContestEntry::stamp(QString& date, QString& time)
{
    if (!isOn() || !dateBox_)
        return true;
    const PostContestCheck c = checkPostContest(dateBox_->text(), timeBox_->text());
    if (c.date != dateBox_->text())
        dateBox_->setText(c.date);
    if (c.time != timeBox_->text())
        timeBox_->setText(c.time);
    if (!c.ok) {
        if (status_)
            status_->setText(c.message);
        if (owner_.platform.beeper)
            owner_.platform.beeper->beep();
        return false;
    }
    date = c.date;
    time = c.time;
    return true;
}

void PostContestEntry::txtPostConTime_GotFocus()
{
    timeBox_->setSelection(0, int(timeBox_->text().size()));
}

void PostContestEntry::txtPostConDate_GotFocus()
{
    if (!dateBox_->text().isEmpty())
        return;
    // The computer's own date, not the UTC date of normal logging.
    dateBox_->setText(owner_.platform.clock->localNow().date().toString(QStringLiteral("yyyy/MM/dd")));
    dateBox_->setSelection(0, int(dateBox_->text().size()));
}

void PostContestEntry::boxKey(int& KeyAscii)
{
    if (KeyAscii == ' ') {
        KeyAscii = 0;
        // On to the next box, as a typed Tab would go, once this key is done.
        if (QWidget* focus = QApplication::focusWidget())
            QCoreApplication::postEvent(focus,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        return;
    }
    if (KeyAscii == '\r' && mains) {
        KeyAscii = 0;
        mains();
    }
}

void PostContestEntry::txtPostConTime_KeyPress(int& KeyAscii)
{
    boxKey(KeyAscii);
    if (KeyAscii)
        postConTimeKey(KeyAscii);
}

void PostContestEntry::txtPostConDate_KeyPress(int& KeyAscii)
{
    boxKey(KeyAscii);
    if (KeyAscii)
        postConDateKey(KeyAscii);
}

bool PostContestEntry::eventFilter(QObject* watched, QEvent* event)
{
    const bool isTime = watched == timeBox_;
    if (!isTime && watched != dateBox_)
        return QObject::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab moves the focus before it is ever a typed character.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        int KeyAscii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            KeyAscii = '\r';
        else if (!key->text().isEmpty())
            KeyAscii = key->text().at(0).unicode();
        else
            return false;   // a key without a character (arrows, Delete) edits as usual
        if (KeyAscii == '\r' && !mains)
            return false;   // the box's returnPressed runs the window's logging step
        if (isTime)
            txtPostConTime_KeyPress(KeyAscii);
        else
            txtPostConDate_KeyPress(KeyAscii);
        return KeyAscii == 0;
    }

    if (event->type() == QEvent::FocusIn) {
        // The box takes the focus first; the selection is then set here. A
        // date box that holds text keeps its caret and selection as they were.
        auto* box = static_cast<QLineEdit*>(watched);
        const bool wasEmpty = box->text().isEmpty();
        const int cursor = box->cursorPosition();
        const int selStart = box->selectionStart();
        const int selLength = int(box->selectedText().size());
        static_cast<QObject*>(box)->event(event);
        if (isTime) {
            txtPostConTime_GotFocus();
        } else if (wasEmpty) {
            txtPostConDate_GotFocus();
        } else if (selStart >= 0) {
            box->setSelection(selStart, selLength);
        } else {
            box->deselect();
            box->setCursorPosition(cursor);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zr
