#pragma once
// The Telnet cluster link: a TCP connection to the host and port typed in the
// window, what the cluster sends shown in the pane and its spot lines handed
// on, a few lines a turn of the event loop (the rest waits in the socket and
// TCP holds the cluster back), the operator's lines sent with CR LF.

#include "spotting/SpotLink.h"
#include "ui/EventTurns.h"

#include <memory>

namespace zr {

class TcpSocket;

class TelnetLink : public SpotLink {
public:
    explicit TelnetLink(SpotLinkHost& host);
    ~TelnetLink() override;

    // What Open Port connects to: the host and port boxes' texts.
    QString host;
    QString portText;

    void open() override;            // connect
    void send(const QString& line) override;
    void close() override;

    bool connected() const;

private:
    // One turn's share of what has come; true while more may wait.
    bool handleInput();
    void error(int number);
    void peerClosed();
    void drop();

    SpotLinkHost& host_;
    std::unique_ptr<TcpSocket> socket_;
    TelnetLines lines_;
    TurnPacer pacer_{[this] { return handleInput(); }};
    bool peerGone_ = false;   // the cluster has closed; what it sent is handled first
};

} // namespace zr
