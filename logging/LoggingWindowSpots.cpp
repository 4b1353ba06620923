// The logging window's spots: the spot store filled from the spotting
// window's hand-over, the spot list, the band map drawn on the window, the
// mouse on both, the spot area's layout at the bottom of the window, and the
// band and mode the rig reports. Both variants share all of it.

#include "logging/LoggingWindow.h"

#include "app/Form1.h"
#include "app/Owner.h"
#include "logging/LiveFigures.h"
#include "logging/RigBandRules.h"
#include "logging/SpotAreaRules.h"
#include "logging/SpotRules.h"
#include "logging/WinColor.h"
#include "logstore/RefTables.h"
#include "ui_LoggingWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTreeWidget>

#include <array>
#include <cmath>

using namespace zr;

namespace {

constexpr int SpotLabelCount = SpotStore::Slots;
constexpr int ScaleLabelCount = 5;

QString spotLabelName(int i) { return QStringLiteral("lblDXSpot_%1").arg(i); }
QString scaleLabelName(int j) { return QStringLiteral("lblFreqSpot_%1").arg(j); }

// Shown on the window (the window itself may be hidden).
bool shown(const QWidget* w) { return w && !w->isHidden(); }

// Mouse and activation events of the spot controls, handed to the window's
// handlers. A double click delivers its click first; the release that ends
// a double click is no second click.
class SpotMouse : public QObject {
public:
    SpotMouse(LoggingWindow* window, QWidget* spotList, QWidget* bandMap)
        : QObject(window), window_(window), spotList_(spotList), bandMap_(bandMap)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (watched == window_)
                window_->RefreshBandMapIfShown();
            break;
        // A spot label's own mouse events end there: the window's surface
        // behind it does not see them.
        case QEvent::MouseButtonPress:
            if (const int i = spotIndex(watched); i >= 0) {
                window_->lblDXSpot_MouseDown(i, static_cast<QMouseEvent*>(event)->button());
                return true;
            }
            // A new press starts a new click: the release that ended a
            // double click may have gone to the modal spectrum map instead.
            if (watched == afterDoubleClick_)
                afterDoubleClick_ = nullptr;
            break;
        case QEvent::MouseMove:
            if (const int i = spotIndex(watched); i >= 0) {
                window_->lblDXSpot_MouseMove(i);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (afterDoubleClick_ == watched) {
                afterDoubleClick_ = nullptr;
                break;
            }
            if (watched == spotList_)
                window_->txtDX_Click();
            else if (watched == bandMap_)
                window_->lblDX_Click();
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == spotList_) {
                afterDoubleClick_ = watched;
                window_->txtDX_DblClick();
            } else if (watched == bandMap_) {
                afterDoubleClick_ = watched;
                window_->lblDX_DblClick();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int spotIndex(QObject* watched) const
    {
        const QString name = watched->objectName();
        if (!name.startsWith(QLatin1String("lblDXSpot_")))
            return -1;
        bool ok = false;
        const int i = name.mid(10).toInt(&ok);
        return ok && i >= 0 && i < SpotLabelCount ? i : -1;
    }

    LoggingWindow* window_;
    QWidget* spotList_;
    QWidget* bandMap_;
    QObject* afterDoubleClick_ = nullptr;
};

} // namespace

void LoggingWindow::installSpots()
{
    QPalette pal = ui_->txtDX->palette();
    pal.setColor(QPalette::Text, colorFromBgr(ColorWhite));
    pal.setColor(QPalette::Base, colorFromBgr(ColorNavy));
    ui_->txtDX->setPalette(pal);

    live_->bandMapFollowsBand = [this] { bandMapFollowsBand(); };
    // The axis is only drawn on the band map: a click on it is the area's.
    ui_->LineDX->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* mouse = new SpotMouse(this, ui_->txtDX->viewport(), ui_->lblDX);
    installEventFilter(mouse);
    ui_->txtDX->viewport()->installEventFilter(mouse);
    ui_->lblDX->installEventFilter(mouse);
    for (int i = 0; i < SpotLabelCount; ++i)
        if (QLabel* l = label(spotLabelName(i))) {
            l->setMouseTracking(true);
            l->installEventFilter(mouse);
        }
}

// ---- spot store and spot list ----

void LoggingWindow::BandMapSpots(QString& qDXSpotCall, QString& qDXSpotFreq, QString& qDXSpotRecord)
{
    const auto spot = acceptSpot(qDXSpotCall, qDXSpotFreq, qDXSpotRecord);
    if (!spot)
        return;   // a frequency that is no number: the spot is ignored
    owner_.spots.add(spot->call, float(spot->mhz), owner_.platform.clock->localNow(),
                     SpotLabelText(spot->call));
    // The band map, the spectrum map and the list follow at the display turn,
    // once for a whole burst of spots.
    spotsWaiting_.add(*spot);
}

void LoggingWindow::showWaitingSpots()
{
    const std::deque<IncomingSpot> spots = spotsWaiting_.take();
    if (shown(ui_->lblDX))
        DisplayBandMapLabels();
    if (owner_.spectrumMapVisible && owner_.spectrumMapVisible() && owner_.spectrumMapLabelDisplay)
        owner_.spectrumMapLabelDisplay();

    // Each spot's row on top of the list, the newest topmost; the list keeps
    // SpotListMaxRows.
    QList<QTreeWidgetItem*> rows;
    for (auto spot = spots.rbegin(); spot != spots.rend(); ++spot) {
        const SpotListRow row = spotListRow(*spot, CountryFromCall(owner_.prefixes, spot->call));
        auto* item = new QTreeWidgetItem(row.columns());
        for (int c = 0; c < int(SpotListColumns.size()); ++c)
            item->setTextAlignment(c, SpotListColumns[size_t(c)].alignment | Qt::AlignVCenter);
        rows << item;
    }
    QTreeWidget* list = ui_->txtDX;
    const int keep = SpotListMaxRows - int(rows.size());
    if (keep <= 0)
        list->clear();
    while (list->topLevelItemCount() > keep)
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    list->insertTopLevelItems(0, rows);
}

// ---- band map ----

void LoggingWindow::SetBandMapRange()
{
    const BandMapRange range = bandMapRange(owner_.prefs.CurrentBand, owner_.spots);
    for (int j = 0; j < ScaleLabelCount; ++j)
        if (QLabel* l = label(scaleLabelName(j)))
            l->setText(range.scale[size_t(j)]);
}

void LoggingWindow::DisplayBandMapLabels()
{
    if (!shown(ui_->lblDX))
        return;
    for (int i = 0; i < SpotLabelCount; ++i)
        if (QLabel* l = label(spotLabelName(i)))
            l->hide();
    SetBandMapRange();

    // The range as the scale shows it.
    const QLabel* low = label(scaleLabelName(0));
    const QLabel* high = label(scaleLabelName(ScaleLabelCount - 1));
    const ControlGeometry* axis = geometry_.find(QStringLiteral("LineDX"));
    if (!low || !high || !axis)
        return;
    const auto marks = bandMapMarks(owner_.spots, spots::leadingValue(low->text()),
                                    spots::leadingValue(high->text()),
                                    owner_.platform.clock->localNow(), owner_.prefs.UtcOffsetHours);
    for (const SpotMark& m : marks) {
        const QString name = spotLabelName(m.slot);
        QLabel* l = label(name);
        const ControlGeometry* g = geometry_.find(name);
        if (!l || !g)
            continue;
        l->setToolTip(m.toolTip);
        l->setText(m.text);
        moveControl(name, spotLabelLeft(axis->x1, axis->x2, m.fraction, g->width),
                    spotLabelTop(axis->y1, g->height, geometry_.height));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, m.colour);
        l->setPalette(pal);
        l->show();
    }
}

