/*
 * Works out, in twips and without a widget, where the map's strips, lines and labels stand and
 * what the labels say. The design layout is stretched to the screen and then to the work area,
 * each step multiplying what the last one left. A redraw has a fixed order: the scales are zoomed
 * and captioned first, because the spots are then placed by the numbers in those captions.
 */
#include "spotting/SpectrumLayout.h"

#include "logging/SpotRules.h"

#include <algorithm>
#include <cmath>

namespace zr {

namespace {

constexpr double DesignWidth = 9600.0;
constexpr double DesignHeight = 7200.0;

void scaleBox(SpectrumBox& b, double sx, double sy)
{
    b.left *= sx;
    b.width *= sx;
    b.top *= sy;
    b.height *= sy;
}

void scaleLine(SpectrumLine& l, double sx, double sy)
{
    l.x1 *= sx;
    l.x2 *= sx;
    l.y1 *= sy;
    l.y2 *= sy;
}

void scaleControls(SpectrumLayout& layout, double sx, double sy)
{
    for (auto& b : layout.strips)
        scaleBox(b, sx, sy);
    for (auto& b : layout.scale)
        scaleBox(b, sx, sy);
    for (auto& b : layout.spots)
        scaleBox(b, sx, sy);
    for (auto& l : layout.lines)
        scaleLine(l, sx, sy);
}

} // namespace

SpectrumLayout spectrumDesignLayout()
{
    SpectrumLayout layout;
    layout.window = {0, 0, 9480, 6795};
    for (int r = 0; r < SpectrumLayout::Rows; ++r) {
        layout.strips[r] = {120, 120.0 + 600 * r, 9255, 495};
        layout.lines[r] = {360, 360.0 + 600 * r, 9120, 360.0 + 600 * r};
    }
    // Only sizes are set here; left and top come from drawSpectrumScales and placeSpectrumSpots.
    layout.scale.fill({0, 0, 615, 195});
    layout.spots.fill({0, 0, 600, 180});
    return layout;
}

void scaleSpectrumToScreen(SpectrumLayout& layout, double screenWidth, double screenHeight)
{
    SpectrumBox& w = layout.window;
    w.width = w.width / DesignWidth * screenWidth;
    w.height = w.height / DesignHeight * screenHeight;
    // Uses the stretched size, so it must follow the two lines above: on a screen 28800 twips wide
    // the window is 28440 wide and stands at 180.
    w.left = (screenWidth - w.width) / 2;
    w.top = (screenHeight - w.height) / 2;
    layout.windowFontPt *= w.width / DesignWidth;

    // At a width of 28800 the ratio 3 is cut to 1.5, so 6.75 pt labels become 10.125 pt while
    // their boxes still grow threefold in width.
    const double fontFactor = std::min(screenWidth / DesignWidth, 1.5);
    layout.labelFontPt *= fontFactor;
    scaleControls(layout, screenWidth / DesignWidth, screenHeight / DesignHeight);
}

void fitSpectrumToWorkArea(SpectrumLayout& layout, double areaWidth, double areaHeight)
{
    // Taken before the window is overwritten, as the factors are new size over old; a window
    // without a size leaves the controls unscaled rather than dividing by zero.
    const double oldWidth = layout.window.width;
    const double oldHeight = layout.window.height;
    layout.window = {0, 0, areaWidth, areaHeight};
    if (oldWidth > 0 && oldHeight > 0)
        scaleControls(layout, areaWidth / oldWidth, areaHeight / oldHeight);
}

void zoomSpectrumRow(float& upper, float& lower, const SpotStore& store)
{
    // Starting from the opposite edges leaves largest below smallest in an empty row and both
    // equal for a single frequency, so either way the full band stays.
    float smallest = upper;
    float largest = lower;
    for (int i = 1; i < SpotStore::Slots; ++i) {
        const float f = store.SpotFreqs[i];
        if (lower < f && f < upper) {
            smallest = std::min(smallest, f);
            largest = std::max(largest, f);
        }
    }
    if (largest > smallest) {
        // Spots at 14.025 and 14.2 give a scale from 14.024 to 14.201.
        upper = float(double(largest) + 0.001);
        lower = float(double(smallest) - 0.001);
    }
}

void drawSpectrumScales(SpectrumLayout& layout, const SpotStore& store,
                        std::array<QString, SpectrumLayout::ScaleLabels>& captions)
{
    for (int r = 0; r < SpectrumLayout::Rows; ++r) {
        float upper = SpectrumRows[r].upper;
        float lower = SpectrumRows[r].lower;
        zoomSpectrumRow(upper, lower, store);
        const SpectrumLine& line = layout.lines[r];
        for (int j = 0; j < 5; ++j) {
            const int k = 5 * r + j;
            // Quarter steps: edges 14.024 and 14.201 give 14.06825 at j = 1, printed as 14.068.
            const double v = double(lower) + j * 0.25 * (double(upper) - double(lower));
            captions[k] = spots::threeDecimals(spots::roundHalfEven3(v));
            SpectrumBox& b = layout.scale[k];
            b.top = line.y1 + 0.004 * layout.window.height;
            b.left = line.x1 + j * 0.25 * (line.x2 - line.x1) - b.width / 2;
        }
    }
}

std::array<SpectrumSpot, SpectrumLayout::SpotLabels> placeSpectrumSpots(
    SpectrumLayout& layout, const std::array<QString, SpectrumLayout::ScaleLabels>& captions,
    const SpotStore& store, const QDateTime& localNow, float utcOffsetHours)
{
    std::array<SpectrumSpot, SpectrumLayout::SpotLabels> out;
    // Rounded to whole minutes first: 5.75 hours are 345 minutes, so 20700 seconds.
    const qint64 offsetSecs = qint64(std::lround(double(utcOffsetHours) * 60.0)) * 60;
    for (int i = SpotStore::Newest; i >= 0; --i) {
        const float f = store.SpotFreqs[i];
        const QDateTime& arrival = store.SpotTimes[i];
        SpectrumSpot& s = out[i];
        // Set before the age test, so the spot that ends the walk still gets its texts, but no
        // colour, and stays hidden.
        s.visited = true;
        s.caption = store.SpotLabels[i];
        s.toolTip = store.SpotCalls[i] + QStringLiteral("  ") + spots::threeDecimals(f)
                    + QStringLiteral("  ")
                    + arrival.addSecs(offsetSecs).toString(QStringLiteral("hh:mm:ss"));

        bool placed = false;
        for (int r = 0; r < SpectrumLayout::Rows; ++r) {
            if (!(SpectrumRows[r].lower < f && f < SpectrumRows[r].upper))
                continue;
            const SpectrumLine& line = layout.lines[r];
            SpectrumBox& b = layout.spots[i];
            // The printed captions are the scale, so a label agrees with the numbers on screen:
            // 14.1 between 14.024 and 14.201 stands 0.43 of the way along. Equal captions would
            // divide by zero and leave the spot unplaced.
            const double first = spots::leadingValue(captions[5 * r]);
            const double last = spots::leadingValue(captions[5 * r + 4]);
            if (last == first)
                break;
            b.top = line.y1 - b.height;
            b.left = (double(f) - first) / (last - first) * (line.x2 - line.x1) - b.width / 2 + line.x1;
            placed = true;
            break;
        }

        // A slot never filled has no arrival time and counts as long gone.
        const auto colour = arrival.isValid() ? spotAgeColour(arrival.secsTo(localNow)) : std::nullopt;
        if (!colour)
            break;
        s.colour = *colour;
        // A spot whose frequency was set to 0 lies on no row: it stays hidden, yet the walk goes
        // on to older slots.
        s.shown = placed;
    }
    return out;
}

} // namespace zr
