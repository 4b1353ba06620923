#pragma once
// Keys typed on through a duplicate that was refused as the call box was
// left. A fast operator goes on with the refused contact's exchange and its
// Enter before the refusal is seen; those keys land in the emptied call box.
// What is typed there, until the cursor leaves the call box again (a blank
// begins the next contact), is taken for the rest of the refused contact:
// its Enter does not log it but selects it, and a pause in typing selects it
// too, so that the next call typed replaces it instead of joining it (Space,
// an arrow key or End keeps it). After the pause the operator has seen the
// refusal: what follows is the next contact, however slowly it is typed.
// Esc ends the rest and clears the entry as always.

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

    // The contact was refused at refusedMs (the time the key that left the
    // call box was typed).
    void start(std::int64_t refusedMs);
    bool open() const { return open_; }
    // The next key, typed at typedMs, as it is about to be handled; inCallBox:
    // the cursor is in the call box then.
    Step next(Key key, std::int64_t typedMs, bool inCallBox);

private:
    bool open_ = false;
    std::int64_t lastMs_ = 0;   // when the last key (or the refusal) came
};

} // namespace zr
