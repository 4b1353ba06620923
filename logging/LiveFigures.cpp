/*
 * Keeps everything the logging window shows about the log in step with the store: counts, score,
 * county and DX lists, state board, rates and recent contacts, along with the clocks and the band
 * and mode choice. Figures come about in two ways: refreshFromLog counts the whole log again when
 * the store has moved on, while recordLogged adds just the newest record and touches only the list
 * rows it changes. countedAt_ and countedCount_ tell which of the two applies. Edits, deletions
 * and band or mode changes end in ReloadAndRefresh, which reads the log before anything is
 * redrawn.
 */
#include "logging/LiveFigures.h"

#include "app/Owner.h"
#include "logging/BandMode.h"
#include "logging/CellPictureDelegate.h"
#include "logging/EntryCommon.h"
#include "logging/LogWords.h"
#include "logging/LoggingWindow.h"
#include "logging/Rates.h"
#include "logging/RecentContacts.h"
#include "logging/RecentContactsModel.h"
#include "logging/WinColor.h"
#include "logstore/LogStore.h"
#include "logstore/LogWaits.h"
#include "logstore/Preferences.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QItemSelectionModel>
#include <QTreeView>

namespace zr {

namespace {

// Row 7 gives "Label10_7"; eventFilter cuts the row back out of the name, so the two must keep the
// same form.
QString boardLabelName(int row) { return QStringLiteral("Label10_%1").arg(row); }

} // namespace

// Looks up the window's controls once. A control that a window lacks stays null, and its users
// test for that. wire() has to come last, because it connects the buttons, lists and menu items
// found here.
LiveFigures::LiveFigures(Owner& owner, LoggingWindow* window, bool inState)
    : QObject(window), owner_(owner), window_(window), inState_(inState)
{
    setObjectName(QStringLiteral("LiveFigures"));
    figures.inState = inState;
    // The four store operations are held as replaceable callables, and each caller tests its
    // callable before use, so an empty one skips that step.
    loadLog = [this] { return LoadLog(owner_); };
    savePreferences = [this] { return SavePreferences(owner_); };
    saveLog = [this] { return SaveLog(owner_); };
    deleteLogRecord = [this](int n) { return DeleteLogRecord(owner_, n); };
    connect(&logWaits(owner_), &LogWaits::storeChanged, this, &LiveFigures::showWaitedWork);
    auto list = [this](const char* name) { return window_->control<QListWidget>(QLatin1String(name)); };
    worked_ = list("List2");
    // The same list name means different things in the two windows: "List1" is the counties to go
    // outside the state but the DX countries inside it, where the counties to go are in "List3".
    toGo_ = list(inState ? "List3" : "List1");
    dx_ = inState ? list("List1") : nullptr;
    recent_ = window_->control<QTreeView>(QStringLiteral("ListView1"));
    if (recent_) {
        recentModel_ = new RecentContactsModel(owner_.log, inState, recent_);
        recent_->setModel(recentModel_);
        recent_->setItemDelegate(new CellPictureDelegate(recent_));
    }
    auto button = [this](const char* name) { return window_->control<QPushButton>(QLatin1String(name)); };
    cmdEdit_ = button("cmdEdit");
    cmdDelete_ = button("cmdDelete");
    cmdList_ = button("cmdList");
    cmdLogOn_ = button("cmdLogOn");
    // The Band and Mode menus' items, found once: every band or mode change
    // checks and unchecks them.
    for (int row = 0; row < BandItemCount; ++row)
        bandActions_[size_t(row)] = findBandAction(row);
    for (int row = 0; row < ModeItemCount; ++row)
        modeActions_[size_t(row)] = window_->control<QAction>(QLatin1String(modeItems()[size_t(row)].item));
    // The lists keep the order the figures give them (letter case ignored).
    for (QListWidget* l : {worked_, toGo_, dx_})
        if (l)
            l->setSortingEnabled(false);
    // Header clicks are handled by ListView1_ColumnClick; with the view's own sorting on, the view
    // would sort on the click as well and keep a sort order of its own.
    if (recent_)
        recent_->setSortingEnabled(false);
    wire();
}

// selectBand and selectMode save through SavePreferencesSoon instead of at once, so outstanding
// writes are finished here. owner_ is a reference and must still be alive at this point.
LiveFigures::~LiveFigures() { FinishPreferencesWrites(owner_); }

// --- Helpers ---

void LiveFigures::setText(const QString& name, const QString& text) const
{
    // A label the window lacks is passed over, which lets shared code set texts that only one of
    // the two windows has.
    if (QLabel* l = window_->label(name))
        l->setText(text);
}

QAction* LiveFigures::findBandAction(int row) const
{
    const BandItem& b = bandItems()[size_t(row)];
    const char* name = inState_ ? b.inStateItem : b.outStateItem;
    // A band without a menu item in this kind of window has a null name, and its slot in
    // bandActions_ stays null.
    if (!name)
        return nullptr;
    QAction* a = window_->control<QAction>(QLatin1String(name));
    if (!a && !inState_)   // one design may carry the in-state name
        a = window_->control<QAction>(QLatin1String(b.inStateItem));
    return a;
}

QAction* LiveFigures::bandAction(int row) const
{
    // Any row outside the table gives null, so selectBand can pass on the index it looked up
    // without testing it first.
    return row >= 0 && row < BandItemCount ? bandActions_[size_t(row)].data() : nullptr;
}

QAction* LiveFigures::modeAction(int row) const
{
    return row >= 0 && row < ModeItemCount ? modeActions_[size_t(row)].data() : nullptr;
}

void LiveFigures::fillList(QListWidget* list, const QStringList& entries) const
{
    if (!list)
        return;
    list->clear();
    list->addItems(entries);
}

void LiveFigures::setEditButtonsVisible(bool visible) const
{
    if (cmdEdit_)
        cmdEdit_->setVisible(visible);
    if (cmdDelete_)
        cmdDelete_->setVisible(visible);
}

void LiveFigures::focusCall() const
{
    if (QWidget* call = window_->control<QLineEdit>(QStringLiteral("txtCall")))
        call->setFocus();
}

void LiveFigures::wire()
{
    if (auto* t = window_->control<QTimer>(QStringLiteral("Timer1")))
        connect(t, &QTimer::timeout, this, &LiveFigures::UpdateQsoRate);
    if (auto* t = window_->control<QTimer>(QStringLiteral("Timer2")))
        connect(t, &QTimer::timeout, this, &LiveFigures::Timer2_Timer);
    if (cmdLogOn_)
        connect(cmdLogOn_, &QPushButton::clicked, this, &LiveFigures::cmdLogOn_Click);
    if (cmdList_)
        connect(cmdList_, &QPushButton::clicked, this, &LiveFigures::cmdList_Click);
    if (cmdEdit_)
        connect(cmdEdit_, &QPushButton::clicked, this, &LiveFigures::cmdEdit_Click);
    if (cmdDelete_)
        connect(cmdDelete_, &QPushButton::clicked, this, &LiveFigures::cmdDelete_Click);
    if (recent_) {
        recent_->header()->setSectionsClickable(true);
        connect(recent_->header(), &QHeaderView::sectionClicked, this, &LiveFigures::ListView1_ColumnClick);
        // Both the view and its viewport are watched, because Qt sends focus events to the view
        // itself but mouse events to the viewport inside it.
        recent_->installEventFilter(this);
        recent_->viewport()->installEventFilter(this);
    }
    if (auto* a = window_->control<QAction>(QStringLiteral("mnuCopyListtoClipboard")))
        connect(a, &QAction::triggered, this, &LiveFigures::mnuCopyListtoClipboard_Click);
    if (auto* a = window_->control<QAction>(QStringLiteral("mnuListPrevious"))) {
        a->setCheckable(true);
        // Qt flips a checkable item before it emits triggered, so the flip is undone first. An
        // unmarked item that is clicked arrives marked, is unmarked here, and the handler then
        // marks it and stores 1.
        connect(a, &QAction::triggered, this, [this, a] {
            a->setChecked(!a->isChecked());   // the handler reads the mark as it was
            mnuListPrevious_Click();
        });
    }
    for (int row = 0; row < BandItemCount; ++row)
        if (QAction* a = bandAction(row)) {
            // Qt also flips the mark when the band already in use is clicked, which would leave it
            // unmarked; selectBand clears all the marks and sets the chosen one afterwards, so the
            // mark stays right.
            a->setCheckable(true);
            const QString band = QString::fromLatin1(bandItems()[size_t(row)].band);
            connect(a, &QAction::triggered, this, [this, band] { selectBand(band); });
        }
    for (int row = 0; row < ModeItemCount; ++row)
        if (QAction* a = modeAction(row)) {
            a->setCheckable(true);
            const QString mode = QString::fromLatin1(modeItems()[size_t(row)].mode);
            connect(a, &QAction::triggered, this, [this, mode] { selectMode(mode); });
        }
    // A QLabel has no clicked signal, so clicks on the band and mode labels are picked out in
    // eventFilter.
    for (const char* name : {"Label24", "Label30"})
        if (QLabel* l = window_->label(QLatin1String(name)))
            l->installEventFilter(this);

    // Clicks on the county lists and the DX list fill the entry boxes.
    auto onClick = [this](QListWidget* list, auto handler) {
        if (list)
            connect(list, &QListWidget::itemClicked, this, handler);
    };
    auto countyClicked = [this](QListWidgetItem* item) {
        auto* sec = window_->control<QLineEdit>(QStringLiteral("txtSec"));
        if (!item || !sec)
            return;
        showText(sec, item->text());
        // Inside the state a county also implies the state, so the state box is filled with
        // PartyState and the focus stays on the county box. Outside it the county is all that is
        // needed, and the focus returns to the call.
        if (inState_) {
            if (auto* cntry = window_->control<QLineEdit>(QStringLiteral("txtCntry")))
                showText(cntry, owner_.prefs.PartyState);
            sec->setFocus();
        } else {
            focusCall();
        }
    };
    onClick(worked_, countyClicked);
    onClick(toGo_, countyClicked);
    onClick(dx_, [this](QListWidgetItem* item) {
        auto* cntry = window_->control<QLineEdit>(QStringLiteral("txtCntry"));
        if (!item || !cntry)
            return;
        showText(cntry, item->text());
        cntry->setFocus();
    });
    if (inState_)
        for (int row = 1; row <= SectionCount; ++row)
            if (QLabel* l = window_->label(boardLabelName(row))) {
                // Without mouse tracking a label gets move events only while a button is held
                // down, and the hover text would not follow the pointer.
                l->setMouseTracking(true);
                l->installEventFilter(this);
            }
}

// Returning true ends the event here, while false lets the watched control handle it too. The
// recent contacts list therefore always gets false, since it still needs its events for selecting
// and scrolling.
bool LiveFigures::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (recent_ && (watched == recent_ || watched == recent_->viewport())) {
        if (type == QEvent::FocusOut && watched == recent_) {
            // Leaving the list for another control shows the buttons too.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another program or opening a menu also takes the focus away, but the
            // user has not left the list then, so the buttons are not brought up.
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                ListView1_Click();
        }
        if (type == QEvent::MouseButtonRelease && watched == recent_->viewport()) {
            // The filter acts on the release, after the view has handled the press that picks the
            // row. A right click can therefore go straight to cmdEdit_Click, which reads the
            // selected row.
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton)
                ListView1_Click();
            else if (button == Qt::RightButton && recentModel_->rowCount() > 0)
                cmdEdit_Click();
        }
        return false;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label)
        return false;
    // Counts as a click only if the left button is released inside the label, so pressing and then
    // dragging off the label cancels it.
    const bool click = type == QEvent::MouseButtonRelease
                       && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
                       && label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    const QString name = label->objectName();
    if (click && name == QLatin1String("Label24")) {
        Label24_Click();
        return true;
    }
    if (click && name == QLatin1String("Label30")) {
        Label30_Click();
        return true;
    }
    if (name.startsWith(QLatin1String("Label10_"))) {
        // The prefix "Label10_" is eight characters long, so "Label10_12" gives 12. A tail that is
        // not a number gives 0.
        const int row = name.mid(8).toInt();
        if (click) {
            // The board click puts the label's code into the state box.
            if (auto* cntry = window_->control<QLineEdit>(QStringLiteral("txtCntry")))
                showText(cntry, label->text());
        } else if (type == QEvent::MouseMove || type == QEvent::Enter) {
            // The hover shows the section's name and how often it was logged.
            if (QLabel* dupe = window_->label(QStringLiteral("lblDupe"))) {
                const QScreen* screen = window_->screen();
                // Fifteen twips per pixel: a screen 640 wide gives 9600 twips and 8 points at 100
                // percent, one 1920 wide gives 28800 twips and 24 points, or 12 at 50 percent. The
                // floor of 1 keeps the size positive, as QFont requires.
                const double twipsWide = (screen ? screen->geometry().width() : 640) * 15.0;
                QFont f = dupe->font();
                f.setPointSizeF(std::max(1.0, twipsWide * 8 / 9600 * owner_.prefs.FormSizePercent / 100));
                dupe->setFont(f);
                dupe->setText(sectionHoverText(row, owner_.log));
            }
            // The move is the label's own: it does not reach the window below.
            return type == QEvent::MouseMove;
        }
    }
    return false;
}

