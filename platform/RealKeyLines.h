#pragma once
// The real keying lines: RTS and DTR of a serial port from SerialPorts, and
// the printer port's control register through the kernel's parallel-port
// driver (ppdev): the /dev/parportN whose base address (as the kernel lists
// it in /proc/sys/dev/parport/parportN/base-addr) is the one asked for.

#include "platform/KeyLine.h"
#include "platform/SerialPort.h"

namespace zr {

class RealKeyLinePorts : public KeyLinePorts {
public:
    explicit RealKeyLinePorts(SerialPorts* serialPorts) : serialPorts_(serialPorts) {}
    std::unique_ptr<KeyLines> create() override;

private:
    SerialPorts* serialPorts_;
};

// The parport device whose base address is base, given the kernel's
// parport folder (/proc/sys/dev/parport); empty when none has it.
QString parportDeviceFor(const QString& procFolder, std::uint16_t base);

} // namespace zr
