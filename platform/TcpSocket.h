#pragma once
// A client TCP connection as the Telnet spot link uses it: connect starts
// and returns, the outcome arrives later as data, as an error with a Windows
// socket error number, or as the peer's close. Bytes are characters one to
// one (Latin-1).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace zr {

class TcpSocket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TcpSocket() override = default;

    virtual void close() = 0;
    virtual void connectToHost(const QString& host, quint16 port) = 0;
    // The connection is up (state 7 of the Windows socket control).
    virtual bool isConnected() const = 0;
    virtual void send(const QByteArray& bytes) = 0;
    // What has arrived and was not yet taken, at most maxTake bytes; more
    // is announced by the next dataArrived.
    virtual QByteArray takeAll() = 0;
    static constexpr int maxTake = 64 * 1024;
    // Why no connection can be made at all, in words for the operator (the
    // network module is missing: which one, and where it was looked for);
    // empty when connections can be made.
    virtual QString unavailable() const { return {}; }

Q_SIGNALS:
    void dataArrived();
    // number: the Windows socket error number of the failure (10061 refused,
    // 11001 host not found, ...).
    void failed(int number);
    // The peer ended the connection.
    void closedByPeer();
};

class SocketFactory {
public:
    virtual ~SocketFactory() = default;
    virtual std::unique_ptr<TcpSocket> create() = 0;
};

} // namespace zr
