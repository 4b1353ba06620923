#pragma once
// The network side of the platform lives in a module of its own beside the
// program (libzrnet.so), which the program loads at its first connection, so
// that it starts without Qt's network stack. The module exports one
// function,
//   extern "C" const zr::NetworkModule* zr_networkModule();
// whose table makes the connections. No QObject crosses: the program's
// TcpSocket (QtTcpSocket) wraps the module's plain connection.

#include "platform/PacketEngine.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace zr {

// A client TCP connection, as TcpSocket describes it; its events come from
// the event loop of the thread that made it.
class TcpConnection {
public:
    struct Events {
        std::function<void()> dataArrived;
        std::function<void(int)> failed;   // a Windows socket error number
        std::function<void()> closedByPeer;
    };
    virtual ~TcpConnection() = default;
    virtual void setEvents(Events events) = 0;
    virtual void close() = 0;
    virtual void connectToHost(const QString& host, quint16 port) = 0;
    virtual bool isConnected() const = 0;
    virtual void send(const QByteArray& bytes) = 0;
    // At most maxTake bytes, as the connection was made with.
    virtual QByteArray takeAll() = 0;
};

struct NetworkModule {
    TcpConnection* (*newTcpConnection)(qint64 maxTake);
    PacketEngine* (*newPacketEngine)(const QString& host, quint16 port);
};

// The module's table, loaded at the first call from the program's own
// folder (or the library folder of an installed copy); null when it cannot
// be loaded, said once on standard error, with why in unavailable.
const NetworkModule* networkModule(QString* unavailable = nullptr);

} // namespace zr
