/*
 * Puts the computed layout onto the form's labels and turns clicks on them into actions. The
 * constructor looks the widgets up by name and sizes everything once; after that each redraw, on
 * showing, on activation or after a spot is removed, rezooms the scales and places the spots from
 * the owner's store. The layout and captions are kept between the two steps, so the scales must be
 * drawn before the spots. Mouse presses on spot labels arrive through an event filter, and the
 * label's index is also its slot in the store.
 */
#include "spotting/SpectrumMap.h"
#include "ui_SpectrumMap.h"

#include "app/Owner.h"
#include "logging/LoggingWindow.h"
#include "platform/Platform.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>

namespace {

// A twip is 1/1440 inch, so this is the ratio at 96 dots per inch.
constexpr double TwipsPerPixel = 15.0;

int px(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

QRect pixels(const zr::SpectrumBox& b)
{
    // At least one pixel each way, so that a box thinner than half a pixel does not vanish when
    // rounded.
    return {px(b.left), px(b.top), std::max(1, px(b.width)), std::max(1, px(b.height))};
}

QFont labelFont(double pt)
{
    QFont f(QStringLiteral("MS Serif"));
    // The second family is the fallback where the first is not installed.
    f.setFamilies({QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif")});
    f.setPointSizeF(pt);
    return f;
}

} // namespace

SpectrumMap::SpectrumMap(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui_(std::make_unique<Ui::SpectrumMap>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The form must hold a widget for every numbered name, from 0 up to the layout's counts; the
    // pointers are used later without a check.
    for (int r = 0; r < zr::SpectrumLayout::Rows; ++r) {
        strips_[r] = findChild<QLabel*>(QStringLiteral("lblHFSpots_%1").arg(r));
        lines_[r] = findChild<QFrame*>(QStringLiteral("lineHF_%1").arg(r));
    }
    for (int k = 0; k < zr::SpectrumLayout::ScaleLabels; ++k)
        scale_[k] = findChild<QLabel*>(QStringLiteral("lblFreqSpot_%1").arg(k));
    for (int i = 0; i < zr::SpectrumLayout::SpotLabels; ++i) {
        spots_[i] = findChild<QLabel*>(QStringLiteral("lblDXSpot_%1").arg(i));
        spots_[i]->installEventFilter(this);
    }
    // Comes last because it works on the label arrays filled above.
    Form_Load();
}

// Defined here, where Ui::SpectrumMap is a complete type, as the unique_ptr needs to delete it.
SpectrumMap::~SpectrumMap() = default;

void SpectrumMap::Form_Load()
{
    layout_ = zr::spectrumDesignLayout();
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 640 x 480 pixels are 9600 x 7200 twips, the design screen, so the control
    // factors are 1.
    const QSize screenPx = screen ? screen->geometry().size() : QSize(640, 480);
    zr::scaleSpectrumToScreen(layout_, screenPx.width() * TwipsPerPixel,
                              screenPx.height() * TwipsPerPixel);
    // Where labels overlap, the newest spot lies on top.
    spots_[zr::SpotStore::Newest]->raise();
    // Must come before the fit below, which stretches the scale labels' positions together with
    // the lines they belong to.
    DrawBandScales();
    for (QLabel* l : scale_)
        l->setVisible(true);
    const QSize area = screen ? screen->availableGeometry().size() : screenPx;
    zr::fitSpectrumToWorkArea(layout_, area.width() * TwipsPerPixel, area.height() * TwipsPerPixel);
    applyLayout();
}

void SpectrumMap::applyLayout()
{
    QFont windowFont = font();
    windowFont.setPointSizeF(layout_.windowFontPt);
    setFont(windowFont);
    const QFont labels = labelFont(layout_.labelFontPt);

    move(px(layout_.window.left), px(layout_.window.top));
    setFixedSize(pixels(layout_.window).size());
    for (int r = 0; r < zr::SpectrumLayout::Rows; ++r) {
        strips_[r]->setGeometry(pixels(layout_.strips[r]));
        strips_[r]->setFont(labels);
        const zr::SpectrumLine& l = layout_.lines[r];
        // The line is a frame one pixel high, so only y1 is used.
        lines_[r]->setGeometry(px(l.x1), px(l.y1), std::max(1, px(l.x2 - l.x1)), 1);
    }
    for (int k = 0; k < zr::SpectrumLayout::ScaleLabels; ++k) {
        scale_[k]->setGeometry(pixels(layout_.scale[k]));
        scale_[k]->setFont(labels);
    }
    for (int i = 0; i < zr::SpectrumLayout::SpotLabels; ++i) {
        spots_[i]->setGeometry(pixels(layout_.spots[i]));
        spots_[i]->setFont(labels);
    }
}

void SpectrumMap::DrawBandScales()
{
    zr::drawSpectrumScales(layout_, owner_.spots, captions_);
    for (int k = 0; k < zr::SpectrumLayout::ScaleLabels; ++k) {
        scale_[k]->setText(captions_[k]);
        // The text alone is not enough: drawSpectrumScales has just set each label's place again
        // in twips.
        scale_[k]->setGeometry(pixels(layout_.scale[k]));
    }
}

void SpectrumMap::BandMapLabelDisplay()
{
    setCursor(Qt::WaitCursor);
    // Hides all labels first, since the loop below stops at the first slot not visited and would
    // leave older labels from the last redraw standing.
    for (QLabel* l : spots_)
        l->hide();
    DrawBandScales();
    const auto placed = zr::placeSpectrumSpots(layout_, captions_, owner_.spots,
                                               owner_.platform.clock->localNow(),
                                               owner_.prefs.UtcOffsetHours);
    for (int i = zr::SpotStore::Newest; i >= 0; --i) {
        const zr::SpectrumSpot& s = placed[i];
        if (!s.visited)
            break;
        QLabel* l = spots_[i];
        l->setToolTip(s.toolTip);
        l->setText(s.caption);
        l->setGeometry(pixels(layout_.spots[i]));
        // The spot that ended the walk has no colour; it keeps its old palette and is not shown.
        if (s.colour.isValid()) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, s.colour);
            l->setPalette(p);
        }
        l->setVisible(s.shown);
    }
    setCursor(Qt::ArrowCursor);
}

void SpectrumMap::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    BandMapLabelDisplay();
}

bool SpectrumMap::event(QEvent* event)
{
    // Coming back to the map redraws it, so the ages and colours are those
    // of the moment.
    if (event->type() == QEvent::WindowActivate && isVisible())
        BandMapLabelDisplay();
    return QDialog::event(event);
}

bool SpectrumMap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < zr::SpectrumLayout::SpotLabels; ++i) {
            if (watched == spots_[i]) {
                lblDXSpot_MouseDown(i, static_cast<QMouseEvent*>(event)->button());
                // Swallows the press, whichever button it was, so the label and its parents do not
                // see it.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SpectrumMap::lblDXSpot_MouseDown(int index, Qt::MouseButton button)
{
    if (button != Qt::RightButton) {
        // No band row contains 0, so the redraw leaves this label hidden. The call and arrival
        // time stay in the slot, and the walk still passes through it to older spots.
        owner_.spots.SpotFreqs[index] = 0;
        BandMapLabelDisplay();
        return;
    }
    // The rig command may take its own time; it gets a copy, so the slot
    // keeps its frequency whatever the command does with it.
    float mhz = owner_.spots.SpotFreqs[index];
    if (owner_.rigChangeFrequency)
        owner_.rigChangeFrequency(mhz);
    // Both logging windows are reached through their common base; the preference decides which of
    // them gets the call.
    LoggingWindow* logging = owner_.prefs.IsOutOfState == 1
                                 ? static_cast<LoggingWindow*>(owner_.window<Outfrm>())
                                 : static_cast<LoggingWindow*>(owner_.window<Infrm>());
    QLineEdit* call = logging->findChild<QLineEdit*>(QStringLiteral("txtCall"));
    // A logging window without this box only misses the call; the map still closes.
    if (call)
        call->setText(owner_.spots.SpotCalls[index]);
    // Hiding ends the modal display, so the logging window accepts input again before its call box
    // takes the focus.
    hide();
    if (call)
        call->setFocus();
}
