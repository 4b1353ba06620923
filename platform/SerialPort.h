#pragma once
// One serial port, as the rig poll, the CW and push-to-talk line keying, the
// WinKey keyer and the TNC link use it. Ports are numbered as the operator
// knows them (COM 1, COM 2, ...); the settings store maps a number to a
// device (app "Corvane_Software", section "Ports", key "COM<n>", e.g.
// "/dev/ttyUSB0"), else COM n is /dev/ttyS<n-1>.
//
// Bytes go out and come in unchanged: a text of one character a byte is
// QString::fromLatin1 / toLatin1 at the caller.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zr {

class SettingsStore;

// Handshaking as numbered in the settings files: 0 none, 1 XON/XOFF,
// 2 RTS/CTS, 3 RTS/CTS and XON/XOFF.
enum class SerialHandshake { None = 0, XonXoff = 1, RtsCts = 2, RtsCtsXonXoff = 3 };

// "<baud>,<parity>,<data bits>,<stop bits>", e.g. "4800,N,8,2": parity one
// of N E O M S (either case), data bits 5 to 8, stop bits 1, 1.5 or 2.
struct SerialSettings {
    int baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBitsTimesTwo = 2;   // 2: one stop bit, 3: one and a half, 4: two

    static std::optional<SerialSettings> parse(const QString& text);
    QString text() const;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Set while the port is closed.
    virtual void setPortNumber(int com) = 0;
    virtual int portNumber() const = 0;
    // False (and nothing changed) when the text is not valid settings.
    virtual bool setSettings(const QString& text) = 0;
    virtual QString settings() const = 0;
    virtual void setHandshaking(SerialHandshake mode) = 0;

    // Opens COM n with the settings; false with the reason when the port does
    // not exist, is busy or refuses the settings. Opening an open port fails.
    virtual bool open(QString* error = nullptr) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The modem lines, while open; false when the device refuses the change.
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;

    // Queues the bytes for sending in order; false when the port is closed or
    // the write fails.
    virtual bool write(const QByteArray& bytes) = 0;
    // Everything received since the previous read, at most maxInput bytes a
    // call (the rest waits for the next read); empty when nothing came.
    virtual QByteArray readAll() = 0;
    // Bytes still waiting to be sent.
    virtual qint64 bytesToWrite() const = 0;
    // Waits at most ms milliseconds for bytes to arrive, handling no window
    // events; true when some are waiting to be read.
    virtual bool waitForInput(int ms) = 0;
    // Waits at most ms milliseconds for the queued bytes to go out.
    virtual bool waitForSent(int ms) = 0;

    static constexpr int maxInput = 64 * 1024;

    // A device that goes away while its port is open (a USB-serial cable
    // pulled: the driver hangs the port up, reads and writes fail) closes the
    // port at once, whether the program was using it or not, and drops what
    // was queued: every call then behaves as on a closed port, which costs
    // nothing until it is opened again. The port's user hears of it once,
    // through lost, from the event loop, with the device's error text; not
    // when it opened or closed the port again before that.
    std::function<void(const QString& error)> lost;
    // The description of the port's last fault as the device gave it: a
    // failed open, write or line change, or the loss of the device. Kept
    // while the port stays closed.
    virtual QString errorText() const { return {}; }

protected:
    // For the implementations: the device is gone and the port is closed
    // now; lost runs once, from the event loop.
    void tellLost(const QString& error);
    // At every open and close: a loss not yet told is not told.
    void forgetLoss() { lossTicket_.reset(); }

private:
    std::shared_ptr<bool> lossTicket_;
};

// Makes serial ports; one per user of a port (rig, CW keying, voice keyer,
// WinKey, TNC).
class SerialPorts {
public:
    virtual ~SerialPorts() = default;
    virtual std::unique_ptr<SerialPort> create() = 0;

    // What the ports made here asked of their devices (opens, reads, writes,
    // line changes, waits) and what the devices reported (input, errors),
    // counted together: a port that retries busily makes it climb, a closed
    // or quiet one does not.
    qint64 deviceCalls() const { return *calls_; }

protected:
    // Shared with the ports, which may outlive their maker.
    std::shared_ptr<qint64> calls_ = std::make_shared<qint64>(0);
};

// The device of COM n: the settings store's "Ports"/"COM<n>" value (a path,
// or a name under /dev), else /dev/ttyS<n-1>. Empty for n below 1.
QString serialDeviceFor(const SettingsStore* settings, int com);

} // namespace zr
