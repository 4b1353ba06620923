#include "logging/RefusedRest.h"

namespace zr {

void RefusedContactRest::start(std::int64_t refusedMs)
{
    open_ = true;
    lastMs_ = refusedMs;
}

bool RefusedContactRest::drops(Key key, std::int64_t typedMs)
{
    if (!open_)
        return false;
    if (typedMs - lastMs_ >= PauseMs) {
        open_ = false;
        return false;
    }
    lastMs_ = typedMs;
    switch (key) {
    case Key::Typing:
        return true;
    case Key::Enter:
        open_ = false;
        return true;
    case Key::Esc:
        open_ = false;
        return false;
    case Key::Command:
        return false;
    }
    return false;
}

} // namespace zr
