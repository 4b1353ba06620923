/*
 * Shows a rate graph of the log on a window scaled to the screen. The constructor sizes the form,
 * creates the canvas and calls DrawRateGraph, which has the figures computed, fills in the axis
 * labels and paints into the canvas; paintEvent merely copies that image. Command1_Click swaps the
 * colours through setBackground and draws again. The form's own lines and legend labels serve as
 * data, giving the plot its frame and its band colours.
 */
#include "reports/GraphQSO.h"
#include "ui_GraphQSO.h"

#include "app/Owner.h"
#include "logging/WinColor.h"
#include "reports/GraphLine.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

using namespace zr;

namespace {

const QString kBlackCaption = QStringLiteral("Black Background");
const QString kWhiteCaption = QStringLiteral("White Background");

template <class T> T* child(QWidget* w, const QString& name)
{
    // Gives null when no child of that type bears the name.
    return w->findChild<T*>(name);
}

void setTextColour(QLabel* label, std::uint32_t bgr)
{
    QPalette p = label->palette();
    const QColor c = colorFromBgr(bgr);
    // All three groups are set so that the text keeps its colour when the window loses focus or is
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, c);
    label->setPalette(p);
}

void scaleFont(QWidget* w, double factor)
{
    QFont f = w->font();
    f.setPointSizeF(f.pointSizeF() * factor);
    w->setFont(f);
}

} // namespace

GraphQSO::GraphQSO(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui_(std::make_unique<Ui::GraphQSO>())
{
    ui_->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The labels are found by object name and later used without a null test, so the form must
    // hold one under each name built here.
    for (int k = 0; k < GraphRateLabels; ++k)
        lblY_[k] = child<QLabel>(this, QStringLiteral("lblY_%1").arg(k));
    for (int i = 0; i < GraphTimeLabels; ++i) {
        lblTime_[i] = child<QLabel>(this, QStringLiteral("lblTime_%1").arg(i));
        lblDate_[i] = child<QLabel>(this, QStringLiteral("lblDate_%1").arg(i));
    }
    for (int i = 0; i < 7; ++i)
        lblBnd_[i] = child<QLabel>(this, QStringLiteral("lblBnd_%1").arg(i));
    lines_ = findChildren<GraphLine*>();
    connect(ui_->Command1, &QPushButton::clicked, this, &GraphQSO::Command1_Click);

    // The size has to be final before the canvas is made from it, and the canvas filled before the
    // first drawing goes onto it.
    fitToWorkArea();
    canvas_ = QImage(size(), QImage::Format_RGB32);
    canvas_.fill(colorFromBgr(background_));
    DrawRateGraph();
}

GraphQSO::~GraphQSO() = default;

// The window takes the work area's share of the design screen and is centred
// in it; controls and line ends follow the change of size, control fonts the
// screen width (at most half as large again).
void GraphQSO::fitToWorkArea()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QSize design = size();
    // The design is measured against a 640 by 480 screen: a form 320 wide on a work area of 1280
    // becomes 640 wide, so wr is 2.
    const int newWidth = static_cast<int>(std::lrint(work.width() * design.width() / 640.0));
    const int newHeight = static_cast<int>(std::lrint(work.height() * design.height() / 480.0));
    if (newWidth <= 0 || newHeight <= 0)
        return;
    const double wr = static_cast<double>(newWidth) / design.width();
    const double hr = static_cast<double>(newHeight) / design.height();
    // A screen 1920 wide would give 3 and is held at 1.5.
    const double fontFactor = std::min(screen->geometry().width() / 640.0, 1.5);

    scaleFont(this, newWidth / 640.0);
    // Only direct children are moved, since their coordinates are the ones relative to this
    // window.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* line = qobject_cast<GraphLine*>(w)) {
            // A line derives its geometry from its ends, so the ends are scaled; a geometry set
            // directly would be lost at the next change of ends and would not alter the line
            // drawn.
            line->setEnds(line->x1() * wr, line->y1() * hr, line->x2() * wr, line->y2() * hr);
            continue;
        }
        const QRect g = w->geometry();
        w->setGeometry(static_cast<int>(std::lrint(g.x() * wr)),
                       static_cast<int>(std::lrint(g.y() * hr)),
                       static_cast<int>(std::lrint(g.width() * wr)),
                       static_cast<int>(std::lrint(g.height() * hr)));
        scaleFont(w, fontFactor);
    }
    setFixedSize(newWidth, newHeight);
    move(work.x() + (work.width() - newWidth) / 2, work.y() + (work.height() - newHeight) / 2);
}

