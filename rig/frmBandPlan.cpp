/*
 * Builds the privileges chart out of plain labels laid over a form. The constructor wires the
 * class buttons and then runs Form_Load, which scales the form, reads the band plan into rows_ and
 * draws the first class. Each button click calls DrawPrivileges, which deletes the old labels and
 * lays out new ones from rows_ without reading the file again. The labels' name prefixes tie
 * drawing and deleting together, and loaded_ keeps anything from being drawn without a complete
 * plan.
 */
#include "rig/frmBandPlan.h"
#include "ui_frmBandPlan.h"

#include "app/Owner.h"
#include "logstore/SafeFile.h"
#include "platform/Platform.h"
#include "rig/BandPlanChart.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

const QString kBandPlanFile = QStringLiteral("BandPlan.txt");
const QString kNoBandData = QStringLiteral("Band data not available.");
const QString kNoBandDataTitle = QStringLiteral("Band Data Not Available.");

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

// A chart position in whole pixels; a segment far outside its band is kept
// within what a widget can take.
int pixel(double v)
{
    // The clamp comes before the rounding because lround and int cannot hold every double: 1e9
    // becomes 1000000. NaN would pass through clamp, so it is caught first.
    constexpr double limit = 1e6;
    if (std::isnan(v))
        return 0;
    return int(std::lround(std::clamp(v, -limit, limit)));
}

QRect pixels(const zr::ChartRect& r)
{
    return {pixel(r.left), pixel(r.top), std::max(0, pixel(r.width)), std::max(0, pixel(r.height))};
}

QFont chartFont(const char* family, const char* twin, double pt, bool bold)
{
    QFont f{QString::fromLatin1(family)};
    // The twin is the fallback that Qt tries when the first family is not installed.
    f.setFamilies({QString::fromLatin1(family), QString::fromLatin1(twin)});
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// The prefixes must match the names DrawPrivileges gives its labels, and no control of the form
// may start with one, or the next redraw would delete it.
bool isChartLabel(const QString& name)
{
    return name.startsWith(QLatin1String("blbl")) || name.startsWith(QLatin1String("priv"))
        || name.startsWith(QLatin1String("bnlb"));
}

} // namespace

frmBandPlan::frmBandPlan(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::frmBandPlan>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    ui->Label2->setFont(chartFont("Arial Narrow", "Liberation Sans Narrow", 8.25, false));
    for (const zr::ChartClass& c : zr::ChartClasses) {
        // The table's button names must match object names in the form; a name without a match
        // gives a null sender, and that class gets no working button.
        auto* button = findChild<QPushButton*>(QString::fromLatin1(c.button));
        connect(button, &QPushButton::clicked, this, [this, &c] {
            ui->Label2->setText(QString::fromLatin1(c.title));
            DrawPrivileges(QString::fromLatin1(c.letter));
        });
    }
    connect(ui->Command7, &QPushButton::clicked, this, &QWidget::hide);
    Form_Load();
}

// Defined here, where Ui::frmBandPlan is a complete type, as the unique_ptr needs in order to
// delete it.
frmBandPlan::~frmBandPlan() = default;

void frmBandPlan::scaleToWorkArea()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    const QRect workArea = screen ? screen->availableGeometry() : screenArea;
    // The ratios need the form's designed size, so they are taken before setFixedSize changes it.
    const double sx = double(workArea.width()) / width();
    const double sy = double(workArea.height()) / height();
    fontRatio_ = zr::chartFontRatio(screenArea.width());

    move(screenArea.topLeft());
    setFixedSize(workArea.size());
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect g = control->geometry();
        const int left = int(std::lround(g.left() * sx));
        const int top = int(std::lround(g.top() * sy));
        // Both edges are rounded and the width is their difference, so controls that touch still
        // touch. At a ratio of 1.5, a control from 3 to 6 gets edges 5 and 9; rounding its width
        // of 4.5 by itself would end it at 10, over its neighbour.
        control->setGeometry(left, top, int(std::lround((g.left() + g.width()) * sx)) - left,
                             int(std::lround((g.top() + g.height()) * sy)) - top);
        QFont f = control->font();
        f.setPointSizeF(f.pointSizeF() * fontRatio_);
        control->setFont(f);
    }
}

