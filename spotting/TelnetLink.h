#pragma once
// The Telnet cluster link: a TCP connection to the host and port typed in the
// window, what the cluster sends shown in the pane, spot lines handed on, the
// operator's lines sent with CR LF.

#include "spotting/SpotLink.h"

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
    void dataArrival();
    void error(int number);
    void peerClosed();

    SpotLinkHost& host_;
    std::unique_ptr<TcpSocket> socket_;
    TelnetLines lines_;
};

} // namespace zr
