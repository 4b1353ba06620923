#pragma once
// Serial ports through QSerialPort. A device that goes away is seen however
// QSerialPort meets it: a read error (a hung-up port reads nothing while its
// notifier keeps firing), a refused write or modem-line change, or input
// that cannot be taken; the device is then asked directly (a gone one
// answers every request with EIO) before the port is closed as lost.

#include "platform/SerialPort.h"

#include <QSerialPort>

namespace zr {

class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(const SettingsStore* settings, std::shared_ptr<qint64> calls = {});
    ~QtSerialPort() override;
    void setPortNumber(int com) override;
    int portNumber() const override { return com_; }
    bool setSettings(const QString& text) override;
    QString settings() const override { return settings_.text(); }
    void setHandshaking(SerialHandshake mode) override { handshake_ = mode; }
    bool open(QString* error) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen() && !gone_; }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesToWrite() const override;
    bool waitForInput(int ms) override;
    bool waitForSent(int ms) override;
    QString errorText() const override { return error_; }

private:
    void counted() const
    {
        if (calls_)
            ++*calls_;
    }
    // QSerialPort reported a fault: when the device is gone, the port is
    // marked so, and closed from the event loop unless a call of ours does
    // it first (QSerialPort may be inside its own notifier here).
    void deviceFault(QSerialPort::SerialPortError e);
    // After a call that may have met the device's loss: closes the port then
    // (and tells the user later). True when it did.
    bool closedIfGone();
    void closePort();
    bool setLine(bool (QSerialPort::*set)(bool), bool on);

    const SettingsStore* store_;
    std::shared_ptr<qint64> calls_;
    QString device_;
    QString error_;
    bool gone_ = false;       // the device went away; the port is not closed yet
    bool closing_ = false;
    QMetaObject::Connection watches_[2];
    int com_ = 1;
    SerialSettings settings_;
    SerialHandshake handshake_ = SerialHandshake::None;
    QSerialPort port_;
};

class QtSerialPorts : public SerialPorts {
public:
    explicit QtSerialPorts(const SettingsStore* settings) : settings_(settings) {}
    std::unique_ptr<SerialPort> create() override;

private:
    const SettingsStore* settings_;
};

} // namespace zr
