#pragma once
// Spots the logging window has stored and not yet shown. A burst of them is
// shown together once a display turn: the spot list takes their rows at
// once, and the band map and the spectrum map are redrawn once.

#include "logging/SpotRules.h"
#include "ui/EventTurns.h"

#include <deque>

namespace zr {

class SpotsWaiting {
public:
    // show runs at the display turn after a spot was added.
    explicit SpotsWaiting(std::function<void()> show) : turn_(std::move(show)) {}

    // Only the newest SpotListMaxRows wait: older rows would leave the list
    // at once.
    void add(IncomingSpot spot)
    {
        spots_.push_back(std::move(spot));
        if (spots_.size() > size_t(SpotListMaxRows))
            spots_.pop_front();
        turn_.request();
    }
    // The waiting spots, oldest first.
    std::deque<IncomingSpot> take() { return std::exchange(spots_, {}); }

private:
    std::deque<IncomingSpot> spots_;
    DisplayTurn turn_;
};

} // namespace zr
