// The logging window's contact entry, kept by a role object the window owns.

#include "logging/InStateEntry.h"
#include "logging/LoggingWindow.h"

void LoggingWindow::createEntry()
{
    if (isInState())
        inStateEntry_ = new zr::InStateEntry(owner_, this);
}

void LoggingWindow::Mains()
{
    if (inStateEntry_)
        inStateEntry_->Mains();
}

void LoggingWindow::ownCountyShown()
{
    if (inStateEntry_)
        inStateEntry_->Label25_Change();
}
