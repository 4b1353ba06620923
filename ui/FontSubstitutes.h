#pragma once
// The windows are designed in the Windows fonts "Arial", "MS Sans Serif" and
// "MS Serif". Where those are missing, the metric twins from fonts-liberation
// stand in for them, so that captions keep the widths they were laid out for
// (an unknown family would otherwise fall back to a much wider DejaVu face).

namespace zr {

// Registers the stand-ins once for the whole program; call after the
// QApplication exists and before the first window is made.
void installFontSubstitutes();

} // namespace zr
