#pragma once
// The packet engine over its TCP API (AGWPE's published interface, served by
// Dire Wolf): frames of a 36-byte little-endian header (radio port, kind,
// PID, CallFrom and CallTo of 10 bytes each, data length, user) and the
// data. Host and port come from the settings store (application
// "Corvane_Software", section "Agw", keys "Host" and "Port"), by default
// 127.0.0.1:8000.
//
// Received frames wait in a queue filled as the socket delivers them; while
// MaxWaiting frames wait the socket is not read, so TCP holds the engine
// back and nothing is dropped.

#include "platform/AgwFrame.h"
#include "platform/PacketEngine.h"

#include <QByteArray>
#include <QQueue>
#include <QString>
#include <memory>

class QTcpSocket;

namespace zr {

class SettingsStore;

class AgwTcpEngine : public PacketEngine {
public:
    static constexpr int MaxWaiting = 1000;
    static constexpr int MaxFrameData = AgwMaxFrameData;
    static constexpr int RegisterWaitMs = 5000;

    AgwTcpEngine(QString host, quint16 port);
    ~AgwTcpEngine() override;

    std::int16_t AGWStartPoll(const QByteArray& ownCall, const QByteArray& appName) override;
    std::int16_t AGWPutData(const QByteArray& call, const QByteArray& data, char16_t kind) override;
    std::int16_t AGWGetData(QByteArray& call, QByteArray& data, int& kind, int& length) override;
    void AGWClose() override;
    bool connectionLost() const override;

private:
    using Frame = AgwFrame;
    bool send(char kind, const QByteArray& to, const QByteArray& data, quint8 pid = 0);
    // Moves whole frames from the socket into the queue while there is room.
    void readFrames();
    // The next whole frame received, if one is there.
    bool takeFrame(Frame& frame);
    // The length of the whole frame at the start of the bytes received, 0
    // when it is not all there yet.
    qsizetype wholeFrame();
    void loseConnection();

    QString host_;
    quint16 port_;
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray ownCall_;
    QByteArray connected_;   // the station the engine reported connected
    QByteArray received_;    // bytes taken from the socket, not yet a frame
    QQueue<Frame> waiting_;
    bool lost_ = false;
};

// The program's factory: create() is in NetworkModule.cpp, outside the
// module, and makes the engine through the module's table.
class AgwTcpEngines : public PacketEngines {
public:
    explicit AgwTcpEngines(SettingsStore* settings) : settings_(settings) {}
    std::unique_ptr<PacketEngine> create() override;

private:
    SettingsStore* settings_;
};

} // namespace zr
