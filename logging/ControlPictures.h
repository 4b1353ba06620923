#pragma once
// A style for the logging window's controls that keeps a picture of each
// list scroll bar, column header section, entry box panel and menu bar part
// it draws at rest (not picked, pressed or under the mouse) and draws it
// again from its picture while it looks the same. A logged contact empties
// the entry boxes and changes the recent contacts' rows and, with a short
// listing of a call's earlier contacts between two contacts, their bar and
// their header's layout; a band picked from its menu repaints the menu bar.
// The window then copies these parts' pixels instead of drawing their rounded
// frames, shaded gradients and captions again. A bar's tall groove is a fill
// that the raster engine hands to a pool of threads and waits for, which on
// a busy machine costs the window what the pool's threads wait to be run.
//
// A picture is found by everything that makes the part look as it does: its
// size, pixel ratio, palette, state and direction, and for a bar its range,
// position and steps, for a section or a menu title its caption, font and
// layout, for a panel its frame's widths and shape. A bar or section that
// leaves pixels of its rectangle uncovered is drawn as the base style draws
// it; the picture of a panel or a menu bar part keeps its transparent pixels
// and is laid over what lies under it.

#include <QCache>
#include <QFont>
#include <QHash>
#include <QProxyStyle>
#include <QSize>
#include <QString>
#include <array>

namespace zr {

class ControlPictures : public QProxyStyle {
    Q_OBJECT
public:
    // The parts are drawn as base draws them (the application's style when
    // none is given); the style takes base over.
    explicit ControlPictures(QStyle* base = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // A column header section's size is measured once for its caption and
    // font: a list laid out again (its rows' number changed) asks for every
    // section's size again.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;

    // Pictures kept now, and parts drawn from one (for tests and benches).
    int pictureCount() const { return int(pictures_.count()); }
    int picturesShown() const { return shown_; }

    struct Key {
        int part = 0;   // the complex control or control element
        QSize size;
        qreal pixelRatio = 1;
        qint64 palette = 0;
        int state = 0, direction = 0;
        QString text;
        QFont font;
        std::array<int, 10> values{};   // the part's own: range, position, alignment, ...
        bool operator==(const Key& o) const = default;
    };

private:
    // Draws the part in rect from its picture; draw(painter, rect) draws it
    // as the base style does, into the picture the first time, or in place
    // when the part leaves pixels of its rectangle uncovered, unless blended:
    // then the picture keeps them transparent and is laid over the rest.
    // A menu bar title or the bar's empty area.
    void drawMenuBarPart(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const;
    template <class Draw>
    void drawPicture(const Key& key, const QRect& rect, QPainter* painter, Draw draw, bool blended = false) const;

    mutable QCache<Key, QPixmap> pictures_;
    mutable QHash<Key, QSize> sizes_;
    mutable int shown_ = 0;
};

size_t qHash(const ControlPictures::Key& k, size_t seed = 0);

} // namespace zr
