#pragma once
// The sound stack's side of the wave player: it plays samples that the
// program has read from a wave file. It lives in the sound module
// (platform/sound/), which the program loads when the first sound plays and
// reaches through the one function it exports:
//   extern "C" zr::SoundOutput* zr_newSoundOutput();

#include "platform/WaveFile.h"

namespace zr {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Stops what plays and starts the sound from its first sample; returns
    // at once. False when no sound device can play it; nothing plays then.
    virtual bool start(const WaveSound& sound) = 0;
    // Stops at once; what was not played yet is dropped.
    virtual void stop() = 0;
    // True until the device has played the last sample, or the device has
    // failed; never longer than the sound's length and a margin past it,
    // however the device behaves.
    virtual bool isPlaying() const = 0;
};

} // namespace zr
