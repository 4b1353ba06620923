#pragma once
// A scripted packet engine for tests: registration answers as set, frames
// handed out from a queue the test fills, and every call recorded. All
// engines a factory creates share its script.

#include "platform/PacketEngine.h"

#include <QByteArray>
#include <QList>
#include <QQueue>

namespace zr {

struct FakePacketEngines : PacketEngines {
    struct Frame {
        int kind = 0;
        QByteArray call, data;
    };
    struct Put {
        char16_t kind = 0;
        QByteArray call, data;
        bool operator==(const Put&) const = default;
    };

    std::int16_t startResult = 1;
    QList<QByteArray> starts;   // own calls registered, in order
    QList<Put> puts;
    QQueue<Frame> incoming;     // handed out one a call
    int gets = 0;               // AGWGetData calls
    int closes = 0;
    bool lost = false;

    std::unique_ptr<PacketEngine> create() override;
};

} // namespace zr
