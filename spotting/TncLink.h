#pragma once
// The packet TNC on a serial port: the window's options as the port's
// settings, the port opened with its handshaking and "connection power"
// line, each timer tick's characters cut into lines and handled a few lines
// a turn of the event loop, the operator's lines and the command-mode
// character sent.

#include "spotting/SpotLink.h"
#include "ui/EventTurns.h"

#include <memory>

namespace zr {

class SerialPort;

// The serial link's settings as the window's option buttons give them.
struct TncFields {
    QString TncBaud;        // "1200" .. "19200"
    QString TncParity;      // "O", "N", "E"
    QString TncDataBits;    // "7", "8"
    QString TncStopBits;    // "1", "2"
    int TncPort = 0;        // COM 1 to 10; 0 none chosen
    QString TncPower;       // "N", "R" (RTS), "D" (DTR)
    int TncHandshake = 0;   // 1 none, 2 XON/XOFF, 3 RTS/CTS, 4 both; 0 none chosen

    // "9600,N,8,1": the baud rate without trailing blanks, parity, data
    // bits and stop bits joined by commas.
    QString TncSettings() const;
};

class TncLink : public SpotLink {
public:
    explicit TncLink(SpotLinkHost& host);
    ~TncLink() override;

    TncFields fields;
    TncLines lines;

    void open() override;                   // OpenTncPort
    void send(const QString& line) override; // the line and CR, while the port is open
    // PollTncPort: what the port has received is read, unless much still
    // waits to be handled.
    void poll() override;
    // The port closed, if open; what was received and not yet handled waits
    // for the next poll after a reopen.
    void close() override;

    bool portOpen() const;
    // Sends one character (the command-mode character); false when the port
    // is not open.
    bool sendChar(char c);

private:
    void failed();
    bool handleLines();

    SpotLinkHost& host_;
    std::unique_ptr<SerialPort> port_;
    TurnPacer pacer_{[this] { return handleLines(); }};
};

} // namespace zr
