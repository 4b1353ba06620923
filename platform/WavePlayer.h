#pragma once
// Wave playback: the voice keyer's messages and the spoken navigation
// prompts. One player plays one file at a time; "Close" stops it and frees
// the device. Playing never blocks, and no wait on a player can outlast its
// bound, so a machine without a sound device cannot hang the program.

#include <QString>
#include <memory>

namespace zr {

class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Stops what plays and closes the device.
    virtual void close() = 0;
    // Opens path and starts playing it; returns at once. False when the file
    // cannot be played (missing, not a wave file); nothing plays then.
    virtual bool play(const QString& path) = 0;
    virtual void stop() = 0;
    // True while a sound plays (the wave device's "playing" mode).
    virtual bool isPlaying() const = 0;
    // Waits until the sound has ended, at most maxMs milliseconds, without
    // taking the operator's keys or clicks meanwhile.
    virtual void waitForEnd(int maxMs) = 0;
};

// Makes players; the real one plays through Qt Multimedia, tests use a fake.
class Audio {
public:
    virtual ~Audio() = default;
    virtual std::unique_ptr<WavePlayer> newPlayer() = 0;
};

} // namespace zr
