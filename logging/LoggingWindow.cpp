#include "logging/LoggingWindow.h"

#include "app/Owner.h"
#include "logging/ControlPictures.h"
#include "logging/WinColor.h"
#include "ui_LoggingWindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

using namespace zr;

namespace {

// How a control looks: font, text and background colours (0xBBGGRR; -1 keeps
// the window's), a single border.
struct Look {
    const char* family = "Arial";
    double size = 8.25;
    bool bold = false;
    qint64 fore = -1;
    qint64 back = -1;
    bool border = false;
};

constexpr Look kHeading{"Arial", 8.25, true, ColorWhite, ColorNavy, true};
constexpr Look kListHeading{"Arial", 7.5, true, ColorWhite, ColorNavy, true};
constexpr Look kValue{"Arial", 8.25, true, ColorWhite, ColorNavy, true};
constexpr Look kDisplay{"Arial", 8.25, true, ColorNavy, ColorWhite, true};
constexpr Look kPlain{"Arial", 8.25, false, -1, -1, false};
constexpr Look kNewMark{"Arial", 8.25, true, ColorWhite, ColorDarkRed, true};
constexpr Look kBoardLabel{"MS Serif", 6.75, false, -1, -1, false};
constexpr Look kSpotLabel{"MS Serif", 6.75, false, ColorWhite, -1, false};

struct NamedLook {
    const char* name;
    Look look;
};

// Both variants; the variant's own differences follow in applyVariantDesign.
const NamedLook kLooks[] = {
    {"lblRecentContacts", kHeading}, {"lblScorStats", kHeading}, {"Label15", kHeading},
    {"lblStation_0", kHeading}, {"lblStation_1", kHeading}, {"lblStation_2", kHeading},
    {"lblStation_3", kHeading}, {"lblStation_4", kHeading}, {"lblStation_5", kListHeading},
    {"lblStation_7", kListHeading}, {"lblStation_8", kListHeading}, {"lblPossDup", kHeading},
    {"lblPostConDate", kHeading}, {"lblPostConTime", kHeading},
    {"lblSecOne", kHeading}, {"lblSecTwo", kHeading}, {"lblSecThre", kHeading},
    {"lblSecFour", kHeading}, {"lblSecFive", kHeading}, {"Label14", kHeading},
    {"lblSecSix", kHeading}, {"lblSecEight", kHeading}, {"lblSecNine", kHeading},
    {"lblSecZero", kHeading}, {"lblSecCA", kHeading},
    {"Label12", kHeading}, {"lblBandSwitch", kHeading}, {"Label21", kHeading},
    {"Label17", kHeading}, {"Label18", kHeading}, {"Label20", kHeading},
    {"Label11", kHeading}, {"Label16", kHeading},
    {"lblTotCon", kValue}, {"lblSectogo", kValue}, {"lblTotSec", kValue},
    {"lblTotScore", kValue}, {"lblAQSO20", kValue}, {"lblAQSO60", kValue},
    {"lblttrack", {"Arial", 8.25, true, ColorWhite, ColorNavy, true}},   // operating time
    {"Label30", kDisplay}, {"Label24", kDisplay}, {"Label2", kDisplay},
    {"Label25", kDisplay}, {"Label22", kDisplay}, {"Label23", kDisplay}, {"Label19", kDisplay},
    {"lblutctime", kDisplay}, {"lblCurTime", kDisplay},
    {"lblTotConCap", kPlain}, {"lblSectogoCap", kPlain}, {"lblTotSecCap", kPlain},
    {"lblTotScoreCap", kPlain}, {"lblAQSO20Cap", kPlain}, {"lblAQSO60Cap", kPlain},
    {"Label4", kPlain},
    {"lblDialog", {"Arial", 11.25, false, ColorBlack, ColorTeal, false}},
    {"lblDupe", {"Arial", 9, true, ColorBlack, ColorButtonFace, true}},
    {"Label3", kNewMark}, {"lblNew", kNewMark},
    {"cmdLogOn", {"Arial", 6.75, true, -1, -1, false}},
    {"cmdEdit", {"Arial", 8.25, false, -1, ColorTeal, false}},
    {"cmdDelete", {"Arial", 8.25, false, -1, ColorTeal, false}},
    {"lblDX", {"Arial", 8.25, false, -1, ColorNavy, false}},
    {"List1", {"Arial", 8.25, false, ColorBlue, ColorButtonFace, false}},
    {"List2", {"Arial", 8.25, false, ColorBlue, ColorButtonFace, false}},
    {"List3", {"Arial", 8.25, false, ColorBlue, ColorButtonFace, false}},
};

void setLook(QWidget* w, const Look& look)
{
    if (!w)
        return;
    QFont f(QString::fromLatin1(look.family));
    if (qstrcmp(look.family, "MS Serif") == 0)
        f.setFamilies({QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif")});
    f.setPointSizeF(look.size);
    f.setBold(look.bold);
    w->setFont(f);
    QPalette pal = w->palette();
    const bool isList = qobject_cast<QListWidget*>(w) != nullptr;
    if (look.fore >= 0) {
        const QColor c = colorFromBgr(std::uint32_t(look.fore), pal);
        pal.setColor(isList ? QPalette::Text : QPalette::WindowText, c);
        pal.setColor(QPalette::ButtonText, c);
        // A disabled control shows its text greyed, whatever its own colour.
        const QPalette system = QGuiApplication::palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(QPalette::Disabled, role, system.color(QPalette::Disabled, role));
    }
    if (look.back >= 0) {
        const QColor c = colorFromBgr(std::uint32_t(look.back), pal);
        pal.setColor(isList ? QPalette::Base : QPalette::Window, c);
        pal.setColor(QPalette::Button, c);
        w->setAutoFillBackground(true);
    }
    w->setPalette(pal);
    if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setFrameShape(look.border ? QFrame::Box : QFrame::NoFrame);
        l->setFrameShadow(QFrame::Plain);
        l->setLineWidth(1);
    }
}

// Where the out-of-state window's controls stand when they differ from the
// in-state design (pixels at design size).
struct Place {
    const char* name;
    int x, y, w, h;
};
const Place kOutOfStatePlaces[] = {
    {"lblStation_4", 96, 150, 120, 16}, {"txtSec", 96, 167, 120, 21},
    {"lblDialog", 4, 193, 232, 40},     {"lblPossDup", 4, 237, 166, 16},
    // The county's "New" mark stands above the right end of the county box.
    {"lblNew", 186, 150, 30, 16},       {"Label3", 172, 237, 30, 16},
    {"cmdDup", 204, 236, 32, 18},       {"lblDupe", 4, 256, 232, 140},
    {"lblStation_5", 240, 193, 192, 16}, {"List2", 240, 210, 192, 186},
    {"lblStation_7", 436, 193, 192, 16}, {"List1", 436, 210, 192, 186},
    // The bottom strip has room for the longer operating-time heading.
    {"Label12", 4, 401, 90, 15},        {"lblttrack", 4, 417, 90, 15},
    // The bold 8.25 pt caption of cmdLogOn needs a wider button than the
    // in-state 6.75 pt one.
    {"cmdLogOn", 96, 401, 90, 31},      {"lblBandSwitch", 190, 401, 40, 15},
    {"Label30", 190, 417, 40, 15},      {"Label21", 232, 401, 40, 15},
    {"Label24", 232, 417, 40, 15},      {"Label2", 274, 401, 110, 15},
    {"Label25", 274, 417, 110, 15},
};

ControlKind kindOf(QWidget* w, bool* known)
{
    *known = true;
    if (qobject_cast<QLabel*>(w))
        return ControlKind::Label;
    if (qobject_cast<QLineEdit*>(w))
        return ControlKind::TextBox;
    if (qobject_cast<QPushButton*>(w))
        return ControlKind::Button;
    if (qobject_cast<QListWidget*>(w))
        return ControlKind::ListBox;
    if (qobject_cast<QTreeView*>(w))
        return ControlKind::ListView;
    if (auto* f = qobject_cast<QFrame*>(w);
        f && (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine))
        return ControlKind::Line;
    *known = false;
    return ControlKind::Label;
}

int px(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

// The report lists' columns are as wide as their widest text in the window's
// font, with no room for the style's usual cell padding: a cell keeps one
// pixel either side.
class ReportListStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The report lists' font is a shade narrower than the window's, so that a
// column's widest text ("09/12 17:03", "K11000AB") fits inside its cell.
constexpr int kReportListStretch = 96;

} // namespace

LoggingWindow::LoggingWindow(Owner& owner, Variant variant, QWidget* parent)
    : QMainWindow(parent), owner_(owner), ui_(std::make_unique<Ui::LoggingWindow>()),
      variant_(variant)
{
    ui_->setupUi(this);
    // The state board's labels, by row (the band and mode changes recolour
    // the board).
    for (int i = 1; i < int(board_.size()); ++i)
        board_[size_t(i)] = label(QStringLiteral("Label10_%1").arg(i));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPointSizeF(8.25);
    centralWidget()->setFont(windowFont);
    ui_->cmdEdit->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ui_->cmdDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    for (QTreeView* list : std::initializer_list<QTreeView*>{ui_->ListView1, ui_->txtDX}) {
        list->header()->setMinimumSectionSize(0);
        list->header()->setStretchLastSection(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        auto* style = new ReportListStyle;
        style->setParent(list);
        list->setStyle(style);
        QFont f = list->font();
        f.setStretch(kReportListStretch);
        list->setFont(f);
    }
    // The recent contacts keep their scroll bar in place, empty while every
    // row shows: the list then keeps its width when a short listing (the
    // earlier contacts of a call) and the recent contacts take turns, so a
    // logged contact repaints the rows alone, not the list's header and the
    // window around it.
    ui_->ListView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The lists' scroll bars and column headers, the entry boxes' panels and
    // the menu bar are drawn from pictures while they look the same.
    auto* pictures = new ControlPictures(QStyleFactory::create(QApplication::style()->name()));
    pictures->setParent(this);
    for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>()) {
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            bar->setStyle(pictures);
        if (auto* tree = qobject_cast<QTreeView*>(area))
            tree->header()->setStyle(pictures);
    }
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setStyle(pictures);
    menuBar()->setStyle(pictures);
    // The entry boxes and the recent contacts' scroll bar, which a logged
    // contact changes, paint the window's colour under them themselves: each
    // is then repainted alone, not composed over the window beneath it,
    // which after a change of the list's rows would first have to work out
    // again which parts of the window its controls cover.
    for (QLineEdit* box : centralWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(true);
    }
    ui_->ListView1->verticalScrollBar()->setAutoFillBackground(true);
    ui_->LineDX->setFrameShadow(QFrame::Plain);
    QPalette axis = ui_->LineDX->palette();
    axis.setColor(QPalette::WindowText, colorFromBgr(ColorWhite));
    ui_->LineDX->setPalette(axis);
    for (QFrame* line : centralWidget()->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
        if (line->frameShape() == QFrame::HLine || line->frameShape() == QFrame::VLine)
            line->setFrameShadow(QFrame::Plain);

    applyLooks();
    for (int i = 1; i <= 64; ++i)
        setLook(Label10(i), kBoardLabel);
    for (int i = 0; i < 50; ++i)
        setLook(label(QStringLiteral("lblDXSpot_%1").arg(i)), kSpotLabel);
    for (int i = 0; i < 5; ++i)
        setLook(label(QStringLiteral("lblFreqSpot_%1").arg(i)), kSpotLabel);

    applyVariantDesign();

    // Fixed single border: the program alone sets the size.
    setFixedSize(size());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    Timer1->start();
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    Timer2->start();

    screenArea = [this] {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? s->geometry() : QRect(0, 0, 640, 480);
    };
    workArea = [this] {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect(0, 0, 640, 480);
    };

    wireMenus();
    createFigures();
    captureGeometry();
    installSpots();

    // Mouse movements over the window's own surface (not its controls).
    centralWidget()->setMouseTracking(true);
    centralWidget()->installEventFilter(this);

    createMenus();
    createEntry();
    // Built: every control is made, the other variant's removed or renamed.
    controls_.forget();
}

bool LoggingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::MouseMove)
        Form_MouseMove();
    return QMainWindow::eventFilter(watched, event);
}

void LoggingWindow::Form_MouseMove()
{
    // The in-state window clears the partial-duplicate or spot information.
    if (isInState())
        ui_->lblDupe->clear();
}

LoggingWindow::~LoggingWindow()
{
    // The window's helpers watch its controls (and the application) through
    // event filters. They stop watching before the controls go: a focus or
    // mouse event sent by a control being destroyed must not reach a helper
    // that would read a window already half torn down.
    QList<QWidget*> watched = findChildren<QWidget*>();
    watched.append(this);
    for (QObject* helper : children()) {
        if (helper->isWidgetType())
            continue;
        if (qApp)
            qApp->removeEventFilter(helper);
        for (QWidget* w : std::as_const(watched))
            w->removeEventFilter(helper);
    }
    for (QWidget* w : std::as_const(watched))
        w->removeEventFilter(this);
}

void LoggingWindow::applyLooks()
{
    for (const NamedLook& nl : kLooks)
        setLook(control(QString::fromLatin1(nl.name)), nl.look);
}

void LoggingWindow::applyVariantDesign()
{
    auto remove = [this](const QString& name) { delete control(name); };
    auto removeItem = [this](const QString& name) {
        delete menuItem(name);
    };
    if (isInState()) {
        setObjectName(QStringLiteral("Infrm"));
        for (const char* n : {"txtRSTS", "txtRSTR", "lblStation_0", "lblStation_3", "lblNew"})
            remove(QString::fromLatin1(n));
        delete ui_->mnuSetup;
        return;
    }

    setObjectName(QStringLiteral("Outfrm"));
    // Controls of the in-state window only.
    for (int i = 1; i <= 64; ++i)
        delete Label10(i);
    for (const char* n : {"lblSecOne", "lblSecTwo", "lblSecThre", "lblSecFour", "lblSecFive",
                          "Label14", "lblSecSix", "lblSecEight", "lblSecNine", "lblSecZero",
                          "lblSecCA", "Line5", "Line6", "Line7", "List3", "lblStation_8"})
        remove(QString::fromLatin1(n));
    removeItem(QStringLiteral("mnuChangeCounty"));
    for (const char* n : {"mnuBand23Gch", "mnuBand35Gch", "mnuBand58Gch", "mnuBand10Gch"})
        removeItem(QString::fromLatin1(n));
    menuItem(QStringLiteral("mnuBand2Ch"))->setObjectName(QStringLiteral("mnuBand2"));
    menuItem(QStringLiteral("mnuDigital"))->setText(QStringLiteral("&Digital"));
    menuItem(QStringLiteral("mnuColors"))->setVisible(false);
    ui_->mnuSetup->menuAction()->setVisible(false);

    // Captions, visibility and tool tips of the out-of-state design.
    lblStation(1)->setText(QStringLiteral("State/Prov/Cntr"));
    lblStation(1)->setToolTip(QString());
    lblStation(1)->hide();
    ui_->txtCntry->hide();
    lblStation(4)->setEnabled(true);
    lblStation(5)->setText(QStringLiteral("Counties Worked"));
    lblStation(7)->setText(QStringLiteral("Counties To Go"));
    ui_->List1->setToolTip(QStringLiteral("You can click the list to enter the county."));
    ui_->lblPossDup->setText(QStringLiteral("Possible Duplicates"));
    ui_->lblPossDup->setAlignment(Qt::AlignCenter);
    ui_->lblTotConCap->setText(QStringLiteral("Total PH Contacts ........"));
    ui_->lblSectogoCap->setText(QStringLiteral("Total CW Contacts ......"));
    ui_->lblTotSecCap->setText(QStringLiteral("Total Multipliers ............"));
    ui_->Label15->setText(QStringLiteral("Multipliers worked on current band:"));
    ui_->Label15->hide();
    ui_->Label12->setText(QStringLiteral("Operating Time"));
    ui_->Label25->setText(QStringLiteral("SPC"));
    ui_->Label20->setText(QStringLiteral("Continent"));
    for (QWidget* w : {static_cast<QWidget*>(ui_->Label17), static_cast<QWidget*>(ui_->Label22),
                       static_cast<QWidget*>(ui_->Label18), static_cast<QWidget*>(ui_->Label23),
                       static_cast<QWidget*>(ui_->Label20), static_cast<QWidget*>(ui_->Label19)})
        w->hide();
    ui_->Label3->hide();

    // Looks of the out-of-state design.
    QFont status(QStringLiteral("Arial"));
    status.setPointSizeF(12);
    status.setBold(true);
    ui_->lblDialog->setFont(status);
    QFont logOn = ui_->cmdLogOn->font();
    logOn.setPointSizeF(8.25);
    ui_->cmdLogOn->setFont(logOn);
    for (QListWidget* list : {ui_->List1, ui_->List2}) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(9);
        list->setFont(f);
        QPalette pal = list->palette();
        pal.setColor(QPalette::Text, colorFromBgr(ColorNavy));
        pal.setColor(QPalette::Base, palette().color(QPalette::Base));
        list->setPalette(pal);
    }
    for (int i : {5, 7})
        setLook(lblStation(i), kHeading);
    for (const Place& p : kOutOfStatePlaces)
        if (QWidget* w = control(QString::fromLatin1(p.name)))
            w->setGeometry(p.x, p.y, p.w, p.h);
    ui_->lblNew->raise();   // over the county heading's right end
}

