#pragma once
// Serial ports for tests: every port that opens COM n talks to the peer of
// COM n, which records what was written and when each modem line changed,
// and answers from a script.

#include "platform/SerialPort.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>

namespace zr {

class FakeClock;
class FakeSerialPort;

struct FakeSerialPeer {
    // What the program did.
    bool open = false;
    int opens = 0;
    int closes = 0;
    QString settings;                     // at the last open
    SerialHandshake handshake = SerialHandshake::None;
    QByteArray written;                   // every byte, in order
    QList<QByteArray> writes;             // one entry per write call
    QVector<std::int64_t> writeTimes;     // the fake clock at each write call
    bool dtr = false;
    bool rts = false;
    struct LineChange {
        std::int64_t ms;                  // the fake clock's monotonic count
        char line;                        // 'D' (DTR) or 'R' (RTS)
        bool on;
    };
    QVector<LineChange> lineChanges;

    // What the program meets.
    QString openError;                    // not empty: opening fails with it
    bool gone = false;                    // unplugged: see FakeSerialPorts::unplug
    bool refuseLines = false;             // modem-line changes fail, as on a pty
    bool failWrites = false;
    qint64 pendingOut = 0;                // reported as bytes still to send
    QByteArray input;                     // waiting to be read
    // Answers each write; the answer waits to be read.
    std::function<QByteArray(const QByteArray&)> reply;
};

class FakeSerialPorts : public SerialPorts {
public:
    explicit FakeSerialPorts(FakeClock* clock = nullptr) : clock_(clock) {}
    std::unique_ptr<SerialPort> create() override;
    // The peer on COM n, made on first use.
    std::shared_ptr<FakeSerialPeer> peer(int com);
    int created = 0;
    // The device of COM n goes away, as an unplugged adapter: a port open on
    // it closes and tells its user from the event loop; opening fails until
    // it is plugged in again.
    void unplug(int com);
    void plugIn(int com) { peer(com)->gone = false; }

private:
    friend class FakeSerialPort;
    FakeClock* clock_;
    QMap<int, std::shared_ptr<FakeSerialPeer>> peers_;
    QList<FakeSerialPort*> ports_;   // alive
};

} // namespace zr
