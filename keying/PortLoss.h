#pragma once
// What the operator hears of a keying port whose device went away during the
// contest (a USB-serial cable pulled): one message box for the loss, naming
// the device and the fault; the port is opened again at the next message.
// While it still does not open, each message says so on the logging window's
// status line instead of in a box, so that keyboard CW, where every typed
// character is a message, shows no flood of boxes.

#include <QString>

namespace zr {

enum class KeyingPort { Cw, Ptt };

QString portLostTitle(KeyingPort port);
// "The CW keying port /dev/ttyUSB0 was lost: Input/output error. It will be
// opened again at the next message."
QString portLostText(KeyingPort port, const QString& device, const QString& fault);
// "CW not sent: the keying port /dev/ttyUSB0 does not open (No such file or
// directory)."
QString portStillLostText(KeyingPort port, const QString& device, const QString& fault);

} // namespace zr