void LoggingWindow::wireMenus()
{
    connect(ui_->mnuFormSize, &QAction::triggered, this, &LoggingWindow::mnuFormSize_Click);
    connect(ui_->mnuTaskbar, &QAction::triggered, this, &LoggingWindow::mnuTaskbar_Click);
}

QLabel* LoggingWindow::label(const QString& name) const { return control<QLabel>(name); }

QLabel* LoggingWindow::lblStation(int index) const
{
    return label(QStringLiteral("lblStation_%1").arg(index));
}

QLabel* LoggingWindow::Label10(int index) const
{
    return index >= 1 && index < int(board_.size()) ? board_[size_t(index)].data() : nullptr;
}

QAction* LoggingWindow::menuItem(const QString& name) const { return control<QAction>(name); }

QMenu* LoggingWindow::menu(const QString& name) const { return control<QMenu>(name); }

// ---- geometry between the widgets and the numbers ----

void LoggingWindow::captureGeometry()
{
    geometry_ = FormGeometry{};
    geometry_.fontSize = 8.25;
    for (QWidget* w : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bool known = false;
        const ControlKind kind = kindOf(w, &known);
        if (!known)
            continue;
        ControlGeometry c;
        c.name = w->objectName();
        c.kind = kind;
        const QRect r = w->geometry();
        if (kind == ControlKind::Line) {
            const auto* f = static_cast<QFrame*>(w);
            if (f->frameShape() == QFrame::HLine) {
                c.x1 = r.left() * TwipsPerPixel;
                c.x2 = (r.left() + r.width()) * TwipsPerPixel;
                c.y1 = c.y2 = (r.top() + r.height() / 2.0) * TwipsPerPixel;
            } else {
                c.y1 = r.top() * TwipsPerPixel;
                c.y2 = (r.top() + r.height()) * TwipsPerPixel;
                c.x1 = c.x2 = (r.left() + r.width() / 2.0) * TwipsPerPixel;
            }
        } else {
            c.left = r.left() * TwipsPerPixel;
            c.top = r.top() * TwipsPerPixel;
            c.width = r.width() * TwipsPerPixel;
            c.height = r.height() * TwipsPerPixel;
            c.fontSize = w->font().pointSizeF();
        }
        geometry_.controls.push_back(c);
    }
}

