#pragma once
// Serial ports through QSerialPort.

#include "platform/SerialPort.h"

#include <QSerialPort>

namespace zr {

class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(const SettingsStore* settings);
    void setPortNumber(int com) override;
    int portNumber() const override { return com_; }
    bool setSettings(const QString& text) override;
    QString settings() const override { return settings_.text(); }
    void setHandshaking(SerialHandshake mode) override { handshake_ = mode; }
    bool open(QString* error) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesToWrite() const override;
    bool waitForInput(int ms) override;
    bool waitForSent(int ms) override;

private:
    const SettingsStore* store_;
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
