#pragma once
// The spot area along the bottom of the logging window: which of nothing, the
// spot list and the band map it shows after the spotting setup closes, and
// where its parts go. Geometry is in twips.

#include "logging/FormGeometry.h"

#include <QString>
#include <array>
#include <optional>

namespace zr {

enum class SpotArea { None, List, BandMap };

// What one layout pass does, in its order: a switch between list and band
// map, the first layout (the window's controls squeezed to nine tenths to
// make room), the removal (the squeeze undone).
struct SpotAreaPlan {
    bool switchForm = false;
    bool openArea = false;
    bool removeArea = false;
    SpotArea after = SpotArea::None;
    // The band-map flag after the pass, when a step set or cleared it.
    std::optional<bool> bandMapFlag;
};

// present: what the window shows now; listChosen: the spotting setup asks
// for the spot list (else the band map); connectionType "None" (any letter
// case) asks for no spot area.
SpotAreaPlan planSpotArea(SpotArea present, bool listChosen, const QString& connectionType);

inline constexpr double SpotAreaSqueeze = 0.9;
inline constexpr double SpotAreaStretch = 1.1111111;
inline constexpr double SpotAreaParkTop = 1000;

// Multiplies the top and height of every control of the window, and both
// vertical ends of every line, by factor; returns the lowest bottom edge
// (top + height) of the controls that are not lines, after the scaling.
double scaleControlsVertically(FormGeometry& form, double factor);

// The spot area's parts, placed below the window's lowest control.
struct SpotAreaPlacement {
    double left = 0, top = 0, width = 0, height = 0;   // spot list and band-map panel
    double axisX1 = 0, axisX2 = 0, axisY = 0;          // the frequency axis
    double scaleTop = 0;
    std::array<double, 5> scaleLeft{};                 // centred on the axis' quarter points
};
SpotAreaPlacement placeSpotArea(double lowestBottom, double windowWidth, double windowHeight,
                                double innerHeight, double spotLabelWidth,
                                const std::array<double, 5>& scaleLabelWidths);

// A spot label's top and left: just above the axis, centred on its point.
double spotLabelTop(double axisY, double labelHeight, double windowHeight);
double spotLabelLeft(double axisX1, double axisX2, double fraction, double labelWidth);

} // namespace zr
