#pragma once
// How the logging window follows the rig: the band a polled frequency lies
// in, the frequency text kept for the next contact, and the mode a polled
// mode text selects.

#include <QString>
#include <optional>

namespace zr {

// One row of the frequency table: a frequency f (MHz) matches when
// lower < f < upper, both compared in single precision.
struct RigBandRow {
    const char* text;
    float lower;
    float upper;
};

// The text of the row a frequency lies in, or empty when none matches. The
// rows "2.3", "3.3", "5.6", "30", "17" and "12" name no band of the windows.
QString rigBandText(float mhz);

// The band the window selects for a polled frequency, or empty when the band
// stays: nothing matched, the row names no band of this window, or the band
// is current already (letter case ignored). 10 to 10.5 GHz selects "10 G" in
// the in-state window only.
QString rigBandToSelect(float mhz, const QString& currentBand, bool outOfState);

// The frequency as kept for the next contact: three decimals, no zero before
// the point (14.025, 7.000, .000). Nothing for a value that is no number.
std::optional<QString> rigFrequencyText(float mhz);

// The mode the window selects for a polled mode text: "PH" or "CW" when it
// names one of them (letter case ignored) and differs from the current mode;
// empty otherwise (an empty text, "AM", "FM" and "DG" select nothing).
QString rigModeToSelect(const QString& rigMode, const QString& currentMode);

} // namespace zr
