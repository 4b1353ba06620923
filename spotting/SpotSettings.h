#pragma once
// The spotting window's settings file "PackSpot.txt" (working folder, one
// value a line in the sequential text format), its help texts, and the small
// rules of its boxes. No widgets here.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zr {

inline const QString SpotSettingsFile = QStringLiteral("PackSpot.txt");

// The link types as the list shows them.
inline const QString SpotNone = QStringLiteral("None");
inline const QString SpotTnc = QStringLiteral("TNC");
inline const QString SpotTelnet = QStringLiteral("Telnet");
inline const QString SpotAgw = QStringLiteral("AGW Packet Engine");

// The packet-engine help's line naming where the engine is had.
inline const QString AgwDownloadLine = QStringLiteral(
    "- Download the freely available software from the AGW Packet Engine website "
    "(www.sv2agw.com); on Linux, Debian's direwolf package serves the same interface.");

// The fourteen values of "PackSpot.txt", in file order.
struct SpotSettings {
    QString TncBaud;          // "1200" .. "19200" or empty
    QString TncParity;        // "O", "N", "E" or empty
    QString TncDataBits;      // "7", "8" or empty
    QString TncStopBits;      // "1", "2" or empty
    int TncPort = 0;          // 1 to 10; 0 none
    QString TncPower;         // "N", "R", "D" or empty
    QString SpotSource;       // a link type, empty until chosen
    int convToHex = 0;        // 0 or 1; kept, no effect
    int TncHandshake = 0;     // 1 to 4; 0 none
    int dxOnly = 0;           // 0 or 1; written, not used on loading
    bool listChosen = false;  // the spot list (else the band map)
    QString hex;              // the TNC command-mode character as hex digits
    QString telnetPort;
    QString telnetHost;
};
constexpr int SpotSettingsValues = 14;

// Reads values in file order into s and returns how many were read: the
// reading stops at a missing value, a port or a handshaking that is no number
// or outside 0 to 10 and 0 to 4, or a list choice that is no Boolean. Lines 8
// and 10 take any value; one other than 0 or 1 leaves 0.
int readSpotSettings(const QByteArray& data, SpotSettings& s);
QByteArray writeSpotSettings(const SpotSettings& s);

// The help blocks the pane shows for a list text ("" for anything unknown).
QString spotHelpText(const QString& type);

// The text shown for a socket error number.
QString socketErrorText(int number);

// A TCP port typed in the port box: a whole number from 1 to 65535, blanks
// around it allowed; nothing otherwise.
std::optional<quint16> telnetPortNumber(const QString& text);

// The TNC command-mode character from the hex box ("03" gives code 3);
// nothing when the box holds no hexadecimal number of one byte.
std::optional<char> commandModeChar(const QString& hexText);

// Type names compare ignoring letter case; an empty type counts as "None".
bool isSpotType(const QString& type, const QString& name);

} // namespace zr
