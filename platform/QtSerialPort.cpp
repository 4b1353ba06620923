#include "platform/QtSerialPort.h"

#include <QFile>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zr {

namespace {

// 0 while the device behind fd is there; else the error it answers with. A
// port whose device went away (a USB-serial adapter unplugged, the far end
// of a pty gone) is hung up: it refuses every request with EIO and polls as
// hung up.
int goneError(int fd)
{
    if (fd < 0)
        return EBADF;
    termios t{};
    if (::tcgetattr(fd, &t) != 0 && (errno == EIO || errno == ENXIO || errno == ENODEV || errno == EBADF))
        return errno;
    pollfd p{fd, 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLNVAL)))
        return (p.revents & POLLNVAL) ? EBADF : EIO;
    return 0;
}

} // namespace

QtSerialPort::QtSerialPort(const SettingsStore* settings, std::shared_ptr<qint64> calls)
    : store_(settings), calls_(std::move(calls))
{
    // Input the program does not read in time is bounded; what does not fit
    // waits in the driver.
    port_.setReadBufferSize(maxInput);
    watches_[0] = QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                                   [this](QSerialPort::SerialPortError e) { deviceFault(e); });
    watches_[1] = QObject::connect(&port_, &QIODevice::readyRead, &port_, [this] { counted(); });
}

QtSerialPort::~QtSerialPort()
{
    // The port closes as it is destroyed: nothing of this object hears of it.
    for (const QMetaObject::Connection& c : watches_)
        QObject::disconnect(c);
}

void QtSerialPort::deviceFault(QSerialPort::SerialPortError e)
{
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
        return;
    counted();
    if (closing_ || gone_ || !port_.isOpen())
        return;
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError && e != QSerialPort::WriteError)
        return;   // a refused setting or line change: the device is there
    const int err = goneError(int(port_.handle()));
    if (err == 0)
        return;   // output held up (EAGAIN) and the like: it goes later
    gone_ = true;
    error_ = QStringLiteral("%1: %2").arg(device_, QString::fromLocal8Bit(strerror(err)));
    QTimer::singleShot(0, &port_, [this] { closedIfGone(); });
}

bool QtSerialPort::closedIfGone()
{
    if (!gone_)
        return false;
    closePort();
    tellLost(error_);
    return true;
}

void QtSerialPort::closePort()
{
    closing_ = true;
    if (port_.isOpen())
        port_.close();   // what waits to be sent is dropped
    closing_ = false;
    gone_ = false;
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
    counted();
    auto fail = [&](const QString& why) {
        closePort();
        error_ = why;
        if (error)
            *error = why;
        return false;
    };
    if (gone_)
        closePort();   // lost and not closed yet: it opens afresh
    forgetLoss();
    if (port_.isOpen()) {
        if (error)
            *error = QStringLiteral("Port already open");
        return false;
    }
    const QString device = serialDeviceFor(store_, com_);
    if (device.isEmpty())
        return fail(QStringLiteral("Invalid port number"));
    device_ = device;
    // A missing device (an adapter unplugged) fails here at the cost of one
    // look, before QSerialPort writes and syncs its lock file.
    if (::access(QFile::encodeName(device).constData(), F_OK) != 0)
        return fail(QStringLiteral("%1: %2").arg(device, QString::fromLocal8Bit(strerror(errno))));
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
    error_.clear();
    return true;
}

void QtSerialPort::close()
{
    forgetLoss();
    closePort();
}

bool QtSerialPort::setLine(bool (QSerialPort::*set)(bool), bool on)
{
    counted();
    if (closedIfGone() || !port_.isOpen())
        return false;
    if ((port_.*set)(on))
        return true;
    if (!closedIfGone())
        error_ = port_.errorString();
    return false;
}

bool QtSerialPort::setDtr(bool on) { return setLine(&QSerialPort::setDataTerminalReady, on); }

bool QtSerialPort::setRts(bool on) { return setLine(&QSerialPort::setRequestToSend, on); }

bool QtSerialPort::write(const QByteArray& bytes)
{
    counted();
    if (closedIfGone() || !port_.isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    const bool queued = port_.write(bytes) == bytes.size();
    // Start sending now rather than when the event loop next runs; a device
    // that has gone away refuses the bytes here.
    if (queued)
        port_.flush();
    if (closedIfGone())
        return false;
    if (!queued)
        error_ = port_.errorString();
    return queued;
}

QByteArray QtSerialPort::readAll()
{
    counted();
    if (closedIfGone() || !port_.isOpen())
        return QByteArray();
    // Takes in what the driver holds even when no event loop ran meanwhile;
    // a hung-up device is seen here too.
    port_.waitForReadyRead(0);
    const QByteArray data = port_.read(maxInput);
    closedIfGone();
    return data;
}

qint64 QtSerialPort::bytesToWrite() const
{
    counted();
    if (!isOpen())
        return 0;
    qint64 pending = port_.bytesToWrite();
    int queued = 0;
    if (::ioctl(port_.handle(), TIOCOUTQ, &queued) == 0 && queued > 0)
        pending += queued;
    return pending;
}

bool QtSerialPort::waitForInput(int ms)
{
    counted();
    if (closedIfGone() || !port_.isOpen())
        return false;
    const bool ready = port_.bytesAvailable() > 0 || port_.waitForReadyRead(ms);
    return !closedIfGone() && ready;
}

bool QtSerialPort::waitForSent(int ms)
{
    counted();
    if (closedIfGone() || !port_.isOpen())
        return false;
    const bool sent = port_.bytesToWrite() == 0 || port_.waitForBytesWritten(ms);
    return !closedIfGone() && sent;
}

std::unique_ptr<SerialPort> QtSerialPorts::create()
{
    return std::make_unique<QtSerialPort>(settings_, calls_);
}

} // namespace zr
