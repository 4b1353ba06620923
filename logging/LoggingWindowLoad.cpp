// The logging window's load step: scaled to the screen, list columns, marks
// restored from the preferences, the county table, the log question, the log
// loaded, the fit to the screen and the rig started.

#include "logging/LoggingWindow.h"

#include "app/Owner.h"
#include "app/frmStationID.h"
#include "logging/BandMode.h"
#include "logging/LiveFigures.h"
#include "logging/OperatingTime.h"
#include "logging/RecentContacts.h"
#include "logging/RecentContactsModel.h"
#include "logging/SectionTable.h"
#include "logging/SpotRules.h"
#include "logging/WinColor.h"
#include "logstore/LogStore.h"
#include "logstore/Preferences.h"
#include "logstore/RefTables.h"
#include "ui_LoggingWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace zr;

namespace {

// Design widths (twips at the 9600-twip design width) of the recent-contacts
// columns, in the order of recentContactHeaders().
const std::vector<int> kRecentInState{530, 850, 910, 1050, 890, 430, 430, 990};
const std::vector<int> kRecentOutOfState{550, 1600, 1820, 900, 430, 430};

const QString kFirstPromptIn = QStringLiteral("Select a band, mode and Click Log \"Time On\"!");
const QString kFirstPromptOut =
    QStringLiteral("Select a band and mode. Click Log \"Time On\" below!");

} // namespace

bool LoggingWindow::Form_Load()
{
    if (loadState_ != LoadState::NotRun)
        return loadState_ == LoadState::Done;
    inLoad_ = true;
    const Preferences& p = owner_.prefs;
    const bool in = isInState();

    // The setup window is gone from here on. Its "Done" may be what is
    // showing this window, so it is destroyed once that handler has returned.
    if (owner_.isLoaded<frmStationID>()) {
        owner_.window<frmStationID>()->hide();
        owner_.window<frmStationID>()->deleteLater();
    }
    ui_->Label3->hide();
    scaleToScreen();
    SizeSideLists();
    ui_->lblDialog->setText(in ? kFirstPromptIn : kFirstPromptOut);
    addColumns();
    if (in) {
        if (p.IsRover == 0)
            ui_->mnuChangeCounty->setEnabled(false);
        if (p.ListPreviousContacts == 1)
            ui_->mnuListPrevious->setChecked(true);
        fillStateBoard();
    }
    PartialDupesOn = 1;
    if (p.FormSizePercent < 100)
        ScaleFormToPercent();
    if (!in && p.ListPreviousContacts == 1)
        ui_->mnuListPrevious->setChecked(true);
    restoreModeAndBand();
    if (in) {
        lblStation(4)->setText(p.PartyState + QStringLiteral(" County"));
        const QString tip = QStringLiteral("Enter ") + p.PartyState
                            + QStringLiteral(" in the St / Prv / Country field to enable the County field");
        lblStation(4)->setToolTip(tip);
        ui_->txtSec->setToolTip(tip);
        ui_->Label25->setText(p.OwnCounty);
        ownCountyShown();
        ui_->Label2->setText(p.OwnCall);
    } else {
        ui_->Label25->setText(p.OwnSpc.isEmpty() ? p.OwnCountry : p.OwnSpc);
        if (!p.OwnCall.isEmpty())
            ui_->Label2->setText(p.OwnCall);
        const int rst = reportMaxLength(p.CurrentMode);
        control<QLineEdit>(QStringLiteral("txtRSTS"))->setMaxLength(rst);
        control<QLineEdit>(QStringLiteral("txtRSTR"))->setMaxLength(rst);
    }

    if (!loadCountyTable())
        return false;
    AskContinueLog();
    ShowOperatingTime();
    if (!ReloadAndRefresh())
        return false;
    FitFormToScreen();
    if (p.RigType.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0)
        startRigControl();

    inLoad_ = false;
    loadState_ = LoadState::Done;
    return true;
}

void LoggingWindow::scaleToScreen()
{
    const QRect s = screenTwips();
    scaleFormToScreen(geometry_, s.width(), s.height());
    applyGeometry();
}

void LoggingWindow::addColumns()
{
    const bool in = isInState();
    if (zr::RecentContactsModel* rows = live_->recentContacts())
        rows->addColumns();
    geometry_.recentColumns = columnWidths(in ? kRecentInState : kRecentOutOfState, geometry_.width);

    QStringList headers;
    std::vector<int> widths;
    for (const SpotListColumn& c : SpotListColumns) {
        headers << QString::fromLatin1(c.header);
        widths.push_back(c.designWidth);
    }
    ui_->txtDX->setHeaderLabels(headers);
    for (int i = 0; i < int(SpotListColumns.size()); ++i)
        ui_->txtDX->headerItem()->setTextAlignment(i, SpotListColumns[i].alignment | Qt::AlignVCenter);
    geometry_.spotColumns = columnWidths(widths, geometry_.width);
    applyColumns();
}

