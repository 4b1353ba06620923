/*
 * Enlarges a window laid out for a 640 x 480 screen in one pass over its direct children, then
 * fixes its size and places it. It reads the current geometry and fonts, so a second call on the
 * same window would scale it again.
 */
#include "reports/ReportScaling.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zr {

double screenWidthRatio()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() / 640.0 : 1.0;
}

void scaleToScreen(QWidget* window, double topShare)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect scr = s->geometry();
    const double rx = scr.width() / 640.0, ry = scr.height() / 480.0;
    const double rf = std::min(1.5, rx);
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = w->geometry();
        // Fractions are cut off: on a 1920 x 1080 screen the ratios are 3 and 2.25, and a 100 x 30
        // control becomes 300 x 67.
        w->setGeometry(int(g.x() * rx), int(g.y() * ry), int(g.width() * rx), int(g.height() * ry));
        QFont f = w->font();
        f.setPointSizeF(f.pointSizeF() * rf);
        w->setFont(f);
    }
    const QSize sz(int(window->width() * rx), int(window->height() * ry));
    window->setFixedSize(sz);
    window->move(scr.x() + (scr.width() - sz.width()) / 2,
                 scr.y() + int((scr.height() - sz.height()) * topShare));
}

} // namespace zr
