// "RigCntrl.txt": read, written and read again. What the program writes
// reads back whole, and from then on writing what it read gives the same
// bytes again (values never read, such as an empty baud text, are written as
// they are and read padded, so the first writing may differ).
#include "rig/RigSettings.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zr::RigSettings s;
    zr::readRigSettings(zr::fuzz::bytes(data, size), s);
    zr::RigSettings again;
    if (zr::readRigSettings(zr::writeRigSettings(s), again) != 14)
        std::abort();
    const QByteArray written = zr::writeRigSettings(again);
    zr::RigSettings third;
    if (zr::readRigSettings(written, third) != 14 || zr::writeRigSettings(third) != written)
        std::abort();
    return 0;
}
