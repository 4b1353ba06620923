#pragma once
// What the logging windows and the keyers share about sending.

#include <QString>
#include <cstdint>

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
};

} // namespace zr
