/*
 * Shows one straight line as a widget just large enough to hold it: a change of ends goes through
 * place, which sets the geometry whose corner paintEvent subtracts again.
 */
#include "reports/GraphLine.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

int pixel(double twips)
{
    return static_cast<int>(std::lrint(twips / 15.0));
}

} // namespace

GraphLine::GraphLine(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void GraphLine::setEnds(double x1, double y1, double x2, double y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    place();
}

void GraphLine::setLineColor(const QColor& c)
{
    color_ = c;
    update();
}

void GraphLine::setDotted(bool d)
{
    dotted_ = d;
    update();
}

void GraphLine::place()
{
    const int ax = pixel(x1_), ay = pixel(y1_), bx = pixel(x2_), by = pixel(y2_);
    // The extra 1 takes in both end pixels, so a level line from pixel 10 to 20 is 11 wide and 1
    // high.
    setGeometry(std::min(ax, bx), std::min(ay, by), std::abs(bx - ax) + 1, std::abs(by - ay) + 1);
    update();
}

void GraphLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(color_, 0, dotted_ ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
    const QPoint origin = geometry().topLeft();
    p.drawLine(QPoint(pixel(x1_), pixel(y1_)) - origin, QPoint(pixel(x2_), pixel(y2_)) - origin);
}
