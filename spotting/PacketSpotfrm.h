#pragma once
// The DX spotting window, " DX Spotting Setup": the link type (none, a TNC
// on a serial port, a Telnet cluster, the AGW Packet Engine) with its
// options, Open Port and Close Port, the terminal pane with the line to send,
// the choice of spot list or band map on the logging window, and the 333 ms
// timer that polls the link and refreshes an idle band map. The settings
// live in "PackSpot.txt". Loaded on first show, then only hidden: the link
// keeps running while the window is hidden.

#include "spotting/SpotLink.h"
#include "spotting/SpotSettings.h"
#include "ui/EventTurns.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QRadioButton;
namespace Ui { class PacketSpotfrm; }

namespace zr {
class Owner;
class TncLink;
class TelnetLink;
class AgwLink;
}

class PacketSpotfrm : public QWidget, private zr::SpotLinkHost {
    Q_OBJECT
public:
    explicit PacketSpotfrm(zr::Owner& owner, QWidget* parent = nullptr);
    ~PacketSpotfrm() override;

    // The link type the list shows ("" when none is chosen).
    QString listText() const;
    // The spot list is chosen for the logging window (else the band map).
    bool listChosen() const;

    void Command1_Click();   // Open Port
    void Command2_Click();   // Close Port
    void Timer1_Timer();     // one tick of the 333 ms timer

    // Ticks since the last spot was handed to the logging window.
    float LabelUpdateTimeCounter = 0;

    // The chosen type's links, for tests.
    zr::TncLink& tncLink() { return *tnc_; }
    zr::TelnetLink& telnetLink() { return *telnet_; }
    zr::AgwLink& agwLink() { return *agw_; }
    const zr::TerminalPane& terminal() const { return pane_; }
    bool timerOn() const override { return Timer1.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // SpotLinkHost
    const zr::Platform& platform() const override;
    zr::TerminalPane& pane() override { return pane_; }
    bool dxOnly() const override;
    void ForwardSpot(const QString& freq, const QString& call, const QString& line) override;
    void closePort() override { Command2_Click(); }
    void setTimerOn(bool on) override;
    void setListening(bool on) override;
    QWidget* window() override { return this; }
    void showModalUntilHidden() override;

    void LoadSpotSettings();
    void SaveSpotSettings();
    void ShowSpotHelp();
    void DisableAllSpotOptions();
    void EnableTncOptions();
    void EnableTelnetOptions();
    void EnableAgwOptions();
    void ApplySerialOptions();
    void List1_Click();
    void optionClicked();
    void Command3_Click();   // Spot Last
    void cmdDone_Click();
    bool Form_KeyDown(QKeyEvent* key);
    bool txtSent_KeyPress(QKeyEvent* key);
    void txtSent_Change();
    void Form_Activate();
    void paneChanged(zr::TerminalPane::Change change, const QString& appended);
    // Shows the pane's text in the box: the whole text, or what was
    // appended since the last time.
    void renderPane(bool whole);
    bool isType(const QString& name) const;
    QList<QRadioButton*> portButtons() const;

    zr::Owner& owner_;
    std::unique_ptr<Ui::PacketSpotfrm> ui;
    QString SpotSource;
    int LoadingOptions = 0;
    int convToHex_ = 0;
    zr::TerminalPane pane_;
    QString paneAppended_;     // appended since the box last showed the pane
    bool paneWhole_ = false;   // the box shows the whole pane again
    zr::PaneLineBreaks paneBreaks_;   // the line ends of what the box shows
    zr::DisplayTurn paneTurn_{[this] { renderPane(paneWhole_); }};
    QTimer Timer1;
    std::unique_ptr<zr::TncLink> tnc_;
    std::unique_ptr<zr::TelnetLink> telnet_;
    std::unique_ptr<zr::AgwLink> agw_;
};