void LoggingWindow::RefreshBandMapIfShown()
{
    if (shown(ui_->lblDX))
        DisplayBandMapLabels();
}

void LoggingWindow::bandMapFollowsBand()
{
    if (shown(ui_->txtDX) || shown(ui_->lblDX))
        SetBandMapRange();
    if (shown(ui_->lblDX))
        DisplayBandMapLabels();
}

void LoggingWindow::moveControl(const QString& name, double left, double top)
{
    ControlGeometry* g = geometry_.find(name);
    QWidget* w = control(name);
    if (!g || !w)
        return;
    g->left = left;
    g->top = top;
    w->move(int(std::lround(left / TwipsPerPixel)), int(std::lround(top / TwipsPerPixel)));
}

// ---- mouse ----

void LoggingWindow::lblDXSpot_MouseDown(int index, Qt::MouseButton button)
{
    if (index < 0 || index >= SpotLabelCount)
        return;
    SpotStore& store = owner_.spots;
    if (button != Qt::RightButton) {
        store.SpotFreqs[size_t(index)] = 0;   // the spot is removed
        DisplayBandMapLabels();
        return;
    }
    // Tuning gets a copy: the stored spot never changes.
    float mhz = store.SpotFreqs[size_t(index)];
    if (owner_.rigChangeFrequency)
        owner_.rigChangeFrequency(mhz);
    QLineEdit* call = ui_->txtCall;
    call->setFocus();
    call->setText(store.SpotCalls[size_t(index)]);
    call->setCursorPosition(0);
    // The call box is left as after typing the call and Tab.
    QCoreApplication::postEvent(call, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void LoggingWindow::lblDXSpot_MouseMove(int index)
{
    if (QLabel* l = label(spotLabelName(index)))
        ui_->lblDupe->setText(l->toolTip());
}

void LoggingWindow::txtDX_Click()
{
    QLineEdit* call = ui_->txtCall;
    call->setFocus();
    const QList<QTreeWidgetItem*> selected = ui_->txtDX->selectedItems();
    if (ui_->txtDX->topLevelItemCount() == 0 || selected.isEmpty())
        return;
    const QTreeWidgetItem* row = selected.first();
    const auto mhz = spots::numericValue(row->text(1));
    if (!mhz)
        return;
    float copy = float(*mhz);
    if (owner_.prefs.RigType.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0
        && owner_.rigChangeFrequency)
        owner_.rigChangeFrequency(copy);
    call->setFocus();
    call->setText(row->text(0));
    call->setCursorPosition(0);
}

void LoggingWindow::txtDX_DblClick()
{
    if (owner_.showSpectrumMap)
        owner_.showSpectrumMap();
}

void LoggingWindow::lblDX_Click()
{
    if (owner_.showPacketSpot)
        owner_.showPacketSpot();
}

void LoggingWindow::lblDX_DblClick() { txtDX_DblClick(); }

// ---- spot area layout ----

double LoggingWindow::innerHeightTwips()
{
    int menu = 0;
    if (QWidget* m = menuWidget(); m && !m->isHidden())
        menu = m->hasHeightForWidth() ? m->heightForWidth(width()) : m->sizeHint().height();
    return std::max(0, height() - menu) * TwipsPerPixel;
}

void LoggingWindow::PacketResize()
{
    const bool listChosen = owner_.spotListChosen ? owner_.spotListChosen() : true;
    const QString connection =
        owner_.spotConnectionType ? owner_.spotConnectionType() : QStringLiteral("None");
    const SpotArea present = shown(ui_->txtDX)   ? SpotArea::List
                             : shown(ui_->lblDX) ? SpotArea::BandMap
                                                 : SpotArea::None;
    const SpotAreaPlan plan = planSpotArea(present, listChosen, connection);

    auto showBandMap = [this](bool on, bool withSpots) {
        ui_->lblDX->setVisible(on);
        ui_->LineDX->setVisible(on);
        for (int j = 0; j < ScaleLabelCount; ++j)
            if (QLabel* l = label(scaleLabelName(j)))
                l->setVisible(on);
        if (withSpots || !on)
            for (int i = 0; i < SpotLabelCount; ++i)
                if (QLabel* l = label(spotLabelName(i)))
                    l->setVisible(on);
    };

    // The switch between the two forms: the spot labels come back as they
    // were last drawn.
    if (plan.switchForm) {
        const bool toBandMap = present == SpotArea::List;
        ui_->txtDX->setVisible(!toBandMap);
        showBandMap(toBandMap, true);
    }

    // The first layout: every control squeezed to nine tenths, the area
    // below the lowest one.
    if (plan.openArea) {
        const double lowest = scaleControlsVertically(geometry_, SpotAreaSqueeze);
        SizeSideLists();
        std::array<double, ScaleLabelCount> scaleWidths{};
        for (int j = 0; j < ScaleLabelCount; ++j)
            if (const ControlGeometry* g = geometry_.find(scaleLabelName(j)))
                scaleWidths[size_t(j)] = g->width;
        const ControlGeometry* spot0 = geometry_.find(spotLabelName(0));
        const SpotAreaPlacement p =
            placeSpotArea(lowest, geometry_.width, geometry_.height, innerHeightTwips(),
                          spot0 ? spot0->width : 0, scaleWidths);
        for (const char* name : {"txtDX", "lblDX"})
            if (ControlGeometry* g = geometry_.find(QString::fromLatin1(name))) {
                g->left = p.left;
                g->top = p.top;
                g->width = p.width;
                g->height = p.height;
            }
        if (ControlGeometry* axis = geometry_.find(QStringLiteral("LineDX"))) {
            axis->x1 = p.axisX1;
            axis->x2 = p.axisX2;
            axis->y1 = axis->y2 = p.axisY;
        }
        SetBandMapRange();
        for (int j = 0; j < ScaleLabelCount; ++j)
            if (ControlGeometry* g = geometry_.find(scaleLabelName(j))) {
                g->top = p.scaleTop;
                g->left = p.scaleLeft[size_t(j)];
            }
        applyGeometry();
        ui_->txtDX->setVisible(listChosen);
        showBandMap(!listChosen, false);
    }

    // The removal: the squeeze undone, the area's parts hidden and parked.
    if (plan.removeArea) {
        scaleControlsVertically(geometry_, SpotAreaStretch);
        SizeSideLists();
        ui_->txtDX->hide();
        showBandMap(false, true);
        QStringList parked{QStringLiteral("txtDX"), QStringLiteral("lblDX")};
        for (int i = 0; i < SpotLabelCount; ++i)
            parked << spotLabelName(i);
        for (int j = 0; j < ScaleLabelCount; ++j)
            parked << scaleLabelName(j);
        for (const QString& name : parked)
            if (ControlGeometry* g = geometry_.find(name))
                g->top = SpotAreaParkTop;
        if (ControlGeometry* axis = geometry_.find(QStringLiteral("LineDX")))
            axis->y1 = axis->y2 = SpotAreaParkTop;
        applyGeometry();
    }

    if (plan.bandMapFlag)
        owner_.window<Form1>()->setBandMapFlag(*plan.bandMapFlag);
}

// ---- band and mode from the rig ----

void LoggingWindow::BandFreqConversion(float& frequencyValue)
{
    const QString band = rigBandToSelect(frequencyValue, owner_.prefs.CurrentBand, !isInState());
    if (!band.isEmpty())
        live_->selectBand(band);   // as a pick of the band's menu item
    if (const auto text = rigFrequencyText(frequencyValue))
        owner_.RigFrequencyText = *text;
}

void LoggingWindow::ModeSelection(QString& strMode)
{
    const QString mode = rigModeToSelect(strMode, owner_.prefs.CurrentMode);
    if (!mode.isEmpty())
        live_->selectMode(mode);   // as a pick of the mode's menu item
}
