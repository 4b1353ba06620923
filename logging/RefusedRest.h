#pragma once
// Keys typed on through a refused duplicate (refused as the call box was
// left, or at Enter). A fast operator goes on with the refused contact's
// exchange and its Enter before the refusal is seen; those keys land in the
// emptied call box, where they must not join the next call or be logged as
// a contact. An operator copying a weak call types it as he hears it, with
// pauses inside it; none of its letters may be lost.
//
// So what is typed into the call box after the refusal is judged as a whole
// when the box is left (Space, Tab, a click elsewhere) or Enter is pressed,
// never key by key. The text is cut into runs at its pauses (a second or more
// between two keys, by the keys' own times). Leading runs that are the
// refused contact's exchange (what it was logged with: its state, section or
// country, its county or the county's abbreviation) are that exchange, typed
// on: they are taken out where what is left is a call on its own (isCall in
// DupeRules.h). Many prefixes are also states, so where only the whole text
// is a call ("NH", a pause, "2YYU"), the whole is the call. What is left is
// the next call, kept whole however haltingly it was typed:
// - Enter on text that is the exchange alone logs nothing: the call box is
//   emptied for the next call; so is Space or Tab on it, which then leaves
//   nothing and stays in the call box;
// - Enter on the empty call box straight after the refusal (or the
//   exchange's Enter) is the refused contact's own Enter and goes no
//   further; after a pause it is an ordinary Enter;
// - otherwise the key goes on with the call that is left, and this ends.
// Editing the text (the cursor moved, Delete, a paste: anything but keys
// typed on at its end and Backspace) ends the bookkeeping: the text is then
// a call as it stands. This ends too at Esc, when the cursor is out of the
// call box, and once the call box is left or a call's Enter goes on.
// Times are the keys' own: when they were typed, not when they were handled.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace zr {

class RefusedContactRest {
public:
    enum class Key {
        Character,   // a printable character other than a blank
        Backspace,
        Edit,        // Delete, Left, Right, Home, End
        Leave,       // Space, Tab, Backtab: the cursor leaves the call box
        Enter,
        Esc,
        Command,     // anything else: function keys, Up and Down, Ctrl and Alt keys, Shift alone
    };
    struct Step {
        bool drop = false;                 // the key goes no further
        std::optional<QString> callText;   // first the call box's text becomes this
        bool operator==(const Step&) const = default;
    };
    // A pause this long between two keys (or after the refusal) counts as the
    // operator having stopped.
    static constexpr std::int64_t PauseMs = 1000;

    // The contact was refused at refusedMs (the time the key that left the
    // call box, or its Enter, was typed, on the clock of the key events);
    // exchange: the texts it was logged with (empty ones are ignored).
    void start(std::int64_t refusedMs, const QStringList& exchange);
    bool open() const { return open_; }
    // The next key, typed at typedMs, as it is about to be handled; typed:
    // the character of a Character key; inCallBox: the cursor is in the call
    // box then, which holds callText (every key before handled).
    Step next(Key key, QChar typed, std::int64_t typedMs, bool inCallBox, const QString& callText);
    // The cursor has left the call box other than by a key seen by next():
    // the call box's text becomes what is returned, if anything. This ends.
    std::optional<QString> left(const QString& callText);

    // The time from one key event's time to a later one's. Key event times
    // are milliseconds on a 32-bit clock (the X server's) that may wrap.
    static std::int64_t elapsedMs(std::int64_t fromMs, std::int64_t toMs)
    {
        return std::int32_t(std::uint32_t(std::uint64_t(toMs)) - std::uint32_t(std::uint64_t(fromMs)));
    }

private:
    // Takes in what the last key did to the call box.
    void takeIn(const QString& callText);
    // callText_ without its leading runs that are the exchange.
    QString withoutExchange() const;
    bool isExchange(const QString& run) const;
    Step decide(bool enter, bool paused);

    bool open_ = false;
    std::int64_t lastMs_ = 0;          // when the last key (or the refusal) was typed
    QStringList exchange_;
    bool tracking_ = false;            // callText_ was typed on key by key
    QString callText_;                 // the call box's text as last seen
    std::vector<std::int64_t> times_;  // when each of its characters was typed
    enum class Pending { None, Character, Backspace } pending_ = Pending::None;
    QChar pendingChar_;
    std::int64_t pendingMs_ = 0;
};

} // namespace zr
