/*
 * Rescales the numbers of a FormGeometry in place; no widget is touched. Each form scaler sets the
 * window's own rectangle, works out its ratios and hands the controls to one shared helper. That
 * helper multiplies whatever it finds, so repeated scalings add up. sizeSideLists reads the
 * positions List1 and Line3 have at that moment, and a later scaling would undo its whole-pixel
 * heights.
 */
#include "logging/FormGeometry.h"

#include <algorithm>
#include <cmath>

namespace zr {

// Names must match exactly, letter case included, and the first match wins. The pointer leads into
// the controls vector, so adding or removing controls can invalidate it.
ControlGeometry* FormGeometry::find(const QString& name)
{
    for (ControlGeometry& c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

const ControlGeometry* FormGeometry::find(const QString& name) const
{
    return const_cast<FormGeometry*>(this)->find(name);
}

namespace {

// Stretches every control by rw across and rh down; a line has its ends
// moved, any other control its rectangle and its font (by fontRatio).
void scaleControls(FormGeometry& form, double rw, double rh, double fontRatio)
{
    for (ControlGeometry& c : form.controls) {
        if (c.kind == ControlKind::Line) {
            c.x1 *= rw;
            c.x2 *= rw;
            c.y1 *= rh;
            c.y2 *= rh;
            continue;
        }
        c.height *= rh;
        c.left *= rw;
        c.top *= rh;
        c.width *= rw;
        c.fontSize *= fontRatio;
    }
}

} // namespace

void scaleFormToScreen(FormGeometry& form, double screenWidth, double screenHeight)
{
    const double rw = screenWidth / DesignScreenWidth;
    const double rh = screenHeight / DesignScreenHeight;
    form.width = form.width / DesignScreenWidth * screenWidth;
    form.height = form.height / DesignScreenHeight * screenHeight;
    form.left = (screenWidth - form.width) / 2;
    form.top = (screenHeight - form.height) / 2;
    // Relies on the width set above. On a screen of 28800 x 16200 twips rw is 3 and rh 2.25: the
    // font of a window of the default width goes from 8.25 to 24.75, while a control's 8.25 takes
    // the smaller ratio and becomes 18.5625.
    form.fontSize = form.fontSize * form.width / DesignScreenWidth;
    const double fontRatio = float(rw) > float(rh) ? rh : rw;   // compared in single precision
    scaleControls(form, rw, rh, fontRatio);
}

std::vector<double> columnWidths(const std::vector<int>& designWidths, double formWidth)
{
    std::vector<double> out;
    out.reserve(designWidths.size());
    for (int n : designWidths)
        out.push_back(n / DesignScreenWidth * formWidth);
    return out;
}

// The window's size comes from the screen, but the controls are multiplied as they stand, so they
// must fit the full screen on entry. Two calls with 80 would leave the window at 80 percent and
// its controls at 64.
void scaleFormToPercent(FormGeometry& form, double percent, double screenWidth,
                        double screenHeight)
{
    const double f = percent / 100;
    form.width = float(screenWidth * percent / 100);
    form.height = float(screenHeight * percent / 100);
    form.left = (screenWidth - form.width) / 2;
    form.top = (screenHeight - form.height) / 2;
    form.fontSize *= f;
    scaleControls(form, f, f, f);
    for (double& w : form.recentColumns)
        w *= f;
    for (double& w : form.spotColumns)
        w *= f;
}

void fitFormToArea(FormGeometry& form, double areaWidth, double areaHeight)
{
    const double h0 = form.height;
    const double w0 = form.width;
    form.width = areaWidth;
    form.height = areaHeight;
    form.left = 0;
    form.top = 0;
    // Without an old size there is no ratio to divide by: the window takes the area and the
    // controls stay as they were.
    if (w0 <= 0 || h0 <= 0)
        return;
    const double rw = form.width / w0;
    const double rh = form.height / h0;
    scaleControls(form, rw, rh, 1.0);   // fonts stay as they are
    for (double& w : form.spotColumns)
        w *= rw;
}

double snapToPixel(double twips)
{
    // With 15 twips to a pixel, 100 twips are 6.67 pixels, rounded to 7, which gives 105.
    return std::round(twips / TwipsPerPixel) * TwipsPerPixel;
}

bool sizeSideLists(FormGeometry& form, const QStringList& otherLists)
{
    ControlGeometry* list1 = form.find(QStringLiteral("List1"));
    const ControlGeometry* line3 = form.find(QStringLiteral("Line3"));
    // Tested before the first write, so a refusal leaves the form as it was. A line exactly at
    // List1's top passes and gives height 0.
    if (!list1 || !line3 || line3->y1 < list1->top)
        return false;
    list1->height = line3->y1 - list1->top;
    const double applied = snapToPixel(list1->height);
    for (const QString& name : otherLists)
        if (ControlGeometry* other = form.find(name))
            other->height = applied;
    return true;
}

int formSizeFromAnswer(const QString& answer)
{
    bool ok = false;
    double value = answer.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return -1;
    // "12" gives 30, "250" gives 100, "72.5" gives 72 and "73.5" gives 74.
    value = std::clamp(value, 30.0, 100.0);
    return int(std::nearbyint(value));   // the default rounding: halves to even
}

} // namespace zr
