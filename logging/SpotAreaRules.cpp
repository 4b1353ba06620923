/*
 * Decides what the spot area should change into and works out where its parts go. The functions
 * only calculate: planSpotArea returns steps for the caller to carry out, and the scaling alters
 * just the form geometry passed in. The lowest edge that scaling returns can serve as the top from
 * which placeSpotArea fills the rest of the window.
 */
#include "logging/SpotAreaRules.h"

#include <algorithm>

namespace zr {

SpotAreaPlan planSpotArea(SpotArea present, bool listChosen, const QString& connectionType)
{
    SpotAreaPlan plan;
    SpotArea now = present;

    if (now == SpotArea::List && !listChosen) {
        plan.switchForm = true;
        now = SpotArea::BandMap;
        plan.bandMapFlag = true;
    } else if (now == SpotArea::BandMap && listChosen) {
        plan.switchForm = true;
        now = SpotArea::List;
        plan.bandMapFlag = false;
    }

    // The connection is tested after the switch and on its result, so one pass can ask for both: a
    // list with the band map chosen and "None" sets switchForm and removeArea, and the flag ends
    // false.
    const bool none = connectionType.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
    if (now == SpotArea::None && !none) {
        plan.openArea = true;
        now = listChosen ? SpotArea::List : SpotArea::BandMap;
        plan.bandMapFlag = !listChosen;
    }
    if (none && now != SpotArea::None) {
        plan.removeArea = true;
        now = SpotArea::None;
        plan.bandMapFlag = false;
    }
    plan.after = now;
    return plan;
}

double scaleControlsVertically(FormGeometry& form, double factor)
{
    double lowest = 0;
    for (ControlGeometry& c : form.controls) {
        if (c.kind == ControlKind::Line) {
            c.y1 *= factor;
            c.y2 *= factor;
            continue;
        }
        // Top and height shrink together: 1000 and 500 at 0.9 become 900 and 450, a bottom of
        // 1350.
        c.height *= factor;
        c.top *= factor;
        lowest = std::max(lowest, c.top + c.height);
    }
    return lowest;
}

SpotAreaPlacement placeSpotArea(double lowestBottom, double windowWidth, double windowHeight,
                                double innerHeight, double spotLabelWidth,
                                const std::array<double, 5>& scaleLabelWidths)
{
    SpotAreaPlacement p;
    p.top = lowestBottom;
    p.height = innerHeight - lowestBottom;
    p.left = windowWidth * 0.01;
    p.width = windowWidth * 0.97;
    // Half a label is left free at both ends, so a label centred on an end stays within the panel.
    p.axisX1 = p.left + spotLabelWidth / 2;
    p.axisX2 = p.left + p.width - spotLabelWidth / 2;
    p.axisY = p.top + p.height / 2;
    p.scaleTop = p.axisY + 0.004 * windowHeight;
    for (int j = 0; j < 5; ++j)
        p.scaleLeft[j] = p.axisX1 + j * 0.25 * (p.axisX2 - p.axisX1) - scaleLabelWidths[j] / 2;
    return p;
}

double spotLabelTop(double axisY, double labelHeight, double windowHeight)
{
    return axisY - labelHeight - 0.004 * windowHeight;
}

double spotLabelLeft(double axisX1, double axisX2, double fraction, double labelWidth)
{
    return axisX1 + fraction * (axisX2 - axisX1) - labelWidth / 2;
}

} // namespace zr
