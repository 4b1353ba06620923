#include "ui/KeyTimes.h"

namespace zr {

void KeyTimes::seen(std::uint64_t stampMs, std::int64_t nowMs)
{
    if (stampMs == 0)
        return;
    const auto distance = std::uint32_t(std::uint64_t(nowMs) - stampMs);
    if (!known_ || std::int32_t(distance - distance_) < 0)
        distance_ = distance;
    known_ = true;
}

std::int64_t KeyTimes::typedMs(std::uint64_t stampMs, std::int64_t nowMs) const
{
    if (!known_ || stampMs == 0)
        return nowMs;
    // How long ago the key was typed, by the best distance known.
    const auto age = std::int32_t(std::uint32_t(std::uint64_t(nowMs) - stampMs) - distance_);
    return age > 0 ? nowMs - age : nowMs;
}

} // namespace zr
