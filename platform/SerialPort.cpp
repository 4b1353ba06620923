/*
 * Converts serial settings between text and fields, tells a port's user about a lost device, and
 * maps COM numbers to device paths. The loss notice is deferred to the event loop and tied to a
 * ticket held by the port, so closing, reopening or destroying the port first cancels it.
 */
#include "platform/SerialPort.h"

#include "platform/Platform.h"

#include <QStringList>
#include <QTimer>

namespace zr {

// All four fields must be valid or nothing is returned. "4800,n,8,1.5" gives 4800, 'N', 8 and a
// stopBitsTimesTwo of 3.
std::optional<SerialSettings> SerialSettings::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toUpper();
    // The length test is needed because contains() would also accept an empty field or a run such
    // as "NE".
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return std::nullopt;
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBitsTimesTwo = 2;
    else if (stop == QLatin1String("1.5"))
        s.stopBitsTimesTwo = 3;
    else if (stop == QLatin1String("2"))
        s.stopBitsTimesTwo = 4;
    else
        return std::nullopt;
    return s;
}

QString SerialSettings::text() const
{
    // Halving works for whole stop bits, 2 giving "1" and 4 giving "2", but 3 would be cut to 1.
    const QString stop = stopBitsTimesTwo == 3 ? QStringLiteral("1.5")
                                               : QString::number(stopBitsTimesTwo / 2);
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QLatin1Char(parity)).arg(dataBits).arg(stop);
}

// lossTicket_ keeps the only lasting reference, as the timer holds a weak one. A second loss
// before the first is told replaces the ticket, so only the later one is reported.
void SerialPort::tellLost(const QString& error)
{
    auto ticket = std::make_shared<bool>(true);
    lossTicket_ = ticket;
    // The ticket goes with the port, and with an open or close before the
    // event loop runs: then nobody is told.
    QTimer::singleShot(0, [this, ticket = std::weak_ptr<bool>(ticket), error] {
        // This test comes before any use of this, which may be a destroyed port by now.
        if (ticket.expired())
            return;
        lossTicket_.reset();
        // The user may close, reopen or destroy the port from here.
        if (const auto tell = lost)
            tell(error);
    });
}

// An entry for COM3 of "ttyUSB0" gives /dev/ttyUSB0, while "./port" stays as it is. With a blank
// entry or no store, COM3 becomes /dev/ttyS2.
QString serialDeviceFor(const SettingsStore* settings, int com)
{
    if (com < 1)
        return QString();
    if (settings) {
        const QString name = settings->get(QStringLiteral("Corvane_Software"), QStringLiteral("Ports"),
                                           QStringLiteral("COM%1").arg(com))
                                 .trimmed();
        if (!name.isEmpty()) {
            // A bare name ("ttyUSB0", "pts/3") is a device under /dev, as
            // QSerialPort takes it.
            const bool path = name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./"))
                              || name.startsWith(QLatin1String("../"));
            return path ? name : QStringLiteral("/dev/") + name;
        }
    }
    return QStringLiteral("/dev/ttyS%1").arg(com - 1);
}

} // namespace zr
