#pragma once
// Voice keyer window, "Phone Wave Selections": a wave file for each of F1 to
// F9, the push-to-talk port and line, the printer-port address and the F1
// repeat pause. Loaded hidden at start-up; "Done" saves and hides it.

#include "keying/KeyerSettings.h"
#include "platform/KeyLine.h"
#include "platform/Platform.h"
#include "platform/WavePlayer.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>

class QTimer;
namespace Ui { class PhoneFrm; }
namespace zr { class Owner; }

class PhoneFrm : public QDialog {
    Q_OBJECT
public:
    explicit PhoneFrm(zr::Owner& owner, QWidget* parent = nullptr);
    ~PhoneFrm() override;

    // The settings as the controls hold them, in "wave2.txt" order.
    zr::VoiceKeyerSettings settings() const;
    // Fills the controls from the first valuesRead values of s.
    void applySettings(const zr::VoiceKeyerSettings& s, int valuesRead);

    QTimer* Timer1 = nullptr;     // end-of-playback watch, 40 ms
    QTimer* tmrRepeat = nullptr;  // F1 repeat pause

    // Keys push-to-talk and plays the wave file of F1 .. F9 (key codes 112
    // to 120; any other code does nothing). F1 arms the repeat when its
    // pause is above 0. A message still playing is cut off, PTT stays keyed.
    void FKeyPhone(int KeyCode);
    // Whether a message plays; stops it (the watch then releases PTT).
    bool isPlaying() const;
    void stopMessage();
    // Releases every PTT line keyed and closes the PTT port.
    void closePort();
    // Stops the message and releases every PTT line at once.
    void releaseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();   // Done
    void Command11_Click();  // Test: the F1 message
    void browse(int key);    // Browse for F1 .. F9
    void Timer1_Timer();
    void tmrRepeat_Timer();
    // (Re)opens the PTT port named by Text10 (0 or less: nothing). A port
    // that does not open beeps, says so and shows this window modally; the
    // box is asked for when the operator named the port, and opens by itself
    // when a message opens the port.
    void PhoneSetup(zr::MsgOpens opens = zr::MsgOpens::Asked);
    std::optional<int> pttPort() const;   // Text10 above 0, else none
    bool keySerial(bool down);
    bool keyPrinter(bool down);
    // The PTT port closed itself (its device went away): the message stops,
    // every line is released and the operator told, once, naming the device
    // and the fault; the next message opens the port again. While it does
    // not open, messages play without PTT and the logging window's status
    // line says so.
    void pttLost(const QString& fault);
    // Opens the PTT port again for a message after its device went away.
    void reopenLost();
    // Closes the WinKey keyer and the CW keying port, then (re)opens COM port
    // as the PTT port, both lines off.
    bool openPttPort(int port, QString& error);

    zr::Owner& owner_;
    std::unique_ptr<Ui::PhoneFrm> ui;
    std::unique_ptr<zr::WavePlayer> MMControl1;
    std::unique_ptr<zr::KeyLines> CommPhone;
    // What is keyed now, so that every line can be released whatever the
    // boxes say by then.
    std::optional<zr::KeyLineId> serialKeyed_;
    std::optional<std::uint16_t> printerKeyed_;   // base address
    bool pttOpen_ = false;   // the PTT port was opened and nobody closed it since
    int openedPort_ = 0;     // the COM number opened last
    int lostPort_ = 0;       // the port whose device went away, not opened since; 0: none
};

namespace zr {
// Reads "wave2.txt" from the working folder into the voice keyer window
// (loading it hidden). A missing or damaged file shows "Error opening file";
// values read before the fault stay. Returns whether all were read.
bool LoadPhoneSettings(Owner& owner);
}