// --- Statistics and score ---

bool LiveFigures::ReloadAndRefresh()
{
    // After a failed load nothing is redrawn, so the window keeps its last figures and the caller
    // gets false. With no loader set, the store is taken as it is in memory.
    if (loadLog && !loadLog())
        return false;
    refreshFromLog();
    return true;
}

bool LiveFigures::countedFromStore() const
{
    // Both the change counter and the record count must match. As long as nothing has been
    // counted, countedAt_ is empty and the comparison fails, which forces the first full count.
    return countedAt_ == owner_.log.changes && countedCount_ == owner_.log.LogCount;
}

void LiveFigures::refreshFromLog()
{
    // Nothing counted depends on the band or the mode: a reload that found
    // "log.txt" as the store holds it (a band or mode change) leaves the
    // counts and the lists made from them as they are.
    const bool recount = !countedFromStore();
    if (recount) {
        figures.recount(owner_.log, owner_.counties);
        countedAt_ = owner_.log.changes;
        countedCount_ = owner_.log.LogCount;
    }
    // The rates depend on the time as well as on the log, so they are worked out even without a
    // recount. The county and DX lists are refilled only after one.
    if (inState_) {
        if (recount)
            RebuildCountyLists();
        UpdateQsoRate();
        RecolorSectionGrid();
        if (recount)
            RebuildDxList();
        ShowScore();
        RefreshRecentContacts();
    } else {
        if (recount)
            RebuildCountyLists();
        RefreshRecentContacts();
        UpdateQsoRate();
        ShowScore();
    }
}

