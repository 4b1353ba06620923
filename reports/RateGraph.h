#pragma once
// The QSO-rate graph's figures, without a window: the rate at each contact
// (the contacts of the ten minutes up to it, times 6) placed on 1500 points
// from the first record's time to the last record's, gaps bridged, a
// 7-point smoothing, the band colour of every point, and the texts of the
// time, date and rate labels. The window draws what this computes.
//
// Records are taken in log order, never sorted. A fault in the data (a time
// that does not read, a span of 0 seconds, a point outside 0..1600, a flat
// curve) ends the computation at that step; what was set before stays.

#include "logstore/LogStore.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace zr {

inline constexpr int GraphPoints = 1500;      // points 1..1500 are drawn
inline constexpr int GraphLastPoint = 1600;   // arrays hold points 0..1600
inline constexpr int GraphTimeLabels = 15;
inline constexpr int GraphRateLabels = 17;
inline constexpr std::uint32_t GraphCurveColour = 0xFF0000;   // blue

// The legend's colours, 0xBBGGRR, in legend order: 160, 80, 40, 20, 15, 10
// and every other band.
using BandColours = std::array<std::uint32_t, 7>;

// How far the computation got.
enum class GraphStop {
    Complete,         // every figure is ready to draw
    TooFewContacts,   // 6 records or fewer: nothing computed, no label changes
    BadTime,          // a date or time that does not read
    ZeroSpan,         // first and last record at the same second
    PointOutOfRange,  // a record before the first one or far after the last
    FlatCurve,        // PlotMax equals PlotMin: the rate labels are set, nothing drawn
};

struct RateGraph {
    GraphStop stop = GraphStop::Complete;
    bool timeLabelsSet = false;   // lblTime / lblDate texts below are valid
    bool rateLabelsSet = false;   // lblY texts below are valid
    std::array<QString, GraphTimeLabels> timeLabels;   // "hh:mm"
    std::array<QString, GraphTimeLabels> dateLabels;   // "MM/DD"
    std::array<QString, GraphRateLabels> rateLabels;   // "###0.0"
    std::array<float, GraphLastPoint + 1> RawRate{};
    std::array<float, GraphLastPoint + 1> PlotRate{};
    std::array<std::uint32_t, GraphLastPoint + 1> PointColour{};
    float PlotMin = 100000.0f;
    float PlotMax = -1.0f;
};

RateGraph computeRateGraph(const LogStore& log, const BandColours& bands,
                           std::uint32_t background);

// A record's moment in whole seconds: "yyyy/mm/dd" and "hh:mm:ss" or
// "hh:mm". Nothing when either text does not read as a valid date or time.
std::optional<std::int64_t> graphMoment(QStringView date, QStringView time);

// Where the graph lies on the window, in twips, from its frame and strip
// lines: the left and right edges (Line4, Line3), the top edge and the time
// axis (Line1, Line2), the top of the band strip and its bottom (Line8,
// Line9).
struct GraphFrame {
    double left = 0, right = 0, top = 0, axis = 0, stripTop = 0, stripBottom = 0;
};

// The twip positions of point i and of a rate value.
struct GraphGeometry {
    GraphGeometry(const GraphFrame& frame, float plotMin, float plotMax);
    double x(int point) const;
    double y(float value) const;

private:
    GraphFrame f_;
    double w_ = 0, h_ = 0, s_ = 0;
    float min_ = 0;
};

// Draws a complete graph onto the window's image (twips at 15 a pixel): for
// each point the curve's segment back to the point before it in blue, and,
// where either end lies above 0, the point's band colour in the strip.
void paintRateGraph(QImage& canvas, const RateGraph& graph, const GraphFrame& frame);

} // namespace zr
