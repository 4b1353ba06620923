#pragma once
// Keys typed into a window at times the test chooses: each goes in as the
// window system hands a typed key on (shortcuts and mnemonics first, then the
// focus), with that time as its own, and the event loop runs after it as
// between two keys typed. The times run on a 32-bit millisecond clock that
// wraps, as the X server's does.

#include <Qt>

#include <cstdint>

class QString;
class QWindow;

namespace zr::test {

struct ScriptStep;

class TypedKeys {
public:
    explicit TypedKeys(std::uint32_t startMs = 0xFFFFF000u) : nowMs_(startMs) {}
    std::uint32_t nowMs() const { return nowMs_; }
    // Moves the clock on by ms without a key.
    void wait(std::uint32_t ms) { nowMs_ += ms; }
    // One key pressed and released at the clock's time, with its modifier
    // keys around it as a keyboard sends them.
    void click(QWindow* window, Qt::Key key, const QString& text,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key step of a script (tests/support/KeyScript.h).
    void click(QWindow* window, const ScriptStep& key);
    // A character's key as the script notation reads it alone: a printable
    // character; "\r" Enter, "\b" Backspace, "\x1b" Esc.
    void click(QWindow* window, char c);
    // Types keys as click(window, char) does, the first gapMs + paceMs after
    // the clock's time, then one every paceMs, the clock moving on with
    // them. Each goes to window, or to the modal box that is up (it has the
    // keyboard), one a turn of the event loop. A key that opens a modal box
    // does not stop the run: the keys after it go on from the box's own
    // loop, as an operator types on. Returns once every key is typed and every
    // box a key opened has closed (false: not within StateWaitMs).
    bool type(QWindow* window, const QString& keys, std::uint32_t paceMs = 50, std::uint32_t gapMs = 0);

private:
    void send(QWindow* window, bool press, int key, Qt::KeyboardModifiers modifiers, const QString& text);
    std::uint32_t nowMs_;
};

} // namespace zr::test
