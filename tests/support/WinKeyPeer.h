#pragma once
// A WinKey keyer on a pseudo terminal, written from the maker's host
// protocol: it answers the echo test and the host open with its version,
// takes the setting commands, buffers the characters (XOFF reported from
// xoffAt on, characters beyond capacity lost) and "keys" one every charMs,
// reporting each change of its busy and XOFF flags with a status byte.
//   WinKeyPeer peer;            // starts socat; peer.hostEnd() is for COM n
//   ... peer.received() ...     // every byte the host wrote, in order

#include "tests/support/PtyPair.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace zr {

struct WinKeyPeerScript {
    bool echo = true;            // answers the echo test
    bool wrongEcho = false;      // answers it with another byte
    bool version = true;         // answers the host open
    unsigned char versionByte = 23;
    int capacity = 32;
    int xoffAt = 16;
    int charMs = 15;
};

class WinKeyPeer {
public:
    explicit WinKeyPeer(WinKeyPeerScript script = {});
    ~WinKeyPeer();
    bool started() const { return fd_ >= 0; }
    QString hostEnd() const { return pty_.programEnd(); }

    QByteArray received() const;   // every byte from the host
    QByteArray keyed() const;      // the characters sent in Morse, in order
    int maxBuffered() const;
    bool overflowed() const;
    int xoffPeriods() const;
    bool hostOpen() const;
    void clearReceived();
    // Held, the keyer keys nothing: what it is given stays in its buffer
    // (busy, and XOFF from xoffAt on) until it is let go.
    void holdKeying(bool held);
    void stop();                   // the keyer goes away (the port fails)
    // The keyer's cable is pulled (the host's port hangs up, the device is
    // gone) and put back: the keyer starts afresh, host mode closed, unless
    // it kept its power; then it is still in host mode and reports its
    // status when the host comes back (before answering its echo test).
    void unplug() { stop(); }
    bool plugIn(bool keptPower = false);

private:
    void start();
    void run();
    void take(unsigned char b);
    void report();

    WinKeyPeerScript s_;
    PtyPair pty_;
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    mutable std::mutex m_;
    QByteArray received_, keyed_, buffer_, command_;
    bool hostOpen_ = false, overflow_ = false, held_ = false;
    int maxBuffered_ = 0, xoffPeriods_ = 0;
    unsigned char lastStatus_ = 0xC0;
};

} // namespace zr
