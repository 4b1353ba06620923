#pragma once
// The spectrum map's rules that need no widget: its design layout in twips,
// the stretch to the screen and the fit to the work area, the band rows and
// their zoom onto the stored spots, the scale captions, and where each spot
// label stands, with its text, tooltip and age colour.

#include "logging/SpotStore.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <array>

namespace zr {

struct SpectrumBox {
    double left = 0, top = 0, width = 0, height = 0;
};
struct SpectrumLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Every position in twips. The window's size is its client area.
struct SpectrumLayout {
    static constexpr int Rows = 11;
    static constexpr int ScaleLabels = 5 * Rows;
    static constexpr int SpotLabels = SpotStore::Slots;

    SpectrumBox window;
    double windowFontPt = 8.25;
    double labelFontPt = 6.75;          // the scale and spot labels
    std::array<SpectrumBox, Rows> strips;
    std::array<SpectrumLine, Rows> lines;
    std::array<SpectrumBox, ScaleLabels> scale;
    std::array<SpectrumBox, SpotLabels> spots;
};

// The layout as designed for the 9600 x 7200 twip screen.
SpectrumLayout spectrumDesignLayout();
// Stretches the window and its controls to a screen of the given twips and
// centres the window; label fonts grow with the width, at most 1.5 times.
void scaleSpectrumToScreen(SpectrumLayout& layout, double screenWidth, double screenHeight);
// Gives the window the work area's size at the screen's top-left corner and
// stretches the controls with it; fonts stay.
void fitSpectrumToWorkArea(SpectrumLayout& layout, double areaWidth, double areaHeight);

// A band row's edges in MHz; a spot belongs to the row strictly between them.
struct SpectrumRow {
    float lower, upper;
};
inline constexpr std::array<SpectrumRow, SpectrumLayout::Rows> SpectrumRows{{
    {1.8f, 2.0f}, {3.5f, 4.0f}, {7.0f, 7.3f}, {10.1f, 10.15f}, {14.0f, 14.35f},
    {18.068f, 18.168f}, {21.0f, 21.45f}, {24.89f, 24.99f}, {28.0f, 29.7f},
    {50.0f, 54.0f}, {144.0f, 148.0f},
}};

// Narrows a row's edges onto the spots of slots 1 to 49 inside it, a kHz
// beyond each end, when at least two different frequencies lie there.
void zoomSpectrumRow(float& upper, float& lower, const SpotStore& store);

// The five scale captions of every row (row r owns 5 r to 5 r + 4) from the
// zoomed edges, and the scale labels placed under each row's line.
void drawSpectrumScales(SpectrumLayout& layout, const SpotStore& store,
                        std::array<QString, SpectrumLayout::ScaleLabels>& captions);

// One spot label after a redraw.
struct SpectrumSpot {
    bool visited = false;   // caption and tooltip were set
    bool shown = false;
    QString caption, toolTip;
    QColor colour;
};

// Redraws the spot labels from the newest slot down: each visited slot gets
// its caption and tooltip, a spot on a row is placed on the row's line by the
// printed scale, and the walk ends at the first slot an hour old (a slot
// never filled counts as older).
std::array<SpectrumSpot, SpectrumLayout::SpotLabels> placeSpectrumSpots(
    SpectrumLayout& layout, const std::array<QString, SpectrumLayout::ScaleLabels>& captions,
    const SpotStore& store, const QDateTime& localNow, float utcOffsetHours);

} // namespace zr
