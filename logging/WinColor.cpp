/*
 * Converts stored colour numbers to QColor and back byte by byte. System colours are looked up in
 * the palette given, so converting one back yields its plain colour number, not the system value.
 */
#include "logging/WinColor.h"

namespace zr {

QColor colorFromBgr(std::uint32_t value, const QPalette& palette)
{
    if (value & 0x80000000u) {
        switch (value & 0xFF) {
        case 0x05: return palette.color(QPalette::Base);           // window background
        case 0x08: return palette.color(QPalette::Text);           // window text
        case 0x0D: return palette.color(QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x12: return palette.color(QPalette::ButtonText);
        case 0x0F:                                                  // button face
        default: return palette.color(QPalette::Button);
        }
    }
    // 0xC0C000 gives red 0, green 192 and blue 192.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::uint32_t bgrFromColor(const QColor& color)
{
    // Alpha is dropped, and the top bit stays clear.
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8)
           | (std::uint32_t(color.blue()) << 16);
}

} // namespace zr
