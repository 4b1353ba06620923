#include "ui/KeyHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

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
    if (on == listening_ || !QCoreApplication::instance())
        return;
    listening_ = on;
    // Installed last, so it sees a key before the window's own key preview.
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

void KeyHold::start()
{
    holding_ = true;
    listen(true);
    check();
}

bool KeyHold::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (event == handing_ || !event->spontaneous() || !watched->isWidgetType() || !window_
        || static_cast<QWidget*>(watched)->window() != window_)
        return false;
    keys_.emplace_back(event->clone());
    return true;
}

void KeyHold::check()
{
    if (holding_) {
        const std::int64_t left = remainingMs_ ? remainingMs_() : 0;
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
        listen(false);
        return;
    }
    const std::unique_ptr<QEvent> key = std::move(keys_.front());
    keys_.pop_front();
    QWidget* target = window_->focusWidget() ? window_->focusWidget() : window_.data();
    handing_ = key.get();
    QCoreApplication::sendEvent(target, key.get());
    handing_ = nullptr;
    // What that key set going (a posted Tab, a focus change) runs before the
    // next key, as between two keys typed.
    scheduleHandOn();
}

} // namespace zr
