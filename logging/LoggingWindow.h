#pragma once
// The logging window: one design (LoggingWindow.ui) in two variants, the
// in-state window Infrm and the out-of-state window Outfrm. The design holds
// the union of both variants' controls; each variant's constructor removes
// what it lacks and sets what it changes. Control arrays are named with the
// index after an underscore ("lblStation_2", "Label10_15").

#include "logging/FormGeometry.h"
#include "logging/NamedChildren.h"
#include "logging/SpotsWaiting.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;
class QTreeWidget;

namespace Ui { class LoggingWindow; }
namespace zr { class Owner; class LiveFigures; class InStateEntry; class OutStateEntry; }
namespace zr { class MenuCommands; class PostContestEntry; class HotKeys; }

class LoggingWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Variant { InState, OutOfState };
    ~LoggingWindow() override;

    Variant variant() const { return variant_; }
    bool isInState() const { return variant_ == Variant::InState; }

    // A control of the window by its name; an element of a control array by
    // the array's name and index. The one lookup by name of the window and
    // its helpers (logging/NamedChildren.h); the functions below are it for
    // one type.
    template <class T = QWidget> T* control(const QString& name) const
    {
        return controls_.find<T>(name);
    }
    QLabel* label(const QString& name) const;
    QLabel* lblStation(int index) const;
    QLabel* Label10(int index) const;
    QAction* menuItem(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // The load step; runs once, before the window is first shown (showing the
    // window runs it). False when it ended early; the program then ends.
    bool Form_Load();
    bool isLoadDone() const { return loadState_ != LoadState::NotRun; }
    // Whether "log.txt" was read into the log store by this window's load:
    // only then may anything write the store back to the file.
    bool isLogLoaded() const { return logLoaded_; }

    // Sizing (both variants).
    void ScaleFormToPercent();
    void FitFormToScreen();
    void SizeSideLists();
    void mnuFormSize_Click();
    void mnuTaskbar_Click();
    void Form_MouseMove();

    // State board (in-state): each board label's text in WorkedColor when its
    // row is worked, else in RemainingColor. The home state's label is never
    // shown.
    void paintStateBoard(const std::array<bool, 65>& worked);

    // The live figures (LoggingWindowFigures.cpp): score panel, county,
    // section and DX lists, rates, clocks and operating time, the recent
    // contacts, band and mode.
    zr::LiveFigures& figures() const { return *live_; }

    // Contact entry (LoggingWindowEntry.cpp): the in-state window's boxes,
    // Mains, the duplicate rules and the rover re-log; null out of state.
    zr::InStateEntry* inStateEntry() const { return inStateEntry_; }
    // The out-of-state window's boxes, Mains and duplicate rules
    // (OutStateEntry.cpp); null in state.
    zr::OutStateEntry* outStateEntry() const { return outStateEntry_; }
    void Mains();
    void ShowScore();
    // A contact is being typed: a box of the entry (call, state, county)
    // holds text, or the cursor is in a post-contest time or date box (they
    // keep their texts from one contact to the next). No key answers a
    // message that opened by itself meanwhile.
    bool entryHoldsContact() const;

    // Spots, the spot list and the band map, the spot area's layout, and the
    // band and mode from the rig (LoggingWindowSpots.cpp), the same in both
    // variants. The dispatcher Form1 calls the first five.
    void BandMapSpots(QString& qDXSpotCall, QString& qDXSpotFreq, QString& qDXSpotRecord);
    void DisplayBandMapLabels();
    void PacketResize();
    void BandFreqConversion(float& frequencyValue);
    void ModeSelection(QString& strMode);
    void lblDXSpot_MouseDown(int index, Qt::MouseButton button);
    void lblDXSpot_MouseMove(int index);
    void txtDX_Click();
    void txtDX_DblClick();
    void lblDX_Click();
    void lblDX_DblClick();
    // The band map's part of a band change: the range follows the band while
    // a spot area is shown, and a shown band map is redrawn.
    void bandMapFollowsBand();
    // On the window's activation: a shown band map is redrawn.
    void RefreshBandMapIfShown();

    // The sizes as the window holds them (twips), for the sizing rules.
    const zr::FormGeometry& formGeometry() const { return geometry_; }

    // Screen and work area in pixels; the real screen's by default.
    std::function<QRect()> screenArea;
    std::function<QRect()> workArea;

    // Partial-duplicate display on (1) or off (0); on after every load.
    int PartialDupesOn = 0;

    QTimer* Timer1 = nullptr;   // 60000 ms: QSO rates
    QTimer* Timer2 = nullptr;   // 1000 ms: clocks and operating time

    void setVisible(bool visible) override;

    // Menus and window commands, post-contest entry, the Ctrl hot keys and
    // the shutdown (LoggingWindowMenus.cpp).
    zr::MenuCommands& menus() const { return *menus_; }
    zr::PostContestEntry& postContest() const { return *postContest_; }
    zr::HotKeys& hotKeys() const { return *hotKeys_; }
    // The first step of Mains: false when a post-contest date or time is bad
    // (Mains then ends at once); with post-contest mode on, date and time
    // receive the checked texts of its boxes, else they are left untouched.
    bool postContestStamp(QString& date, QString& time);

    // The system ends the program (shutdown, logout, SIGTERM): the same close
    // as the close box, except that it cannot wait for the operator. Queued
    // CW is dropped and the key and push-to-talk lines are released at once;
    // the running operating time is kept; open modal windows are closed as
    // by their close boxes; the close goes ahead once the send loop has left
    // the character it is keying and the modal windows' loops have ended.
    void closeForSystem();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    LoggingWindow(zr::Owner& owner, Variant variant, QWidget* parent = nullptr);
    zr::Owner& owner_;

private:
    int systemCloseTries_ = 0;
    enum class LoadState { NotRun, Done, Failed };

    void applyVariantDesign();
    void applyLooks();
    void captureGeometry();
    void applyGeometry();
    void applyWindowGeometry();
    void applyColumns();
    void wireMenus();
    void createFigures();
    void installSpots();
    void showWaitingSpots();
    void SetBandMapRange();
    void moveControl(const QString& name, double left, double top);
    double innerHeightTwips();
    void createEntry();
    void makeEntryTabCycle();
    void ownCountyShown();   // Label25 changed

    void scaleToScreen();
    void addColumns();
    void restoreModeAndBand();
    void fillStateBoard();
    bool loadCountyTable();
    void AskContinueLog();
    void ShowOperatingTime();
    bool ReloadAndRefresh();
    void startRigControl();
    void endProgram(const QString& text, const QString& title);

    QRect screenTwips() const;
    QRect workAreaTwips() const;
    QSize frameExtra();

    std::unique_ptr<Ui::LoggingWindow> ui_;
    zr::NamedChildren controls_{this};
    std::array<QPointer<QLabel>, 65> board_{};   // Label10(1..64); none out of state
    Variant variant_;
    zr::FormGeometry geometry_;
    LoadState loadState_ = LoadState::NotRun;
    bool inLoad_ = false;
    bool logLoaded_ = false;
    bool firstShown_ = false;   // activated with the focus in the call box
    QSize frameExtra_{0, 0};
    zr::LiveFigures* live_ = nullptr;   // a child of the window
    zr::InStateEntry* inStateEntry_ = nullptr;   // a child of the window
    zr::OutStateEntry* outStateEntry_ = nullptr; // a child of the window

    void createMenus();
    zr::MenuCommands* menus_ = nullptr;           // children of the window
    zr::PostContestEntry* postContest_ = nullptr;
    zr::HotKeys* hotKeys_ = nullptr;

    // Spots stored and not yet shown in the list and on the maps.
    zr::SpotsWaiting spotsWaiting_{[this] { showWaitingSpots(); }};
};

class Infrm : public LoggingWindow {
    Q_OBJECT
public:
    explicit Infrm(zr::Owner& owner, QWidget* parent = nullptr);
};

class Outfrm : public LoggingWindow {
    Q_OBJECT
public:
    explicit Outfrm(zr::Owner& owner, QWidget* parent = nullptr);
};