void LiveFigures::recordLogged()
{
    // Records are numbered from 1 and record n sits at rec[n], so the vector must be longer than
    // LogCount; otherwise there is no newest record to add.
    const int n = owner_.log.LogCount;
    if (n < 1 || n >= int(owner_.log.rec.size()))
        return;
    // The figures stay in step with the store when they were before the
    // append, which counts one change.
    const bool inStep = countedAt_ && *countedAt_ + 1 == owner_.log.changes && countedCount_ + 1 == n;
    // With figures counted at change 40 and 12 records, one append gives change 41 and 13 records,
    // which is in step. Two more records taken in before it would give 15 records, and adding only
    // the last would miss two.
    if (countedAt_ && !inStep) {
        // The store changed by more than this record (records that another
        // program appended to "log.txt" were taken in before it): everything
        // is counted again.
        refreshFromLog();
        return;
    }
    // add() reports where its sorted lists changed, with a negative position for no change. The
    // widgets repeat that single insertion or removal, so they must hold the same entries in the
    // same order as the figures.
    const FigureChanges ch = figures.add(owner_.log.rec[size_t(n)]);
    // If nothing had been counted before, the marks stay empty, so the next refreshFromLog still
    // makes a full count.
    if (inStep) {
        countedAt_ = owner_.log.changes;
        countedCount_ = n;
    }
    RefreshRecentContacts();
    if (ch.workedInsertedAt >= 0 && worked_)
        worked_->insertItem(ch.workedInsertedAt, figures.CountiesWorked.at(ch.workedInsertedAt));
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (ch.toGoRemovedAt >= 0 && toGo_)
        delete toGo_->takeItem(ch.toGoRemovedAt);
    showCountyHeadings();
    if (ch.sectionMarked > 0)
        RecolorSectionGrid();
    if (ch.dxInsertedAt >= 0 && dx_) {
        dx_->insertItem(ch.dxInsertedAt, figures.DxCountries.at(ch.dxInsertedAt));
        setText(QStringLiteral("lblStation_5"), dxHeading(figures));
    }
    ShowScore();
}

