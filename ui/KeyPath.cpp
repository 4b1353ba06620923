/*
 * Leads the application's key events past the notices and then the holds before a widget gets
 * them. The same filter watches paint and hide events, from which noticeEvent learns when a notice
 * came on the screen and when it went. answersNotice judges a key press once and keeps the verdict
 * in press_, so the shortcut override and the press of one key share it. A key that answers a
 * notice does not reach the holds.
 */
#include "ui/KeyPath.h"

#include "ui/KeyHold.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>

namespace zr {

KeyPath* KeyPath::instance()
{
    // A QPointer, because the path is a child of the application and dies with it: a late call,
    // such as the one from KeyHold's destructor, then gets null instead of a dangling pointer.
    static QPointer<KeyPath> path;
    if (!path && QCoreApplication::instance())
        path = new KeyPath(QCoreApplication::instance());
    return path;
}

KeyPath::KeyPath(QObject* app) : QObject(app)
{
    app->installEventFilter(this);
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            // Null when the focus went to a notice or left the program; typedInto_ then keeps the
            // window before, which typingWindow falls back on.
            if (QWindow* w = keyboardWindow())
                typedInto_ = w;
        });
}

void KeyPath::putFirst()
{
    // The filter installed last sees an event first: put ahead of the key
    // previews installed since.
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

void KeyPath::setClock(std::function<std::int64_t()> nowMs) { nowMs_ = std::move(nowMs); }

std::int64_t KeyPath::nowMs() const
{
    if (nowMs_)
        return nowMs_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void KeyPath::addNotice(QWidget* notice)
{
    notices_.push_back({notice, std::nullopt});
    putFirst();
}

QList<QWidget*> KeyPath::notices() const
{
    QList<QWidget*> up;
    for (const Notice& n : notices_)
        if (n.widget)
            up.append(n.widget);
    return up;
}

std::optional<std::int64_t> KeyPath::shownMs(const QWidget* notice) const
{
    for (const Notice& n : notices_)
        if (n.widget == notice)
            return n.shownMs;
    return std::nullopt;
}

QWindow* KeyPath::keyboardWindow() const
{
    QWindow* window = QGuiApplication::focusWindow();
    for (const Notice& n : notices_)
        if (window && n.widget && n.widget->windowHandle() == window)
            return nullptr;
    return window;
}

QWindow* KeyPath::typingWindow() const
{
    if (QWindow* w = keyboardWindow())
        return w;
    return typedInto_ && typedInto_->isVisible() ? typedInto_.data() : nullptr;
}

void KeyPath::setEntryHoldsContact(QWidget* window, std::function<bool()> holdsContact)
{
    // Drops the window's earlier test and, in the same pass, entries whose window is destroyed, so
    // the list holds one test per window.
    std::erase_if(entries_, [window](const Entry& e) { return !e.window || e.window == window; });
    entries_.push_back({window, std::move(holdsContact)});
}

bool KeyPath::typingAContact() const
{
    const QWindow* typing = typingWindow();
    if (!typing)
        return false;
    for (const Entry& e : entries_)
        if (e.window && e.window->windowHandle() == typing && e.holdsContact())
            return true;
    // Keys still waiting in a hold count as well: they were typed, but the entry cannot show them
    // yet.
    for (const QPointer<KeyHold>& hold : holds_)
        if (hold && hold->window_ && hold->window_->windowHandle() == typing && !hold->keys_.empty())
            return true;
    return false;
}

void KeyPath::addHold(KeyHold* hold)
{
    if (std::find(holds_.begin(), holds_.end(), hold) == holds_.end())
        holds_.emplace_back(hold);
    putFirst();
}

void KeyPath::removeHold(KeyHold* hold)
{
    std::erase_if(holds_, [hold](const QPointer<KeyHold>& h) { return !h || h == hold; });
}

void KeyPath::handOn(QWindow* window, std::uint64_t stampMs, QEvent::Type type, int key,
                     Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat, int count)
{
    // A count, not a flag: delivery is synchronous, so a handed-on key can set off another handOn
    // before this one returns, and the inner return must not end the outer mark.
    ++handingOn_;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, ulong(stampMs), type, key, modifiers, text, autoRepeat, ushort(count));
    --handingOn_;
}

bool KeyPath::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint || type == QEvent::Hide) {
        if (!notices_.empty())
            noticeEvent(watched, type);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // A key handed on by a hold passed this step when it was typed; judged again, it would count
    // as a second press.
    if (handingOn_ == 0 && answersNotice(event))
        return true;
    return meetsHolds(watched, event);
}

