#pragma once
// A list's item delegate that keeps a picture of each plain cell it paints
// (text on the list's base colour, not selected, without focus or hover) and
// paints the cell again from its picture while the cell's text and look stay
// the same. A list that shifts its rows by one (a contact logged at the top
// of the recent contacts) then lays out and draws the text of the new row
// alone; every other cell is one copy of pixels.
//
// A picture is found by everything that makes the cell look as it does: its
// text, size, state, font, palette, alignment, elision, direction, pixel
// ratio and style; so it never stands for a cell that would look otherwise.
// Any other cell is painted as the standard delegate paints it. The pictures
// kept cover at most twice the list's visible area.

#include <QCache>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

namespace zr {

class CellPictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellPictureDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cell of text alone is measured once for its text and look: the list
    // laid out again (its rows' number changed) asks for the first row's
    // cells' sizes each time.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Pictures kept now (for tests).
    int pictureCount() const { return int(pictures_.count()); }

    struct Key {
        QString text;
        QSize size;
        QFont font;
        qint64 palette = 0;
        qreal pixelRatio = 1;
        const void* style = nullptr;
        int state = 0, features = 0, alignment = 0, elide = 0, direction = 0;
        bool operator==(const Key& o) const;
    };

private:
    mutable QCache<Key, QPixmap> pictures_;
    mutable QHash<Key, QSize> sizes_;
};

size_t qHash(const CellPictureDelegate::Key& k, size_t seed = 0);

} // namespace zr
