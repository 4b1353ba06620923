/*
 * Plays the keyer's side of a serial link on its own thread. run reads the host's bytes and hands
 * them to take, which either collects a command or buffers a character; run then keys buffered
 * characters at the set pace, and report writes the status byte when it changes. The mutex guards
 * the state that the test's thread reads through the getters. take and report expect it to be held
 * already and must not lock it again. stop has to come before a new start.
 */
#include "tests/support/WinKeyPeer.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace zr {

namespace {
// Parameter bytes that follow each host command.
int paramsOf(const QByteArray& cmd)
{
    const auto c = static_cast<unsigned char>(cmd.at(0));
    switch (c) {
    case 0x00:
        // Until the second byte is in, one parameter is assumed. The echo test then turns out to
        // need two: after 00 and 04 the command still waits, and the third byte completes it.
        return cmd.size() < 2 ? 1 : (static_cast<unsigned char>(cmd.at(1)) == 0x04 ? 2 : 1);
    case 0x02: case 0x03: case 0x09: case 0x0E: case 0x17:
        return 1;
    case 0x04:
        return 2;
    default:
        return 0;
    }
}
} // namespace

WinKeyPeer::WinKeyPeer(WinKeyPeerScript script) : s_(script) { start(); }

WinKeyPeer::~WinKeyPeer() { stop(); }

void WinKeyPeer::start()
{
    if (!pty_.plugIn())
        return;
    fd_ = ::open(QFile::encodeName(pty_.peerEnd()).constData(), O_RDWR | O_NOCTTY);
    if (fd_ < 0)
        return;
    // Raw mode keeps the terminal from translating, echoing or acting on bytes such as 0x03 and
    // 0x0A, which are commands here.
    termios tio{};
    tcgetattr(fd_, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd_, TCSANOW, &tio);
    quit_ = false;
    thread_ = std::thread([this] { run(); });
}

bool WinKeyPeer::plugIn(bool keptPower)
{
    // What was received and keyed, and the counters, live on through either kind of restart.
    if (!keptPower) {
        std::lock_guard lock(m_);
        hostOpen_ = false;
        buffer_.clear();
        command_.clear();
        lastStatus_ = 0xC0;
    }
    start();
    return started();
}

void WinKeyPeer::stop()
{
    // The thread is joined before the descriptor is closed, since it uses fd_ without a lock. A
    // caller must not hold m_ here, as the thread may need it to finish.
    quit_ = true;
    if (thread_.joinable())
        thread_.join();
    pty_.unplug();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void WinKeyPeer::run()
{
    auto nextKey = std::chrono::steady_clock::now();
    while (!quit_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 2) > 0 && (p.revents & POLLIN)) {
            unsigned char buf[256];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            std::lock_guard lock(m_);
            for (ssize_t i = 0; i < n; ++i)
                take(buf[i]);
        }
        std::lock_guard lock(m_);
        const auto now = std::chrono::steady_clock::now();
        // While idle or held, the due time stays charMs ahead, so a new character waits its full
        // time before it is keyed.
        if (buffer_.isEmpty() || held_) {
            nextKey = now + std::chrono::milliseconds(s_.charMs);
        } else if (now >= nextKey) {
            keyed_.append(buffer_.at(0));
            buffer_.remove(0, 1);
            nextKey = now + std::chrono::milliseconds(s_.charMs);
        }
        report();
    }
}

void WinKeyPeer::take(unsigned char b)
{
    received_.append(char(b));
    // Inside a command, a byte from 0x20 on is a parameter, not a character.
    if (command_.isEmpty() && b >= 0x20) {
        if (!hostOpen_)
            return;
        if (buffer_.size() >= s_.capacity) {
            overflow_ = true;
            return;
        }
        buffer_.append(char(b));
        maxBuffered_ = std::max(maxBuffered_, int(buffer_.size()));
        // Reporting after each character lets XOFF go out in the middle of a burst, not after it.
        report();
        return;
    }
    command_.append(char(b));
    if (command_.size() <= paramsOf(command_))
        return;
    const QByteArray cmd = command_;
    command_.clear();
    const auto c = static_cast<unsigned char>(cmd.at(0));
    if (c == 0x00) {
        const auto sub = static_cast<unsigned char>(cmd.at(1));
        if (sub == 0x04 && s_.echo) {
            // A keyer still in host mode sends its status ahead of the echo, so the host has to
            // cope with an extra byte.
            if (hostOpen_)
                ::write(fd_, &lastStatus_, 1);
            const char back = s_.wrongEcho ? char(cmd.at(2) ^ 0x01) : cmd.at(2);
            ::write(fd_, &back, 1);
        } else if (sub == 0x02) {
            hostOpen_ = true;
            if (s_.version)
                ::write(fd_, &s_.versionByte, 1);
        } else if (sub == 0x03) {
            hostOpen_ = false;
        }
    } else if (c == 0x0A) {
        buffer_.clear();
    } else if (c == 0x08) {
        buffer_.chop(1);
    }
}

void WinKeyPeer::report()
{
    if (!hostOpen_)
        return;
    // With the default limits, the first character gives 0xC4 and the sixteenth waiting one 0xC5.
    unsigned char status = 0xC0;
    if (!buffer_.isEmpty())
        status |= 0x04;
    if (buffer_.size() >= s_.xoffAt)
        status |= 0x01;
    if (status == lastStatus_)
        return;
    // Only the step from clear to set counts, so one long XOFF is one period.
    if ((status & 0x01) && !(lastStatus_ & 0x01))
        ++xoffPeriods_;
    lastStatus_ = status;
    ::write(fd_, &status, 1);
}

QByteArray WinKeyPeer::received() const { std::lock_guard l(m_); return received_; }
QByteArray WinKeyPeer::keyed() const { std::lock_guard l(m_); return keyed_; }
int WinKeyPeer::maxBuffered() const { std::lock_guard l(m_); return maxBuffered_; }
bool WinKeyPeer::overflowed() const { std::lock_guard l(m_); return overflow_; }
int WinKeyPeer::xoffPeriods() const { std::lock_guard l(m_); return xoffPeriods_; }
bool WinKeyPeer::hostOpen() const { std::lock_guard l(m_); return hostOpen_; }
void WinKeyPeer::clearReceived() { std::lock_guard l(m_); received_.clear(); }
void WinKeyPeer::holdKeying(bool held) { std::lock_guard l(m_); held_ = held; }

} // namespace zr
