#pragma once
// The real TCP connection on QTcpSocket.

#include "platform/TcpSocket.h"

#include <QAbstractSocket>

class QTcpSocket;

namespace zr {

// The Windows socket error number that names the same failure; errors with
// no counterpart give the system's error number.
int winsockErrorNumber(QAbstractSocket::SocketError error, int systemErrno);

class QtTcpSocket : public TcpSocket {
    Q_OBJECT
public:
    QtTcpSocket();
    ~QtTcpSocket() override;
    void close() override;
    void connectToHost(const QString& host, quint16 port) override;
    bool isConnected() const override;
    void send(const QByteArray& bytes) override;
    QByteArray takeAll() override;

private:
    void onError(QAbstractSocket::SocketError error);
    QTcpSocket* socket_;
};

class QtSocketFactory : public SocketFactory {
public:
    std::unique_ptr<TcpSocket> create() override { return std::make_unique<QtTcpSocket>(); }
};

} // namespace zr
