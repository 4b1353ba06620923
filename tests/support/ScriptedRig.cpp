/*
 * Plays the radio's side of a serial link from the Qt event loop. Arriving bytes wake readable,
 * which drains them into received and pending_; answer then takes whole requests off the front of
 * pending_ and leaves a partial one for the next wake. Replies are built from hz and cw as they
 * stand at that moment, and no request changes either.
 */
#include "tests/support/ScriptedRig.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace zr {

namespace {

// Decimal digits as BCD bytes, most significant first.
QByteArray bcd(qint64 value, int bytes)
{
    // Fills from the last byte backwards, two digits a byte: 14025000 in five bytes gives 00 14 02
    // 50 00. Digits that do not fit are dropped from the top.
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i) {
        const int low = int(value % 10);
        value /= 10;
        const int high = int(value % 10);
        value /= 10;
        out[i] = char(high << 4 | low);
    }
    return out;
}

QByteArray bigEndian(quint32 v)
{
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    // The length is given because the bytes may hold zeros and have no terminator.
    return QByteArray(bytes, 4);
}

// Takes one request ended by terminator off the front of pending.
bool takeUntil(QByteArray& pending, char terminator, QByteArray& request)
{
    const qsizetype end = pending.indexOf(terminator);
    if (end < 0)
        return false;
    request = pending.left(end + 1);
    pending.remove(0, end + 1);
    return true;
}

} // namespace

ScriptedRig::ScriptedRig(Protocol protocol, const QString& device) : protocol_(protocol)
{
    // O_NONBLOCK lets the read loop in readable end once the input is drained instead of blocking
    // the event loop.
    fd_ = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0)
        return;
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        // Without raw mode the terminal layer would hold input back until a line ends and could
        // translate "\r", which two of the protocols use as terminator.
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ScriptedRig::readable);
}

ScriptedRig::~ScriptedRig()
{
    // The notifier goes first, so that it does not watch a descriptor already closed.
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void ScriptedRig::readable()
{
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0)
            break;
        received.append(buf, n);
        pending_.append(buf, n);
    }
    const QByteArray reply = answer(pending_);
    if (!reply.isEmpty() && ::write(fd_, reply.constData(), size_t(reply.size())) < 0)
        return;
}

QByteArray ScriptedRig::answer(QByteArray& pending)
{
    QByteArray out, request;
    switch (protocol_) {
    case Civ:
        // FE FE to from command FD; the bus echoes the request first.
        while (takeUntil(pending, char(0xFD), request)) {
            out += request;
            // Six bytes is a command without data; a longer or shorter one gets its echo and
            // nothing more.
            if (request.size() != 6 || request[0] != char(0xFE))
                continue;
            // The reply swaps the two addresses, so the asker's own address comes first.
            const QByteArray head = QByteArray::fromHex("FEFE") + request[3] + request[2]
                + request[4];
            if (request[4] == 0x03) {
                QByteArray digits = bcd(hz, 5);
                std::reverse(digits.begin(), digits.end());   // least significant first
                out += head + digits + char(0xFD);
            } else if (request[4] == 0x04) {
                out += head + char(cw ? 0x03 : 0x01) + char(0x01) + char(0xFD);
            }
        }
        break;
    case YaesuBcd:
    case Yaesu990:
        // Five-byte commands, the opcode last.
        while (pending.size() >= 5) {
            request = pending.left(5);
            pending.remove(0, 5);
            // Both dials count in tens of Hz. At 14025000 the first form sends 1402500 as the
            // digits 01 40 25 00 and a mode byte. The second sends it in binary, 0x156684, as the
            // low three bytes 15 66 84 within a reply of sixteen bytes.
            if (protocol_ == YaesuBcd && request[4] == 0x03)
                out += bcd(hz / 10, 4) + char(cw ? 0x02 : 0x01);
            else if (protocol_ == Yaesu990 && request[4] == 0x10)
                out += QByteArray(1, '\0') + bigEndian(quint32(hz / 10)).right(3)
                    + QByteArray(3, '\0') + char(cw ? 0x02 : 0x01) + QByteArray(8, '\0');
        }
        break;
    case FrontPanel:
        while (takeUntil(pending, '\r', request)) {
            if (request == "?A\r")
                out += 'A' + bigEndian(quint32(hz)) + '\r';
            else if (request == "?M\r")
                out += QByteArray("M") + (cw ? '3' : '1') + (cw ? '3' : '1') + '\r';
        }
        break;
    case Orion:
        while (takeUntil(pending, '\r', request)) {
            if (request == "?AF\r")
                out += "@AF" + QByteArray::number(hz) + '\r';
            else if (request == "?RMM\r")
                out += QByteArray("@RMM") + (cw ? '2' : '0') + '\r';
        }
        break;
    case Ftdx9000:
        while (takeUntil(pending, ';', request)) {
            // The frequency is padded to eight digits: 7025000 goes out as "FA07025000;".
            if (request == "FA;")
                out += "FA" + QByteArray::number(hz).rightJustified(8, '0') + ';';
            else if (request == "MD0;")
                out += QByteArray("MD0") + (cw ? '3' : '2') + ';';
        }
        break;
    }
    return out;
}

} // namespace zr
