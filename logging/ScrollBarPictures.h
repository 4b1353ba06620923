#pragma once
// A style for the window's scroll bars that keeps a picture of each scroll
// bar it draws at rest (not pressed, not under the mouse) and draws it again
// from its picture while the bar looks the same. A list whose bar comes and
// goes with each logged contact (the earlier contacts of a call listed, then
// the recent contacts again) then copies the bar's pixels instead of drawing
// its tall shaded groove again: a fill that the raster engine hands to a
// pool of threads and waits for, which on a busy machine costs the window
// what the pool's threads wait to be run.
//
// A picture is found by everything that makes the bar look as it does: its
// size, range, position, steps, orientation, state, palette, direction and
// pixel ratio. Only a bar that covers its whole rectangle is kept as a
// picture; any other bar is drawn as the base style draws it.

#include <QCache>
#include <QPalette>
#include <QProxyStyle>
#include <QSize>

namespace zr {

class ScrollBarPictures : public QProxyStyle {
    Q_OBJECT
public:
    // The bars are drawn as base draws them (the application's style when
    // none is given); the style takes base over.
    explicit ScrollBarPictures(QStyle* base = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // Pictures kept now, and bars drawn from one (for tests and benches).
    int pictureCount() const { return int(pictures_.count()); }
    int picturesShown() const { return shown_; }

    struct Key {
        QSize size;
        qreal pixelRatio = 1;
        qint64 palette = 0;
        int orientation = 0, minimum = 0, maximum = 0, position = 0, singleStep = 0, pageStep = 0;
        int state = 0, subControls = 0, activeSubControls = 0, direction = 0;
        bool upsideDown = false;
        bool operator==(const Key& o) const;
    };

private:
    mutable QCache<Key, QPixmap> pictures_;
    mutable int shown_ = 0;
};

size_t qHash(const ScrollBarPictures::Key& k, size_t seed = 0);

} // namespace zr
