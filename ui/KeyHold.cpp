#include "ui/KeyHold.h"

#include "ui/KeyPath.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace zr {

namespace {
// How often a hold looks at its clock: the clock may be one that tests move.
constexpr std::int64_t CheckEveryMs = 25;
} // namespace

KeyHold::KeyHold(QWidget* window, std::function<std::int64_t()> remainingMs, std::function<void()> ended)
    : QObject(window), window_(window), remainingMs_(std::move(remainingMs)), ended_(std::move(ended)),
      timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &KeyHold::check);
}

KeyHold::~KeyHold() { listen(false); }

void KeyHold::listen(bool on)
{
    KeyPath* path = KeyPath::instance();
    if (on == listening_ || !path)
        return;
    listening_ = on;
    if (on)
        path->addHold(this);
    else
        path->removeHold(this);
}

void KeyHold::start()
{
    holding_ = true;
    listen(true);
    check();
}

void KeyHold::setGate(Gate gate)
{
    gate_ = std::move(gate);
    if (gate_)
        listen(true);
    else if (!keysWaiting())
        listen(false);
}

bool KeyHold::dropsAtGate(const QKeyEvent& key, std::int64_t typedMs)
{
    if (!gate_ || key.type() != QEvent::KeyPress)
        return false;
    const Verdict v = gate_(key, typedMs);
    if (v.lift)
        setGate(nullptr);
    return v.drop;
}

bool KeyHold::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (handingOn_ || !watched->isWidgetType() || !window_ || static_cast<QWidget*>(watched)->window() != window_)
        return false;
    if (!keysWaiting()) {
        // Nothing is held: a key typed now meets the gate alone.
        return type == QEvent::KeyPress && event->spontaneous()
               && dropsAtGate(*static_cast<QKeyEvent*>(event), std::int64_t(static_cast<QKeyEvent*>(event)->timestamp()));
    }
    if (type == QEvent::ShortcutOverride) {
        // Before a key press, Qt asks whether the focus takes the key itself;
        // if not, a shortcut or mnemonic (Alt+L, a menu) takes it at once.
        // Claimed here, the key comes on as a key press, which waits.
        event->accept();
        return true;
    }
    if (!event->spontaneous())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    keys_.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(key->clone())), std::int64_t(key->timestamp())});
    return true;
}

void KeyHold::check()
{
    if (holding_) {
        const std::int64_t left = remainingMs();
        if (left > 0) {
            timer_->start(int(std::min(left, CheckEveryMs)));
            return;
        }
        holding_ = false;
        if (ended_)
            ended_();
    }
    scheduleHandOn();
}

void KeyHold::scheduleHandOn()
{
    if (handOnQueued_)
        return;
    handOnQueued_ = true;
    QMetaObject::invokeMethod(this, &KeyHold::handOnNext, Qt::QueuedConnection);
}

void KeyHold::handOnNext()
{
    handOnQueued_ = false;
    // A key handed on may have started a new hold: the rest waits for its end.
    if (holding_)
        return;
    if (keys_.empty() || !window_) {
        keys_.clear();
        if (!gate_)
            listen(false);
        return;
    }
    const HeldKey held = std::move(keys_.front());
    keys_.pop_front();
    // The gate sees a held key as it goes on: a gate put up by a key before
    // it (handed on just now) sees the keys typed after that key.
    if (dropsAtGate(*held.event, held.typedMs)) {
        scheduleHandOn();
        return;
    }
    const QKeyEvent* key = held.event.get();
    // To the window with the keyboard now (a box a key opened, else this
    // one), through the window system's entry: its shortcuts, then its
    // focus, before handOn returns; the event carries the held key's own
    // stamp.
    QWindow* target = KeyPath::instance()->keyboardWindow();
    if (!target)
        target = window_->windowHandle();
    const QPointer<KeyHold> alive(this);   // a key may close the window
    const bool outer = handingOn_;
    handingOn_ = true;
    if (target)
        KeyPath::instance()->handOn(target, std::uint64_t(held.typedMs), key->type(), key->key(),
                                    key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    else   // not on the screen yet: straight to its focus, the event as it was typed
        QCoreApplication::sendEvent(window_->focusWidget() ? window_->focusWidget() : window_.data(),
                                    held.event.get());
    if (!alive)
        return;
    handingOn_ = outer;
    // What that key set going (a posted Tab, a focus change) runs before the
    // next key, as between two keys typed.
    scheduleHandOn();
}

} // namespace zr
