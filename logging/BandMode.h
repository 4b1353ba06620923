#pragma once
// The bands and modes the logging window offers: its Band and Mode menu
// items, which of them are shown, and the ring the band and mode labels
// step through when clicked.

#include <QString>
#include <array>

namespace zr {

struct BandItem {
    const char* band;          // band text, as logged
    const char* inStateItem;   // menu item of the in-state window
    const char* outStateItem;  // menu item of the out-of-state window; nullptr: absent
    bool shown;                // shown in the Band menu (hidden items are reached otherwise)
};
inline constexpr int BandItemCount = 16;
const std::array<BandItem, BandItemCount>& bandItems();
// The row of a band text (letter case ignored), or -1.
int bandItemIndex(const QString& band);

struct ModeItem {
    const char* mode;
    const char* item;
    const char* inStateCaption;
    const char* outStateCaption;
    bool shown;
};
inline constexpr int ModeItemCount = 3;
const std::array<ModeItem, ModeItemCount>& modeItems();
int modeItemIndex(const QString& mode);

// The band a click on the band label selects: 80, 40, 20, 15, 10, 6, 2 and
// back to 80; the hidden bands 222, 432, 902, 1.3 G and 160 lead into that
// ring. Empty when the click does nothing (2.3 G and above).
QString bandAfterLabelClick(const QString& currentBand);
// The mode a click on the mode label selects: PH after CW, CW otherwise.
QString modeAfterLabelClick(const QString& currentMode);

// Length limit of the out-of-state window's report boxes in a mode.
int reportMaxLength(const QString& mode);

} // namespace zr
