/*
 * Simulates serial ports in memory. A port from create() enters itself in its factory's list, and
 * a successful open() attaches it to the shared peer of its COM number. While attached, its writes
 * and line changes are recorded in that peer and its reads drain the peer's input, with times
 * taken from the factory's fake clock. close() and hangUp() detach the port but leave the peer in
 * the factory's map, so a test can script it before an open and inspect it after a close.
 */
#include "platform/fake/FakeSerialPort.h"

#include "platform/fake/FakePlatform.h"

namespace zr {

class FakeSerialPort : public SerialPort {
public:
    // The port keeps a reference to the factory, so the factory must outlive its ports.
    explicit FakeSerialPort(FakeSerialPorts& ports) : ports_(ports) { ports_.ports_.append(this); }
    ~FakeSerialPort() override
    {
        // A port destroyed while open still clears the peer's open flag and counts as a close.
        close();
        ports_.ports_.removeOne(this);
    }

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
        ++*ports_.calls_;
        forgetLoss();
        if (peer_ || com_ < 1) {
            if (error)
                *error = peer_ ? QStringLiteral("Port already open")
                               : QStringLiteral("Invalid port number");
            return false;
        }
        auto p = ports_.peer(com_);
        if (!p->openError.isEmpty() || p->open || p->gone) {
            // Busy wins over gone, and gone over the scripted text.
            error_ = p->open ? QStringLiteral("Port busy")
                     : p->gone ? QStringLiteral("COM%1: No such file or directory").arg(com_)
                               : p->openError;
            if (error)
                *error = error_;
            return false;
        }
        error_.clear();
        peer_ = p;
        p->open = true;
        ++p->opens;
        p->settings = settings_.text();
        // setHandshaking does not touch the peer, so a mode set while open shows there only after
        // the next open.
        p->handshake = handshake_;
        return true;
    }
    void close() override
    {
        forgetLoss();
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
        ++*ports_.calls_;
        if (!peer_)
            return false;
        if (peer_->failWrites) {
            error_ = QStringLiteral("COM%1: write refused").arg(com_);
            return false;
        }
        peer_->written += bytes;
        peer_->writes.append(bytes);
        // One time for each entry in writes keeps the two lists parallel; without a clock the time
        // is 0.
        peer_->writeTimes.append(ports_.clock_ ? ports_.clock_->monotonicMs() : 0);
        if (peer_->reply)
            peer_->input += peer_->reply(bytes);
        return true;
    }
    QByteArray readAll() override
    {
        ++*ports_.calls_;
        if (!peer_)
            return QByteArray();
        // Input beyond maxInput stays for the next call.
        const QByteArray out = peer_->input.left(maxInput);
        peer_->input.remove(0, out.size());
        return out;
    }
    qint64 bytesToWrite() const override { return peer_ ? peer_->pendingOut : 0; }
    bool waitForInput(int ms) override
    {
        if (!peer_)
            return false;
        // Nothing really waits: with no input the fake clock moves on by the full ms, then the
        // input is looked at again.
        if (peer_->input.isEmpty() && ports_.clock_ && ms > 0)
            ports_.clock_->advanceMs(ms);
        return !peer_->input.isEmpty();
    }
    bool waitForSent(int) override { return peer_ != nullptr; }
    QString errorText() const override { return error_; }

    // The device went away under the open port.
    void hangUp()
    {
        if (!peer_)
            return;
        peer_->open = false;
        ++peer_->closes;
        // Detached before tellLost, so isOpen() is already false when the loss is told.
        peer_.reset();
        error_ = QStringLiteral("COM%1: Input/output error").arg(com_);
        tellLost(error_);
    }

private:
    bool setLine(char line, bool on)
    {
        ++*ports_.calls_;
        // A refused change still counts as a call but leaves dtr, rts and lineChanges as they
        // were.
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
    // Set exactly while the port is open; com_ and settings_ cannot change during that time.
    std::shared_ptr<FakeSerialPeer> peer_;
    QString error_;
};

std::unique_ptr<SerialPort> FakeSerialPorts::create()
{
    ++created;
    return std::make_unique<FakeSerialPort>(*this);
}

void FakeSerialPorts::unplug(int com)
{
    // Marked before the ports hang up, so a reopen made in answer to the loss fails.
    peer(com)->gone = true;
    for (FakeSerialPort* p : ports_)
        if (p->portNumber() == com)
            p->hangUp();
}

std::shared_ptr<FakeSerialPeer> FakeSerialPorts::peer(int com)
{
    auto& p = peers_[com];
    if (!p)
        p = std::make_shared<FakeSerialPeer>();
    return p;
}

} // namespace zr
