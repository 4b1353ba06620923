/*
 * Stretches a window and its controls by separate horizontal and vertical ratios, to suit a screen
 * or a target size in twips. Both scaling routines collect() the controls with their fonts, resize
 * and centre the window, then walk the list setting geometry, fonts and column widths. The
 * arithmetic helpers throw a Fault for a zero divisor or an out-of-range result; the routine
 * catches it and reports it once. Scaling starts from the current geometry, so a second call on
 * the same window multiplies with the first.
 */
#include "ui/ResizeForm.h"

#include "logstore/Station.h"
#include "platform/Platform.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>

#include <cmath>
#include <vector>

namespace zr {

namespace {

enum class Kind {
    Other,      // left as designed
    Container,  // a plain holder: not scaled, its children are
    Control,    // list box, button, text box, label, check box, option button
    Frame,      // scaled like a control, and holds controls
    Combo,
    Image,
    ListView,
    Line,
};

// The casts accept subclasses, but the last two tests compare the meta-object exactly, since so
// many widgets derive from QFrame or QWidget. A custom QWidget subclass with its own Q_OBJECT
// therefore comes out as Other: neither it nor its children are scaled.
Kind kindOf(const QWidget* w)
{
    if (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w)
        || qobject_cast<const QToolBar*>(w))
        return Kind::Other;
    if (qobject_cast<const QComboBox*>(w))
        return Kind::Combo;
    if (qobject_cast<const QTreeView*>(w) || qobject_cast<const QTableView*>(w))
        return Kind::ListView;
    if (qobject_cast<const QListView*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return Kind::Control;
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->pixmap().isNull() ? Kind::Control : Kind::Image;
    if (qobject_cast<const QGroupBox*>(w))
        return Kind::Frame;
    if (w->metaObject() == &QFrame::staticMetaObject) {
        const auto shape = static_cast<const QFrame*>(w)->frameShape();
        return (shape == QFrame::HLine || shape == QFrame::VLine) ? Kind::Line : Kind::Frame;
    }
    if (w->metaObject() == &QWidget::staticMetaObject)
        return Kind::Container;
    return Kind::Other;
}

// The font is saved because setting the window's font passes it on to children without one of
// their own. Scaling w->font() after that would count the factor twice: 10 points at ratio 2 would
// end as 40 instead of 20.
struct Item {
    QWidget* widget;
    Kind kind;
    QFont font;   // as it was before any font changed
};

// The window's controls in creation order, those inside frames included.
void collect(QWidget* parent, std::vector<Item>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Child windows such as dialogs have screen positions of their own and are not part of
        // this layout.
        if (!w || w->isWindow())
            continue;
        const Kind k = kindOf(w);
        if (k == Kind::Other)
            continue;
        if (k != Kind::Container)
            out.push_back({w, k, w->font()});
        // Controls are not entered, so the line edit inside a spin box is left for the spin box to
        // lay out.
        if (k == Kind::Container || k == Kind::Frame)
            collect(w, out);
    }
}

// A scaling fault: reported once, and the scaling stops.
struct Fault {
    QString description;
};

int scaled(int v, float ratio)
{
    const float r = float(v) * ratio;
    // Checked before rounding, because converting a float beyond int's range is undefined. The
    // magnitude is tested, so negative positions pass.
    if (!std::isfinite(r) || std::fabs(r) > float(QWIDGETSIZE_MAX))
        throw Fault{QStringLiteral("Overflow")};
    return qRound(r);
}

float ratio(float num, float den)
{
    if (den == 0.0f)
        throw Fault{QStringLiteral("Division by zero")};
    const float r = num / den;
    // A missing screen ends here: screenSizePixels() then returns an invalid QSize of -1 by -1,
    // which makes the ratio -15 / 9600.
    if (!std::isfinite(r) || r <= 0.0f)
        throw Fault{QStringLiteral("Invalid property value")};
    return r;
}

QFont scaledFont(QFont f, float factor, const QString& name = QString())
{
    if (!name.isEmpty())
        f.setFamily(name);
    // A QFont is sized in points or in pixels, and the unit not in use reads -1. The one in use is
    // scaled, with pixels kept at 1 or more because setPixelSize() needs a positive value.
    if (f.pointSizeF() > 0) {
        const float size = float(f.pointSizeF()) * factor;
        if (!std::isfinite(size) || size <= 0.0f || size > 16384.0f)
            throw Fault{QStringLiteral("Invalid property value")};
        f.setPointSizeF(size);
    } else if (f.pixelSize() > 0) {
        f.setPixelSize(std::max(1, scaled(f.pixelSize(), factor)));
    }
    return f;
}

void scaleLine(QWidget* w, float xr, float yr)
{
    QRect g = w->geometry();
    if (static_cast<QFrame*>(w)->frameShape() == QFrame::HLine)
        g = QRect(scaled(g.x(), xr), scaled(g.y(), yr), scaled(g.width(), xr), g.height());
    else
        g = QRect(scaled(g.x(), xr), scaled(g.y(), yr), g.width(), scaled(g.height(), yr));
    w->setGeometry(g);
}

void scaleColumns(QWidget* w, float xr)
{
    QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(w))
        header = tree->header();
    else if (auto* table = qobject_cast<QTableView*>(w))
        header = table->horizontalHeader();
    if (!header)
        return;
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, scaled(header->sectionSize(i), xr));
}

