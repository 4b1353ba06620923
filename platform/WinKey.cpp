/*
 * Runs the keyer's host protocol over a serial port. wk_open sets up the line, checks it with an
 * echo, asks for host mode and keeps the port only once a version has come back. From then on
 * commands are written through send and status is polled: readStatus folds the arrived bytes into
 * flags_ and pending_, from which wk_getstatus makes its answer. A port failure found by send, by
 * a poll or by the port itself ends in fail, which drops the port and leaves failed_ set until the
 * next open or close.
 */
#include "platform/WinKey.h"

#include "platform/SerialPort.h"

#include <QElapsedTimer>
#include <optional>

namespace zr {

namespace {

// Host commands of the keyer.
constexpr char AdminCmd = 0x00;
constexpr char AdminHostOpen = 0x02;
constexpr char AdminHostClose = 0x03;
constexpr char AdminEcho = 0x04;
constexpr char EchoProbe = 0x55;
constexpr char CmdSpeed = 0x02;
constexpr char CmdWeight = 0x03;
constexpr char CmdPttLeadTail = 0x04;
constexpr char CmdBackspace = 0x08;
constexpr char CmdPinConfig = 0x09;
constexpr char CmdClearBuffer = 0x0A;
constexpr char CmdMode = 0x0E;
constexpr char CmdRatio = 0x17;

// Status bytes are 0xC0 | flags; speed-pot bytes are 0x80 | value.
constexpr std::uint8_t StatusTag = 0xC0;
constexpr std::uint8_t FlagXoff = 0x01;
constexpr std::uint8_t FlagBusy = 0x04;
constexpr std::uint8_t StatusFlags = 0x17;   // XOFF, break-in, busy, wait

constexpr int AnswerWaitMs = 500;

QByteArray bytes(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), qsizetype(list.size()));
}

// Both top bits must be set: 0xC4 is a status, while 0x9F masked with 0xC0 gives 0x80, a speed-pot
// byte.
bool isStatus(std::uint8_t b) { return (b & StatusTag) == StatusTag; }

class SerialWinKeyer : public WinKeyer {
public:
    explicit SerialWinKeyer(SerialPorts* ports) : ports_(ports) {}
    ~SerialWinKeyer() override { wk_close(); }

    std::int32_t wk_open(std::uint8_t& version, std::uint8_t port) override
    {
        version = 0;
        if (isOpen())
            return WkAlreadyOpen;
        failed_ = false;
        flags_ = 0;
        pending_ = false;
        // The port stays local until the handshake is done, so a failed open never leaves a
        // half-opened keyer in port_.
        std::unique_ptr<SerialPort> p = ports_ ? ports_->create() : nullptr;
        if (!p)
            return WkComOpenFailed;
        p->setPortNumber(port);
        if (!p->setSettings(QStringLiteral("1200,N,8,2")))
            return WkSetComStateFailed;
        p->setHandshaking(SerialHandshake::None);
        if (!p->open())
            return WkComOpenFailed;
        p->readAll();   // whatever waited before we asked
        if (!p->write(bytes({AdminCmd, AdminEcho, EchoProbe})))
            return closeWith(*p, WkNoEcho);
        // A keyer still in host mode (its power kept while the cable was
        // out) reports its status first: status and speed-pot bytes are not
        // the echo.
        const auto echo = nextByte(*p, [](std::uint8_t b) { return b < 0x80; });
        if (!echo)
            return closeWith(*p, WkNoEcho);
        if (*echo != std::uint8_t(EchoProbe))
            return closeWith(*p, WkEchoMismatch);
        if (!p->write(bytes({AdminCmd, AdminHostOpen})))
            return closeWith(*p, WkNoOpenResponse);
        // Status and speed-pot bytes may come first; the version is below 0x80.
        const auto v = nextByte(*p, [](std::uint8_t b) { return b > 0 && b < 0x80; });
        if (!v)
            return closeWith(*p, WkNoOpenResponse);
        version = *v;
        port_ = std::move(p);
        port_->lost = [this](const QString&) { fail(); };
        return WkSuccess;
    }

    void wk_close() override
    {
        // A wanted close also clears a past failure, so the status afterwards is 0 and not
        // WkNotOpen.
        failed_ = false;
        if (!port_)
            return;
        if (port_->isOpen()) {
            port_->write(bytes({AdminCmd, AdminHostClose}));
            port_->waitForSent(100);
            port_->close();
        }
        port_.reset();
    }

