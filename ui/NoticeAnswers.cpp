/*
 * Decides from the pause before a key press whether it answers a notice. Each press updates times_
 * and previous_ before any test can reject it, so the next gap is measured from the key really
 * typed last.
 */
#include "ui/NoticeAnswers.h"

namespace zr {

bool NoticeAnswers::isAnswerKey(int key, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Escape;
}

void NoticeAnswers::seen(std::uint64_t stampMs, std::int64_t nowMs) { times_.seen(stampMs, nowMs); }

std::int64_t NoticeAnswers::between(const Typed& earlier, const Typed& later)
{
    // The signed 32-bit difference survives a wrap: from 4294967290 to 4 is 10 ms.
    if (earlier.stampMs != 0 && later.stampMs != 0)
        return std::int32_t(std::uint32_t(later.stampMs - earlier.stampMs));
    return later.atMs - earlier.atMs;
}

bool NoticeAnswers::press(int key, Qt::KeyboardModifiers modifiers, std::uint64_t stampMs, std::int64_t nowMs,
                          std::optional<std::int64_t> shownMs, bool entryHoldsContact)
{
    times_.seen(stampMs, nowMs);
    const Typed typed{stampMs, times_.typedMs(stampMs, nowMs)};
    const std::optional<Typed> before = previous_;
    previous_ = typed;
    if (!shownMs || entryHoldsContact || !isAnswerKey(key, modifiers))
        return false;
    const std::int64_t reacted = *shownMs + ReactionMs;
    if (typed.atMs < reacted)
        return false;
    if (!before)
        return true;
    const std::int64_t gap = between(*before, typed);
    // Subtracting the gap gives the time of the key before. With a notice shown at 1000, reacted
    // is 1250: keys at 1100 and 1450 answer (350 >= 300), keys at 1300 and 1650 do not (350 <
    // 800).
    const bool firstSinceReacted = typed.atMs - gap < reacted;
    return gap >= (firstSinceReacted ? QuietBeforeMs : StoppedMs);
}

} // namespace zr
