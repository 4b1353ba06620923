#pragma once
// CW keyer window, "CW String Selections": the function-key messages, the
// keying interface and its ports, speed, word space, repeat pause, timing
// method and the echo on the logging window. It is loaded hidden at start-up
// and "Done" only hides it, so its controls are the live keyer settings.

#include "keying/CwSender.h"
#include "keying/KeyerSettings.h"

#include <QDialog>
#include <memory>

class QTimer;
namespace Ui { class CWFrm; }
namespace zr { class Owner; }

class CWFrm : public QDialog, public zr::CwKeyerControls {
    Q_OBJECT
public:
    explicit CWFrm(zr::Owner& owner, QWidget* parent = nullptr);
    ~CWFrm() override;

    // The settings as the controls hold them, in "cw.txt" order.
    zr::CwKeyerSettings settings() const;
    // Fills the controls from the first valuesRead values of s; the keying
    // interface and its option are set only from a complete set.
    void applySettings(const zr::CwKeyerSettings& s, int valuesRead);

    // Speed plus / minus one WPM ("Faster", "Slower", the logging window's arrows).
    void UpDown1_UpClick();
    void UpDown1_DownClick();

    // The F1 repeat timer; its interval is the repeat pause.
    QTimer* tmrRepeat = nullptr;

    // Sending (CwSender): a function key's message, the send loop, one
    // character, the keying port.
    zr::CwSender& sender() { return *sender_; }
    void FKeyCW(int keyCode) { sender_->FKeyCW(keyCode); }
    void LoopThroughCWBuffer() { sender_->LoopThroughCWBuffer(); }
    // The speed box's text ("13").
    QString speedText() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();          // Done
    void optionChosen(int cwInterface);
    void chooseInterfaceOption(int cwInterface);
    void cmdConfWinkey_Click();
    void boxLeft(QObject* box);
    void txtSpace_Change();
    void Text11_Change();
    void tmrRepeat_Timer();
    void Command4_Click();          // Test: the F9 message
    void Command7_Click();          // Send Code Practice
    void timingChosen();
    void optLoop_Click();
    void txtLoop_Change();
    void stepLoopCount(bool faster);

    // What the sender reads of the controls.
    QString message(int keyCode) const override;
    QString repeatSecondsText() const override;
    QString wordSpaceText() const override;
    QString portText() const override;
    QString printerAddressText() const override;
    zr::CwTiming timing() const override;
    bool echo() const override;
    void startRepeat() override;
    void showForPortChoice() override;

    zr::Owner& owner_;
    std::unique_ptr<Ui::CWFrm> ui;
    std::unique_ptr<zr::CwSender> sender_;
};

namespace zr {
// Reads "cw.txt" from the working folder into the CW keyer window (loading
// it hidden). A missing or damaged file is reported; values read before the
// fault stay, the rest keep their defaults. Returns whether all were read.
bool LoadCwSettings(Owner& owner);
}
