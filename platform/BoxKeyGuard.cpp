#include "platform/BoxKeyGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <chrono>

namespace zr {

namespace {

// How soon kept keys that wait behind a box the operator asked for (opened
// in a loop above theirs) look again.
constexpr int RetryMs = 50;

int loopLevel() { return QThread::currentThread()->loopLevel(); }

// A window that takes keys: shown, and not behind a modal box.
bool takesKeys(QWindow* w)
{
    return w && w->isVisible() && !QGuiApplicationPrivate::instance()->isWindowBlocked(w);
}

// The window the keyboard is on, when it takes keys.
QWindow* keyboardWindow()
{
    if (QWindow* w = QGuiApplication::focusWindow(); takesKeys(w))
        return w;
    if (QWidget* active = QApplication::activeWindow(); active && takesKeys(active->windowHandle()))
        return active->windowHandle();
    return nullptr;
}

bool anyWindowShown()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](QWindow* w) { return w->isVisible(); });
}

} // namespace

// Sees each event of the window system before Qt handles it: a key for a
// window behind a modal box, which Qt drops, may be kept.
class BoxKeyGuard::WindowSystemKeys : public QWindowSystemEventHandler {
public:
    explicit WindowSystemKeys(BoxKeyGuard& guard) : guard_(guard)
    {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
    }
    ~WindowSystemKeys() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            const auto* key = static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(event);
            QWindow* window = key->nullWindow() ? QGuiApplication::focusWindow() : key->window.data();
            if (window && QGuiApplicationPrivate::instance()->isWindowBlocked(window)
                && guard_.keepsBlocked(window, key->keyType, key->key, key->modifiers, key->unicode, key->repeat,
                                       key->repeatCount, key->timestamp))
                return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

private:
    BoxKeyGuard& guard_;
};

BoxKeyGuard* BoxKeyGuard::instance()
{
    static QPointer<BoxKeyGuard> guard;
    if (!guard && QCoreApplication::instance())
        guard = new BoxKeyGuard(QCoreApplication::instance());
    return guard;
}

BoxKeyGuard::BoxKeyGuard(QObject* app) : QObject(app), retry_(new QTimer(this))
{
    retry_->setSingleShot(true);
    retry_->setInterval(RetryMs);
    connect(retry_, &QTimer::timeout, this, &BoxKeyGuard::scheduleHandOn);
    app->installEventFilter(this);
    windowSystemKeys_ = std::make_unique<WindowSystemKeys>(*this);
}

BoxKeyGuard::~BoxKeyGuard() = default;

std::int64_t BoxKeyGuard::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

BoxKeyGuard::Opened::Opened()
{
    if (BoxKeyGuard* guard = instance())
        guard->boxOpened();
}

BoxKeyGuard::Opened::~Opened()
{
    if (BoxKeyGuard* guard = instance())
        guard->boxClosed();
}

void BoxKeyGuard::boxOpened()
{
    // Put first again, so that no filter put in since acts on a key first.
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
    boxes_.push_back({nowMs() + FirstSecondMs, loopLevel(), letThrough_, QGuiApplication::focusWindow()});
    // A key handed on may have opened this box: the keys typed meanwhile are
    // judged again.
    letThrough_ = false;
}

void BoxKeyGuard::boxClosed()
{
    if (boxes_.empty())
        return;
    letThrough_ = boxes_.back().letThrough;
    boxes_.pop_back();
    // Posted: the code that opened the box returns first.
    scheduleHandOn();
}

int BoxKeyGuard::keptFor(QEvent::Type type, int key, std::int64_t typedMs, QPointer<QWindow>& window) const
{
    if (type == QEvent::KeyRelease) {
        // The release of a key kept goes with it.
        for (auto it = keptPresses_.rbegin(); it != keptPresses_.rend(); ++it)
            if (it->first == key)
                return it->second;
    }
    // The first box open that the key was typed within the first second of:
    // it was going to where the keyboard was under that box.
    for (const Box& box : boxes_) {
        if (typedMs < box.untilMs) {
            window = box.under;
            return box.level;
        }
    }
    // Typed later: it waits behind keys still to go where it goes.
    const int level = loopLevel();
    for (const Kept& k : kept_) {
        if (k.level >= level) {
            window = QGuiApplication::focusWindow();
            return level;
        }
    }
    return -1;
}

