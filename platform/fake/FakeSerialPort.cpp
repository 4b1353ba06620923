#include "platform/fake/FakeSerialPort.h"

#include "platform/fake/FakePlatform.h"

namespace zr {

class FakeSerialPort : public SerialPort {
public:
    explicit FakeSerialPort(FakeSerialPorts& ports) : ports_(ports) {}
    ~FakeSerialPort() override { close(); }

    void setPortNumber(int com) override
    {
        if (!peer_)
            com_ = com;
    }
    int portNumber() const override { return com_; }
    bool setSettings(const QString& text) override
    {
        const auto parsed = SerialSettings::parse(text);
        if (!parsed || peer_)
            return false;
        settings_ = *parsed;
        return true;
    }
    QString settings() const override { return settings_.text(); }
    void setHandshaking(SerialHandshake mode) override { handshake_ = mode; }

    bool open(QString* error) override
    {
        if (peer_ || com_ < 1) {
            if (error)
                *error = peer_ ? QStringLiteral("Port already open")
                               : QStringLiteral("Invalid port number");
            return false;
        }
        auto p = ports_.peer(com_);
        if (!p->openError.isEmpty() || p->open) {
            if (error)
                *error = p->open ? QStringLiteral("Port busy") : p->openError;
            return false;
        }
        peer_ = p;
        p->open = true;
        ++p->opens;
        p->settings = settings_.text();
        p->handshake = handshake_;
        return true;
    }
    void close() override
    {
        if (!peer_)
            return;
        peer_->open = false;
        ++peer_->closes;
        peer_.reset();
    }
    bool isOpen() const override { return peer_ != nullptr; }

    bool setDtr(bool on) override { return setLine('D', on); }
    bool setRts(bool on) override { return setLine('R', on); }

    bool write(const QByteArray& bytes) override
    {
        if (!peer_ || peer_->failWrites)
            return false;
        peer_->written += bytes;
        peer_->writes.append(bytes);
        peer_->writeTimes.append(ports_.clock_ ? ports_.clock_->monotonicMs() : 0);
        if (peer_->reply)
            peer_->input += peer_->reply(bytes);
        return true;
    }
    QByteArray readAll() override
    {
        if (!peer_)
            return QByteArray();
        const QByteArray out = peer_->input.left(maxInput);
        peer_->input.remove(0, out.size());
        return out;
    }
    qint64 bytesToWrite() const override { return peer_ ? peer_->pendingOut : 0; }
    bool waitForInput(int ms) override
    {
        if (!peer_)
            return false;
        if (peer_->input.isEmpty() && ports_.clock_ && ms > 0)
            ports_.clock_->advanceMs(ms);
        return !peer_->input.isEmpty();
    }
    bool waitForSent(int) override { return peer_ != nullptr; }

private:
    bool setLine(char line, bool on)
    {
        if (!peer_ || peer_->refuseLines)
            return false;
        (line == 'D' ? peer_->dtr : peer_->rts) = on;
        peer_->lineChanges.append({ports_.clock_ ? ports_.clock_->monotonicMs() : 0, line, on});
        return true;
    }

    FakeSerialPorts& ports_;
    int com_ = 1;
    SerialSettings settings_;
    SerialHandshake handshake_ = SerialHandshake::None;
    std::shared_ptr<FakeSerialPeer> peer_;
};

std::unique_ptr<SerialPort> FakeSerialPorts::create()
{
    ++created;
    return std::make_unique<FakeSerialPort>(*this);
}

std::shared_ptr<FakeSerialPeer> FakeSerialPorts::peer(int com)
{
    auto& p = peers_[com];
    if (!p)
        p = std::make_shared<FakeSerialPeer>();
    return p;
}

} // namespace zr
