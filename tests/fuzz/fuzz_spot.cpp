// A spot handed to the logging window: its call, frequency text and spot
// record, one a line, become a spot list row and a band-map label.
#include "logging/SpotRules.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> parts = zr::fuzz::bytes(data, size).split('\n');
    const auto part = [&parts](int i) { return QString::fromLatin1(parts.value(i)); };
    zr::SpotLabelText(part(0));
    if (const auto spot = zr::acceptSpot(part(0), part(1), part(2)))
        zr::spotListRow(*spot, part(3));
    return 0;
}
