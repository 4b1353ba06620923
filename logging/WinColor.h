#pragma once
// Colour values as the program stores them: 0xBBGGRR (blue in the high byte,
// red in the low byte). A value with the top bit set names a system colour by
// its low byte; 0x8000000F is the button face.

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace zr {

inline constexpr std::uint32_t ColorNavy = 0x800000;
inline constexpr std::uint32_t ColorTeal = 0xC0C000;        // normal status background
inline constexpr std::uint32_t ColorDupe = 0x0000FF;        // a duplicate
inline constexpr std::uint32_t ColorDarkRed = 0x0000C0;
inline constexpr std::uint32_t ColorWhite = 0xFFFFFF;
inline constexpr std::uint32_t ColorBlack = 0x000000;
inline constexpr std::uint32_t ColorBlue = 0xFF0000;
inline constexpr std::uint32_t ColorButtonFace = 0x8000000F;

// The colour a stored value stands for; system colours come from palette.
QColor colorFromBgr(std::uint32_t value, const QPalette& palette = QPalette());
// The stored value of an ordinary colour.
std::uint32_t bgrFromColor(const QColor& color);

} // namespace zr
