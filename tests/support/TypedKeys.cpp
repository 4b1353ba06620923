/*
 * Feeds key events into Qt's window-system entry, stamped with a clock that moves only through
 * wait. Each form of click ends in send, which delivers one event and then runs the event loop.
 * type clicks its characters from a zero timer and waits until the last one has been handled.
 */
#include "tests/support/TypedKeys.h"

#include "tests/support/KeyScript.h"
#include "tests/support/StateWait.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace zr::test {

void TypedKeys::send(QWindow* window, bool press, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, ulong(nowMs_), press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::processEvents();
}

void TypedKeys::click(QWindow* window, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // The key may delete the window; its release and those of the modifiers are sent only while
    // the window lives.
    const QPointer<QWindow> alive(window);
    struct Mod {
        Qt::KeyboardModifier flag;
        Qt::Key key;
    };
    const Mod mods[] = {{Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control},
                        {Qt::AltModifier, Qt::Key_Alt}, {Qt::MetaModifier, Qt::Key_Meta}};
    Qt::KeyboardModifiers down;
    // Each press carries the modifiers already down: for Ctrl+Shift, Shift goes in with none,
    // Control with Shift, then the key with both.
    for (const Mod& m : mods)
        if (modifiers & m.flag) {
            send(window, true, m.key, down, QString());
            down |= m.flag;
        }
    if (alive)
        send(window, true, key, modifiers, text);
    if (alive)
        send(window, false, key, modifiers, text);
    for (int i = 3; i >= 0 && alive; --i)
        if (modifiers & mods[i].flag)
            send(window, false, mods[i].key, down, QString());
}

void TypedKeys::click(QWindow* window, const ScriptStep& key) { click(window, key.key, key.text, key.modifiers); }

void TypedKeys::click(QWindow* window, char c) { click(window, keyOf(QChar::fromLatin1(c))); }

bool TypedKeys::type(QWindow* window, const QString& keys, std::uint32_t paceMs, std::uint32_t gapMs)
{
    wait(gapMs);
    const QPointer<QWindow> into(window);
    qsizetype next = 0;
    int sending = 0;   // keys on their way: more than one when a key's box runs its own loop
    QTimer step;
    step.setInterval(0);
    QObject::connect(&step, &QTimer::timeout, [&] {
        // A key on its way goes on before the next, unless it opened a box
        // whose loop runs this.
        QWidget* box = QApplication::activeModalWidget();
        if (next >= keys.size() || (sending > 0 && !box))
            return;
        // next moves on before the click, so a turn run from inside that click takes the following
        // character.
        const char c = keys.at(next++).toLatin1();
        wait(paceMs);
        // Without a target the character still counts as typed, so a window that is gone ends the
        // run instead of holding it up.
        QWindow* target = box ? box->windowHandle() : into.data();
        ++sending;
        if (target)
            click(target, c);
        --sending;
    });
    step.start();
    // The last key may have opened a box, so the wait also needs sending back at 0.
    return QTest::qWaitFor([&] { return next >= keys.size() && sending == 0; }, StateWaitMs);
}

} // namespace zr::test
