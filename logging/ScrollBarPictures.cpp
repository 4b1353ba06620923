#include "logging/ScrollBarPictures.h"

#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QStyleOption>

namespace zr {

namespace {

// Room for the pictures of every bar of the window in a few looks each
// (pixels).
constexpr qsizetype kPictureRoom = 512 * 1024;

// Whether every pixel of the picture is opaque: then it stands for the bar
// whatever lies under it.
bool coversAll(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

bool ScrollBarPictures::Key::operator==(const Key& o) const
{
    return size == o.size && pixelRatio == o.pixelRatio && palette == o.palette && orientation == o.orientation
           && minimum == o.minimum && maximum == o.maximum && position == o.position
           && singleStep == o.singleStep && pageStep == o.pageStep && state == o.state
           && subControls == o.subControls && activeSubControls == o.activeSubControls
           && direction == o.direction && upsideDown == o.upsideDown;
}

size_t qHash(const ScrollBarPictures::Key& k, size_t seed)
{
    return qHashMulti(seed, k.size.width(), k.size.height(), k.maximum, k.position, k.state, k.palette);
}

ScrollBarPictures::ScrollBarPictures(QStyle* base) : QProxyStyle(base) { pictures_.setMaxCost(kPictureRoom); }

void ScrollBarPictures::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // A bar at rest only: pressed or under the mouse it changes with every
    // move, and is drawn as it is.
    const bool atRest = control == CC_ScrollBar && bar && !bar->rect.isEmpty()
                        && !(bar->state & (State_Sunken | State_MouseOver))
                        && bar->activeSubControls == SC_None && painter->worldTransform().isIdentity();
    if (!atRest) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }

    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const Key key{bar->rect.size(),   ratio,          bar->palette.cacheKey(), int(bar->orientation),
                  bar->minimum,       bar->maximum,   bar->sliderPosition,     bar->singleStep,
                  bar->pageStep,      int(bar->state), int(bar->subControls),  int(bar->activeSubControls),
                  int(bar->direction), bar->upsideDown};
    if (const QPixmap* picture = pictures_.object(key)) {
        if (picture->isNull()) {   // a bar that leaves pixels uncovered
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        } else {
            painter->drawPixmap(bar->rect.topLeft(), *picture);
            ++shown_;
        }
        return;
    }

    QImage image(bar->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(painter->renderHints());
        QStyleOptionSlider at = *bar;
        at.rect.moveTo(0, 0);
        QProxyStyle::drawComplexControl(control, &at, &p, widget);
    }
    if (!coversAll(image)) {
        pictures_.insert(key, new QPixmap, 1);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Opaque, in the screen's own format: drawn again as a plain copy.
    QPixmap picture = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(bar->rect.topLeft(), picture);
    const qsizetype cost = qsizetype(picture.width()) * picture.height();
    pictures_.insert(key, new QPixmap(std::move(picture)), cost);
}

} // namespace zr