void LoggingWindow::restoreModeAndBand()
{
    const Preferences& p = owner_.prefs;
    ui_->Label30->setText(p.CurrentMode);
    ui_->mnu160->setChecked(true);
    ui_->mnuSSB->setChecked(false);
    ui_->mnuDigital->setChecked(false);
    if (p.CurrentMode.compare(QLatin1String("PH"), Qt::CaseInsensitive) == 0) {
        ui_->mnu160->setChecked(false);
        ui_->mnuSSB->setChecked(true);
    } else if (p.CurrentMode.compare(QLatin1String("DG"), Qt::CaseInsensitive) == 0) {
        ui_->mnu160->setChecked(false);
        ui_->mnuDigital->setChecked(true);
    }

    // The band's item is checked, also when it is hidden; a band above
    // "1.3 G" has items only in the in-state window, and the band label shows
    // the saved text in either window.
    const int row = bandItemIndex(p.CurrentBand);
    if (row < 0)
        return;
    const BandItem& b = bandItems()[row];
    const char* item = isInState() ? b.inStateItem : b.outStateItem;
    if (item)
        if (QAction* a = menuItem(QString::fromLatin1(item)))
            a->setChecked(true);
    ui_->Label24->setText(p.CurrentBand);
}

void LoggingWindow::fillStateBoard()
{
    for (int i = 1; i <= SectionCount; ++i) {
        if (QLabel* l = Label10(i)) {
            l->setText(sectionCode(i));
            l->setToolTip(sectionName(i));
        }
    }
    paintStateBoard({});
}

void LoggingWindow::paintStateBoard(const std::array<bool, 65>& worked)
{
    const QColor done = colorFromBgr(std::uint32_t(owner_.prefs.WorkedColor), palette());
    const QColor remaining = colorFromBgr(std::uint32_t(owner_.prefs.RemainingColor), palette());
    for (int i = 1; i <= SectionCount; ++i) {
        QLabel* l = Label10(i);
        if (!l)
            continue;
        if (sectionCode(i) == QLatin1String(HomeSectionCode)) {
            l->hide();
            continue;
        }
        // A label given its colour already keeps it as it is (a band change
        // paints the board with the colours it has).
        const QColor& colour = worked[std::size_t(i)] ? done : remaining;
        const QPalette& now = l->palette();
        bool given = true;
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            given = given && now.isBrushSet(g, QPalette::WindowText) && now.color(g, QPalette::WindowText) == colour;
        if (given)
            continue;
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colour);
        l->setPalette(pal);
    }
}

bool LoggingWindow::loadCountyTable()
{
    if (LoadCountyList(owner_))
        return true;
    // Without the county table the window cannot check or count a contact:
    // the program ends before the log is touched.
    endProgram(QStringLiteral("The county table \"county2.txt\" could not be read. "
                              "The program will end."),
               QStringLiteral("File Error"));
    return false;
}

void LoggingWindow::endProgram(const QString& text, const QString& title)
{
    owner_.platform.dialogs->unaskedMessage(this, text, title, MsgButtons::Ok, MsgIcon::Critical);
    inLoad_ = false;
    loadState_ = LoadState::Failed;
    QMainWindow::setVisible(false);
    owner_.exitProgram(1);
}

void LoggingWindow::AskContinueLog()
{
    const MsgResult answer = owner_.platform.dialogs->message(
        this,
        QStringLiteral("Do you want to continue an existing contest? (Yes opens your existing log, "
                       "No erases any existing log and starts a new log.)"),
        QStringLiteral("Open existing log?"), MsgButtons::YesNo, MsgIcon::Question);
    if (answer != MsgResult::Yes)
        StartNewLog(owner_);
    ui_->cmdEdit->hide();
    ui_->cmdDelete->hide();
}

void LoggingWindow::ShowOperatingTime()
{
    live_->ShowOperatingTime();
}

bool LoggingWindow::ReloadAndRefresh()
{
    // LoadLog reports an unreadable file and ends the program itself.
    if (!LoadLog(owner_)) {
        inLoad_ = false;
        loadState_ = LoadState::Failed;
        QMainWindow::setVisible(false);
        return false;
    }
    logLoaded_ = true;
    live_->refreshFromLog();
    return true;
}

void LoggingWindow::startRigControl()
{
    if (owner_.startRigControl)
        owner_.startRigControl();
}
