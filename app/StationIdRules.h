#pragma once
// Rules of the station setup window that need no widget.

#include <QString>
#include <optional>

namespace zr {

// The number a setup box holds: blanks around it allowed, an optional sign,
// digits with at most one decimal point, an optional exponent. A text that
// is empty, holds anything else ("5/2", "-", "1,5") or whose value does not
// fit a single-precision number (40 digits) is not a number.
std::optional<float> setupBoxNumber(const QString& text);
inline bool isSetupBoxNumber(const QString& text) { return setupBoxNumber(text).has_value(); }

// A single-precision number in its usual short decimal form (5, -3.5, 35.79).
QString shortNumberText(float v);

} // namespace zr
