#pragma once
// The real TCP connection: a QTcpSocket in the network module
// (platform/NetworkModule.h), made when the socket is. Without the module,
// every connection fails as on a network that is down (10050), and
// unavailable() says which module is missing and where it was looked for.

#include "platform/NetworkModule.h"
#include "platform/TcpSocket.h"

#include <memory>

namespace zr {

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
    QString unavailable() const override { return unavailable_; }

private:
    std::unique_ptr<TcpConnection> link_;
    QString unavailable_;
};

class QtSocketFactory : public SocketFactory {
public:
    std::unique_ptr<TcpSocket> create() override { return std::make_unique<QtTcpSocket>(); }
};

} // namespace zr
