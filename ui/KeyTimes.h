#pragma once
// When a key was typed, on the program's monotonic clock. A key event carries
// the time it was typed in the window system's own count of milliseconds (the
// X server's, 32 bits, which wraps; Qt's own for the keys it makes); the
// program times things on its monotonic clock. A key cannot arrive before it
// was typed, so every key seen bounds the distance between the two counts
// from above, and the smallest distance seen is the best estimate of it.
// Differences are taken modulo 2^32, so a count that wraps is no matter.

#include <cstdint>

namespace zr {

class KeyTimes {
public:
    // A key stamped stampMs arrived at monotonic nowMs. A stamp of 0 is a
    // key made without a time: it says nothing.
    void seen(std::uint64_t stampMs, std::int64_t nowMs);
    // When a key stamped stampMs, seen at nowMs, was typed on the monotonic
    // clock: never after nowMs; nowMs itself while nothing is known.
    std::int64_t typedMs(std::uint64_t stampMs, std::int64_t nowMs) const;

private:
    bool known_ = false;
    std::uint32_t distance_ = 0;   // monotonic minus stamp, modulo 2^32
};

} // namespace zr
