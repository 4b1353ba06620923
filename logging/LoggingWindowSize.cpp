// The logging window's size: a share of the screen, or the whole screen or
// work area at 100 %, and the side lists down to their guide line.

#include "logging/LoggingWindow.h"

#include "app/Owner.h"
#include "logstore/Preferences.h"
#include "ui_LoggingWindow.h"

#include <QAction>
#include <QLabel>

using namespace zr;

// Applies the geometry to the controls only when sizeSideLists returns true; on false the caller
// has to apply or restore it.
void LoggingWindow::SizeSideLists()
{
    const QStringList others = isInState() ? QStringList{QStringLiteral("List2"), QStringLiteral("List3")}
                                           : QStringList{QStringLiteral("List2")};
    if (sizeSideLists(geometry_, others))
        applyGeometry();
}

// Scaling is worked out in geometry_ first and reaches the controls in one go, while the window is
// hidden.
void LoggingWindow::ScaleFormToPercent()
{
    const int p = owner_.prefs.FormSizePercent;
    // The old flag is put back at the end instead of false, so a call made while it is already set
    // does not clear it.
    const bool wasInLoad = inLoad_;
    inLoad_ = true;
    hide();
    const QRect s = screenTwips();
    // scaleFormToPercent changes geometry_ in place, so the way back needs this copy.
    FormGeometry before = geometry_;
    scaleFormToPercent(geometry_, p, s.width(), s.height());
    // A percentage of 0 or less skips the list sizing and goes straight to the restore.
    if (p <= 0 || !sizeSideLists(geometry_, isInState() ? QStringList{QStringLiteral("List2"),
                                                                       QStringLiteral("List3")}
                                                         : QStringList{QStringLiteral("List2")})) {
        // The layout cannot take this size: full size from the next start on.
        geometry_ = before;
        owner_.prefs.FormSizePercent = 100;
        SavePreferences(owner_);
    }
    applyGeometry();
    applyColumns();
    inLoad_ = wasInLoad;
    show();
}

void LoggingWindow::FitFormToScreen()
{
    const Preferences& p = owner_.prefs;
    // Set before the return below, so the check mark follows the preference at other sizes too.
    ui_->mnuTaskbar->setChecked(p.UseWorkArea != 0);
    if (p.FormSizePercent != 100)
        return;
    const bool wasInLoad = inLoad_;
    inLoad_ = true;
    frameExtra();
    hide();
    const QRect area = p.UseWorkArea == 1 ? workAreaTwips() : screenTwips();
    // The window's size as it reports it after the change: whole pixels.
    fitFormToArea(geometry_, snapToPixel(area.width()), snapToPixel(area.height()));
    // The area's own corner: a taskbar at the top or the left stays uncovered.
    geometry_.left = area.left();
    geometry_.top = area.top();
    SizeSideLists();
    // SizeSideLists may have returned without applying anything; this call brings the new size and
    // corner to the window either way.
    applyGeometry();
    applyColumns();
    inLoad_ = wasInLoad;
    show();
}

void LoggingWindow::mnuFormSize_Click()
{
    Preferences& p = owner_.prefs;
    const QString answer = owner_.platform.dialogs->input(
        this,
        QStringLiteral("Enter the % of the screen you would like the form to cover.  Try between 90 "
                       "and 100 for best results.  Values below 75 do not display well."),
        QStringLiteral("Please enter screen percentage."), QString::number(p.FormSizePercent));
    const int percent = formSizeFromAnswer(answer);
    // A negative result leaves the stored percentage as it was. A 0 would pass and be saved, and
    // ScaleFormToPercent would turn it into 100.
    if (percent < 0) {
        owner_.platform.dialogs->message(this, QStringLiteral("Please enter only numeric values."),
                                         QStringLiteral("Numeric Values Required"));
        return;
    }
    // Nothing is resized here, but the value counts at once: after a change from 100 to 90,
    // mnuTaskbar_Click refuses in the same run.
    p.FormSizePercent = percent;
    owner_.platform.dialogs->message(
        this, QStringLiteral("This program must be closed and restarted for this setting to take effect."),
        QStringLiteral("For this setting to take effect please restart this program."));
    SavePreferences(owner_);
}

void LoggingWindow::mnuTaskbar_Click()
{
    Preferences& p = owner_.prefs;
    if (p.FormSizePercent != 100) {
        // Qt flips a checkable action before its handler runs, so a refused click must put the
        // mark back.
        ui_->mnuTaskbar->setChecked(p.UseWorkArea != 0);
        owner_.platform.dialogs->message(
            this, QStringLiteral("The form size must be set to 100% to use the taskbar display option."),
            QStringLiteral("Please set your form size to 100% to use this option."));
        return;
    }
    p.UseWorkArea = p.UseWorkArea == 0 ? 1 : 0;
    SavePreferences(owner_);
    // Reads the preference just changed, so the mark and the window size follow without a restart.
    FitFormToScreen();
}