bool BoxKeyGuard::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // Keys the program sends itself go their way.
    if (type != QEvent::ShortcutOverride && !event->spontaneous())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const std::int64_t now = nowMs();
    if (type != QEvent::ShortcutOverride)
        times_.seen(key.timestamp(), now);
    if (letThrough_ || (boxes_.empty() && kept_.empty()))
        return false;
    QPointer<QWindow> window;
    const int level = keptFor(type, key.key(), times_.typedMs(key.timestamp(), now), window);
    if (level < 0)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Before a key press, Qt asks whether the focus takes the key itself;
        // if not, a shortcut takes it at once. Claimed here, the key comes on
        // as a key press, which is kept.
        event->accept();
        return true;
    }
    keep(type, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count(),
         std::uint64_t(key.timestamp()), level, window);
    return true;
}

bool BoxKeyGuard::keepsBlocked(QWindow*, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                               const QString& text, bool autoRepeat, int count, std::uint64_t stampMs)
{
    if (letThrough_ || boxes_.empty() || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    const std::int64_t now = nowMs();
    times_.seen(stampMs, now);
    QPointer<QWindow> window;
    const int level = keptFor(type, key, times_.typedMs(stampMs, now), window);
    if (level < 0)
        return false;
    keep(type, key, modifiers, text, autoRepeat, count, stampMs, level, window);
    return true;
}

void BoxKeyGuard::keep(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                       bool autoRepeat, int count, std::uint64_t stampMs, int level, QPointer<QWindow> window)
{
    if (!window && !kept_.empty())
        window = kept_.back().window;   // a release, or a key typed with no window active
    kept_.push_back({int(type), key, int(modifiers), text, autoRepeat, count, stampMs, level, window});
    if (type == QEvent::KeyPress) {
        keptPresses_.emplace_back(key, level);
    } else {
        const auto it = std::find_if(keptPresses_.rbegin(), keptPresses_.rend(),
                                     [&](const auto& p) { return p.first == key; });
        if (it != keptPresses_.rend())
            keptPresses_.erase(std::next(it).base());
    }
    scheduleHandOn();
}

void BoxKeyGuard::scheduleHandOn()
{
    if (handOnQueued_)
        return;
    handOnQueued_ = true;
    QMetaObject::invokeMethod(this, &BoxKeyGuard::handOnNext, Qt::QueuedConnection);
}

void BoxKeyGuard::handOnNext()
{
    handOnQueued_ = false;
    // A key on its way hands on the next when it is done.
    if (handingOn_ > 0)
        return;
    const int level = loopLevel();
    const auto next = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.level >= level; });
    if (next == kept_.end()) {
        // A box is open above them: a box that opened by itself hands them
        // on when it closes, any other box is looked at again shortly.
        if (!kept_.empty())
            retry_->start();
        return;
    }
    // The key goes to the window with the keyboard now, the way a key typed
    // now goes, once there is one that takes keys (a box closing hands the
    // keyboard back a moment later); with none, to the window it was going
    // to; with no window shown there is nowhere to type it.
    QWindow* target = keyboardWindow();
    if (!target && !QGuiApplication::focusWindow() && takesKeys(next->window))
        target = next->window;
    if (!target && anyWindowShown()) {
        retry_->start();
        return;
    }
    const Kept key = *next;
    kept_.erase(next);
    if (kept_.empty())
        keptPresses_.clear();
    if (target) {
        const bool outer = letThrough_;
        letThrough_ = true;
        ++handingOn_;
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            target, ulong(key.stampMs), QEvent::Type(key.type), key.key, Qt::KeyboardModifiers(key.modifiers),
            key.text, key.autoRepeat, ushort(key.count));
        --handingOn_;
        letThrough_ = outer;
    }
    // What that key set going (a posted Tab, a focus change) runs before the
    // next key, as between two keys typed.
    scheduleHandOn();
}

} // namespace zr
