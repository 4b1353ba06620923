// "QSOpref.txt": read, written back, and read again.
#include "logstore/Preferences.h"
#include "tests/fuzz/FuzzInput.h"

// Input that readPreferences accepts is serialised and parsed again; nothing is compared, so a run
// fails only by crashing or hanging.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zr::Preferences p;
    if (zr::readPreferences(zr::fuzz::bytes(data, size), p)) {
        zr::Preferences again;
        zr::readPreferences(zr::preferencesFileBytes(p), again);
    }
    return 0;
}