void KeyPath::noticeEvent(QObject* watched, QEvent::Type type)
{
    if (!watched->isWidgetType())
        return;
    auto* widget = static_cast<QWidget*>(watched);
    for (Notice& n : notices_) {
        // A child's paint counts too, and only the first paint sets the time. A hide counts for
        // the notice itself alone, so hiding a child does not take the notice off the list.
        if (type == QEvent::Paint && !n.shownMs && widget->window() == n.widget)
            n.shownMs = nowMs();
        if (type == QEvent::Hide && widget == n.widget)
            n.widget = nullptr;
    }
    std::erase_if(notices_, [](const Notice& n) { return !n.widget; });
}

bool KeyPath::answersNotice(QEvent* event)
{
    const auto& key = *static_cast<QKeyEvent*>(event);
    const QEvent::Type type = event->type();
    const std::uint64_t stampMs = key.timestamp();
    if (type == QEvent::KeyRelease) {
        if (!event->spontaneous())
            return false;
        answers_.seen(stampMs, nowMs());
        if (press_ && press_->key == key.key())
            press_.reset();
        // The release is swallowed because its press was: a window should not get the release of a
        // key it never saw go down.
        const auto down = std::find(answerKeysDown_.begin(), answerKeysDown_.end(), key.key());
        if (down == answerKeysDown_.end())
            return false;
        answerKeysDown_.erase(down);
        return true;
    }
    // Keys the program sends itself go their way. Before a key press Qt asks
    // the focus whether it takes the key itself (ShortcutOverride): the
    // first of the two judges the key.
    if (type == QEvent::KeyPress && !event->spontaneous())
        return false;
    // The override and the press that follows it carry the same key, modifiers and stamp. Judging
    // both would record the press twice, and the second would show a gap of 0 ms to the first.
    const bool judged = press_ && press_->key == key.key() && press_->modifiers == int(key.modifiers())
                        && press_->stampMs == stampMs;
    if (!judged) {
        std::erase_if(notices_, [](const Notice& n) { return !n.widget; });
        // Only the newest notice can be answered: until it is painted its time is empty, and no
        // key closes an older one in its place.
        const std::optional<std::int64_t> shownMs =
            notices_.empty() ? std::nullopt : notices_.back().shownMs;
        const bool answered =
            answers_.press(key.key(), key.modifiers(), stampMs, nowMs(), shownMs, typingAContact());
        press_ = Press{key.key(), int(key.modifiers()), stampMs, answered};
        if (answered) {
            answerKeysDown_.push_back(key.key());
            // Taken off the list before close(), whose hide event comes back through noticeEvent
            // and would change notices_ itself.
            const QPointer<QWidget> newest = notices_.back().widget;
            notices_.pop_back();
            newest->close();
        }
    }
    if (!press_->answered)
        return false;
    if (type == QEvent::ShortcutOverride)
        event->accept();   // the focus takes it: no shortcut acts on it
    return true;
}

bool KeyPath::meetsHolds(QObject* watched, QEvent* event)
{
    if (holds_.empty() || !watched->isWidgetType())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const Sighting sighting{event, event->type(), key.key(), key.timestamp()};
    // A key no widget took goes on to the widget's parent: the holds have
    // seen it already.
    if (lastAtHolds_ && lastAtHolds_->event == sighting.event && lastAtHolds_->type == sighting.type
        && lastAtHolds_->key == sighting.key && lastAtHolds_->stampMs == sighting.stampMs)
        return false;
    lastAtHolds_ = sighting;
    const std::vector<QPointer<KeyHold>> holds = holds_;   // a key may end a window and its hold
    for (const QPointer<KeyHold>& hold : holds)
        if (hold && hold->eventFilter(watched, event))
            return true;
    return false;
}

} // namespace zr