void LoggingWindow::applyGeometry()
{
    for (const ControlGeometry& c : geometry_.controls) {
        QWidget* w = control(c.name);
        if (!w)
            continue;
        if (c.kind == ControlKind::Line) {
            if (std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1))
                w->setGeometry(px(std::min(c.x1, c.x2)), px(c.y1) - 1,
                               std::max(1, px(std::abs(c.x2 - c.x1))), 3);
            else
                w->setGeometry(px(c.x1) - 1, px(std::min(c.y1, c.y2)), 3,
                               std::max(1, px(std::abs(c.y2 - c.y1))));
            continue;
        }
        w->setGeometry(px(c.left), px(c.top), std::max(0, px(c.width)), std::max(0, px(c.height)));
        QFont f = w->font();
        f.setPointSizeF(std::max(1.0, c.fontSize));
        w->setFont(f);
    }
    QFont wf = centralWidget()->font();
    wf.setPointSizeF(std::max(1.0, geometry_.fontSize));
    centralWidget()->setFont(wf);
    // Children that carry a font of their own keep it; a change of the
    // window's font must not reach them.
    applyWindowGeometry();
}

QSize LoggingWindow::frameExtra()
{
    // The frame is known only while the window is shown; the last one seen
    // stands for it while the window is hidden.
    if (isVisible()) {
        const QSize extra = frameGeometry().size() - geometry().size();
        frameExtra_ = {std::max(0, extra.width()), std::max(0, extra.height())};
    }
    return frameExtra_;
}

