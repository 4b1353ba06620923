#pragma once
// Holds the keys typed into one window for a while. The window keeps
// repainting and its timers keep running, but every key the operator types
// into it meanwhile waits; when the hold ends the keys are handed on one by
// one, in the order typed, exactly as if they were typed at that moment:
// through the window's shortcuts and mnemonics (Alt+L, a menu's letter)
// first, then to whichever control has the focus then. Keys typed while held
// keys are still being handed on queue up behind them. Keys the program sends
// itself (a Tab it posts) are never held.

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
    // Keys typed and not handed on yet.
    int waitingKeys() const { return int(keys_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check();
    void scheduleHandOn();
    void handOnNext();
    void listen(bool on);

    QPointer<QWidget> window_;
    std::function<std::int64_t()> remainingMs_;
    std::function<void()> ended_;
    QTimer* timer_;
    std::deque<std::unique_ptr<QKeyEvent>> keys_;
    bool handingOn_ = false;   // a held key is on its way: it and what it sets going pass
    bool holding_ = false;
    bool listening_ = false;
    bool handOnQueued_ = false;
};

} // namespace zr
