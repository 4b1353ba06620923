#pragma once
// The recent-contacts list's view (ListView1): a report list that keeps a
// picture of each whole row it paints at rest and paints the row again from
// its picture while the row looks the same. A contact logged moves every
// shown row down by one (and, with a listing of a call's earlier contacts
// between two contacts, brings the recent rows back); the list then copies
// one picture per row and lays out and draws the new row alone, instead of
// asking for and drawing every cell again.
//
// A row is at rest when it is not selected, not under the mouse and not the
// current row of a focused list, and it is painted whole: the area being
// painted spans all of its columns. A picture is found by everything that
// makes the row look as it does: each column's text, flags, place and width,
// the row's size and state, the palettes, font, direction, pixel ratio,
// style and delegate. The list's cells differ by their texts alone (no cell
// has colours, a font or an icon of its own). Any other row is painted as
// the tree view paints it.

#include <QCache>
#include <QFont>
#include <QList>
#include <QRegion>
#include <QSize>
#include <QStringList>
#include <QTreeView>

namespace zr {

class RecentContactsView : public QTreeView {
    Q_OBJECT
public:
    explicit RecentContactsView(QWidget* parent = nullptr);

    // Pictures kept now, and rows painted from one (for tests and benches);
    // with pictures off every row is painted as the tree view paints it (the
    // pictures kept stay for when they are on again).
    int pictureCount() const { return int(pictures_.count()); }
    int picturesShown() const { return shown_; }
    void setPicturesEnabled(bool enabled);

    struct Key {
        QStringList texts;
        QList<int> columns;   // per shown column: flags, place, width
        QSize size;
        int state = 0, direction = 0;
        bool decorationSelected = false;
        qint64 palette = 0;
        quint64 background = 0;   // the colour under the row
        QFont font;
        qreal pixelRatio = 1;
        const void* style = nullptr;
        const void* delegate = nullptr;
        bool operator==(const Key& o) const = default;
    };

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Whether the row may be painted from a picture: at rest, and painted
    // whole by the paint under way.
    bool atRest(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool enabled_ = true;
    QRegion painting_;    // the area of the paint under way
    int hoverRow_ = -1;   // the row under the mouse
    mutable QCache<Key, QPixmap> pictures_;
    mutable int shown_ = 0;
};

size_t qHash(const RecentContactsView::Key& k, size_t seed = 0);

} // namespace zr
