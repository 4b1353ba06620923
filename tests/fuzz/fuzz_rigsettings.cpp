// "RigCntrl.txt": read, written and read again. What the program writes
// reads back whole, and writing what it read gives the same bytes again.
#include "rig/RigSettings.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zr::RigSettings s;
    zr::readRigSettings(zr::fuzz::bytes(data, size), s);
    const QByteArray written = zr::writeRigSettings(s);
    zr::RigSettings again;
    if (zr::readRigSettings(written, again) != 14 || zr::writeRigSettings(again) != written)
        std::abort();
    return 0;
}
