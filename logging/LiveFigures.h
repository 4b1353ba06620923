#pragma once
// The live figures of a logging window: the score panel, the county (and,
// in-state, section and DX) lists, the QSO rates, the clocks and the
// operating time, the recent-contacts list, and the band and mode the window
// works on. The window owns one; it finds the window's controls by their
// names, so the same code serves the in-state and the out-of-state variant.
//
// What needs the rest of the window (reading "log.txt", saving the
// preferences, deleting a record, painting the state board, the band map,
// the state box, the edit dialog) comes in through the hooks below.

#include "logging/BandMode.h"
#include "logging/OperatingTime.h"
#include "logging/Score.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;
class LoggingWindow;

class QTimer;

namespace zr {

class Owner;
class RecentContactsModel;

class LiveFigures : public QObject {
    Q_OBJECT
public:
    LiveFigures(Owner& owner, LoggingWindow* window, bool inState);
    // Waits for the preferences still being written after a band or mode
    // change.
    ~LiveFigures() override;

    // --- Hooks: the log store's own operations unless the window sets others ---
    // Reads "log.txt" into the log store; false when the program must end.
    std::function<bool()> loadLog;
    // Rewrites "QSOpref.txt".
    std::function<bool()> savePreferences;
    // Rewrites "log.txt" from the log store (after an edit).
    std::function<bool()> saveLog;
    // Removes record n from the log store and rewrites "log.txt".
    std::function<bool(int)> deleteLogRecord;
    // Colours the state board: row i (1..64) worked or not.
    std::function<void(const std::array<bool, SectionCount + 1>&)> paintStateBoard;
    // After a band change: the band map follows the band.
    std::function<void()> bandMapFollowsBand;
    // In-state: the state box's change handling runs again (the DX "New"
    // label follows the band and mode).
    std::function<void()> stateBoxChanged;
    // Opens the window's QSO edit dialog for record n (the caller then saves
    // and reloads the log).
    std::function<void(int)> editContact;

    // --- Figures ---
    ContestFigures figures;
    OperatingClock clock;        // TimeOnRunning, TimeOnStart, LiveOperatingSeconds
    int ListAllContacts = 0;     // 1: the list shows every record; 0: the last 20

    // Reloads the log (loadLog) and rebuilds every count, list, mark and
    // display from it. False when the log could not be read.
    bool ReloadAndRefresh();
    // The rebuild alone, from the log store as it is.
    void refreshFromLog();
    // After Mains has appended record LogCount: the figures, lists, marks and
    // score take it in exactly as a reload of the log would count it. When
    // the store took in more than that record (records another program
    // appended), everything is counted again.
    void recordLogged();

    void ShowScore();
    void RebuildCountyLists();
    void RebuildDxList();
    void RecolorSectionGrid();
    void UpdateQsoRate();

    // --- Clocks and operating time ---
    void Timer2_Timer();
    void ShowOperatingTime();
    void cmdLogOn_Click();
    // The running total is kept as OperatingSeconds when the window ends or
    // File > Exit is chosen while the clock runs; true when it ran.
    bool keepRunningTotal();

    // --- Recent contacts ---
    void RefreshRecentContacts();
    void cmdList_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void ListView1_Click();
    void ListView1_ColumnClick(int column);
    void mnuCopyListtoClipboard_Click();
    void mnuListPrevious_Click();
    // The record number of the list's selected row, 0 when none.
    int selectedRecord() const;
    // The list's rows (null when the window has no list).
    RecentContactsModel* recentContacts() const { return recentModel_; }
    // What waited for "log.txt" while another copy held it (contacts, an
    // edit or a deletion, the read of a band change) was done by the store
    // (LogWaits): the figures, the list and the status line follow.
    void showWaitedWork();

    // --- Band and mode ---
    void selectBand(const QString& band);
    void selectMode(const QString& mode);
    void Label24_Click();
    void Label30_Click();
    void OnBandChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* bandAction(int row) const;
    QAction* findBandAction(int row) const;
    QAction* modeAction(int row) const;
    void setText(const QString& name, const QString& text) const;
    // After an edit or a deletion: what the log store says of "log.txt"
    // (contacts waiting to be written, the file changed outside), if
    // anything, on the status line.
    void showStoreNote() const;
    void fillList(QListWidget* list, const QStringList& entries) const;
    void showCountyHeadings() const;
    void setEditButtonsVisible(bool visible) const;
    void focusCall() const;
    void wire();
    // Whether the figures were counted from the store as it is now: the
    // store's change count and record count when they were last counted in
    // full or brought up to date with a contact logged.
    bool countedFromStore() const;
    std::optional<quint64> countedAt_;
    int countedCount_ = 0;
    // The store's change count when the recent contacts were last listed.
    std::optional<quint64> listedAt_;

    Owner& owner_;
    LoggingWindow* window_;
    bool inState_;

    QListWidget* worked_ = nullptr;   // in-state List2, out-of-state List2
    QListWidget* toGo_ = nullptr;     // in-state List3, out-of-state List1
    QListWidget* dx_ = nullptr;       // in-state List1
    QTreeView* recent_ = nullptr;     // ListView1
    RecentContactsModel* recentModel_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdList_ = nullptr;
    QPushButton* cmdLogOn_ = nullptr;
    std::array<QPointer<QAction>, BandItemCount> bandActions_{};
    std::array<QPointer<QAction>, ModeItemCount> modeActions_{};
};

} // namespace zr
