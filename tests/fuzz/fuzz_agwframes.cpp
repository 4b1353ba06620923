// The packet engine's byte stream as its connection receives it, cut into
// frames. Every frame keeps to its limits (calls of at most 10 bytes and no
// NUL, data of at most MaxData bytes), and a frame written again reads back
// the same.
#include "platform/AgwFrame.h"
#include "platform/PacketEngine.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool callOk(const QByteArray& call)
{
    return call.size() <= 10 && !call.contains('\0');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = zr::fuzz::bytes(data, size);
    QByteArrayView rest(input);
    for (;;) {
        const qsizetype whole = zr::agwFrameSize(rest);
        if (whole <= 0)
            break;   // not all there yet, or a broken engine
        check(whole >= zr::AgwHeaderSize && whole <= rest.size());
        const zr::AgwFrame f = zr::decodeAgwFrame(rest.first(whole), zr::PacketEngine::MaxData);
        rest = rest.sliced(whole);
        check(callOk(f.from) && callOk(f.to));
        check(f.data.size() <= zr::PacketEngine::MaxData);

        const QByteArray again = zr::encodeAgwFrame(f.kind, f.from, f.to, f.data);
        check(zr::agwFrameSize(again) == again.size());
        const zr::AgwFrame g = zr::decodeAgwFrame(again, zr::PacketEngine::MaxData);
        check(g.kind == f.kind && g.from == f.from && g.to == f.to);
        // Only a text frame's one closing NUL is dropped.
        if (f.kind == 'D' || !f.data.endsWith('\0'))
            check(g.data == f.data);
    }
    return 0;
}
