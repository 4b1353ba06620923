#pragma once
// The WinKey keyer: an external Morse keyer on a serial port, driven in its
// maker's host protocol (1200 baud, 8 data bits, no parity, 2 stop bits).
// The twelve calls the program makes of it; while the keyer is closed every
// call but wk_open sends nothing and fails silently.

#include <cstdint>
#include <functional>
#include <memory>

namespace zr {

class SerialPorts;
class Clock;

// wk_open's result codes.
enum WinKeyOpenCode : std::int32_t {
    WkSuccess = 0,
    WkNoEcho = -1,
    WkEchoMismatch = -2,
    WkNoOpenResponse = -3,
    WkComOpenFailed = -4,
    WkGetComStateFailed = -5,
    WkSetComStateFailed = -6,
    WkAlreadyOpen = -8,
    WkNotOpen = -9,
};

// wk_getstatus: 0 idle, 4 sending, 5 sending with its buffer two-thirds full
// (the sender waits then), WkNotOpen after the port failed under an open keyer.
class WinKeyer {
public:
    virtual ~WinKeyer() = default;
    // Opens the keyer on COM port; version becomes its version number (0
    // when none answered).
    virtual std::int32_t wk_open(std::uint8_t& version, std::uint8_t port) = 0;
    virtual void wk_close() = 0;
    virtual void wk_char(std::uint8_t code) = 0;
    virtual std::int32_t wk_getstatus() = 0;
    virtual void wk_clearbuf() = 0;
    virtual void wk_backspace() = 0;
    virtual void wk_wpm(std::uint8_t wpm) = 0;
    virtual void wk_weight(std::uint8_t weight) = 0;
    virtual void wk_ptt_leadtail(std::uint8_t leadIn, std::uint8_t tail) = 0;
    virtual void wk_ditdah_ratio(std::uint8_t ratio) = 0;
    virtual void wk_pincfg(std::uint8_t pins) = 0;
    virtual void wk_setmode(std::uint8_t mode) = 0;

    // The port failed under the open keyer (its device went away), noticed
    // at a write, a status poll or by the port itself while idle: the port is
    // closed and wk_getstatus says WkNotOpen until the next open. Called once
    // each time.
    std::function<void()> lost;
};

class WinKeyers {
public:
    virtual ~WinKeyers() = default;
    virtual std::unique_ptr<WinKeyer> create() = 0;
};

// The keyer on a serial port made by ports.
class SerialWinKeyers : public WinKeyers {
public:
    explicit SerialWinKeyers(SerialPorts* ports) : ports_(ports) {}
    std::unique_ptr<WinKeyer> create() override;

private:
    SerialPorts* ports_;
};

} // namespace zr
