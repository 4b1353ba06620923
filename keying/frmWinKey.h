#pragma once
// WinKey keyer window, " WinKey Setup": the keyer's port, speed, weight,
// push-to-talk lead-in and tail, dit/dah ratio, pin 5 configuration and
// keyer mode, kept in "WK.txt" in the data folder. Loading the window reads
// that file; it does not open the keyer.

#include "keying/KeyerSettings.h"
#include "platform/Platform.h"
#include "platform/WinKey.h"

#include <QDialog>
#include <memory>

namespace Ui { class frmWinKey; }
namespace zr { class Owner; }

class frmWinKey : public QDialog {
    Q_OBJECT
public:
    explicit frmWinKey(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmWinKey() override;

    // The settings as the window and the keying state hold them, in "WK.txt" order.
    zr::WinKeySettings settings() const;
    // The path of "WK.txt" (empty when the data folder is unknown).
    QString settingsPath() const;

    // Opens the keyer on the port of the port box's last check, reporting
    // the result, and sends the settings (also after a failed open). A fault
    // box is asked for from the Open button, and opens by itself when a
    // message opens the keyer.
    void cmdOpenWinkey_Click(zr::MsgOpens opens = zr::MsgOpens::Asked);
    void cmdCloseWinkey_Click();
    // Every setting, as when each box is left, then pins and mode.
    void SendWinKeySettings();
    // Hands CwSendBuffer to the keyer a character at a time, paced on its
    // status, opening it first when it is closed. Handles window events
    // while it waits; ends when the buffer empties, the keyer closes or the
    // window unloads.
    void WKTransmit();
    // The keyer as the logging windows and the CW keyer reach it (nothing
    // while it is closed).
    zr::WinKeyer& keyer() { return *keyer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdDone_Click();
    void Command3_Click();
    void cmdStop_Click();
    void boxLeft(QObject* box);
    void focusDone();
    void selectOptions();
    // The keyer's port failed: the text is dropped, the window says "WK Not
    // Open", and the next message opens the keyer again.
    void keyerLost();

    zr::Owner& owner_;
    std::unique_ptr<Ui::frmWinKey> ui;
    std::unique_ptr<zr::WinKeyer> keyer_;
};