void LiveFigures::ShowScore()
{
    const ScoreTexts t = scoreTexts(figures);
    setText(QStringLiteral("lblTotCon"), t.lblTotCon);
    setText(QStringLiteral("lblSectogo"), t.lblSectogo);
    setText(QStringLiteral("lblTotSec"), t.lblTotSec);
    setText(QStringLiteral("lblTotScore"), t.lblTotScore);
    if (inState_)
        setText(QStringLiteral("Label15"), t.Label15);
}

void LiveFigures::showCountyHeadings() const
{
    // "lblStation_5" heads the worked counties outside the state, but inside it that label belongs
    // to the DX list, so the worked counties use "lblStation_8" there.
    setText(inState_ ? QStringLiteral("lblStation_8") : QStringLiteral("lblStation_5"), workedHeading(figures));
    setText(QStringLiteral("lblStation_7"), toGoHeading(figures));
}

void LiveFigures::RebuildCountyLists()
{
    fillList(toGo_, figures.CountiesToGo.entries());
    fillList(worked_, figures.CountiesWorked.entries());
    showCountyHeadings();
}

void LiveFigures::RebuildDxList()
{
    if (!inState_)
        return;
    fillList(dx_, figures.DxCountries.entries());
    setText(QStringLiteral("lblStation_5"), dxHeading(figures));
}

