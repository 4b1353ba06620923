// The packet engine's byte stream as its connection receives it, cut into
// frames. Every frame keeps to its limits (calls of at most 10 bytes and no
// NUL, data of at most MaxData bytes), and a frame written again reads back
// the same. Its data then goes the spotting window's way: the pane's text
// with and without a connected station, and a spot in it as the logging
// window takes it, its fields within their columns.
#include "logging/SpotRules.h"
#include "platform/AgwFrame.h"
#include "platform/PacketEngine.h"
#include "spotting/AgwLink.h"
#include "spotting/SpotLine.h"
#include "tests/fuzz/FuzzInput.h"

using zr::fuzz::check;

namespace {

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

        const QString shown = QString::fromLatin1(f.data);
        for (const bool connected : {false, true}) {
            const QString text = zr::agwFrameText(shown, connected);
            check(text.size() <= 2 * shown.size());
            const qsizetype dx = text.indexOf(QLatin1String("DX"), 0, Qt::CaseInsensitive);
            if (dx == 0 || dx == 1) {
                const zr::DxSpotLine spot = zr::DxSpotLine::parse(text);
                check(spot.freq.size() <= 9 && spot.call.size() <= 13);
                zr::SpotLabelText(spot.call);
                if (const auto accepted = zr::acceptSpot(spot.call, spot.freq, spot.record))
                    zr::spotListRow(*accepted, QString());
            }
        }
    }
    return 0;
}
