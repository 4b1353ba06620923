#pragma once
// The tune panel's rules without its window: the step and preset tables, the
// key filter of its boxes, how a box's text reads as a frequency and how the
// panel writes one back.

#include <QString>
#include <array>

namespace zr {

// The step buttons cmdTune 0 to 9: an even index adds its step, the odd
// one after it subtracts the same step (MHz).
inline constexpr std::array<double, 5> TuneSteps = {0.00001, 1, 0.005, 0.001, 0.0001};
double tuneStep(int index);

// The band presets cmdBand 0 to 15, as the box shows them.
inline constexpr std::array<const char*, 16> BandPresets = {
    "1.9",  "3.75", "5.368", "7.15", "10.13", "14.175", "18.118", "21.225",
    "24.94", "28.5", "52",   "146",  "223.5", "435",    "915",    "1270"};

// The scan steps of Option1 to Option5 (MHz).
inline constexpr std::array<double, 5> ScanSteps = {0.0005, 0.0001, 0.00003, 0.00001, 0.0025};

// Backspace and the codes 46 to 57 (the point, the slash and the digits)
// pass; every other character is dropped.
bool tuneBoxKeyPasses(int KeyAscii);

// A box's text as a number of MHz: false when it does not read as one (an
// empty text, a slash). A trailing point reads as the whole number.
bool tuneNumber(const QString& text, double& mhz);

// A stepped frequency: at most 15 significant digits, trailing zeros
// dropped, never an exponent.
QString steppedText(double mhz);

// A scanned frequency as "####.#####": at most five decimals, trailing zeros
// dropped, no zero before the point, the point always written ("54.").
QString scanText(double mhz);

// One scan step: f plus step, back to from once it passes to. The sum is
// formed in double precision, so the 10 Hz step climbs past 256 MHz.
double scanNext(double f, double step, double from, double to);

} // namespace zr
