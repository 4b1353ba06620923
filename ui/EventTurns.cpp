/*
 * Both classes wait on a QTimer, so their callbacks run from the event loop and not inside start()
 * or request().
 */
#include "ui/EventTurns.h"

#include <algorithm>

namespace zr {

TurnPacer::TurnPacer(std::function<bool()> share) : share_(std::move(share))
{
    // A timer of no interval fires once each turn of the event loop.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (!share_())
            timer_.stop();
    });
}

void TurnPacer::start()
{
    if (!timer_.isActive())
        timer_.start();
}

void TurnPacer::stop() { timer_.stop(); }

DisplayTurn::DisplayTurn(std::function<void()> redraw) : redraw_(std::move(redraw))
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // Restarted before the redraw, so the spacing runs from start to start.
        last_.start();
        redraw_();
    });
}

void DisplayTurn::request()
{
    if (timer_.isActive())
        return;
    // The first request waits 0 ms; one made 40 ms after a redraw began waits 110.
    const qint64 since = last_.isValid() ? last_.elapsed() : SpacingMs;
    timer_.start(int(std::clamp<qint64>(SpacingMs - since, 0, SpacingMs)));
}

} // namespace zr
