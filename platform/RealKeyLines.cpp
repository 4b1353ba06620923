/*
 * Drives two independent keying outputs from one object: DTR and RTS of a port made by
 * SerialPorts, and a parallel port's control register written with ppdev ioctls. The serial side
 * must be opened first, and its line calls return false until then. The printer side opens on
 * demand at a write and stays claimed until a write names another base address or the object is
 * destroyed.
 */
#include "platform/RealKeyLines.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zr {

// Scans the folders in name order and stops at the first match: a base-addr file starting with 888
// answers for base 0x378. Unreadable entries are skipped.
QString parportDeviceFor(const QString& procFolder, std::uint16_t base)
{
    const QDir dir(procFolder);
    for (const QString& name : dir.entryList({QStringLiteral("parport*")}, QDir::Dirs, QDir::Name)) {
        QFile f(dir.filePath(name + QStringLiteral("/base-addr")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // "888\t1912": the base address first, then the extended one.
        const QByteArray first = f.read(256).simplified().split(' ').value(0);
        // An empty or non-numeric field clears ok, so it cannot pass for address 0.
        bool ok = false;
        const uint value = first.toUInt(&ok);
        if (ok && value == base)
            return QStringLiteral("/dev/") + name;
    }
    return {};
}

namespace {

class RealKeyLines : public KeyLines {
public:
    explicit RealKeyLines(SerialPorts* ports) : ports_(ports) {}
    ~RealKeyLines() override
    {
        closeSerial();
        closePrinter();
    }

    bool openSerial(int comPort, QString& error) override
    {
        // The old port goes first, so a failed open leaves no serial port at all.
        closeSerial();
        if (!ports_) {
            error = QStringLiteral("No serial ports.");
            return false;
        }
        port_ = ports_->create();
        // lost is looked up when the loss happens, so a handler set after opening still hears of
        // it. The copy keeps the function alive if the handler replaces lost.
        port_->lost = [this](const QString& why) {
            if (const auto tell = lost)
                tell(why);
        };
        port_->setPortNumber(comPort);
        if (!port_->open(&error)) {
            // With the port gone serialFault() is empty again; the reason is in error alone.
            port_.reset();
            return false;
        }
        // Both lines are lowered before success is reported, so opening the port does not leave it
        // keyed.
        port_->setDtr(false);
        port_->setRts(false);
        return true;
    }
    void closeSerial() override
    {
        if (port_)
            port_->close();
        port_.reset();
    }
    bool isSerialOpen() const override { return port_ && port_->isOpen(); }
    QString serialFault() const override { return port_ ? port_->errorText() : QString(); }
    bool setSerialLine(KeyLineId line, bool down) override
    {
        if (!isSerialOpen())
            return false;
        return line == KeyLineId::Dtr ? port_->setDtr(down) : port_->setRts(down);
    }

    bool writePrinterControl(std::uint16_t base, std::uint8_t value, QString& error) override
    {
        // base_ means something only while fd_ is open. Further writes to the same address skip
        // the lookup and the claim.
        if (fd_ < 0 || base != base_) {
            closePrinter();
            const QString device = parportDeviceFor(QStringLiteral("/proc/sys/dev/parport"), base);
            if (device.isEmpty()) {
                error = QStringLiteral("No printer port at address %1.").arg(base);
                return false;
            }
            fd_ = ::open(QFile::encodeName(device).constData(), O_RDWR | O_CLOEXEC);
            if (fd_ < 0 || ::ioctl(fd_, PPCLAIM) != 0) {
                // The text is built before closePrinter(), whose own calls could overwrite errno.
                error = QStringLiteral("%1: %2").arg(device, QString::fromLocal8Bit(strerror(errno)));
                closePrinter();
                return false;
            }
            base_ = base;
        }
        unsigned char byte = value;
        // A failed write keeps the port claimed, so the next write to this address tries the same
        // descriptor again.
        if (::ioctl(fd_, PPWCONTROL, &byte) != 0) {
            error = QString::fromLocal8Bit(strerror(errno));
            return false;
        }
        return true;
    }

private:
    void closePrinter()
    {
        if (fd_ >= 0) {
            ::ioctl(fd_, PPRELEASE);
            ::close(fd_);
        }
        fd_ = -1;
    }

    // Not owned; null makes openSerial() fail with a message.
    SerialPorts* ports_;
    std::unique_ptr<SerialPort> port_;
    int fd_ = -1;
    std::uint16_t base_ = 0;
};

} // namespace

std::unique_ptr<KeyLines> RealKeyLinePorts::create() { return std::make_unique<RealKeyLines>(serialPorts_); }

} // namespace zr
