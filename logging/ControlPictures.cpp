/*
 * Draws chosen controls through the base style once and then from kept pixmaps. Each draw override
 * checks that its option is of the right type and at rest, passes anything else straight to
 * QProxyStyle, and otherwise builds a Key and gives drawPicture() a callback that draws the part
 * at a given rectangle. drawPicture() alone fills pictures_ and decides whether a part is kept
 * opaque, kept with transparency or marked as not to be kept. sizeFromContents() uses the same Key
 * type for a separate cache of header section sizes.
 */
#include "logging/ControlPictures.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QStyleOption>

namespace zr {

namespace {

// Room for the pictures of every bar and header section of the window in a
// few looks each (pixels).
constexpr qsizetype kPictureRoom = 1024 * 1024;
// Sizes measured and kept, for a few headers' sections in a few fonts.
constexpr qsizetype kSizesKept = 256;

// The part's key as far as every drawn part has it: which part, and the
// option's size, look and state as painted on painter.
ControlPictures::Key drawnKey(int part, const QStyleOption& option, const QPainter* painter)
{
    // Text, font and values stay at their defaults; the caller has to add whatever else changes
    // the part's look. The part's position is left out on purpose, so a part that only moved still
    // finds its picture.
    ControlPictures::Key key;
    key.part = part;
    key.size = option.rect.size();
    // The same part on screens of different pixel ratios gets a picture for each.
    key.pixelRatio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    key.palette = option.palette.cacheKey();
    key.state = int(option.state);
    key.direction = int(option.direction);
    return key;
}

// Whether every pixel of the picture is opaque: then it stands for the part
// whatever lies under it.
bool coversAll(const QImage& image)
{
    // Reading the lines as QRgb needs an image of 32 bits a pixel, which drawPicture() makes. The
    // first pixel that is not fully opaque settles the answer.
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

// Hashes the first three of the part's own values; the others, the font, the direction and the
// pixel ratio are left to the key's equality. Two bars that differ only in slider position share a
// hash but not a picture.
size_t qHash(const ControlPictures::Key& k, size_t seed)
{
    return qHashMulti(seed, k.part, k.size.width(), k.size.height(), k.text, k.state, k.palette, k.values[0],
                      k.values[1], k.values[2]);
}

// Costs in pictures_ are device pixels, so a bar of 17 x 600 at ratio 1 takes 10200 of the 1048576
// allowed.
ControlPictures::ControlPictures(QStyle* base) : QProxyStyle(base) { pictures_.setMaxCost(kPictureRoom); }

// Leaves one of three kinds of entry for the key: an opaque picture, a picture with transparent
// pixels (blended only), or a null pixmap which says that the part has to be drawn in place. The
// draw callback must take all its geometry from the rectangle it is given, as it is called with
// one at the origin for the picture and with the real one in place. Callers rule out empty
// rectangles and transformed painters beforehand.
template <class Draw>
void ControlPictures::drawPicture(const Key& key, const QRect& rect, QPainter* painter, Draw draw, bool blended) const
{
    if (const QPixmap* picture = pictures_.object(key)) {
        if (picture->isNull()) {   // a part that leaves pixels uncovered
            draw(painter, rect);
        } else {
            painter->drawPixmap(rect.topLeft(), *picture);
            // Counts only parts copied from a kept picture, not the first drawing nor parts drawn
            // in place.
            ++shown_;
        }
        return;
    }

    // Starts fully transparent with an alpha channel, so that pixels the style leaves alone can be
    // found afterwards.
    QImage image(rect.size() * key.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.pixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(painter->renderHints());
        // A header section's option carries no font, so its caption is drawn in the painter's; the
        // picture needs the same one.
        p.setFont(painter->font());
        p.setLayoutDirection(painter->layoutDirection());
        // Keeps a patterned brush in step with its surroundings: with the origin at (0, 0) and the
        // part at (10, 40), the picture's origin becomes (-10, -40), and the part's corner falls
        // on the same point of the pattern as in place.
        p.setBrushOrigin(painter->brushOrigin() - rect.topLeft());
        draw(&p, QRect(QPoint(0, 0), rect.size()));
    }
    if (!coversAll(image)) {
        // The transparent pixels are kept, so what lies under the part shows through each time the
        // picture is laid over it.
        if (blended) {
            QPixmap picture = QPixmap::fromImage(image);
            picture.setDevicePixelRatio(key.pixelRatio);
            painter->drawPixmap(rect.topLeft(), picture);
            const qsizetype cost = qsizetype(picture.width()) * picture.height();
            pictures_.insert(key, new QPixmap(std::move(picture)), cost);
            return;
        }
        // The null pixmap, at the token cost of 1, spares later calls the trial drawing and the
        // scan for uncovered pixels.
        pictures_.insert(key, new QPixmap, 1);
        draw(painter, rect);
        return;
    }
    // Opaque, in the screen's own format: drawn again as a plain copy.
    QPixmap picture = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
    picture.setDevicePixelRatio(key.pixelRatio);
    // Drawn before it is handed over, because insert() takes ownership and deletes at once a
    // picture larger than the whole room. Such a part still appears, but is not kept.
    painter->drawPixmap(rect.topLeft(), picture);
    const qsizetype cost = qsizetype(picture.width()) * picture.height();
    pictures_.insert(key, new QPixmap(std::move(picture)), cost);
}

void ControlPictures::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const
{
    // The cast gives null for an option of another type, which then counts as not at rest and goes
    // to the base style.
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
    Key key = drawnKey(int(control), *bar, painter);
    // The order matters only in that it stays the same for a given part; slots not named here stay
    // 0.
    key.values = {int(bar->orientation), bar->minimum,       bar->maximum,       bar->sliderPosition,
                  bar->singleStep,       bar->pageStep,      int(bar->subControls), int(bar->upsideDown)};
    // The copied option differs from the original in its rectangle alone. The call names
    // QProxyStyle explicitly, since a plain call would come back to this override before the
    // picture is stored and never end.
    drawPicture(key, bar->rect, painter, [&](QPainter* p, const QRect& at) {
        QStyleOptionSlider moved = *bar;
        moved.rect = at;
        QProxyStyle::drawComplexControl(control, &moved, p, widget);
    });
}

void ControlPictures::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element == CE_MenuBarItem || element == CE_MenuBarEmptyArea) {
        drawMenuBarPart(element, option, painter, widget);
        return;
    }
    const auto* section = qstyleoption_cast<const QStyleOptionHeader*>(option);
    // Null for an option of the older version, otherwise the same object as section seen with its
    // added fields.
    const auto* section2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(option);
    // A section at rest and without a picture of its own (an icon) only.
    const bool atRest = element == CE_Header && section && !section->rect.isEmpty()
                        && !(section->state & (State_Sunken | State_MouseOver)) && section->icon.isNull()
                        && painter->worldTransform().isIdentity();
    if (!atRest) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The offset keeps the enumerations apart, because a complex control, a control element and a
    // primitive may have equal numbers: 5 becomes 0x10005 here and 0x20005 in drawPrimitive().
    Key key = drawnKey(0x10000 + int(element), *section, painter);
    key.text = section->text;
    key.font = painter->font();
    // The -1 marks an option without the newer fields, so it does not match one whose elide mode
    // or drag flag is 0.
    key.values = {int(section->orientation),       section->section,
                  int(section->textAlignment),     int(section->position),
                  int(section->selectedPosition),  int(section->sortIndicator),
                  section2 ? int(section2->textElideMode) : -1,
                  section2 ? int(section2->isSectionDragTarget) : -1};
    drawPicture(key, section->rect, painter, [&](QPainter* p, const QRect& at) {
        // Copied as the newer type, because a copy as QStyleOptionHeader would lose the elide mode
        // and the drag flag that the key has recorded.
        if (section2) {
            QStyleOptionHeaderV2 moved = *section2;
            moved.rect = at;
            QProxyStyle::drawControl(element, &moved, p, widget);
        } else {
            QStyleOptionHeader moved = *section;
            moved.rect = at;
            QProxyStyle::drawControl(element, &moved, p, widget);
        }
    });
}

QSize ControlPictures::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                        const QWidget* widget) const
{
    // A section of a header whose model gives no font of its own is measured
    // in the header's font (bold).
    const auto* section = qstyleoption_cast<const QStyleOptionHeader*>(option);
    // The header widget is needed for its font and its model. A section whose model does give a
    // font is measured by the base style each time, as that font is not in the key.
    const auto* header = qobject_cast<const QHeaderView*>(widget);
    const bool known = type == CT_HeaderSection && section && header && header->model() && section->icon.isNull()
                       && !header->model()->headerData(section->section, section->orientation, Qt::FontRole).isValid();
    if (!known)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    // Palette and pixel ratio stay at their defaults, since this key serves sizes_ only.
    Key key;
    key.part = 0x30000 + int(type);
    key.size = contentsSize;
    key.state = int(section->state);
    key.direction = int(section->direction);
    key.text = section->text;
    key.font = header->font();
    key.values = {int(section->orientation), int(section->textAlignment), int(section->iconAlignment),
                  int(section->sortIndicator), int(section->position)};
    auto it = sizes_.constFind(key);
    if (it == sizes_.constEnd()) {
        // At 256 entries the whole table is emptied and filled again as sections are measured; the
        // iterator is then replaced by the one from insert().
        if (sizes_.size() >= kSizesKept)
            sizes_.clear();
        it = sizes_.insert(key, QProxyStyle::sizeFromContents(type, option, contentsSize, widget));
    }
    return *it;
}

