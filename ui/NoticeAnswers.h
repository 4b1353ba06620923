#pragma once
// Which key answers a notice: a message the program opens by itself, shown
// beside the work without taking the keyboard (ui/Notices), while the
// operator may be typing on. Only a deliberate answer closes it: Enter
// (Return or the keypad's), Space or Esc with no modifier, typed while the
// entry the operator types into holds no contact, a reaction time after the
// notice came on the screen, and either as the first key after that, not
// straight after the key before it, or, later, after the operator has
// stopped typing. Every other key goes where it was going: a stop inside a
// contact (copying the exchange) is part of typing it, never an answer.
//
// Keys are judged by when they were typed: the key event's own stamp (the
// window system's millisecond count, 32 bits, which wraps), mapped onto the
// monotonic clock by KeyTimes, never the time a key arrives. Keys typed
// straight on that a busy machine hands over late are still straight on.

#include "ui/KeyTimes.h"

#include <Qt>

#include <cstdint>
#include <optional>

namespace zr {

class NoticeAnswers {
public:
    // How long after the notice came on the screen the operator can answer it.
    static constexpr std::int64_t ReactionMs = 250;
    // The first key after that answers when typed this long after the key before.
    static constexpr std::int64_t QuietBeforeMs = 300;
    // A later key answers when typed this long after the key before: the
    // operator stopped.
    static constexpr std::int64_t StoppedMs = 800;

    // Enter, Return, the keypad's Enter, Space, Esc, with no modifier but the
    // keypad's.
    static bool isAnswerKey(int key, Qt::KeyboardModifiers modifiers);

    // A key event stamped stampMs, seen at monotonic nowMs: learns how the
    // stamps map onto the monotonic clock.
    void seen(std::uint64_t stampMs, std::int64_t nowMs);
    // A key press stamped stampMs, seen at nowMs, with the newest notice on
    // the screen since shownMs (none: no notice on the screen yet), and the
    // entry it goes to holding a contact or not: true when it answers the
    // notice. Every press counts as the key before the next.
    bool press(int key, Qt::KeyboardModifiers modifiers, std::uint64_t stampMs, std::int64_t nowMs,
               std::optional<std::int64_t> shownMs, bool entryHoldsContact);

private:
    struct Typed {
        std::uint64_t stampMs;
        std::int64_t atMs;   // on the monotonic clock
    };
    // Milliseconds between two key presses: by their stamps when both have one.
    static std::int64_t between(const Typed& earlier, const Typed& later);

    KeyTimes times_;
    std::optional<Typed> previous_;
};

} // namespace zr
