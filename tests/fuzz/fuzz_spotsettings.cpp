// "PackSpot.txt": read, written and read again. What the program writes
// reads back whole, and writing what it read gives the same bytes again.
#include "spotting/SpotSettings.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zr::SpotSettings s;
    zr::readSpotSettings(zr::fuzz::bytes(data, size), s);
    const QByteArray written = zr::writeSpotSettings(s);
    zr::SpotSettings again;
    if (zr::readSpotSettings(written, again) != zr::SpotSettingsValues
        || zr::writeSpotSettings(again) != written)
        std::abort();
    return 0;
}
