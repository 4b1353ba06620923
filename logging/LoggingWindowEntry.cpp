// The logging window's contact entry, kept by a role object the window owns.

#include "logging/InStateEntry.h"
#include "logging/LoggingWindow.h"
#include "logging/OutStateEntry.h"
#include "logging/PostContestEntry.h"
#include "ui/KeyPath.h"

#include <QApplication>
#include <QLineEdit>

void LoggingWindow::createEntry()
{
    if (isInState())
        inStateEntry_ = new zr::InStateEntry(owner_, this);
    else
        outStateEntry_ = new zr::OutStateEntry(owner_, this);
    postContest_->mains = [this] { Mains(); };   // Enter in the date and time boxes
    makeEntryTabCycle();
    if (zr::KeyPath* path = zr::KeyPath::instance())
        path->setEntryHoldsContact(this, [this] { return entryHoldsContact(); });
}

bool LoggingWindow::entryHoldsContact() const
{
    for (const char* name : {"txtCall", "txtCntry", "txtSec"}) {
        const auto* box = control<QLineEdit>(QString::fromLatin1(name));
        if (box && !box->isHidden() && !box->text().isEmpty())
            return true;
    }
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == this
           && (focus->objectName() == QLatin1String("txtPostConTime")
               || focus->objectName() == QLatin1String("txtPostConDate"));
}

void LoggingWindow::makeEntryTabCycle()
{
    // The entry boxes alone form the Tab cycle: call, state, county (in
    // state), the post-contest time and date while shown, then back to the
    // call. Hidden boxes are passed over. Every other control (the lists,
    // the state board, the buttons) takes the focus by mouse only, so a Tab
    // sent by an accepted county never leaves the entry.
    static const char* const cycle[] = {"txtCall", "txtCntry", "txtSec", "txtPostConTime",
                                        "txtPostConDate"};
    QList<QWidget*> boxes;
    for (const char* name : cycle)
        if (QWidget* b = control(QString::fromLatin1(name)))
            boxes.append(b);
    for (QWidget* w : centralWidget()->findChildren<QWidget*>())
        if (!boxes.contains(w) && (w->focusPolicy() & Qt::TabFocus))
            w->setFocusPolicy(Qt::ClickFocus);
    for (qsizetype i = 1; i < boxes.size(); ++i)
        setTabOrder(boxes[i - 1], boxes[i]);
}

void LoggingWindow::Mains()
{
    if (inStateEntry_)
        inStateEntry_->Mains();
    else if (outStateEntry_)
        outStateEntry_->Mains();
}

void LoggingWindow::ownCountyShown()
{
    if (inStateEntry_)
        inStateEntry_->Label25_Change();
}
