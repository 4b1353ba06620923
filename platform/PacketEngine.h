#pragma once
// The packet engine: a separate program that drives a sound card or a TNC
// and speaks AX.25 for us (the AGW Packet Engine on Windows, Dire Wolf on
// Linux). Its four calls, as the spotting window makes them from the
// user-interface thread:
//
//   AGWStartPoll(call, name)     register under the own call (at most 9
//                                characters) and start monitoring; non-zero
//                                when the engine accepted the call
//   AGWPutData(call, data, kind) 'c' connect to call, 'D' data to it, 'd'
//                                disconnect from it; 'P' sends nothing
//   AGWGetData(call, data, kind, length)
//                                one received frame, non-zero when one was
//                                waiting: kind 'c' a station connected, 'd'
//                                a station disconnected, 'D' its data, any
//                                other kind monitored traffic; call is the
//                                remote station (or the monitored sender),
//                                data at most MaxData bytes
//   AGWClose()                   end the registration
//
// Texts are bytes, one character each.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace zr {

class PacketEngine {
public:
    static constexpr int MaxCall = 9;     // the engine keeps 9 characters and a NUL
    static constexpr int MaxData = 4000;

    virtual ~PacketEngine() = default;

    // The name is the application's; the engine has no use for it.
    virtual std::int16_t AGWStartPoll(const QByteArray& ownCall, const QByteArray& appName) = 0;
    virtual std::int16_t AGWPutData(const QByteArray& call, const QByteArray& data, char16_t kind) = 0;
    virtual std::int16_t AGWGetData(QByteArray& call, QByteArray& data, int& kind, int& length) = 0;
    virtual void AGWClose() = 0;

    // The engine went away or sent a broken frame since the registration;
    // nothing more comes until the next AGWStartPoll.
    virtual bool connectionLost() const = 0;

    // Why no engine can be reached at all, in words for the operator (the
    // network module is missing); empty when one can.
    virtual QString unavailable() const { return {}; }
};

class PacketEngines {
public:
    virtual ~PacketEngines() = default;
    virtual std::unique_ptr<PacketEngine> create() = 0;
};

} // namespace zr
