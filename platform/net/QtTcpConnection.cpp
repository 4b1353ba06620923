// The network module (libzrnet.so): the program's TCP connections and the
// packet engine's, on Qt's network stack, which the program itself does not
// link (platform/NetworkModule.h).
#include "platform/AgwTcpEngine.h"
#include "platform/NetworkModule.h"

#include <QTcpSocket>
#include <cerrno>
#include <memory>

namespace zr {

namespace {

// The Windows socket error number that names the same failure; errors with
// no counterpart give the system's error number.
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

class QtTcpConnection : public TcpConnection {
public:
    explicit QtTcpConnection(qint64 maxTake) : socket_(std::make_unique<QTcpSocket>())
    {
        // A peer that sends without pause is read a bounded block at a time;
        // the rest waits in the system's buffer and TCP holds the peer back.
        socket_->setReadBufferSize(maxTake);
        QObject::connect(socket_.get(), &QTcpSocket::readyRead, socket_.get(), [this] {
            if (events_.dataArrived)
                events_.dataArrived();
        });
        QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, socket_.get(),
                         [this](QAbstractSocket::SocketError e) { onError(e); });
    }
    ~QtTcpConnection() override
    {
        // No events from a connection the program has let go of.
        socket_->disconnect();
        socket_->abort();
    }
    void setEvents(Events events) override { events_ = std::move(events); }
    void close() override { socket_->abort(); }
    void connectToHost(const QString& host, quint16 port) override
    {
        socket_->abort();
        socket_->connectToHost(host, port);
    }
    bool isConnected() const override { return socket_->state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes) override { socket_->write(bytes); }
    QByteArray takeAll() override { return socket_->readAll(); }

private:
    void onError(QAbstractSocket::SocketError error)
    {
        const int systemErrno = errno;
        if (error == QAbstractSocket::RemoteHostClosedError) {
            if (events_.closedByPeer)
                events_.closedByPeer();
            return;
        }
        if (events_.failed)
            events_.failed(winsockErrorNumber(error, systemErrno));
    }

    std::unique_ptr<QTcpSocket> socket_;
    Events events_;
};

TcpConnection* newTcpConnection(qint64 maxTake) { return new QtTcpConnection(maxTake); }

PacketEngine* newPacketEngine(const QString& host, quint16 port) { return new AgwTcpEngine(host, port); }

} // namespace

} // namespace zr

extern "C" Q_DECL_EXPORT const zr::NetworkModule* zr_networkModule()
{
    static const zr::NetworkModule table{zr::newTcpConnection, zr::newPacketEngine};
    return &table;
}
