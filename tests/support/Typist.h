#pragma once
// Types keys the way the window system delivers them: each key's press and
// release through Qt's window-system entry, with the time it was typed, to
// the window with the keyboard (a modal box as soon as it is shown), handled
// at once; one key a turn of the event loop (what a key
// sets going runs before the next). Keys are stamped paceMs apart, and a
// run's first key paceMs plus the gap asked for after the last key typed in
// the program, whatever the machine's speed and however long the test waited
// between runs: a key is never later by its stamp than it was typed (the
// first stamp is the key guard's clock, BoxKeyGuard::nowMs, at the first run).
// A key that opens a modal box does not stop the run: the keys after it go
// on from the box's own event loop, as the operator types on. Typed behind
// the box, every key goes to the window given, queued as the window system
// queues it, also while a modal box is up (the window system had not given
// the box the keyboard yet).
//   Typist t(window);
//   t.type("w4bbb oh\rw4ccc tx\r");
//   QTRY_VERIFY(t.allSent());

#include "platform/BoxKeyGuard.h"

#include <QApplication>
#include <QWidget>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cstdint>
#include <deque>

namespace zr {

class Typist : public QObject {
public:
    enum Into { KeyboardWindow, BehindTheBox };
    explicit Typist(QWindow* window, Into into = KeyboardWindow, int paceMs = 50)
        : window_(window), into_(into), paceMs_(paceMs)
    {
    }

    // Queues keys: "\r" Enter, "\x1b" Esc, any other a character key; the
    // first is stamped gapMs or more after the key before it.
    void type(const QString& keys, std::int64_t gapMs = 0)
    {
        if (lastStamp() == 0)
            lastStamp() = BoxKeyGuard::nowMs();
        std::int64_t stamp = lastStamp() + paceMs_ + gapMs;
        for (QChar c : keys) {
            keys_.push_back({c, stamp});
            lastStamp() = stamp;
            stamp += paceMs_;
        }
        if (!running_) {
            running_ = true;
            QTimer::singleShot(0, this, &Typist::step);
        }
    }
    bool allSent() const { return keys_.empty() && !running_; }
    // The stamp of the last key queued.
    static std::int64_t& lastStamp()
    {
        static std::int64_t last = 0;
        return last;
    }

private:
    struct Key {
        QChar c;
        std::int64_t stamp;
    };

    void step()
    {
        if (keys_.empty()) {
            running_ = false;
            return;
        }
        const Key k = keys_.front();
        keys_.pop_front();
        const int sent = ++sent_;
        // A key that opens a modal box returns only when the box closes: the
        // next key goes on from the box's loop meanwhile.
        QTimer::singleShot(20, this, [this, sent] {
            if (sent_ == sent && sending_ > 0)
                step();
        });
        ++sending_;
        send(k);
        --sending_;
        if (sent_ == sent)
            QTimer::singleShot(0, this, &Typist::step);
    }

    void send(const Key& k)
    {
        int key = 0;
        QString text(k.c);
        if (k.c == u'\r')
            key = Qt::Key_Return;
        else if (k.c == QChar(0x1b))
            key = Qt::Key_Escape;
        else if (k.c.isLetter())
            key = Qt::Key_A + (k.c.toUpper().unicode() - 'A');
        else
            key = k.c.unicode();   // digits, space and signs are their own codes
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            if (into_ == BehindTheBox) {
                if (window_)
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        window_, ulong(k.stamp), type, key, Qt::NoModifier, text);
                continue;
            }
            QWindow* target = window_;
            if (QWidget* box = QApplication::activeModalWidget())
                target = box->windowHandle();
            else if (QGuiApplication::focusWindow())
                target = QGuiApplication::focusWindow();
            if (target)
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                    target, ulong(k.stamp), type, key, Qt::NoModifier, text);
        }
    }

    QPointer<QWindow> window_;
    Into into_;
    int paceMs_;
    std::deque<Key> keys_;
    bool running_ = false;
    int sent_ = 0;
    int sending_ = 0;
};

} // namespace zr
