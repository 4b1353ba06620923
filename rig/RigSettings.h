#pragma once
// "RigCntrl.txt": the rig window's settings, fourteen values one a line.

#include <QByteArray>
#include <QString>

namespace zr {

struct RigSettings {
    QString RigBaud;          // exactly 5 characters, blank-padded
    QString RigParity;        // "O", "N", "E"
    QString RigDataBits;      // "7", "8"
    QString RigStopBits;      // "1", "2"
    QString RigModeRequest;
    QString RigFreqRequest;
    QString CommSettings;     // "4800,N,8,2"
    int RigComPort = 0;       // 1 to 10; 0 before any was chosen
    QString RigPower;         // "N", "R", "D"
    QString RigPollRate;      // "F", "M", "S", "R"
    QString RigType;
    int ConvertToHex = 0;     // 0 or 1
    int UseFrequency = 0;     // 0 or 1
    int ModeSource = 1;       // 1 rig, 2 frequency, 3 none
};

// The baud text padded or cut to 5 characters.
QString padBaud(const QString& baud);

// Reads the file's values into s in order, stopping at the first that does
// not read (the file ends, or a number line is not a number in range); the
// values before it are taken. Returns the count of values read (14: all).
int readRigSettings(const QByteArray& fileBytes, RigSettings& s);

// The file's bytes.
QByteArray writeRigSettings(const RigSettings& s);

} // namespace zr
