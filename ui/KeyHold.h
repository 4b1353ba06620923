#pragma once
// Holds the keys typed into one window for a while. The window keeps
// repainting and its timers keep running, but every key the operator types
// into it meanwhile waits; when the hold ends the keys are handed on one by
// one, in the order typed, exactly as if they were typed at that moment:
// through the window's shortcuts and mnemonics (Alt+L, a menu's letter)
// first, then to whichever control has the focus then. Keys typed while held
// keys are still being handed on queue up behind them. Keys the program sends
// itself (a Tab it posts) are never held.
//
// A gate may be put on the window's keys, during a hold and after it: each
// key press meets it once, in the order typed (a held key when it is handed
// on, any other as it is typed), with the time it was typed, and it may drop
// the key. It stays until it lifts itself.
//
// The time a key was typed is the key event's own (the window system's
// clock in milliseconds), never the time it is handled: a key handed on
// later keeps it, so a busy machine cannot make a pause of keys typed
// straight on.
//
// A hold sees the keys through the application's key path (ui/KeyPath),
// after the notices there.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;
class QTimer;

namespace zr {

class KeyHold : public QObject {
    Q_OBJECT
public:
    // remainingMs: how much longer the hold runs (0 or less: it is over).
    // ended: runs once when a hold is over, before the held keys go on.
    KeyHold(QWidget* window, std::function<std::int64_t()> remainingMs, std::function<void()> ended);
    ~KeyHold() override;

    // Holds the window's keys until remainingMs() reaches 0.
    void start();
    bool holding() const { return holding_; }
    // How much longer the hold runs by its clock (0 or less: it is over, and
    // ends when it next looks).
    std::int64_t remainingMs() const { return remainingMs_ ? remainingMs_() : 0; }
    // Keys typed and not handed on yet.
    int waitingKeys() const { return int(keys_.size()); }
    // No hold, and every key typed has been handed on (none is on its way).
    bool idle() const { return !keysWaiting(); }

    struct Verdict {
        bool drop = false;   // the key goes no further
        bool lift = false;   // the gate is lifted after this key
    };
    using Gate = std::function<Verdict(const QKeyEvent& key, std::int64_t typedMs)>;
    // Puts gate on the window's key presses in place of any gate before it.
    void setGate(Gate gate);

protected:
    // A key on its way to a widget (from KeyPath): true when it goes no further.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class KeyPath;
    void check();
    void scheduleHandOn();
    void handOnNext();
    void listen(bool on);
    // Keys typed now wait behind others: during a hold and while held keys go on.
    bool keysWaiting() const { return holding_ || !keys_.empty() || handOnQueued_; }
    // The gate's verdict on a key press; true when it is dropped.
    bool dropsAtGate(const QKeyEvent& key, std::int64_t typedMs);

    struct HeldKey {
        std::unique_ptr<QKeyEvent> event;
        std::int64_t typedMs;
    };

    QPointer<QWidget> window_;
    std::function<std::int64_t()> remainingMs_;
    std::function<void()> ended_;
    Gate gate_;
    QTimer* timer_;
    std::deque<HeldKey> keys_;
    bool handingOn_ = false;   // a held key is on its way: it and what it sets going pass
    bool holding_ = false;
    bool listening_ = false;
    bool handOnQueued_ = false;
};

} // namespace zr
