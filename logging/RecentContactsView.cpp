/*
 * Paints tree rows through a cache of pixmaps. paintEvent notes the region being painted and
 * viewportEvent the row under the mouse; drawRow hands both to atRest, which decides whether a
 * picture may stand in for the row. If so, drawRow builds a key from the row's looks and either
 * copies the cached picture or draws the row once into a new one, shows it and stores it. In other
 * cases the base class draws directly.
 */
#include "logging/RecentContactsView.h"

#include <QHeaderView>
#include <QHoverEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPaintDevice>
#include <QPaintEvent>
#include <QPixmap>
#include <algorithm>

namespace zr {

size_t qHash(const RecentContactsView::Key& k, size_t seed)
{
    // Only some of the key's fields are hashed. Keys that differ elsewhere may share a hash, and
    // the full comparison in operator== then keeps them apart.
    return qHashMulti(seed, k.texts, k.size.width(), k.size.height(), k.state, k.palette);
}

RecentContactsView::RecentContactsView(QWidget* parent) : QTreeView(parent) {}

void RecentContactsView::setPicturesEnabled(bool enabled)
{
    enabled_ = enabled;
    viewport()->update();
}

void RecentContactsView::paintEvent(QPaintEvent* event)
{
    painting_ = event->region();
    QTreeView::paintEvent(event);
    // The empty region has no rectangles, so atRest refuses a row drawn outside a paint event.
    painting_ = QRegion();
}

bool RecentContactsView::viewportEvent(QEvent* event)
{
    // The row under the mouse, as the view itself follows it.
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Where there is no row, indexAt gives an invalid index whose row is -1, the same value as
        // for no hover.
        hoverRow_ = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint()).row();
        break;
    case QEvent::HoverLeave:
        hoverRow_ = -1;
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

bool RecentContactsView::atRest(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The key holds no row number, so alternating colours, which depend on the row's place, rule
    // pictures out. Child rows are refused because hoverRow_ is a bare row number. A region of
    // several rectangles is refused too, as its bounding box would cover parts that are not being
    // painted.
    if (!enabled_ || state() == EditingState || alternatingRowColors() || index.parent().isValid()
        || painting_.rectCount() != 1)
        return false;
    const int row = index.row();
    if (row == hoverRow_ || selectionModel()->rowIntersectsSelection(row, index.parent()))
        return false;
    if (hasFocus() && currentIndex().isValid() && currentIndex().row() == row)
        return false;
    // Painted whole: the area being painted spans every shown column, as far
    // as the columns lie in the row.
    int left = option.rect.right(), right = option.rect.left();
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int column = header()->logicalIndex(visual);
        if (header()->isSectionHidden(column))
            continue;
        left = std::min(left, columnViewportPosition(column));
        right = std::max(right, columnViewportPosition(column) + columnWidth(column) - 1);
    }
    left = std::max(left, option.rect.left());
    right = std::min(right, option.rect.right());
    const QRect painted = painting_.boundingRect();
    return painted.left() <= left && right <= painted.right();
}

void RecentContactsView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A picture is filled with one colour before the row is drawn on it, so a patterned or
    // see-through brush under the row can't be reproduced and the row is painted directly.
    const QBrush under = viewport()->palette().brush(viewport()->backgroundRole());
    if (!painter->worldTransform().isIdentity() || under.style() != Qt::SolidPattern || option.rect.isEmpty()
        || !atRest(option, index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }

    Key key;
    key.size = option.rect.size();
    key.state = int(option.state);
    key.direction = int(option.direction);
    key.decorationSelected = option.showDecorationSelected;
    // The palette's cache key stands for its contents and saves comparing every colour.
    key.palette = option.palette.cacheKey();
    key.background = under.color().rgba64();
    key.font = option.font;
    key.pixelRatio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    key.style = style();
    key.delegate = itemDelegateForIndex(index);
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int column = header()->logicalIndex(visual);
        if (header()->isSectionHidden(column))
            continue;
        const QModelIndex cell = model()->index(index.row(), column, index.parent());
        key.texts << cell.data(Qt::DisplayRole).toString();
        // The positions are those in the viewport, so scrolling sideways or moving a column leads
        // to a different picture.
        key.columns << int(model()->flags(cell)) << columnViewportPosition(column) << columnWidth(column);
    }
    // The cache owns the picture, and looking it up also marks it as recently used, so rows still
    // on show are the last to be dropped.
    if (const QPixmap* picture = pictures_.object(key)) {
        painter->drawPixmap(option.rect.topLeft(), *picture);
        ++shown_;
        return;
    }

    // The row on the colour under it, as the view paints it there.
    QPixmap picture(option.rect.size() * key.pixelRatio);
    picture.setDevicePixelRatio(key.pixelRatio);
    picture.fill(under.color());
    {
        QPainter p(&picture);
        p.setRenderHints(painter->renderHints());
        p.setFont(painter->font());
        p.setLayoutDirection(painter->layoutDirection());
        p.setBrushOrigin(painter->brushOrigin() - option.rect.topLeft());
        // Moves the row's top left corner to the picture's origin, so the base class can draw with
        // the unchanged option.
        p.translate(-option.rect.topLeft());
        QTreeView::drawRow(&p, option, index);
    }
    painter->drawPixmap(option.rect.topLeft(), picture);

    // Three times the shown area: a repaint after the rows moved by one, or
    // came back after a short listing, finds every row but the new one.
    const QSize shown = viewport()->size() * key.pixelRatio;
    const qsizetype cost = qsizetype(picture.width()) * picture.height();
    // The limit is at least the cost of this picture, because QCache deletes an object at once if
    // it costs more than the limit. A viewport of 400 by 300 at ratio 1 allows 360000 pixels, or
    // 45 rows of 400 by 20.
    pictures_.setMaxCost(std::max(cost, qsizetype(3) * shown.width() * shown.height()));
    pictures_.insert(key, new QPixmap(std::move(picture)), cost);
}

} // namespace zr