// Reads the frame from the lines as they stand now, in twips, so the plot follows the grid after
// fitToWorkArea has scaled it.
GraphFrame GraphQSO::frame() const
{
    GraphFrame f;
    f.left = ui_->Line4->x1();
    f.right = ui_->Line3->x1();
    f.top = ui_->Line1->y1();
    f.axis = ui_->Line2->y1();
    f.stripTop = ui_->Line8->y1();
    f.stripBottom = ui_->Line9->y1();
    return f;
}

// The legend's text colours are the source of the band colours, so changing a legend label in the
// form changes what is handed to the computation.
BandColours GraphQSO::bandColours() const
{
    BandColours c{};
    for (int i = 0; i < 7; ++i)
        c[i] = bgrFromColor(lblBnd_[i]->palette().color(QPalette::WindowText));
    return c;
}

void GraphQSO::DrawRateGraph()
{
    const RateGraph g = computeRateGraph(owner_.log, bandColours(), background_);
    // Too few contacts end the drawing before any label or the canvas is touched. As the
    // constructor also comes through here, the message can be raised before the window is shown.
    if (g.stop == GraphStop::TooFewContacts) {
        owner_.platform.dialogs->message(
            this,
            QStringLiteral("The graph will not display with less than 7 contacts.  The graph "
                           "becomes more meaningful as several hours of contest logging are "
                           "accumulated."),
            QStringLiteral("Not Enough Contacts to Graph."), MsgButtons::Ok);
        return;
    }
    // The label flags are tested apart from the stop reason, so axis texts can be filled in even
    // when no curve is painted.
    if (g.timeLabelsSet) {
        for (int i = 0; i < GraphTimeLabels; ++i) {
            lblTime_[i]->setText(g.timeLabels[i]);
            lblDate_[i]->setText(g.dateLabels[i]);
        }
    }
    if (g.rateLabelsSet)
        for (int k = 0; k < GraphRateLabels; ++k)
            lblY_[k]->setText(g.rateLabels[k]);
    if (g.stop != GraphStop::Complete)
        return;

    // The canvas is not cleared here; the constructor and setBackground fill it beforehand, and a
    // further call without that would paint over the old graph.
    paintRateGraph(canvas_, g, frame());
    update();
}

void GraphQSO::Command1_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The caption doubles as the switch's state: "Black Background" leads to white, and after the
    // click the caption names the background now in force.
    if (ui_->Command1->text() == kBlackCaption) {
        ui_->Command1->setText(kWhiteCaption);
        setBackground(ColorWhite, ColorBlack, ColorBlack);
    } else {
        ui_->Command1->setText(kBlackCaption);
        setBackground(ColorBlack, ColorWhite, ColorWhite);
    }
    // This has to follow setBackground, which erases the canvas and sets the background_ that the
    // computation receives.
    DrawRateGraph();
    QApplication::restoreOverrideCursor();
}

// A new background erases the drawing; the texts and every line take the new
// foreground (the grid loses its grey), the band legend keeps its colours.
void GraphQSO::setBackground(std::uint32_t bgr, std::uint32_t textBgr, std::uint32_t lineBgr)
{
    background_ = bgr;
    canvas_.fill(colorFromBgr(bgr));
    for (auto* l : lblY_)
        setTextColour(l, textBgr);
    for (int i = 0; i < GraphTimeLabels; ++i) {
        setTextColour(lblTime_[i], textBgr);
        setTextColour(lblDate_[i], textBgr);
    }
    setTextColour(ui_->Label1, textBgr);
    for (GraphLine* line : lines_)
        line->setLineColor(colorFromBgr(lineBgr));
    update();
}

// The labels and lines are child widgets and appear on top of this image.
void GraphQSO::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, canvas_);
}