    void wk_char(std::uint8_t code) override
    {
        if (!isOpen())
            return;
        readStatus();   // a report older than this character cannot clear it
        // Until the keyer reports on it, a written character counts as being sent; a poll right
        // after the write would otherwise read idle.
        if (send(QByteArray(1, char(code))))
            pending_ = true;
    }

    std::int32_t wk_getstatus() override
    {
        // Tested before port_, because fail has reset port_ and the next test would report a lost
        // keyer as idle.
        if (failed_)
            return WkNotOpen;
        if (!port_)
            return 0;
        if (!port_->isOpen()) {
            fail();
            return WkNotOpen;
        }
        readStatus();
        std::int32_t s = flags_ & StatusFlags;
        // XOFF implies sending: the byte 0xC1 gives 1 and becomes 5, 0xC4 stays 4.
        if (s & FlagXoff)
            s |= FlagBusy;
        if (pending_)
            s |= FlagBusy;
        return s;
    }

    void wk_clearbuf() override
    {
        // pending_ falls only if the command went out; flags_ waits for the keyer's next report.
        if (send(QByteArray(1, CmdClearBuffer)))
            pending_ = false;
    }
    void wk_backspace() override { send(QByteArray(1, CmdBackspace)); }
    void wk_wpm(std::uint8_t wpm) override { send(bytes({CmdSpeed, char(wpm)})); }
    void wk_weight(std::uint8_t weight) override { send(bytes({CmdWeight, char(weight)})); }
    void wk_ptt_leadtail(std::uint8_t leadIn, std::uint8_t tail) override
    {
        send(bytes({CmdPttLeadTail, char(leadIn), char(tail)}));
    }
    void wk_ditdah_ratio(std::uint8_t ratio) override { send(bytes({CmdRatio, char(ratio)})); }
    void wk_pincfg(std::uint8_t pins) override { send(bytes({CmdPinConfig, char(pins)})); }
    void wk_setmode(std::uint8_t mode) override { send(bytes({CmdMode, char(mode)})); }

private:
    bool isOpen() const { return port_ && port_->isOpen(); }

    bool send(const QByteArray& bytes)
    {
        if (!port_)
            return false;
        if (!port_->isOpen() || !port_->write(bytes)) {
            fail();
            return false;
        }
        return true;
    }

    // The port went away under the open keyer: closed, and the next status
    // says so.
    void fail()
    {
        if (port_)
            port_->close();
        port_.reset();
        if (failed_)
            return;
        // Set before the call, so a handler that polls the status already gets WkNotOpen.
        failed_ = true;
        if (const auto tell = lost)
            tell();
    }

    // Needs a port: both callers test for one first. The bytes are taken in order and the last
    // status wins, but one idle report among them is enough to clear pending_.
    void readStatus()
    {
        for (char c : port_->readAll()) {
            const auto b = std::uint8_t(c);
            if (!isStatus(b))
                continue;   // echoes and speed-pot bytes
            flags_ = b & StatusFlags;
            if ((flags_ & (FlagBusy | FlagXoff)) == 0)
                pending_ = false;
        }
    }

    // Returns the first byte that accept takes and drops those before it, as well as any that
    // follow in the same read, so put one question at a time.
    template <class Accept>
    static std::optional<std::uint8_t> nextByte(SerialPort& p, Accept accept)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            for (char c : p.readAll())
                if (accept(std::uint8_t(c)))
                    return std::uint8_t(c);
            // The time left shrinks over the rounds: after 200 ms of unwanted bytes, 300 remain.
            const qint64 left = AnswerWaitMs - t.elapsed();
            if (left <= 0 || !p.waitForInput(int(left)))
                return std::nullopt;
        }
    }

    static std::int32_t closeWith(SerialPort& p, std::int32_t code)
    {
        p.close();
        return code;
    }

    // Not owned, and may be null: wk_open then returns WkComOpenFailed.
    SerialPorts* ports_;
    std::unique_ptr<SerialPort> port_;
    bool failed_ = false;
    std::uint8_t flags_ = 0;
    bool pending_ = false;
};

} // namespace

std::unique_ptr<WinKeyer> SerialWinKeyers::create() { return std::make_unique<SerialWinKeyer>(ports_); }

} // namespace zr
