// The logging window's contact entry, kept by a role object the window owns.

#include "logging/InStateEntry.h"
#include "logging/LoggingWindow.h"
#include "logging/OutStateEntry.h"
#include "logging/PostContestEntry.h"

void LoggingWindow::createEntry()
{
    if (isInState())
        inStateEntry_ = new zr::InStateEntry(owner_, this);
    else
        outStateEntry_ = new zr::OutStateEntry(owner_, this);
    postContest_->mains = [this] { Mains(); };   // Enter in the date and time boxes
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
