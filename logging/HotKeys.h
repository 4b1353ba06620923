#pragma once
// The logging window's key preview: every key pressed in the window passes
// here before the control that has the focus. Ctrl with a letter opens the
// keyer, rig and spotting windows:
//   Ctrl+B spectrum map, Ctrl+C and Ctrl+S CW keyer, Ctrl+D spotting window,
//   Ctrl+F privileges chart, Ctrl+G tune panel, Ctrl+P voice keyer,
//   Ctrl+R rig window.
// No Ctrl combination types its control character into a box.
//
// Key codes are the window system's: a letter is its capital's character
// code, F1 to F12 are 112 to 123, Up 38, Down 40; the shift state is a mask
// of 1 Shift, 2 Ctrl, 4 Alt.

#include <QObject>

class QKeyEvent;
class QWidget;

namespace zr {

class Owner;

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

    Owner& owner_;
    QWidget* window_;
};

} // namespace zr
