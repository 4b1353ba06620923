// The keyer settings files "cw.txt", "wave2.txt" and "WK.txt", the first
// byte choosing which; what was read is written and read again.
#include "keying/KeyerSettings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray input = zr::fuzz::bytes(data, size);
    switch (zr::fuzz::choice(input, 3)) {
    case 0: {
        zr::CwKeyerSettings s;
        zr::readCwSettings(input, s);
        zr::readCwSettings(zr::writeCwSettings(s), s);
        break;
    }
    case 1: {
        zr::VoiceKeyerSettings s;
        zr::readVoiceSettings(input, s);
        zr::readVoiceSettings(zr::writeVoiceSettings(s), s);
        break;
    }
    default: {
        zr::WinKeySettings s;
        zr::readWinKeySettings(input, s);
        zr::readWinKeySettings(zr::writeWinKeySettings(s), s);
        break;
    }
    }
    return 0;
}
