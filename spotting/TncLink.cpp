#include "spotting/TncLink.h"

#include "platform/Platform.h"
#include "platform/SerialPort.h"

#include <QWidget>

namespace zr {

namespace {
const QString Crlf2 = QStringLiteral("\r\n\r\n");
}

QString TncFields::TncSettings() const
{
    QString baud = TncBaud;
    while (baud.endsWith(QLatin1Char(' ')))
        baud.chop(1);
    return baud + QLatin1Char(',') + TncParity + QLatin1Char(',') + TncDataBits + QLatin1Char(',')
           + TncStopBits;
}

TncLink::TncLink(SpotLinkHost& host) : host_(host) {}

TncLink::~TncLink() = default;

bool TncLink::portOpen() const { return port_ && port_->isOpen(); }

void TncLink::open()
{
    if (!port_) {
        if (SerialPorts* ports = host_.platform().serialPorts)
            port_ = ports->create();
        if (!port_) {
            failed();
            return;
        }
        // The TNC's cable pulled: the window shows the link closed, as Close
        // Port does, and Open Port reopens it once the device is back.
        port_->lost = [this](const QString&) { host_.closePort(); };
    }
    if (port_->isOpen())
        port_->close();
    port_->setPortNumber(fields.TncPort);
    if (!port_->setSettings(fields.TncSettings())) {
        failed();
        return;
    }
    // With RTS/CTS the driver drives RTS: it is on while the port is open.
    const bool rtsCts = fields.TncHandshake == 3 || fields.TncHandshake == 4;
    switch (fields.TncHandshake) {
    case 1: port_->setHandshaking(SerialHandshake::None); break;
    case 2: port_->setHandshaking(SerialHandshake::XonXoff); break;
    case 3: port_->setHandshaking(SerialHandshake::RtsCts); break;
    case 4: port_->setHandshaking(SerialHandshake::RtsCtsXonXoff); break;
    default: break;   // none chosen: as it was
    }
    if (!port_->open()) {
        failed();
        return;
    }
    // The lines switch once the port is open. A device without modem lines
    // (a pty, as software TNCs offer) refuses the switch; the link still
    // works.
    port_->setDtr(false);
    if (!rtsCts)
        port_->setRts(false);
    if (fields.TncPower.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0 && !rtsCts)
        port_->setRts(true);
    else if (fields.TncPower.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        port_->setDtr(true);
    if (port_->isOpen())
        host_.setTimerOn(true);
    host_.pane().append(QStringLiteral("** TNC Serial Port Open **") + Crlf2);
}

void TncLink::failed()
{
    const Platform& p = host_.platform();
    if (p.beeper)
        p.beeper->beep();
    host_.pane().append(QStringLiteral("** Unable to open TNC Serial Port **") + Crlf2);
    if (p.dialogs)
        p.dialogs->unaskedMessage(
            host_.window(),
            QStringLiteral(
                "The comm port that you selected for DX Spotting is either in use, invalid or the "
                "settings that you have selected are invalid.  Please select another combination "
                "or choose None for your DX Spot selection."),
            QStringLiteral("Invalid Comm Settings."), MsgButtons::Ok, MsgIcon::Critical);
    // A failure while the window restores the saved link: the operator sees
    // the window first.
    if (!host_.window()->isVisible())
        host_.showModalUntilHidden();
    host_.closePort();
    host_.setTimerOn(false);
}

void TncLink::send(const QString& line)
{
    if (portOpen())
        port_->write((line + QLatin1Char('\r')).toLatin1());
}

bool TncLink::sendChar(char c)
{
    return portOpen() && port_->write(QByteArray(1, c));
}

void TncLink::poll()
{
    if (!portOpen())
        return;
    // A backlog is handled first; meanwhile the port's input waits.
    if (lines.waiting() < SerialPort::maxInput)
        lines.add(QString::fromLatin1(port_->readAll()));
    if (lines.waiting() > 0)
        pacer_.start();
}

bool TncLink::handleLines()
{
    return lines.handle(LinesPerTurn, host_.pane(), host_.dxOnly(),
                        [this](const QString& freq, const QString& call, const QString& line) {
                            host_.ForwardSpot(freq, call, line);
                        });
}

void TncLink::close()
{
    pacer_.stop();
    if (portOpen())
        port_->close();
}

} // namespace zr
