#pragma once
// Stretches a dialog laid out for the 9600 x 7200 twip design screen to the
// real screen and centres it. Labels, text boxes, buttons, list boxes, check
// boxes and images follow the screen ratios, the dialog's own font the width
// ratio, and lines have their ends scaled. The fonts of the controls (images
// keep theirs) follow the ratio the dialog asks for.

class QWidget;

namespace zr {

enum class ControlFontRatio {
    Smaller,   // the smaller of the width and height ratios
    Width,     // the width ratio
};

void scaleDialogToScreen(QWidget& dialog, ControlFontRatio controlFonts);

} // namespace zr