void report(Dialogs* dialogs, QWidget& window, const Fault& f)
{
    // Without dialogs the fault is dropped silently, and the scaling has stopped all the same.
    if (dialogs)
        dialogs->unaskedMessage(&window, f.description, QStringLiteral("Form Resize Error"));
}

} // namespace

QSize screenSizePixels(const QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void ResizeForm(QWidget& window, QSize screenPixels, Dialogs* dialogs)
{
    try {
        const float screenW = float(screenPixels.width() * TwipsPerPixel);
        const float screenH = float(screenPixels.height() * TwipsPerPixel);
        // A 1280 x 960 screen is 19200 x 14400 twips, so both ratios are 2.
        const float wr = ratio(screenW, DesignScreenWidthTwips);
        const float hr = ratio(screenH, DesignScreenHeightTwips);

        std::vector<Item> items;
        collect(&window, items);

        const int width = scaled(window.width(), wr);
        const int height = scaled(window.height(), hr);
        // The window's minimum or maximum size can hold this back, so the centring reads the size
        // actually reached.
        window.resize(width, height);
        // Centred, then lifted 170 twips.
        const float left = (screenW - float(window.width() * TwipsPerPixel)) / 2.0f;
        // On a 960-pixel-high screen a 600-pixel window gets (14400 - 9000) / 2 - 170 = 2530
        // twips, which is pixel 169 instead of 180.
        const float top = (screenH - float(window.height() * TwipsPerPixel)) / 2.0f - 170.0f;
        window.move(qRound(left / TwipsPerPixel), qRound(top / TwipsPerPixel));
        window.setFont(scaledFont(window.font(), hr));

        // The smaller ratio keeps text within its control in the tighter direction: 1920 x 1080
        // gives 3 and 2.25, so fonts grow by 2.25.
        const float fontRatio = hr < wr ? hr : wr;
        for (const Item& it : items) {
            QWidget* w = it.widget;
            if (it.kind == Kind::Line) {
                scaleLine(w, wr, hr);
                continue;
            }
            const QRect g = w->geometry();
            // A combo box keeps its height here and scales only in position and width.
            const int h = it.kind == Kind::Combo ? g.height() : scaled(g.height(), hr);
            w->setGeometry(scaled(g.x(), wr), scaled(g.y(), hr), scaled(g.width(), wr), h);
            if (it.kind != Kind::Image)
                w->setFont(scaledFont(it.font, fontRatio));
            if (it.kind == Kind::ListView)
                scaleColumns(w, wr);
        }
    } catch (const Fault& f) {
        report(dialogs, window, f);
    }
}

void ResizeForm(QWidget& window, Station& station)
{
    ResizeForm(window, screenSizePixels(&window), station.platform.dialogs);
}

void ResizeFormTo(QWidget& window, float targetWidth, float targetHeight, float designWidth,
                  float designHeight, std::uint8_t keepSize, float fontScale,
                  const QString& fontName, Dialogs* dialogs)
{
    try {
        std::vector<Item> items;
        collect(&window, items);

        const int cw0 = window.width();
        const int ch0 = window.height();
        if (keepSize == 1) {
            // Scaling 1 by the pixel count converts twips and applies the range check together:
            // 9600 twips give 640 pixels. The design size plays no part in this branch.
            window.resize(scaled(1, targetWidth / TwipsPerPixel),
                          scaled(1, targetHeight / TwipsPerPixel));
        } else {
            window.resize(scaled(window.width(), ratio(targetWidth, designWidth)),
                          scaled(window.height(), ratio(targetHeight, designHeight)));
        }
        const float left = (targetWidth - float(window.width() * TwipsPerPixel)) / 2.0f;
        const float top = (targetHeight - float(window.height() * TwipsPerPixel)) / 2.0f;
        window.move(qRound(left / TwipsPerPixel), qRound(top / TwipsPerPixel));

        const int cw1 = window.width();
        const int ch1 = window.height();
        // Taken from the size the window really reached, so the controls still fit when its size
        // limits stopped the resize. A window that started with no width or height faults here,
        // already moved.
        const float xr = ratio(float(cw1), float(cw0));
        const float yr = ratio(float(ch1), float(ch0));
        const float r = yr < xr ? yr : xr;
        // Damping applies only when the height grew: r = 1.5 with fontScale 0.5 gives 0.5 * 0.5 +
        // 1 = 1.25. Otherwise fonts follow r in full.
        const float factor = window.height() > ch0 ? (r - 1.0f) * fontScale + 1.0f : r;
        window.setFont(scaledFont(window.font(), factor, fontName));

        for (const Item& it : items) {
            QWidget* w = it.widget;
            if (it.kind == Kind::Line) {
                scaleLine(w, xr, yr);
                continue;
            }
            const QRect g = w->geometry();
            // Combo boxes scale in height too, unlike in ResizeForm().
            w->setGeometry(scaled(g.x(), xr), scaled(g.y(), yr), scaled(g.width(), xr),
                           scaled(g.height(), yr));
            if (it.kind != Kind::Image)
                w->setFont(scaledFont(it.font, factor, fontName));
            if (it.kind == Kind::ListView)
                scaleColumns(w, xr);
        }
    } catch (const Fault& f) {
        report(dialogs, window, f);
    }
}

} // namespace zr
