#include "platform/QtSerialPort.h"

#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>

namespace zr {

QtSerialPort::QtSerialPort(const SettingsStore* settings) : store_(settings)
{
    // Input the program does not read in time is bounded; what does not fit
    // waits in the driver.
    port_.setReadBufferSize(maxInput);
}

void QtSerialPort::setPortNumber(int com)
{
    if (!port_.isOpen())
        com_ = com;
}

bool QtSerialPort::setSettings(const QString& text)
{
    const auto parsed = SerialSettings::parse(text);
    if (!parsed || port_.isOpen())
        return false;
    settings_ = *parsed;
    return true;
}

static QSerialPort::Parity parityOf(char p)
{
    switch (p) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

static QSerialPort::StopBits stopBitsOf(int timesTwo)
{
    switch (timesTwo) {
    case 3: return QSerialPort::OneAndHalfStop;
    case 4: return QSerialPort::TwoStop;
    default: return QSerialPort::OneStop;
    }
}

static QSerialPort::FlowControl flowOf(SerialHandshake h)
{
    switch (h) {
    case SerialHandshake::XonXoff: return QSerialPort::SoftwareControl;
    case SerialHandshake::RtsCts:
    case SerialHandshake::RtsCtsXonXoff: return QSerialPort::HardwareControl;
    default: return QSerialPort::NoFlowControl;
    }
}

bool QtSerialPort::open(QString* error)
{
    auto fail = [&](const QString& why) {
        if (port_.isOpen())
            port_.close();
        if (error)
            *error = why;
        return false;
    };
    if (port_.isOpen()) {
        if (error)
            *error = QStringLiteral("Port already open");
        return false;
    }
    const QString device = serialDeviceFor(store_, com_);
    if (device.isEmpty())
        return fail(QStringLiteral("Invalid port number"));
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("%1: %2").arg(device, port_.errorString()));
    if (!port_.setBaudRate(settings_.baud) || !port_.setParity(parityOf(settings_.parity))
        || !port_.setDataBits(static_cast<QSerialPort::DataBits>(settings_.dataBits))
        || !port_.setStopBits(stopBitsOf(settings_.stopBitsTimesTwo))
        || !port_.setFlowControl(flowOf(handshake_)))
        return fail(QStringLiteral("%1: %2").arg(device, port_.errorString()));
    // RTS/CTS with XON/XOFF as well: Qt offers one or the other, the
    // terminal settings take both.
    if (handshake_ == SerialHandshake::RtsCtsXonXoff) {
        termios t{};
        if (::tcgetattr(port_.handle(), &t) != 0)
            return fail(QStringLiteral("%1: %2").arg(device, QString::fromLocal8Bit(strerror(errno))));
        t.c_iflag |= IXON | IXOFF;
        if (::tcsetattr(port_.handle(), TCSANOW, &t) != 0)
            return fail(QStringLiteral("%1: %2").arg(device, QString::fromLocal8Bit(strerror(errno))));
    }
    port_.clear();
    return true;
}

void QtSerialPort::close()
{
    if (port_.isOpen())
        port_.close();
}

bool QtSerialPort::setDtr(bool on)
{
    return port_.isOpen() && port_.setDataTerminalReady(on);
}

bool QtSerialPort::setRts(bool on)
{
    return port_.isOpen() && port_.setRequestToSend(on);
}

bool QtSerialPort::write(const QByteArray& bytes)
{
    if (!port_.isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    port_.clearError();
    if (port_.write(bytes) != bytes.size())
        return false;
    // Start sending now rather than when the event loop next runs. A device
    // that has gone away (unplugged) is only seen here: the port stays open
    // and takes the bytes, but the driver refuses them.
    port_.flush();
    return port_.error() != QSerialPort::ResourceError;
}

QByteArray QtSerialPort::readAll()
{
    if (!port_.isOpen())
        return QByteArray();
    // Takes in what the driver holds even when no event loop ran meanwhile.
    port_.waitForReadyRead(0);
    return port_.read(maxInput);
}

qint64 QtSerialPort::bytesToWrite() const
{
    if (!port_.isOpen())
        return 0;
    qint64 pending = port_.bytesToWrite();
    int queued = 0;
    if (::ioctl(port_.handle(), TIOCOUTQ, &queued) == 0 && queued > 0)
        pending += queued;
    return pending;
}

bool QtSerialPort::waitForInput(int ms)
{
    if (!port_.isOpen())
        return false;
    return port_.bytesAvailable() > 0 || port_.waitForReadyRead(ms);
}

bool QtSerialPort::waitForSent(int ms)
{
    if (!port_.isOpen())
        return false;
    if (port_.bytesToWrite() > 0 && !port_.waitForBytesWritten(ms))
        return false;
    return true;
}

std::unique_ptr<SerialPort> QtSerialPorts::create()
{
    return std::make_unique<QtSerialPort>(settings_);
}

} // namespace zr
