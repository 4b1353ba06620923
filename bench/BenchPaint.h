#pragma once
// Waiting for a window's paint, as the benches time what the operator sees.
// Qt alone, so that the empty-window floor can use it without the program.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace zr {

// Counts the paint events of the widget it watches.
struct PaintCount : QObject {
    int paints = 0;
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Processes events until the window has been painted at least once and no
// event is left waiting; false when that takes more than 10 s.
inline bool waitPainted(QWidget* w)
{
    PaintCount spy(w);
    QElapsedTimer t;
    t.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed() && spy.paints > 0)) {
        if (t.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    w->removeEventFilter(&spy);
    return true;
}

} // namespace zr