void LiveFigures::RecolorSectionGrid()
{
    if (inState_ && paintStateBoard)
        paintStateBoard(figures.SectionWorked);
}

void LiveFigures::UpdateQsoRate()
{
    const QDateTime utcNow = utcFromLocal(owner_.platform.clock->localNow(), owner_.prefs.UtcOffsetHours);
    const auto rates = countQsoRates(owner_.log, utcNow);
    if (!rates)
        return;   // a record without a readable moment leaves both labels
    setText(QStringLiteral("lblAQSO60"), rates->lblAQSO60());
    setText(QStringLiteral("lblAQSO20"), rates->lblAQSO20());
}

// --- Clocks and operating time ---

void LiveFigures::Timer2_Timer()
{
    // One reading of the clock serves all the labels, so they cannot disagree across a change of
    // second or minute.
    const QDateTime local = owner_.platform.clock->localNow();
    setText(QStringLiteral("lblutctime"), utcClockText(local, owner_.prefs.UtcOffsetHours));
    setText(QStringLiteral("lblCurTime"), localClockText(local));
    setText(QStringLiteral("Label16"), amPmText(local));
    if (clock.tick(local, owner_.prefs.OperatingSeconds))
        setText(QStringLiteral("lblttrack"), operatingTimeText(clock.LiveOperatingSeconds));
}

void LiveFigures::ShowOperatingTime()
{
    // Puts the running total back to the stored one, so seconds counted since the last stop are
    // dropped from the live figure.
    clock.LiveOperatingSeconds = owner_.prefs.OperatingSeconds;
    setText(QStringLiteral("lblttrack"), operatingTimeText(owner_.prefs.OperatingSeconds));
}

void LiveFigures::cmdLogOn_Click()
{
    const QDateTime local = owner_.platform.clock->localNow();
    if (clock.TimeOnRunning) {
        // The total has to be in the preferences before they are saved further down, or the time
        // just worked would be missing from the file.
        owner_.prefs.OperatingSeconds = clock.stop();
        if (cmdLogOn_)
            cmdLogOn_->setText(timeOnButtonCaption(false));
        setText(QStringLiteral("lblDialog"), loggedOffText(local, owner_.prefs.UtcOffsetHours));
        if (savePreferences)
            savePreferences();
    } else {
        clock.start(local);
        if (cmdLogOn_)
            cmdLogOn_->setText(timeOnButtonCaption(true));
        setText(QStringLiteral("lblDialog"), QStringLiteral(" "));
    }
    focusCall();
}

