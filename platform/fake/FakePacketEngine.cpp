/*
 * Plays a packet engine from the script in FakePacketEngines: the AGW calls are recorded there,
 * and scripted results and frames are read from it. The engine keeps only a reference, so the
 * script must outlive it.
 */
#include "platform/fake/FakePacketEngine.h"

namespace zr {

namespace {

class FakePacketEngine : public PacketEngine {
public:
    explicit FakePacketEngine(FakePacketEngines& script) : s_(script) {}

    std::int16_t AGWStartPoll(const QByteArray& ownCall, const QByteArray&) override
    {
        s_.starts << ownCall;
        return s_.startResult;
    }
    std::int16_t AGWPutData(const QByteArray& call, const QByteArray& data, char16_t kind) override
    {
        s_.puts << FakePacketEngines::Put{kind, call, data};
        return 1;
    }
    std::int16_t AGWGetData(QByteArray& call, QByteArray& data, int& kind, int& length) override
    {
        // Counts the empty polls too.
        ++s_.gets;
        // An empty queue answers 0 and leaves the caller's arguments as they were.
        if (s_.incoming.isEmpty())
            return 0;
        const FakePacketEngines::Frame f = s_.incoming.dequeue();
        call = f.call;
        data = f.data;
        kind = f.kind;
        length = int(f.data.size());
        return 1;
    }
    void AGWClose() override { ++s_.closes; }
    bool connectionLost() const override { return s_.lost; }

private:
    FakePacketEngines& s_;
};

} // namespace

std::unique_ptr<PacketEngine> FakePacketEngines::create()
{
    return std::make_unique<FakePacketEngine>(*this);
}

} // namespace zr
