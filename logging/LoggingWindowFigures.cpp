// The logging window's live figures: the score panel, the lists, the rates,
// the clocks and the operating time, the recent contacts, and the band and
// mode, kept by a LiveFigures the window owns.

#include "app/Owner.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "reports/QsoEditDialogs.h"

#include <QPointer>

void LoggingWindow::createFigures()
{
    live_ = new zr::LiveFigures(owner_, this, isInState());
    live_->paintStateBoard = [this](const std::array<bool, 65>& worked) { paintStateBoard(worked); };
    // The window's own edit dialog, modal, destroyed when it returns; the
    // list's edit command then saves and reloads the log.
    live_->editContact = [this](int record) {
        // Watched: a dialog destroyed with its parent is not freed again.
        QPointer<QsoEditDialog> dialog;
        if (isInState())
            dialog = new WIEditInfrm(owner_, record, this);
        else
            dialog = new EditNoRstNoPtsOut(owner_, record, this);
        dialog->deleteContact = [this] { live_->cmdDelete_Click(); };
        dialog->exec();
        delete dialog;
    };
}

void LoggingWindow::ShowScore()
{
    live_->ShowScore();
}
