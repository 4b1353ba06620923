#pragma once
// The keyer windows' own stretching from the 9600 x 7200 twip design screen
// (640 x 480 pixels) to the real one.

#include <QRect>

class QWidget;

namespace zr {

// Scales the window by area / design screen and centres it exactly in area
// (pixels). Its controls (those of the window and of its frames) follow the
// window's change of size; their fonts grow by the width ratio, at most 1.5
// times. With scaleOwnFont the window's own font grows by its new width /
// the design screen width. A frame whose caption is then wider than the frame
// gets a caption font just small enough to show it whole (the controls in it
// keep theirs).
void scaleKeyerWindow(QWidget& window, const QRect& area, bool scaleOwnFont);

} // namespace zr
