#include "logging/RefusedRest.h"

namespace zr {

void RefusedContactRest::start(std::int64_t refusedMs)
{
    open_ = true;
    lastMs_ = refusedMs;
}

RefusedContactRest::Step RefusedContactRest::next(Key key, std::int64_t typedMs, bool inCallBox)
{
    if (!open_)
        return Step::Pass;
    if (!inCallBox) {
        // The cursor has left the call box: the next contact is being typed.
        open_ = false;
        return Step::Pass;
    }
    const bool paused = typedMs - lastMs_ >= PauseMs;
    lastMs_ = typedMs;
    switch (key) {
    case Key::Enter:
        open_ = false;
        return Step::SelectInstead;
    case Key::Esc:
        open_ = false;
        return Step::Pass;
    case Key::Typing:
    case Key::Command:
        break;
    }
    if (!paused)
        return Step::Pass;
    // The operator stopped: what is there is the refused contact's, and
    // what comes now is the next one, typed at whatever pace.
    open_ = false;
    return Step::SelectThenPass;
}

} // namespace zr
