/*
 * Stretches a keyer window and its controls to a screen area. The controls and their fonts are
 * recorded first, then the window is resized and centred, and the controls follow by the ratio it
 * really reached. Frame captions are fitted last, against the final widths.
 */
#include "keying/KeyerScaling.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace zr {

namespace {
struct Item {
    QWidget* widget;
    QFont font;
};

// Lists a frame before its contents; only group boxes are descended into, so the inner parts of
// other controls are not scaled here.
void collect(QWidget* parent, std::vector<Item>& out)
{
    for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow())
            continue;
        out.push_back({c, c->font()});
        if (qobject_cast<QGroupBox*>(c))
            collect(c, out);
    }
}

// Shrinks a frame's caption font, half a point at a time, until the caption
// fits inside the frame's width (with the style's room at both ends).
void fitCaption(QGroupBox& box)
{
    const QString caption = QString(box.title()).remove(QLatin1Char('&'));
    const double room = box.width() - 4.0 * box.fontMetrics().averageCharWidth();
    QFont f = box.font();
    // Ends at about 4 points even when the caption still does not fit.
    while (f.pointSizeF() > 4.0 && QFontMetricsF(f).horizontalAdvance(caption) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    if (f != box.font())
        box.setFont(f);
}
} // namespace

void scaleKeyerWindow(QWidget& window, const QRect& area, bool scaleOwnFont)
{
    if (area.isEmpty() || window.width() <= 0 || window.height() <= 0)
        return;
    std::vector<Item> items;
    // Fonts are copied before any is changed: a new window font spreads to the children, which
    // would then be scaled twice.
    collect(&window, items);

    // At 15 twips a pixel, an area 1280 wide gives 1280 * 15 / 9600 = 2.
    const double wr = area.width() * 15.0 / 9600.0;
    const double hr = area.height() * 15.0 / 7200.0;
    const int w0 = window.width();
    const int h0 = window.height();
    window.resize(std::max(1, qRound(w0 * wr)), std::max(1, qRound(h0 * hr)));
    window.move(area.x() + (area.width() - window.width()) / 2,
                area.y() + (area.height() - window.height()) / 2);
    if (scaleOwnFont) {
        QFont f = window.font();
        f.setPointSizeF(f.pointSizeF() * window.width() * 15.0 / 9600.0);
        window.setFont(f);
    }

    // The window's size limits may have altered the size asked for, so the ratio is taken from the
    // result.
    const double xr = double(window.width()) / w0;
    const double yr = double(window.height()) / h0;
    const double fontFactor = std::min(wr, 1.5);
    for (Item& it : items) {
        const QRect g = it.widget->geometry();
        it.widget->setGeometry(qRound(g.x() * xr), qRound(g.y() * yr), qRound(g.width() * xr),
                               qRound(g.height() * yr));
        it.font.setPointSizeF(it.font.pointSizeF() * fontFactor);
        it.widget->setFont(it.font);
    }
    // Runs after the loop above has given each control a font size of its own, so a smaller
    // caption font does not spread into the frame.
    for (const Item& it : items)
        if (auto* box = qobject_cast<QGroupBox*>(it.widget))
            fitCaption(*box);
}

} // namespace zr
