/*
 * Catches key presses through an application-wide filter, keeps those sent to the focused control
 * of one window, and decides whether the control still gets them. A press becomes a key code and a
 * shift mask for Form_KeyDown, then its character goes to Form_KeyPress; either step swallows the
 * key by setting its argument to 0. Ctrl alone with a letter opens another window, and other keys
 * stop repeats before they reach the voice or CW handling. SkipNextKeyPress carries a Ctrl key's
 * verdict from the first step to the second within one keystroke.
 */
#include "logging/HotKeys.h"

#include "app/Owner.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "logging/EntryCommon.h"
#include "logging/InStateEntry.h"
#include "logging/LoggingWindow.h"
#include "logging/OutStateEntry.h"
#include "logging/WinColor.h"
#include "rig/RigControlfrm.h"
#include "rig/frmBandPlan.h"
#include "rig/frmRigTune.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace zr {

// The result 0 means "no code here", which eventFilter must tell apart from a code that a handler
// set to 0. F13 yields 124, the number cwKey gives F10, but cwKey turns away incoming codes above
// 123, so a real F13 sends nothing there.
int virtualKeyCode(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F13)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    default: return 0;
    }
}

// Ctrl alone gives 2 and Ctrl with Shift gives 3, so a test for exactly 2 excludes every
// combination with Shift or Alt.
int shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

HotKeys::HotKeys(Owner& owner, QWidget* window) : QObject(window), owner_(owner), window_(window)
{
    // Key preview: the window sees its keys before its controls do.
    qApp->installEventFilter(this);
}

HotKeys::~HotKeys()
{
    // The application object may already be gone when the window is destroyed at program end.
    if (qApp)
        qApp->removeEventFilter(this);
}

void HotKeys::showModeless(QWidget* w)
{
    // Clearing both state bits first brings a minimized window back at its normal size; show and
    // raise alone would not restore it.
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    w->show();
    w->raise();
    w->activateWindow();
}

void HotKeys::Form_KeyDown(int& KeyCode, int Shift)
{
    // A hot key returns before stopRepeats, so opening a window leaves a repeating message
    // running. A Ctrl key that is no hot key goes on like any other key and stops it.
    if (Shift == 2 && ctrlHotKey(KeyCode))
        return;
    stopRepeats();
    KeyingState& k = owner_.keying;
    const QString mode = owner_.prefs.CurrentMode.toUpper();
    if (mode == QLatin1String("PH")) {
        // F10 (121) has no voice message; the 0 makes eventFilter swallow it.
        if (KeyCode == 121)
            KeyCode = 0;
        else if (KeyCode >= 112 && KeyCode <= 120 && k.FKeyPhone)
            k.FKeyPhone(KeyCode);
    } else if (mode == QLatin1String("CW") && k.CwInterface != 0) {
        cwKey(KeyCode);
    }
}

void HotKeys::stopRepeats()
{
    KeyingState& k = owner_.keying;
    // Only a repeating message is cut off here. Both the WinKey's buffer and the program's own are
    // emptied, since either may still hold characters, and the timer is stopped so that it cannot
    // start the message again.
    if (k.CwRepeatOn != 0) {
        if (k.WinKeyOpen != 0 && k.wk_clearbuf)
            k.wk_clearbuf();
        k.CwSendBuffer.clear();
        k.CwRepeatOn = 0;
        if (owner_.isLoaded<CWFrm>())
            owner_.window<CWFrm>()->tmrRepeat->stop();
    }
    if (k.PhoneRepeatOn != 0) {
        k.PhoneRepeatOn = 0;
        if (owner_.isLoaded<PhoneFrm>())
            owner_.window<PhoneFrm>()->tmrRepeat->stop();
    }
}

