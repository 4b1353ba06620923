#pragma once
// What the operator hears of a keying port whose device went away during the
// contest (a USB-serial cable pulled): one message box for the loss, the
// port's invalid-port message with the device and the fault on a line of
// their own; the port is opened again at the next message.
// While it still does not open, each message says so on the logging window's
// status line instead of in a box, so that keyboard CW, where every typed
// character is a message, shows no flood of boxes.

#include <QString>

namespace zr {

inline const QString InvalidCwPortText = QStringLiteral(
    "The port you have selected for CW keying is invalid.  Please select another or enter 0 for none.");
inline const QString InvalidCwPortTitle = QStringLiteral("Invalid port.");
inline const QString InvalidPhonePortText = QStringLiteral(
    "The port you have selected for Phone keying is invalid.  Please select another or enter 0 for none.");
inline const QString InvalidPhonePortTitle = QStringLiteral("Invalid port.");

enum class KeyingPort { Cw, Ptt };

// "Invalid port."
QString portLostTitle(KeyingPort port);
// "The port you have selected for CW keying is invalid.  Please select
// another or enter 0 for none.\n/dev/ttyUSB0: Input/output error"
QString portLostText(KeyingPort port, const QString& device, const QString& fault);
// "CW not sent: the keying port /dev/ttyUSB0 does not open (No such file or
// directory)."
QString portStillLostText(KeyingPort port, const QString& device, const QString& fault);

} // namespace zr
