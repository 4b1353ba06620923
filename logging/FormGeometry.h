#pragma once
// The logging window's sizes and positions as numbers, in twips (15 to a
// pixel): the scaling from the 9600 x 7200 design screen to the real screen,
// the shrink to a share of the screen, the stretch to the whole screen or the
// work area, and the side lists stretched down to their guide line. The window
// copies its widgets into a FormGeometry, runs these, and copies it back.

#include "ui/ResizeForm.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zr {

inline constexpr double DesignScreenWidth = 9600;
inline constexpr double DesignScreenHeight = 7200;

enum class ControlKind { Label, TextBox, Button, ListBox, ListView, Line };

struct ControlGeometry {
    QString name;
    ControlKind kind = ControlKind::Label;
    double left = 0, top = 0, width = 0, height = 0;   // not used by lines
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;              // lines only
    double fontSize = 8.25;                              // points; not used by lines
};

struct FormGeometry {
    double left = 0, top = 0, width = DesignScreenWidth, height = DesignScreenHeight;
    double fontSize = 8.25;
    std::vector<ControlGeometry> controls;   // in the window's control order
    std::vector<double> recentColumns;       // ListView1 column widths
    std::vector<double> spotColumns;         // txtDX column widths

    ControlGeometry* find(const QString& name);
    const ControlGeometry* find(const QString& name) const;
};

// The load step's scaling from the design screen to a screen of W x H twips:
// the window grows by W/9600 across and H/7200 down and is centred exactly,
// its font grows with its new width / 9600; every control's height, left, top
// and width follow the two ratios and its font the smaller ratio; line ends
// follow the ratios too.
void scaleFormToScreen(FormGeometry& form, double screenWidth, double screenHeight);

// Column widths at the load step: each design width N becomes N / 9600 of the
// window's width.
std::vector<double> columnWidths(const std::vector<int>& designWidths, double formWidth);

// Shrinks the window to percent of the screen, centred, with every control's
// font, height, left, top and width, every line end and every list column
// multiplied by percent / 100. Does not size the side lists.
void scaleFormToPercent(FormGeometry& form, double percent, double screenWidth,
                        double screenHeight);

// Stretches the window to an area of areaWidth x areaHeight twips at the top
// left corner: each control's height and top follow the height ratio, its
// left and width the width ratio, line ends too, the spot-list columns the
// width ratio; fonts and the recent-contacts columns stay.
void fitFormToArea(FormGeometry& form, double areaWidth, double areaHeight);

// Stretches the side lists down to the guide line Line3: List1 gets the height
// from its top to the line's Y1, the other lists named take List1's height
// as a window would apply it (whole pixels). False, changing nothing, when a
// list or the line is missing or the line lies above List1's top.
bool sizeSideLists(FormGeometry& form, const QStringList& otherLists);

// A twip value as the window applies it: whole pixels.
double snapToPixel(double twips);

// The "Form Size" answer: a number is clamped to 30..100 and rounded to the
// nearest whole number (an exact half to the even one); anything else is no
// value (the result is -1).
int formSizeFromAnswer(const QString& answer);

} // namespace zr
