#pragma once
// Frames a packet-engine client is handed, as the peer tests wait for them.

#include "platform/PacketEngine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QTest>
#include <functional>
#include <optional>

namespace zr {

struct Got {
    int kind = 0;
    QByteArray call, data;
};

// The frames handed on within the time, up to and including the first one
// the test waits for.
inline QList<Got> framesUntil(PacketEngine& e, int ms, const std::function<bool(const Got&)>& last)
{
    QList<Got> got;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        Got g;
        int length = 0;
        if (e.AGWGetData(g.call, g.data, g.kind, length)) {
            got << g;
            if (last(g))
                break;
            continue;
        }
        QTest::qWait(10);
    }
    return got;
}

// The first frame handed on that matches, within the time.
inline std::optional<Got> frameWhere(PacketEngine& e, int ms, const std::function<bool(const Got&)>& want)
{
    const QList<Got> got = framesUntil(e, ms, want);
    if (!got.isEmpty() && want(got.last()))
        return got.last();
    return std::nullopt;
}

} // namespace zr
