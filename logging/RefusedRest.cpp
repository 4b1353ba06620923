#include "logging/RefusedRest.h"

#include <algorithm>

namespace zr {

namespace {

bool hasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

void RefusedContactRest::start(std::int64_t refusedMs)
{
    open_ = true;
    lastMs_ = refusedMs;
}

RefusedContactRest::Step RefusedContactRest::next(Key key, std::int64_t typedMs, bool inCallBox,
                                                  const QString& callText)
{
    if (!open_)
        return Step::Pass;
    if (!inCallBox) {
        // The cursor has left the call box: the next contact is being typed.
        open_ = false;
        return Step::Pass;
    }
    const bool paused = elapsedMs(lastMs_, typedMs) >= PauseMs;
    lastMs_ = typedMs;
    // Text with no digit is no call: it is the refused contact's exchange.
    const bool exchange = !callText.isEmpty() && !hasDigit(callText);
    switch (key) {
    case Key::Enter:
        if (exchange)
            return Step::SelectInstead;
        if (callText.isEmpty() && !paused)
            return Step::SelectInstead;   // the refused contact's own Enter
        open_ = false;
        return Step::Pass;
    case Key::Esc:
        open_ = false;
        return Step::Pass;
    case Key::Typing:
    case Key::Command:
        break;
    }
    // After a pause, what comes replaces the exchange typed before it.
    return paused && exchange ? Step::SelectThenPass : Step::Pass;
}

} // namespace zr