void HotKeys::cwKey(int& KeyCode)
{
    // The cast is unchecked: window_ has to be a LoggingWindow although it is stored as a plain
    // QWidget.
    auto* lw = static_cast<LoggingWindow*>(window_);
    EntryCommon* entry = lw->isInState() ? static_cast<EntryCommon*>(lw->inStateEntry())
                                         : static_cast<EntryCommon*>(lw->outStateEntry());
    CWFrm* cw = owner_.window<CWFrm>();
    if (KeyCode == 38 || KeyCode == 40) {
        if (KeyCode == 40)
            cw->UpDown1_DownClick();
        else
            cw->UpDown1_UpClick();
        if (entry)
            entry->setStatus(cw->speedText() + QStringLiteral(" WPM"));
        KeyCode = 0;
        return;
    }
    if (KeyCode < 112 || KeyCode > 123)
        return;
    // F10 is renumbered from 121 to 124 before the test for F12 (123), so it is sent as a message.
    // The changed code is not 0, so the key is not swallowed on its account.
    if (KeyCode == 121)
        KeyCode = 124;
    if (KeyCode != 123) {
        cw->FKeyCW(KeyCode);
        return;
    }
    KeyingState& k = owner_.keying;
    // Any value other than 1 switches the mode on. The switch happens even without an entry
    // object; just the status line is then left alone.
    k.KeyboardCwMode = k.KeyboardCwMode == 1 ? 0 : 1;
    if (!entry)
        return;
    if (k.KeyboardCwMode == 1) {
        entry->setStatus(lw->isInState() ? KeyboardCwOnText : KeyboardCwOnOutText);
        entry->setStatusBack(ColorKeyboardCw);
    } else {
        entry->setStatus(QString());
        entry->setStatusBack(ColorTeal);
    }
}

bool HotKeys::ctrlHotKey(int& KeyCode)
{
    // Set before the letter is known, so a Ctrl key that opens nothing loses its control character
    // too.
    SkipNextKeyPress = 1;
    owner_.makeWorkDirCurrent();
    switch (KeyCode) {
    case 'C':
    case 'S':
        showModeless(owner_.window<CWFrm>());
        break;
    case 'P':
        showModeless(owner_.window<PhoneFrm>());
        break;
    case 'B':   // the spectrum map, modal, then unloaded
        if (owner_.showSpectrumMap)
            owner_.showSpectrumMap();
        break;
    case 'D':   // the spotting window, modeless
        if (owner_.showPacketSpot)
            owner_.showPacketSpot();
        break;
    case 'R':   // the rig window, modeless
        showRigInterface(owner_);
        break;
    case 'F':   // the privileges chart, modal, then unloaded
        showPrivileges(owner_);
        break;
    case 'G':   // the tune panel, modal, then unloaded
        showRigTune(owner_);
        break;
    default:
        return false;
    }
    KeyCode = 0;
    return true;
}

void HotKeys::Form_KeyPress(int& KeyAscii)
{
    if (SkipNextKeyPress == 1) {
        SkipNextKeyPress = 0;
        KeyAscii = 0;
    }
}

bool HotKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Keys typed in a dialog opened by a hot key belong to another window and pass here, even
    // while SkipNextKeyPress is still 1.
    if (w->window() != window_)
        return false;
    // A key travels from the focused control up to the window when a control
    // leaves it; the window sees it once, at the control it was sent to.
    QWidget* first = window_->focusWidget() ? window_->focusWidget() : window_;
    if (w != first)
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    int KeyCode = virtualKeyCode(key->key());
    Form_KeyDown(KeyCode, shiftMask(key->modifiers()));
    // Swallowed only when a real code was turned into 0. A semicolon has code 0 from the start and
    // must still reach its box. The flag is reset because this return skips the character step
    // that would have used it up.
    if (KeyCode == 0 && virtualKeyCode(key->key()) != 0) {
        SkipNextKeyPress = 0;
        return true;
    }
    // Here one keystroke carries both the key and its character. The
    // character dropped after a Ctrl key is that keystroke's own; a Ctrl key
    // without a character (Ctrl with an F-key or an arrow) drops nothing
    // that is typed later.
    if (!key->text().isEmpty()) {
        int KeyAscii = key->text().at(0).unicode();
        Form_KeyPress(KeyAscii);
        if (KeyAscii == 0)
            return true;
    }
    SkipNextKeyPress = 0;
    return false;
}

} // namespace zr
