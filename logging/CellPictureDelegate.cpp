/*
 * Paints and measures list cells and answers repeated requests from two caches that the const
 * methods fill. paint() lets the style draw a cell once into a pixmap, copies it to the painter
 * and hands it to pictures_; a later cell with an equal Key is only a pixel copy. sizeHint() does
 * the same for measured sizes in sizes_. Both build the Key after initStyleOption() has filled the
 * option from the index, so a changed text leads to another key and not to a stale entry.
 */
#include "logging/CellPictureDelegate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

namespace zr {

bool CellPictureDelegate::Key::operator==(const Key& o) const
{
    return text == o.text && size == o.size && palette == o.palette && pixelRatio == o.pixelRatio
           && style == o.style && state == o.state && features == o.features && alignment == o.alignment
           && elide == o.elide && direction == o.direction && font == o.font;
}

// Covers only part of the key: keys that differ in font, style or pixel ratio alone share a hash
// and are told apart by operator==. A new field that changes a cell's look must therefore go into
// operator==; leaving it out here costs only time.
size_t qHash(const CellPictureDelegate::Key& k, size_t seed)
{
    return qHashMulti(seed, k.text, k.size.width(), k.size.height(), k.state, k.palette);
}

CellPictureDelegate::CellPictureDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize CellPictureDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A size that the model gives itself wins and is never cached.
    const QVariant given = index.data(Qt::SizeHintRole);
    if (given.isValid())
        return qvariant_cast<QSize>(given);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Text alone, on one line: its size does not depend on the cell's place.
    const bool textAlone = !(opt.features & (QStyleOptionViewItem::HasCheckIndicator
                                             | QStyleOptionViewItem::HasDecoration
                                             | QStyleOptionViewItem::WrapText));
    if (!textAlone)
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    // Size, palette and pixel ratio are held at constants because they do not bear on the text's
    // measure; cells of columns with different widths thus share one entry.
    const Key key{opt.text,      QSize(),          opt.font,
                  0,             1.0,              style,
                  int(opt.state), int(opt.features), int(opt.displayAlignment),
                  int(opt.textElideMode), int(opt.direction)};
    auto it = sizes_.constFind(key);
    if (it == sizes_.constEnd()) {
        // A whole log listed and measured column by column is not kept.
        if (sizes_.size() >= 1024)
            sizes_.clear();
        // After a clear() the old iterator is no longer valid, so it is replaced by the one
        // insert() returns.
        it = sizes_.insert(key, style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget));
    }
    return *it;
}

void CellPictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // Only a cell of text alone on the list's plain base is kept as a
    // picture: it covers its rectangle with the colour the list fills it with.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    const QBrush base = opt.palette.brush(group, QPalette::Base);
    // The base must be a solid colour because the picture is filled with one colour, the rectangle
    // must not be empty because a pixmap of no size cannot be drawn on, and the transform must be
    // the identity because the picture is made in untransformed pixels.
    const bool plain =
        !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing))
        && !(opt.features & (QStyleOptionViewItem::Alternate | QStyleOptionViewItem::HasCheckIndicator
                             | QStyleOptionViewItem::HasDecoration))
        && opt.backgroundBrush.style() == Qt::NoBrush && base.style() == Qt::SolidPattern && !opt.rect.isEmpty()
        && painter->worldTransform().isIdentity();
    if (!plain) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const Key key{opt.text,
                  opt.rect.size(),
                  opt.font,
                  opt.palette.cacheKey(),
                  ratio,
                  style,
                  int(opt.state),
                  int(opt.features),
                  int(opt.displayAlignment),
                  int(opt.textElideMode),
                  int(opt.direction)};
    if (const QPixmap* picture = pictures_.object(key)) {
        painter->drawPixmap(opt.rect.topLeft(), *picture);
        return;
    }

    // The pixmap is sized in device pixels: a 100 x 20 cell at ratio 1.5 gets 150 x 30. Setting
    // the ratio on it lets the style go on drawing in the cell's own units.
    QPixmap picture(opt.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(base.color());
    {
        // The block ends this painter before the pixmap is drawn and moved below.
        QPainter p(&picture);
        p.setRenderHints(painter->renderHints());
        p.setFont(painter->font());
        QStyleOptionViewItem at = opt;
        // The picture starts at its own corner, so the cell's place in the list is no part of it
        // and a shifted row can use it again.
        at.rect.moveTo(0, 0);
        style->drawControl(QStyle::CE_ItemViewItem, &at, &p, widget);
    }
    painter->drawPixmap(opt.rect.topLeft(), picture);

    // Twice the visible area: a whole repaint of the list after its rows
    // moved by one finds every other cell.
    const auto* view = qobject_cast<const QAbstractScrollArea*>(widget);
    const QSize shown = view ? view->viewport()->size() : opt.rect.size();
    const qsizetype cost = qsizetype(picture.width()) * picture.height();
    // Counted in device pixels: a 300 x 400 viewport at ratio 1 allows 240000, or 120 cells of 100
    // x 20. The limit is at least this picture's cost, since QCache deletes at once an object that
    // costs more than its limit.
    pictures_.setMaxCost(std::max(cost, qsizetype(2 * shown.width() * shown.height() * ratio * ratio)));
    // The cache owns the pixmap from here on and drops the least recently used ones when it is
    // full.
    pictures_.insert(key, new QPixmap(std::move(picture)), cost);
}

} // namespace zr