bool LiveFigures::keepRunningTotal()
{
    // Does the stopping half of cmdLogOn_Click without touching the caption, the status text or
    // the focus. False means that no time was running and nothing was saved.
    if (!clock.TimeOnRunning)
        return false;
    owner_.prefs.OperatingSeconds = clock.stop();
    if (savePreferences)
        savePreferences();
    return true;
}

// --- Recent contacts ---

void LiveFigures::RefreshRecentContacts()
{
    if (!recentModel_)
        return;
    // The range alone cannot show that a record inside it was edited, so the store's change
    // counter is compared as well before the rows are left alone.
    const RecentRange range = recentContactRange(owner_.log, ListAllContacts != 0);
    // Rows that show these records of an unchanged store stay as they are,
    // and so does what the list shows of them.
    if (listedAt_ == owner_.log.changes && recentModel_->showsRecords(range.first, range.last))
        return;
    const bool resized = recentModel_->showRecords(range.first, range.last);
    listedAt_ = owner_.log.changes;
    // A list filled anew has no row selected.
    recent_->selectionModel()->clear();
    // Laid out now rather than on the view's next turn, so that the window's
    // next repaint shows the new rows with everything else that changed.
    if (resized && recent_->isVisible())
        recent_->doItemsLayout();
}

void LiveFigures::cmdList_Click()
{
    ListAllContacts = ListAllContacts ? 0 : 1;
    if (cmdList_)
        cmdList_->setText(ListAllContacts ? QStringLiteral("All") : QStringLiteral("Last 20"));
    RefreshRecentContacts();
    focusCall();
}

int LiveFigures::selectedRecord() const
{
    // Returns 0 for no record, which callers catch with n < 1.
    if (!recent_ || !recentModel_)
        return 0;
    // A current row need not be selected, so both are tested; otherwise an edit or a deletion
    // could hit a row that is not highlighted. recordAt then turns the row into a record number.
    const QModelIndex current = recent_->currentIndex();
    if (!current.isValid() || !recent_->selectionModel()->isSelected(current.siblingAtColumn(0)))
        return 0;
    return recentModel_->recordAt(current.row());
}

void LiveFigures::ListView1_Click()
{
    if (recentModel_ && recentModel_->rowCount() > 0)
        setEditButtonsVisible(true);
}

void LiveFigures::ListView1_ColumnClick(int column)
{
    if (recent_)
        recent_->sortByColumn(column, Qt::AscendingOrder);   // once; later refills keep their order
}

void LiveFigures::cmdEdit_Click()
{
    const int n = selectedRecord();
    if (!editContact || n < 1 || n > owner_.log.LogCount)
        return;
    editContact(n);
    setEditButtonsVisible(false);
    // The edit must be saved before the reload, which reads the log again and would otherwise
    // bring back the record as it was.
    if (saveLog)
        saveLog();
    ReloadAndRefresh();
    showStoreNote();
}

void LiveFigures::showStoreNote() const
{
    QLabel* l = window_->label(QStringLiteral("lblDialog"));
    if (!l)
        return;
    // Words about contacts that waited go once they are written.
    const QString note = storeNote(owner_.log);
    // An empty note overwrites only an earlier note about waiting contacts, so other words in the
    // status line, such as the logged-off text, are left standing.
    if (!note.isEmpty() || isWaitingNote(l->text()))
        showStatus(l, note, owner_.log);
}

void LiveFigures::showWaitedWork()
{
    // Works from the store in memory without a reload, because the signal says that the store
    // itself has changed.
    const LogStore& log = owner_.log;
    refreshFromLog();
    // The status line's red for contacts waiting goes with them.
    if (log.waiting == 0 && !log.changeWaits)
        setBack(window_->label(QStringLiteral("lblDialog")), ColorTeal);
    showStoreNote();
}

