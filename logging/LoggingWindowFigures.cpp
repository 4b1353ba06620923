// The logging window's live figures: the score panel, the lists, the rates,
// the clocks and the operating time, the recent contacts, and the band and
// mode, kept by a LiveFigures the window owns.

#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"

void LoggingWindow::createFigures()
{
    live_ = new zr::LiveFigures(owner_, this, isInState());
    live_->paintStateBoard = [this](const std::array<bool, 65>& worked) { paintStateBoard(worked); };
}

void LoggingWindow::ShowScore()
{
    live_->ShowScore();
}
