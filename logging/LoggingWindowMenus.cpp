// The logging window's menus and window commands, post-contest entry, the
// Ctrl hot keys and the shutdown, kept by roles the window owns.

#include "logging/HotKeys.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logging/MenuCommands.h"
#include "logging/PostContestEntry.h"

#include <QCloseEvent>

void LoggingWindow::createMenus()
{
    menus_ = new zr::MenuCommands(owner_, this, isInState());
    menus_->reloadAndRefresh = [this] { return ReloadAndRefresh(); };
    menus_->showOperatingTime = [this] { ShowOperatingTime(); };
    menus_->updateQsoRate = [this] { live_->UpdateQsoRate(); };
    menus_->keepRunningTotal = [this] { return live_->keepRunningTotal(); };
    postContest_ = new zr::PostContestEntry(owner_, this);
    hotKeys_ = new zr::HotKeys(owner_, this);
}

bool LoggingWindow::postContestStamp(QString& date, QString& time)
{
    return postContest_->stamp(date, time);
}

void LoggingWindow::closeEvent(QCloseEvent* event)
{
    // The close request, the unload of the other windows with the backup,
    // then the end of the program.
    if (!menus_->Form_QueryUnload()) {
        event->ignore();
        return;
    }
    menus_->Form_Unload();
    QMainWindow::closeEvent(event);
    menus_->Form_Terminate();
}
