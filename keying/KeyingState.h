#pragma once
// What the logging windows and the keyers share about sending.

#include <QString>
#include <cstdint>
#include <functional>

namespace zr {

struct KeyingState {
    QString CwSendBuffer;
    int CwSending = 0;
    int CwInterface = 0;   // 0 none, 1 RTS line, 2 DTR line, 3 printer port, 5 WinKey
    int KeyboardCwMode = 0;
    int CwRepeatOn = 0;
    int PhoneRepeatOn = 0;
    QString KeyingCall;
    QString KeyingRstSent;
    QString KeyingCounty;
    QString KeyingNumber;
    int WinKeyOpen = 0;
    std::int32_t WinKeyStatus = 0;
    // The WinKey window's own settings, kept for the whole run.
    int WinKeyComPort = 0;     // serial port number of the keyer; 0 until set
    int WinKeyPinConfig = 6;   // pin 5: 8, 4, 6 or 5
    int WinKeyMode = 0;        // keyer mode: 0, 16, 32 or 48
    // Delay loops per 60 ms of the loop timing method.
    double CwLoopCount = 0;

    // The running logging window as the CW keyer reaches it: its call box
    // text, its logging step (as Enter), its status line. Set by the owner;
    // empty ones do nothing.
    std::function<QString()> activeCallText;
    std::function<void()> activeMains;
    std::function<void(const QString&)> activeStatus;

    // The WinKey keyer, set by its window: hands CwSendBuffer to the keyer;
    // empties its buffer; its status (above 0 while it sends); takes back
    // the last character queued; sets its speed.
    std::function<void()> WKTransmit;
    std::function<void()> wk_clearbuf;
    std::function<std::int32_t()> wk_getstatus;
    std::function<void()> wk_backspace;
    std::function<void(int)> wk_wpm;
    // Closes the WinKey keyer (the voice keyer opening its PTT port).
    std::function<void()> cmdCloseWinkey_Click;

    // The voice keyer, set by its window: plays the message of F1 to F9
    // (key codes 112 to 120) with push-to-talk; whether a message plays;
    // stops it; closes its push-to-talk port (the CW keying port and the
    // push-to-talk port are never open together).
    std::function<void(int)> FKeyPhone;
    std::function<bool()> phonePlaying;
    std::function<void()> stopPhone;
    std::function<void()> closePhonePort;
};

} // namespace zr