void LiveFigures::cmdDelete_Click()
{
    const MsgResult answer = owner_.platform.dialogs->message(
        window_, QStringLiteral("Are you sure?"), QStringLiteral("Are you sure?"), MsgButtons::YesNo);
    // The buttons go away whatever the answer is; a click in the list brings them back.
    setEditButtonsVisible(false);
    if (answer != MsgResult::Yes)
        return;
    // Only a row that is selected names a record to delete.
    const int n = selectedRecord();
    // The row is read after the answer, so if the list was refilled meanwhile, which clears its
    // selection, the number is 0 and nothing is deleted.
    if (n < 1 || n > owner_.log.LogCount || !deleteLogRecord)
        return;
    // Refused (the file could not be written), the deletion is in the store
    // only: the reload brings the record back, as the message said.
    deleteLogRecord(n);
    ReloadAndRefresh();
    setEditButtonsVisible(false);
    showStoreNote();
}

void LiveFigures::mnuCopyListtoClipboard_Click()
{
    if (!recentModel_)
        return;
    // Takes the rows from the model, so the text covers only the contacts listed at the moment, in
    // the order shown.
    QVector<QStringList> rows;
    rows.reserve(recentModel_->rowCount());
    for (int i = 0; i < recentModel_->rowCount(); ++i)
        rows.append(recentModel_->rowTexts(i));
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->clear();
    clipboard->setText(listAsText(recentModel_->headers(), rows));
}

void LiveFigures::mnuListPrevious_Click()
{
    auto* a = window_->control<QAction>(QStringLiteral("mnuListPrevious"));
    owner_.prefs.ListPreviousContacts = 0;
    if (a && a->isChecked()) {
        a->setChecked(false);
    } else {
        if (a)
            a->setChecked(true);
        owner_.prefs.ListPreviousContacts = 1;
    }
    if (savePreferences)
        savePreferences();
}

// --- Band and mode ---

void LiveFigures::OnBandChanged()
{
    // Only clears the marks; selectBand sets the new one after this call, and the other order
    // would wipe it out again.
    for (int row = 0; row < BandItemCount; ++row)
        if (QAction* a = bandAction(row))
            a->setChecked(false);
    if (bandMapFollowsBand)
        bandMapFollowsBand();
    if (inState_ && stateBoxChanged) {
        auto* call = window_->control<QLineEdit>(QStringLiteral("txtCall"));
        if (call && !call->text().isEmpty())
            stateBoxChanged();
    }
}

void LiveFigures::selectBand(const QString& band)
{
    // Stored first, because the hooks run by OnBandChanged and the reload must already find the
    // new band in the preferences.
    owner_.prefs.CurrentBand = band;
    OnBandChanged();
    if (QAction* a = bandAction(bandItemIndex(band)))
        a->setChecked(true);
    setText(QStringLiteral("Label24"), band);
    SavePreferencesSoon(owner_);
    ReloadAndRefresh();
}

void LiveFigures::selectMode(const QString& mode)
{
    owner_.prefs.CurrentMode = mode;
    setText(QStringLiteral("Label30"), mode);
    SavePreferencesSoon(owner_);
    ReloadAndRefresh();
    const int chosen = modeItemIndex(mode);
    // One pass sets the chosen mark and clears the others; if the mode is not in the table, no
    // item ends up marked.
    for (int row = 0; row < ModeItemCount; ++row)
        if (QAction* a = modeAction(row))
            a->setChecked(row == chosen);
    if (inState_) {
        auto* call = window_->control<QLineEdit>(QStringLiteral("txtCall"));
        // stateBoxChanged runs again only when a call has been entered, and not at all on a change
        // to "DG".
        if (mode != QLatin1String("DG") && call && !call->text().isEmpty() && stateBoxChanged)
            stateBoxChanged();
    } else {
        // setMaxLength also cuts text already in the box: under a limit of 2, "599" would become
        // "59".
        for (const char* box : {"txtRSTR", "txtRSTS"})
            if (auto* e = window_->control<QLineEdit>(QLatin1String(box)))
                e->setMaxLength(reportMaxLength(mode));
    }
}

void LiveFigures::Label24_Click()
{
    // An empty answer means there is no band to step to, and the click then changes nothing.
    const QString next = bandAfterLabelClick(owner_.prefs.CurrentBand);
    if (!next.isEmpty())
        selectBand(next);
}

void LiveFigures::Label30_Click()
{
    selectMode(modeAfterLabelClick(owner_.prefs.CurrentMode));
}

} // namespace zr
