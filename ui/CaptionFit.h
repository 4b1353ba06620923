#pragma once
// Captions that show whole after a window is scaled to the screen. The
// windows are laid out in the Windows fonts; the metric twins and the font
// scaling leave a few captions a little wider than their controls on some
// screens. Called after the scaling.

class QPushButton;
class QWidget;

namespace zr {

// Breaks a button's caption at spaces into as many lines as the button's
// height holds, so that each line fits its width (a button two lines high
// shows its caption on two lines). The caption keeps its whole text as the
// button's accessible name.
void wrapButtonCaption(QPushButton* button);

// Every label, option button and check box of the window whose caption does
// not show whole in its font (by Qt's own figure for the size the caption
// needs: on one line, or in the lines its height holds for a label that
// wraps) is set in a smaller font, half a point at a time, until it does.
void fitCaptions(QWidget* window);

} // namespace zr
