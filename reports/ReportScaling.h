#pragma once
// Scales a small window of this folder from the 640 x 480 pixel design screen
// (9600 x 7200 twips) to the real one: the window and its direct controls by
// the width and height ratios, fonts by the width ratio but at most one and a
// half times their design size. Left at half the free width, top at topShare
// of the free height (a half centres the window).

class QWidget;

namespace zr {

void scaleToScreen(QWidget* window, double topShare = 0.5);

// The width ratio scaleToScreen uses, for what a window sizes itself.
double screenWidthRatio();

} // namespace zr