void LoggingWindow::applyWindowGeometry()
{
    const QSize extra = frameExtra();
    const int w = std::max(1, px(geometry_.width) - extra.width());
    const int h = std::max(1, px(geometry_.height) - extra.height());
    setFixedSize(w, h);
    move(px(geometry_.left), px(geometry_.top));
}

void LoggingWindow::applyColumns()
{
    auto apply = [](QTreeView* list, const std::vector<double>& widths) {
        if (!list)
            return;
        for (int i = 0; i < int(widths.size()) && i < list->header()->count(); ++i)
            list->header()->resizeSection(i, std::max(0, px(widths[i])));
    };
    apply(ui_->ListView1, geometry_.recentColumns);
    apply(ui_->txtDX, geometry_.spotColumns);
}

QRect LoggingWindow::screenTwips() const
{
    const QRect r = screenArea();
    return {int(r.x() * TwipsPerPixel), int(r.y() * TwipsPerPixel), int(r.width() * TwipsPerPixel),
            int(r.height() * TwipsPerPixel)};
}

QRect LoggingWindow::workAreaTwips() const
{
    const QRect r = workArea();
    return {int(r.x() * TwipsPerPixel), int(r.y() * TwipsPerPixel), int(r.width() * TwipsPerPixel),
            int(r.height() * TwipsPerPixel)};
}

void LoggingWindow::setVisible(bool visible)
{
    if (visible && loadState_ == LoadState::NotRun && !inLoad_) {
        if (!Form_Load())
            return;   // the program ends; the window is never shown
    }
    if (visible && loadState_ == LoadState::Failed)
        return;
    const QSize before = frameExtra_;
    QMainWindow::setVisible(visible);
    if (visible && loadState_ == LoadState::Done && !firstShown_) {
        // Shown after the setup window: this is the window the operator types
        // into, also where no window manager hands new windows the focus.
        firstShown_ = true;
        raise();
        activateWindow();
        ui_->txtCall->setFocus(Qt::ActiveWindowFocusReason);
    }
    // Once shown, the window's frame is known: the frame, not the inner
    // window, takes the size the sizing rules gave.
    if (visible && frameExtra() != before)
        applyWindowGeometry();
}

Infrm::Infrm(Owner& owner, QWidget* parent) : LoggingWindow(owner, Variant::InState, parent) {}

Outfrm::Outfrm(Owner& owner, QWidget* parent) : LoggingWindow(owner, Variant::OutOfState, parent)
{
}
