/*
 * Queues messages and shows them from the event loop as non-modal boxes that hand the keyboard
 * back to the window being typed in. post() returns false until KeyPath has a typing window,
 * leaving the message to its caller; otherwise it updates a waiting or visible message of the same
 * kind, or appends to waiting_. The append that makes the queue non-empty schedules showWaiting(),
 * which drains it all. At application quit showWaitingNow() sets ending_, which stops further
 * queueing, and runs the rest as modal boxes.
 */
#include "ui/Notices.h"

#include "platform/RealPlatform.h"
#include "ui/KeyPath.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace zr {

namespace {

// A notice shown over the row the operator is typing in is moved below it
// (above it when there is no room below), so the boxes he types into stay
// in sight.
void keepClearOfTyping(QWidget* box, QWindow* keyboard)
{
    QWidget* focus = QApplication::focusWidget();
    if (!keyboard || !focus || focus->window()->windowHandle() != keyboard)
        return;
    constexpr int Margin = 8;
    const QRect window = focus->window()->frameGeometry();
    const QPoint at = focus->mapToGlobal(QPoint(0, 0));
    // The row spans the whole window width, so a box beside the field counts as covering it. A
    // field 24 high at y 300 gives a row from 292 to 331: the box's top goes to 332, or its bottom
    // to 291 if it would leave the screen.
    const QRect row(window.left(), at.y() - Margin, window.width(), focus->height() + 2 * Margin);
    QRect placed = box->frameGeometry();
    if (!placed.intersects(row))
        return;
    const QScreen* screen = focus->screen();
    const QRect room = screen ? screen->availableGeometry() : window;
    placed.moveTop(row.bottom() + 1);
    if (placed.bottom() > room.bottom())
        placed.moveBottom(row.top() - 1);
    box->move(placed.topLeft());
}

} // namespace

Notices::Notices(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Notices::showWaitingNow);
    KeyPath::instance();   // learns the keys' times from now on
}

Notices::~Notices()
{
    // A box already deleted, by its answer or with its parent, has left a null QPointer, and
    // deleting null does nothing.
    for (const Shown& s : shown_)
        delete s.box.data();
}

QString Notices::kindOf(const QString& text, const QString& title)
{
    return title + u'\n' + text.section(u'\n', 0, 0);
}

Notices::Waiting* Notices::waitingOf(const QString& kind)
{
    for (Waiting& w : waiting_)
        if (kindOf(w.text, w.title) == kind)
            return &w;
    return nullptr;
}

QMessageBox* Notices::shownOf(const QString& kind) const
{
    // A notice answered is hidden at once, deleted later.
    for (const Shown& s : shown_)
        if (s.box && s.box->isVisible() && s.kind == kind)
            return s.box;
    return nullptr;
}

bool Notices::up(const QString& text, const QString& title) const
{
    if (ending_)
        return false;   // posted now, it shows as a box of its own
    const QString kind = kindOf(text, title);
    if (shownOf(kind))
        return true;
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [&kind](const Waiting& w) { return kindOf(w.text, w.title) == kind; });
}

bool Notices::post(QWidget* parent, const QString& text, const QString& title, MsgIcon icon)
{
    KeyPath* path = KeyPath::instance();
    if (ending_ || !path || !path->typingWindow())
        return false;
    const QString kind = kindOf(text, title);
    if (Waiting* w = waitingOf(kind)) {
        w->text = text;
        w->icon = icon;
        return true;
    }
    if (QMessageBox* box = shownOf(kind)) {
        box->setText(text);
        return true;
    }
    waiting_.push_back({parent, text, title, icon});
    // Later posts find this call pending and need none of their own. Queued, it runs after the
    // code that posted has returned to the event loop.
    if (waiting_.size() == 1)
        QMetaObject::invokeMethod(this, &Notices::showWaiting, Qt::QueuedConnection);
    return true;
}

QMessageBox* Notices::make(const Waiting& w) const
{
    // A window it belonged to that has gone since: shown on its own.
    return makeMessageBox(w.parent, w.text, w.title, MsgButtons::Ok, w.icon);
}

void Notices::showWaiting()
{
    while (!waiting_.empty()) {
        // A copy, because pop_front() destroys the element a reference would name.
        const Waiting w = waiting_.front();
        waiting_.pop_front();
        QMessageBox* box = make(w);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QDialog::finished, box, &QObject::deleteLater);
        const QPointer<QWindow> keyboard = KeyPath::instance()->typingWindow();
        // With the box as context the connection ends when it is destroyed, so the captured raw
        // pointer is not used afterwards. The typing window may go first, hence its QPointer.
        connect(qApp, &QGuiApplication::focusWindowChanged, box, [box, keyboard](QWindow* now) {
            if (keyboard && now && now == box->windowHandle())
                keyboard->requestActivate();
        });
        std::erase_if(shown_, [](const Shown& s) { return !s.box; });
        shown_.push_back({box, kindOf(w.text, w.title)});
        KeyPath::instance()->addNotice(box);
        box->show();
        keepClearOfTyping(box, keyboard);
    }
}

void Notices::showWaitingNow()
{
    // Set before the loop: exec() runs an event loop, and a post() from inside it must be refused
    // rather than lengthen the queue.
    ending_ = true;
    while (!waiting_.empty()) {
        const Waiting w = waiting_.front();
        waiting_.pop_front();
        // The parent can be destroyed during exec() and take the box with it; the QPointer is then
        // null and the delete below harmless.
        QPointer<QMessageBox> box = make(w);
        box->exec();
        delete box;
    }
}

} // namespace zr
