#pragma once
// Keying lines: the RTS and DTR lines of a serial port and the control
// register of a printer port, switched to key a transmitter (CW) or its
// push-to-talk. Each keyer holds its own set, created by KeyLinePorts.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace zr {

enum class KeyLineId { Rts = 1, Dtr = 2, Printer = 3 };

class KeyLines {
public:
    virtual ~KeyLines() = default;
    // Opens serial port COM n (1 and up) for keying, with DTR and RTS off.
    // False with the reason when the port is missing, busy or not a port.
    virtual bool openSerial(int comPort, QString& error) = 0;
    virtual void closeSerial() = 0;
    virtual bool isSerialOpen() const = 0;
    // Sets the RTS or DTR line of the open serial port on (down) or off.
    // False when no port is open or the port refuses.
    virtual bool setSerialLine(KeyLineId line, bool down) = 0;
    // Writes value to the control register (base + 2) of the printer port
    // whose base I/O address is base. False with the reason when there is no
    // such port or it cannot be claimed.
    virtual bool writePrinterControl(std::uint16_t base, std::uint8_t value, QString& error) = 0;

    // The description of the serial port's last fault as the device gave it
    // (a refused line change, the loss of the device); empty when none.
    virtual QString serialFault() const { return {}; }

    // The serial port's device went away (SerialPort::lost): the port is
    // closed, its lines with it; called once, from the event loop, with the
    // device's error text.
    std::function<void(const QString& error)> lost;
};

class KeyLinePorts {
public:
    virtual ~KeyLinePorts() = default;
    virtual std::unique_ptr<KeyLines> create() = 0;
};

} // namespace zr
