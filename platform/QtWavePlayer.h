#pragma once
// Wave playback through Qt Multimedia's audio sink. The program reads the
// wave file itself (platform/WaveFile.h); the sound stack (Qt Multimedia and
// the sound server's client library) is a module of its own, loaded when the
// first sound plays: a run that plays nothing never loads it, and the
// program starts without it.

#include "platform/SoundOutput.h"
#include "platform/WavePlayer.h"

#include <functional>

#include <memory>

namespace zr {

// Told once in a run, with the reason, when the sound stack cannot be
// loaded.
using SoundUnavailable = std::function<void(const QString& text)>;

class QtWavePlayer : public WavePlayer {
public:
    explicit QtWavePlayer(SoundUnavailable unavailable = {});
    ~QtWavePlayer() override;
    void close() override;
    // A file that cannot be read as a wave file plays nothing and does not
    // load the sound stack; false, and nothing plays, when the stack cannot
    // be loaded or no sound device can play it.
    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override;
    void waitForEnd(int maxMs) override;

private:
    std::unique_ptr<SoundOutput> output_;   // the module's output, once loaded
    SoundUnavailable unavailable_;
};

class QtAudio : public Audio {
public:
    // unavailable: how the operator is told that sound cannot be played
    // (besides the line on standard error).
    explicit QtAudio(SoundUnavailable unavailable = {}) : unavailable_(std::move(unavailable)) {}
    std::unique_ptr<WavePlayer> newPlayer() override;

private:
    SoundUnavailable unavailable_;
};

} // namespace zr
