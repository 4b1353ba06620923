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
    // A printable character's key.
    void click(QWindow* window, char c);

private:
    void send(QWindow* window, bool press, int key, Qt::KeyboardModifiers modifiers, const QString& text);
    std::uint32_t nowMs_;
};

} // namespace zr::test