void ControlPictures::drawMenuBarPart(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // A title not picked, pressed or under the mouse, without an icon; and
    // the bar's empty area.
    const bool atRest = item && !item->rect.isEmpty() && item->icon.isNull()
                        && !(item->state & (State_Selected | State_Sunken | State_MouseOver))
                        && painter->worldTransform().isIdentity();
    if (!atRest) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Shares the offset of the header sections; the element numbers themselves differ, so the keys
    // do not meet.
    Key key = drawnKey(0x10000 + int(element), *item, painter);
    key.text = item->text;
    key.font = item->font;
    // The bar's rectangle counts by its size only, so a bar that merely moved keeps its pictures.
    key.values = {int(item->menuItemType), int(item->checkType), int(item->checked), item->maxIconWidth,
                  item->reservedShortcutWidth, item->menuRect.width(), item->menuRect.height()};
    // The final true asks for blending: a title that leaves pixels uncovered is still kept as a
    // picture.
    drawPicture(key, item->rect, painter, [&](QPainter* p, const QRect& at) {
        QStyleOptionMenuItem moved = *item;
        moved.rect = at;
        QProxyStyle::drawControl(element, &moved, p, widget);
    }, true);
}

void ControlPictures::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const bool atRest = element == PE_PanelLineEdit && panel && !panel->rect.isEmpty()
                        && !(panel->state & State_MouseOver) && painter->worldTransform().isIdentity();
    if (!atRest) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The state is in the key, so a box with the focus and one without it have a picture each.
    Key key = drawnKey(0x20000 + int(element), *panel, painter);
    key.values = {panel->lineWidth, panel->midLineWidth, int(panel->features), int(panel->frameShape)};
    drawPicture(key, panel->rect, painter, [&](QPainter* p, const QRect& at) {
        QStyleOptionFrame moved = *panel;
        moved.rect = at;
        QProxyStyle::drawPrimitive(element, &moved, p, widget);
    }, true);
}

} // namespace zr
