/*
 * Builds the operator's texts for a lost keying port from the port kind, the device name and the
 * fault, first cutting the device from the fault so that both message forms can place it
 * themselves.
 */
#include "keying/PortLoss.h"

namespace zr {

namespace {

// The serial layer's faults begin with the device ("/dev/ttyUSB0: ..."); the
// texts name it once.
QString faultAlone(const QString& device, const QString& fault)
{
    const QString prefix = device + QStringLiteral(": ");
    const QString alone = fault.startsWith(prefix) ? fault.mid(prefix.size()) : fault;
    return alone.trimmed();
}

} // namespace

QString portLostTitle(KeyingPort port)
{
    return port == KeyingPort::Cw ? InvalidCwPortTitle : InvalidPhonePortTitle;
}

QString portLostText(KeyingPort port, const QString& device, const QString& fault)
{
    const QString why = faultAlone(device, fault);
    // With no fault text the line ends at the device, without a dangling colon.
    return (port == KeyingPort::Cw ? InvalidCwPortText : InvalidPhonePortText) + QLatin1Char('\n') + device
           + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

QString portStillLostText(KeyingPort port, const QString& device, const QString& fault)
{
    const QString why = faultAlone(device, fault);
    const QString opens = why.isEmpty() ? QStringLiteral("does not open")
                                        : QStringLiteral("does not open (%1)").arg(why);
    // Passing both values to one arg call fills them in a single pass, so a "%1" or "%2" inside
    // the device or fault text is not replaced.
    return port == KeyingPort::Cw ? QStringLiteral("CW not sent: the keying port %1 %2.").arg(device, opens)
                                  : QStringLiteral("No push-to-talk: the port %1 %2.").arg(device, opens);
}

} // namespace zr
