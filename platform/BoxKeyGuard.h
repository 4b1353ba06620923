#pragma once
// Keeps a message box that opens by itself (MsgOpens::ByItself) from taking
// the keys the operator typed on before it could be seen. Every key typed
// before the end of the box's first second, by the key's own time (also a
// key that arrives later because the machine is busy), is kept; once the box
// has closed and the code that opened it has returned, the kept keys go on
// one by one, in the order typed, with their own times, the whole way a
// typed key goes: through the shortcuts of the window that has the keyboard
// then, then to its focus. Keys typed later go to the box as usual; keys
// typed while kept keys still wait queue up behind them.
//
// A key the window system sends to a window behind the box (it had not given
// the box the keyboard yet), which Qt would drop, is kept as well.
//
// The guard watches every key the application sees, from its making on, to
// learn how the keys' times map onto the monotonic clock (KeyTimes). The
// real dialogs make it.

#include "platform/KeyTimes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QTimer;

namespace zr {

class BoxKeyGuard : public QObject {
    Q_OBJECT
public:
    // How long a box that opened by itself takes no key.
    static constexpr std::int64_t FirstSecondMs = 1000;

    // The application's guard, made at the first call (none without an
    // application); it lives as long as the application.
    static BoxKeyGuard* instance();

    // For as long as it lives, a box that opened by itself is open.
    class Opened {
    public:
        Opened();
        ~Opened();
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;
    };

    // The monotonic clock the guard times boxes and keys on (milliseconds).
    static std::int64_t nowMs();
    // Keys kept and not handed on yet.
    int keptKeys() const { return int(kept_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BoxKeyGuard(QObject* app);
    ~BoxKeyGuard() override;
    class WindowSystemKeys;
    // A key the window system sends to a window a modal box blocks, before
    // Qt drops it: true when it is kept.
    bool keepsBlocked(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                      const QString& text, bool autoRepeat, int count, std::uint64_t stampMs);
    void keep(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat,
              int count, std::uint64_t stampMs, int level, QPointer<QWindow> window);
    void boxOpened();
    void boxClosed();
    // The event-loop level a key is kept for, or -1 when it goes on now;
    // with the window it was going to.
    int keptFor(QEvent::Type type, int key, std::int64_t typedMs, QPointer<QWindow>& window) const;
    void scheduleHandOn();
    void handOnNext();

    struct Box {
        std::int64_t untilMs;   // keys typed before this are kept
        int level;              // the event-loop level of the code that opened it
        bool letThrough;        // the guard's state before it opened
        QPointer<QWindow> under;   // the window with the keyboard when it opened
    };
    struct Kept {
        int type;
        int key;
        int modifiers;
        QString text;
        bool autoRepeat;
        int count;
        std::uint64_t stampMs;
        int level;   // handed on once the event loop is back at this level
        QPointer<QWindow> window;   // where it was going, when no window has the keyboard
    };

    KeyTimes times_;
    std::unique_ptr<WindowSystemKeys> windowSystemKeys_;
    std::vector<Box> boxes_;
    std::deque<Kept> kept_;
    std::vector<std::pair<int, int>> keptPresses_;   // key, level: its release follows it
    QTimer* retry_;
    bool letThrough_ = false;   // a kept key is on its way
    int handingOn_ = 0;
    bool handOnQueued_ = false;
};

} // namespace zr
