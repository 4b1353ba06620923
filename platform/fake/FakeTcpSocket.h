#pragma once
// A scripted TCP connection for tests: it records what the program asks of
// it, and the test delivers data, errors and the peer's close.

#include "platform/TcpSocket.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace zr {

class FakeTcpSocket : public TcpSocket {
    Q_OBJECT
public:
    QStringList calls;       // "connect host:port", "close", "send <bytes>"
    bool connected = false;
    QByteArray waiting;

    void close() override
    {
        calls << QStringLiteral("close");
        connected = false;
    }
    void connectToHost(const QString& host, quint16 port) override
    {
        calls << QStringLiteral("connect %1:%2").arg(host).arg(port);
    }
    bool isConnected() const override { return connected; }
    void send(const QByteArray& bytes) override
    {
        calls << QStringLiteral("send ") + QString::fromLatin1(bytes);
    }
    QByteArray takeAll() override { return std::exchange(waiting, QByteArray()); }
    QString unavailableText;   // as a socket without the network module says
    QString unavailable() const override { return unavailableText; }

    // The peer's side.
    void deliver(const QByteArray& bytes)
    {
        waiting += bytes;
        Q_EMIT dataArrived();
    }
    void fail(int number) { Q_EMIT failed(number); }
    void peerCloses()
    {
        connected = false;
        Q_EMIT closedByPeer();
    }
};

// Hands out fake sockets and keeps a pointer to each for the test.
class FakeSocketFactory : public SocketFactory {
public:
    QList<QPointer<FakeTcpSocket>> made;
    std::unique_ptr<TcpSocket> create() override
    {
        auto s = std::make_unique<FakeTcpSocket>();
        made << QPointer<FakeTcpSocket>(s.get());
        return s;
    }
    FakeTcpSocket* last() const { return made.isEmpty() ? nullptr : made.last().data(); }
};

} // namespace zr
