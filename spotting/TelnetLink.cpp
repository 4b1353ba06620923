#include "spotting/TelnetLink.h"

#include "platform/Platform.h"
#include "spotting/SpotSettings.h"

namespace zr {

namespace {
const QString Crlf2 = QStringLiteral("\r\n\r\n");
}

TelnetLink::TelnetLink(SpotLinkHost& host) : host_(host)
{
    if (SocketFactory* f = host_.platform().sockets)
        socket_ = f->create();
    if (!socket_)
        return;
    QObject::connect(socket_.get(), &TcpSocket::dataArrived, [this] { pacer_.start(); });
    QObject::connect(socket_.get(), &TcpSocket::failed, [this](int n) { error(n); });
    QObject::connect(socket_.get(), &TcpSocket::closedByPeer, [this] { peerClosed(); });
}

TelnetLink::~TelnetLink() = default;

bool TelnetLink::connected() const { return socket_ && socket_->isConnected(); }

void TelnetLink::open()
{
    if (!socket_)
        return;
    drop();
    // A port that is no whole number from 1 to 65535 connects nothing.
    const auto port = telnetPortNumber(portText);
    if (!port)
        return;
    socket_->connectToHost(host, *port);
    host_.pane().replace(QStringLiteral("Attempting connection to: ") + host + QLatin1Char(':')
                         + QString::number(*port) + Crlf2);
    // The timer's ticks do nothing for this link but the band-map refresh.
    host_.setTimerOn(true);
}

void TelnetLink::send(const QString& line)
{
    if (connected()) {
        socket_->send((line + QStringLiteral("\r\n")).toLatin1());
        return;
    }
    host_.pane().append(QStringLiteral(
                            "**  Connection not yet established.  Please wait a moment and try again.")
                        + Crlf2);
    host_.pane().trim();
}

void TelnetLink::close()
{
    if (socket_)
        drop();
}

void TelnetLink::drop()
{
    socket_->close();
    pacer_.stop();
    lines_.clear();
    peerGone_ = false;
}

bool TelnetLink::handleInput()
{
    bool took = false;
    if (lines_.waiting() < TcpSocket::maxTake) {
        const QByteArray block = socket_->takeAll();
        lines_.add(QString::fromLatin1(block));
        took = !block.isEmpty();
    }
    TerminalPane& pane = host_.pane();
    const bool dxOnly = host_.dxOnly();
    const bool more = lines_.handle(LinesPerTurn, pane, dxOnly,
                                    [this](const QString& freq, const QString& call,
                                           const QString& line) {
                                        host_.ForwardSpot(freq, call, line);
                                    });
    if (more || took)
        return true;
    // Nothing more for now: the start of an unfinished line shows (a login
    // prompt has no line end).
    lines_.showRest(pane, dxOnly);
    if (peerGone_) {
        drop();
        host_.closePort();
    }
    return false;
}

void TelnetLink::error(int number)
{
    QString text = socketErrorText(number);
    // A network that is down because the network module is missing: which
    // module, and where it was looked for.
    if (const QString why = socket_->unavailable(); !why.isEmpty())
        text += Crlf2 + why;
    drop();
    host_.pane().append(text);
    host_.closePort();
    host_.pane().trim();
    if (Beeper* b = host_.platform().beeper)
        b->beep();
}

void TelnetLink::peerClosed()
{
    // The cluster has ended the session: what it sent before is handled,
    // then the link closes as Close Port does.
    peerGone_ = true;
    pacer_.start();
}

} // namespace zr