void frmBandPlan::Form_Load()
{
    // Has to come first: the chart is laid out from the window's size, the position of Line1 and
    // fontRatio_, all settled here.
    scaleToWorkArea();
    // The legend.
    for (auto [label, colour] : {std::pair{ui->Label4, kGreen}, std::pair{ui->Label3, kBlue}}) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, colour);
        label->setPalette(p);
    }

    // The current folder is the working folder: whoever opens the chart
    // makes it so.
    const QString folder = owner_.platform.env ? owner_.platform.env->currentDir()
                                               : owner_.WorkDir;
    QByteArray bytes;
    const zr::ChartBandPlan plan =
        zr::readWholeFile(QDir(folder).filePath(kBandPlanFile), bytes)
            ? zr::ReadChartBandPlan(bytes)
            : zr::ChartBandPlan{};
    // The date is shown even when the rest of the plan did not read.
    if (plan.effectiveDate)
        ui->Label1->setText(zr::effectiveDateCaption(*plan.effectiveDate));
    if (!plan.ok) {
        owner_.platform.dialogs->message(this, kNoBandData, kNoBandDataTitle);
        return;   // the window stays open without a chart
    }
    rows_ = plan.rows;
    loaded_ = true;
    ui->Label2->setText(QStringLiteral("Extra Frequency Privileges"));
    DrawPrivileges(QStringLiteral("E"));
}

QLabel* frmBandPlan::chartLabel(const QString& name, const QRect& rect, const QString& caption,
                                const QString& toolTip, const QColor& back, const QColor& text)
{
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    l->setGeometry(rect);
    l->setToolTip(toolTip);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    l->setPalette(p);
    // A child added to a window that is already visible stays hidden until it is shown, which
    // matters for every redraw after the first.
    l->show();
    return l;
}

void frmBandPlan::DrawPrivileges(const QString& letter)
{
    // A copy of the list, because each delete takes the label out of the window's own list of
    // children.
    const QList<QObject*> controls = children();
    for (auto it = controls.crbegin(); it != controls.crend(); ++it)
        if ((*it)->isWidgetType() && isChartLabel((*it)->objectName()))
            delete *it;
    // Checked after the deletion. The class buttons still change the title in this state.
    if (!loaded_)
        return;

    const QRect rule = ui->Line1->geometry();
    const zr::PrivilegesChart chart = zr::layoutPrivileges(
        rows_, letter, width(), height(), rule.top() + rule.height() / 2.0);

    int n = 0;
    // Bars, tags and segments are made in three passes because later siblings lie on top: a tag is
    // never covered by a bar, nor a segment by either. The bar's caption is black on black,
    // present as text but not visible.
    for (const zr::ChartBar& b : chart.bars)
        chartLabel(QStringLiteral("blbl%1").arg(++n), pixels(b.bar), b.band, b.toolTip, kBlack,
                   kBlack);
    const QFont tagFont = chartFont("ARIAL", "Liberation Sans", 8 * fontRatio_, true);
    n = 0;
    for (const zr::ChartBar& b : chart.bars)
        chartLabel(QStringLiteral("bnlb%1").arg(++n), pixels(b.tag), b.band, b.toolTip, kYellow,
                   kBlack)
            ->setFont(tagFont);
    const QFont segmentFont =
        chartFont("ARIAL NARROW", "Liberation Sans Narrow", 7 * fontRatio_, false);
    n = 0;
    for (const zr::ChartSegment& s : chart.segments) {
        QLabel* l = chartLabel(QStringLiteral("priv%1").arg(++n), pixels(s.rect), s.caption,
                               s.toolTip, s.cw ? kBlue : kGreen, s.cw ? kWhite : kBlack);
        l->setFont(segmentFont);
        l->raise();
    }
}

void zr::showPrivileges(Owner& owner)
{
    // Must precede window(), since the form's constructor reads the plan from the current folder.
    owner.makeWorkDirCurrent();
    // The pointer turns null if the window is destroyed while exec runs, and then there is nothing
    // left to unload.
    QPointer<frmBandPlan> chart(owner.window<frmBandPlan>());
    chart->exec();
    if (chart)
        owner.unload(chart);
}
