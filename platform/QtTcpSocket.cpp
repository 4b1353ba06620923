#include "platform/QtTcpSocket.h"

#include <QTcpSocket>
#include <cerrno>

namespace zr {

int winsockErrorNumber(QAbstractSocket::SocketError error, int systemErrno)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10043;
    case QAbstractSocket::UnfinishedSocketOperationError:
        return 10036;
    case QAbstractSocket::OperationError:
        return 10057;
    default:
        return systemErrno;
    }
}

QtTcpSocket::QtTcpSocket() : socket_(new QTcpSocket(this))
{
    // A peer that sends without pause is read a bounded block at a time; the
    // rest waits in the system's buffer and TCP holds the peer back.
    socket_->setReadBufferSize(maxTake);
    connect(socket_, &QTcpSocket::readyRead, this, &TcpSocket::dataArrived);
    connect(socket_, &QTcpSocket::errorOccurred, this, &QtTcpSocket::onError);
}

QtTcpSocket::~QtTcpSocket()
{
    // No events from a connection the program has let go of.
    socket_->disconnect(this);
    socket_->abort();
}

void QtTcpSocket::onError(QAbstractSocket::SocketError error)
{
    const int systemErrno = errno;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        Q_EMIT closedByPeer();
        return;
    }
    Q_EMIT failed(winsockErrorNumber(error, systemErrno));
}

void QtTcpSocket::close() { socket_->abort(); }

void QtTcpSocket::connectToHost(const QString& host, quint16 port)
{
    socket_->abort();
    socket_->connectToHost(host, port);
}

bool QtTcpSocket::isConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void QtTcpSocket::send(const QByteArray& bytes) { socket_->write(bytes); }

QByteArray QtTcpSocket::takeAll() { return socket_->readAll(); }

} // namespace zr
