#pragma once
// Keys typed on through a duplicate that was refused as the call box was
// left. A fast operator goes on with the refused contact's exchange and its
// Enter before the refusal is seen; those keys land in the emptied call box,
// where they must not join the next call or be logged as a contact.
//
// A call always has a digit, an exchange (a state, a county, a country name)
// never does. So, from the refusal until the cursor leaves the call box
// again (a blank begins the next contact) or Esc:
// - Enter on text with no digit is the refused contact's Enter: it selects
//   that text instead of logging it, and the next call typed replaces it;
// - a key typed a pause after the one before, onto text with no digit,
//   selects that text first: the operator stopped after the exchange, and
//   what comes now is the next call;
// - Enter on the empty call box straight after the refusal is the refused
//   contact's own Enter and goes no further; after a pause it is an
//   ordinary Enter;
// - Enter on text with a digit logs it as any call is logged, and ends this.
// Times are the keys' own: when they were typed, not when they were handled.

#include <QString>

#include <cstdint>

namespace zr {

class RefusedContactRest {
public:
    enum class Key {
        Typing,    // a character, Space, Backspace, Delete, Tab, Left, Right, Home, End
        Enter,
        Esc,
        Command,   // anything else: function keys, Up and Down, Ctrl and Alt keys, Shift alone
    };
    enum class Step {
        Pass,             // the key goes on
        SelectThenPass,   // the call box's text is selected, then the key goes on
        SelectInstead,    // the call box's text is selected; the key goes no further
    };
    // A pause this long between two keys (or after the refusal) counts as the
    // operator having stopped.
    static constexpr std::int64_t PauseMs = 1000;

    // The contact was refused at refusedMs: the time the key that left the
    // call box was typed, on the clock of the key events.
    void start(std::int64_t refusedMs);
    bool open() const { return open_; }
    // The next key, typed at typedMs, as it is about to be handled; inCallBox:
    // the cursor is in the call box then, which holds callText.
    Step next(Key key, std::int64_t typedMs, bool inCallBox, const QString& callText);

    // The time from one key event's time to a later one's. Key event times
    // are milliseconds on a 32-bit clock (the X server's) that may wrap.
    static std::int64_t elapsedMs(std::int64_t fromMs, std::int64_t toMs)
    {
        return std::int32_t(std::uint32_t(std::uint64_t(toMs)) - std::uint32_t(std::uint64_t(fromMs)));
    }

private:
    bool open_ = false;
    std::int64_t lastMs_ = 0;   // when the last key (or the refusal) was typed
};

} // namespace zr
