#pragma once
// The logging window's key preview: every key pressed in the window passes
// here before the control that has the focus. Ctrl with a letter opens the
// keyer, rig and spotting windows:
//   Ctrl+B spectrum map, Ctrl+C and Ctrl+S CW keyer, Ctrl+D spotting window,
//   Ctrl+F privileges chart, Ctrl+G tune panel, Ctrl+P voice keyer,
//   Ctrl+R rig window.
// No Ctrl combination types its control character into a box.
//
// Every other key first stops a repeating CW or voice message. In mode "PH"
// F1 to F9 play the voice messages; in mode "CW" with a keying interface F1
// to F11 send the CW messages, F12 switches keyboard CW, Up and Down change
// the speed by one WPM.
//
// Key codes are the window system's: a letter is its capital's character
// code, F1 to F12 are 112 to 123, Up 38, Down 40; the shift state is a mask
// of 1 Shift, 2 Ctrl, 4 Alt.

#include <QObject>

class QKeyEvent;
class QWidget;

namespace zr {

class Owner;

// The status line while keyboard CW is on, in the in-state and the
// out-of-state window, on light yellow.
inline const QString KeyboardCwOnText = QStringLiteral("Press F12 to exit keyboard CW mode.");
inline const QString KeyboardCwOnOutText = QStringLiteral("Keyboard CW mode is ON!  Press F12 to exit.");
inline constexpr unsigned ColorKeyboardCw = 0xC0FFFF;

// The window-system key code of a Qt key, 0 for keys without one here.
int virtualKeyCode(int qtKey);
// The shift-state mask of Qt's keyboard modifiers.
int shiftMask(Qt::KeyboardModifiers modifiers);

class HotKeys : public QObject {
    Q_OBJECT
public:
    HotKeys(Owner& owner, QWidget* window);
    ~HotKeys() override;

    // 1 after a key pressed with Ctrl alone: the character of that keystroke
    // is dropped.
    int SkipNextKeyPress = 0;

    // KeyCode 0 on return: the key goes no further.
    void Form_KeyDown(int& KeyCode, int Shift);
    // KeyAscii 0 on return: the character goes no further.
    void Form_KeyPress(int& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showModeless(QWidget* w);
    // Ctrl with a letter: true when it was one of the window's hot keys.
    bool ctrlHotKey(int& KeyCode);
    // Any other key first stops a repeating CW or voice message.
    void stopRepeats();
    // In mode "CW" with a keying interface: the speed arrows, the message
    // keys F1 to F11 (F10 as 124) and F12 for keyboard CW.
    void cwKey(int& KeyCode);

    Owner& owner_;
    QWidget* window_;
};

} // namespace zr
