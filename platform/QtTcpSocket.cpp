#include "platform/QtTcpSocket.h"

#include <QTimer>

namespace zr {

namespace {

// The Windows socket error of a network that is down.
constexpr int NetworkDown = 10050;

} // namespace

QtTcpSocket::QtTcpSocket()
{
    if (const NetworkModule* m = networkModule(&unavailable_))
        link_.reset(m->newTcpConnection(maxTake));
    if (link_)
        link_->setEvents({[this] { Q_EMIT dataArrived(); }, [this](int number) { Q_EMIT failed(number); },
                          [this] { Q_EMIT closedByPeer(); }});
}

QtTcpSocket::~QtTcpSocket() = default;

void QtTcpSocket::close()
{
    if (link_)
        link_->close();
}

void QtTcpSocket::connectToHost(const QString& host, quint16 port)
{
    if (link_)
        link_->connectToHost(host, port);
    else   // the outcome arrives later, as from a connection
        QTimer::singleShot(0, this, [this] { Q_EMIT failed(NetworkDown); });
}

bool QtTcpSocket::isConnected() const { return link_ && link_->isConnected(); }

void QtTcpSocket::send(const QByteArray& bytes)
{
    if (link_)
        link_->send(bytes);
}

QByteArray QtTcpSocket::takeAll() { return link_ ? link_->takeAll() : QByteArray(); }

} // namespace zr
