#pragma once
// Window scaling. Every window is laid out for a design screen of 9600 x 7200
// twips (640 x 480 pixels at 15 twips a pixel) and is stretched to the real
// screen when it loads.
//
//   ResizeForm(window, station)          scale by screen / design screen, centre
//                                      170 twips above the middle
//   ResizeFormTo(window, ...)          scale the window to a target size and
//                                      its controls by the change of its
//                                      client area
//
// The controls that take part are the direct controls of the window and those
// inside frames (group boxes and plain frames): list boxes, buttons, text
// boxes, labels, check boxes, option buttons, frames, combo boxes, images
// (labels showing a picture), list views (tree and table views, whose column
// widths scale too) and lines (frames drawn as a horizontal or vertical line).
// Everything else (menus, timers, status bars, ...) is left as designed.

#include <QSize>
#include <QString>
#include <cstdint>

class QWidget;

namespace zr {

class Dialogs;
struct Station;

constexpr int TwipsPerPixel = 15;
constexpr float DesignScreenWidthTwips = 9600.0f;
constexpr float DesignScreenHeightTwips = 7200.0f;

// The size of the screen the window is on (or the primary screen), in pixels,
// from QScreen::geometry().
QSize screenSizePixels(const QWidget* window = nullptr);

// Scales the window and its controls for a screen of screenPixels. A fault
// (an empty screen, a size out of range) is reported through dialogs with the
// title "Form Resize Error" and stops the scaling; what was done so far stays.
void ResizeForm(QWidget& window, QSize screenPixels, Dialogs* dialogs);
// The same for the real screen, reporting through the station's dialogs.
void ResizeForm(QWidget& window, Station& station);

// Scales the window to the target size (twips). keepSize 1 takes the target
// as the new size; otherwise the size grows by target / design. The font
// factor is damped by fontScale when the window grows; a non-empty fontName
// replaces every font's name.
void ResizeFormTo(QWidget& window, float targetWidth, float targetHeight, float designWidth,
                  float designHeight, std::uint8_t keepSize, float fontScale,
                  const QString& fontName, Dialogs* dialogs);

} // namespace zr
