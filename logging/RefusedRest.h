#pragma once
// Keys typed on through a duplicate that was refused as the call box was
// left. A fast operator goes on with the refused contact's exchange and its
// Enter before the refusal is seen; those keys are the rest of the refused
// contact and are dropped, so that they never join the next contact. The rest
// ends with its Enter (dropped with it), with Esc (which goes on and clears
// the entry as always) or with a pause in typing (the operator has seen the
// refusal): the key after the pause begins the next contact. Window commands
// (function keys, Ctrl and Alt keys) are no part of a contact's text and go
// on.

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
    // A pause this long between two keys (or after the refusal) ends the rest.
    static constexpr std::int64_t PauseMs = 1000;

    // The contact was refused at refusedMs (the time the key that left the
    // call box was typed).
    void start(std::int64_t refusedMs);
    bool open() const { return open_; }
    // The next key typed, at typedMs: true when it is part of the rest and is
    // dropped.
    bool drops(Key key, std::int64_t typedMs);

private:
    bool open_ = false;
    std::int64_t lastMs_ = 0;   // when the last key (or the refusal) came
};

} // namespace zr
