// The logging window's menus and window commands, post-contest entry, the
// Ctrl hot keys and the shutdown, kept by roles the window owns.

#include "logging/HotKeys.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logging/MenuCommands.h"
#include "logging/PostContestEntry.h"

#include "app/Owner.h"
#include "ui/ModalWindows.h"

#include <QCloseEvent>
#include <QTimer>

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

void LoggingWindow::closeForSystem()
{
    owner_.keying.CwSendBuffer.clear();
    if (owner_.stopKeyingAtOnce)
        owner_.stopKeyingAtOnce();
    // The running operating time is kept first: the commands whose modal
    // windows close below run on before the close, and one may show the
    // stored total again in its place (File > New does).
    live_->keepRunningTotal();
    // What runs on the stack below this event must end first: closing now
    // would pull windows from under it. The program's own send loop sees the
    // empty buffer after the character it keys; a modal window (a message
    // box, an input box, a file dialog, a form shown modally) is closed as by
    // its close box, innermost first, and its nested loop ends. Check again
    // shortly, and give up waiting after two seconds.
    const bool modalOpen = zr::closeInnermostModalWindow();
    if (owner_.keying.CwSending == 1 || modalOpen) {
        if (systemCloseTries_++ < 100) {
            QTimer::singleShot(20, this, &LoggingWindow::closeForSystem);
            return;
        }
        owner_.keying.CwSending = 0;
    }
    close();
}
