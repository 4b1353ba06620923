// The wave file reader: any bytes give a sound of a kind the player takes,
// of whole frames no larger than the input, or nothing.
#include "platform/WaveFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = zr::fuzz::bytes(data, size);
    const std::optional<zr::WaveSound> s = zr::parseWave(input);
    if (!s)
        return 0;
    zr::fuzz::check(s->channels == 1 || s->channels == 2);
    zr::fuzz::check(s->bitsPerSample == 8 || s->bitsPerSample == 16);
    zr::fuzz::check(s->sampleRate > 0);
    zr::fuzz::check(s->samples.size() % s->bytesPerFrame() == 0);
    zr::fuzz::check(s->samples.size() <= input.size());
    return 0;
}
