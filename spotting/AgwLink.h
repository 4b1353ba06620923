#pragma once
// The AGW Packet Engine link: registered with the engine under the own call,
// one frame fetched each timer tick and shown or handed on as a spot, one
// connected station kept track of, and the operator's lines sent as data
// or, beginning with ":", as connect and disconnect requests.

#include "spotting/SpotLink.h"

#include <memory>

namespace zr {

class PacketEngine;

class AgwLink : public SpotLink {
public:
    // The window caption without a connected station, and its start with one.
    static const QString Caption;

    explicit AgwLink(SpotLinkHost& host);
    ~AgwLink() override;

    // What Open Port registers with: the own call (blanks at both ends
    // removed) and the application's name.
    QString ownCall;
    QString appName;

    void open() override;                     // register
    void send(const QString& line) override;  // a typed line or a ":" command
    void poll() override;                     // one frame
    void close() override;                    // Close Port
    // The window unloads: the connected station is told; the registration
    // ends when this link is the chosen type.
    void unload(bool chosen);

    // The station the engine reported connected; empty when none.
    const QString& connectedCall() const { return AgwConnectedCall; }

private:
    void failed();
    void put(const QString& call, char16_t kind, const QString& data = {});

    SpotLinkHost& host_;
    std::unique_ptr<PacketEngine> engine_;
    QString AgwConnectedCall;
};

// The pane's form of a frame's data: every CR and every LF becomes CR LF.
QString agwLineBreaks(const QString& data);

// The text a fetched frame offers to the pane and the spot test: the data
// with its line breaks as CR LF; without a connected station its first line
// (up to and including the first line feed) dropped and blanks at both ends
// removed; a lone CR LF empty, and a longer text ending in two CR LF pairs
// less the last.
QString agwFrameText(const QString& data, bool stationConnected);

} // namespace zr
