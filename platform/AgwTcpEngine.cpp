#include "platform/AgwTcpEngine.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace zr {

namespace {

constexpr int CloseWaitMs = 1000;

bool sameCall(const QByteArray& a, const QByteArray& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

AgwTcpEngine::AgwTcpEngine(QString host, quint16 port) : host_(std::move(host)), port_(port) {}

AgwTcpEngine::~AgwTcpEngine()
{
    if (socket_)
        socket_->abort();
}

std::int16_t AgwTcpEngine::AGWStartPoll(const QByteArray& ownCall, const QByteArray& /*appName*/)
{
    if (ownCall.isEmpty() || ownCall.size() > MaxCall)
        return 0;   // the engine would register a cut call
    if (socket_)
        socket_->abort();
    waiting_.clear();
    received_.clear();
    connected_.clear();
    lost_ = false;
    ownCall_ = ownCall;
    socket_ = std::make_unique<QTcpSocket>();
    // A whole frame of the largest size fits; beyond that TCP holds back.
    socket_->setReadBufferSize(AgwHeaderSize + MaxFrameData + 1024);

    QElapsedTimer waited;
    waited.start();
    socket_->connectToHost(host_, port_);
    if (!socket_->waitForConnected(RegisterWaitMs) || !send('X', {}, {})) {
        socket_->abort();
        return 0;
    }
    // The engine answers the registration with an 'X' frame whose data is
    // 1 when the call was accepted; anything arriving meanwhile is kept.
    for (;;) {
        Frame f;
        while (takeFrame(f)) {
            if (f.kind == 'X') {
                if (f.data.startsWith('\x01') && send('m', {}, {}))
                    return 1;
                socket_->abort();
                return 0;
            }
            // An engine that sends a full queue before it answers is broken;
            // reading on would hold its flood in memory.
            if (waiting_.size() >= MaxWaiting) {
                socket_->abort();
                return 0;
            }
            waiting_.enqueue(f);
        }
        const qint64 left = RegisterWaitMs - waited.elapsed();
        if (lost_ || left <= 0 || !socket_->waitForReadyRead(int(left))) {
            socket_->abort();
            return 0;
        }
    }
}

std::int16_t AgwTcpEngine::AGWPutData(const QByteArray& call, const QByteArray& data, char16_t kind)
{
    if (kind == u'P')
        return 1;   // connecting is the engine's business; nothing to log in to
    if (call.size() > MaxCall)
        return 0;
    switch (kind) {
    case u'c':
        return send('C', call, {});
    case u'D':
        return send('D', call, data, 0xF0);
    default:
        return kind < 0x80 ? send(char(kind), call, data) : 0;
    }
}

std::int16_t AgwTcpEngine::AGWGetData(QByteArray& call, QByteArray& data, int& kind, int& length)
{
    for (;;) {
        readFrames();
        if (waiting_.isEmpty())
            return 0;
        Frame f = waiting_.dequeue();
        // The monitor's copies of what goes between us and the connected
        // station repeat its data frames; they are not passed on.
        if (!connected_.isEmpty() && (f.kind == 'I' || f.kind == 'S' || f.kind == 'T')
            && (sameCall(f.from, connected_) || sameCall(f.to, connected_)))
            continue;
        if (f.kind == 'C') {
            f.kind = 'c';
            if (connected_.isEmpty())
                connected_ = f.from;
        } else if (f.kind == 'd' && sameCall(f.from, connected_)) {
            connected_.clear();
        }
        call = f.from;
        data = f.data;
        kind = quint8(f.kind);
        length = int(f.data.size());
        return 1;
    }
}

void AgwTcpEngine::AGWClose()
{
    if (!socket_)
        return;
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        send('x', {}, {});
        socket_->disconnectFromHost();
        if (socket_->state() != QAbstractSocket::UnconnectedState)
            socket_->waitForDisconnected(CloseWaitMs);
    }
    socket_->abort();
    socket_.reset();
    waiting_.clear();
    received_.clear();
    connected_.clear();
}

bool AgwTcpEngine::connectionLost() const
{
    if (!socket_)
        return false;
    if (!waiting_.isEmpty())
        return false;   // what came before the end is still handed on
    if (lost_)
        return true;
    if (socket_->state() == QAbstractSocket::ConnectedState || socket_->bytesAvailable() > 0)
        return false;
    // Gone: lost once no whole frame is left among the bytes received.
    return agwFrameSize(received_) <= 0;
}

bool AgwTcpEngine::send(char kind, const QByteArray& to, const QByteArray& data, quint8 pid)
{
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    const QByteArray frame = encodeAgwFrame(kind, ownCall_, to, data, pid);
    if (socket_->write(frame) != frame.size())
        return false;
    socket_->flush();
    return true;
}

void AgwTcpEngine::readFrames()
{
    Frame f;
    while (waiting_.size() < MaxWaiting && takeFrame(f))
        waiting_.enqueue(f);
}

qsizetype AgwTcpEngine::wholeFrame()
{
    if (lost_)
        return 0;
    const qsizetype size = agwFrameSize(received_);
    if (size < 0) {
        loseConnection();
        return 0;
    }
    return size;
}

bool AgwTcpEngine::takeFrame(Frame& frame)
{
    if (!socket_ || lost_)
        return false;
    qsizetype size = wholeFrame();
    if (size == 0 && !lost_) {
        // readAll also lets the socket read again once its bounded buffer
        // has been full.
        received_ += socket_->readAll();
        size = wholeFrame();
    }
    if (size == 0)
        return false;
    frame = decodeAgwFrame(QByteArrayView(received_).first(size), MaxData);
    received_.remove(0, size);
    return true;
}

void AgwTcpEngine::loseConnection()
{
    lost_ = true;
    socket_->abort();
}

} // namespace zr
