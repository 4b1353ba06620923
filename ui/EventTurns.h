#pragma once
// Work that must not hold up the keyboard. Input that comes in bursts is
// handled a bounded share a turn of the event loop (TurnPacer), and the
// displays that follow it are redrawn once a display turn (DisplayTurn), so
// keys, paints and timers run in between.

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace zr {

// Runs one share of some work each turn of the event loop, from the turn
// after start() until a share answers that nothing more waits (or stop()).
class TurnPacer {
public:
    // share does a bounded amount of work and returns whether more waits.
    explicit TurnPacer(std::function<bool()> share);
    void start();
    void stop();

private:
    std::function<bool()> share_;
    QTimer timer_;
};

// A redraw asked for many times in a burst runs once a display turn: at the
// next turn of the event loop, but no sooner than SpacingMs after the
// previous one.
class DisplayTurn {
public:
    static constexpr int SpacingMs = 150;

    explicit DisplayTurn(std::function<void()> redraw);
    void request();
    // A requested redraw is dropped (the display was redrawn another way).
    void cancel() { timer_.stop(); }

private:
    std::function<void()> redraw_;
    QTimer timer_;
    QElapsedTimer last_;
};

} // namespace zr
