#pragma once
// Wave playback through Qt Multimedia's audio sink. The program reads the
// wave file itself (platform/WaveFile.h); the sound stack (Qt Multimedia and
// the sound server's client library) is a module of its own, loaded when the
// first sound plays: a run that plays nothing never loads it, and the
// program starts without it.

#include "platform/SoundOutput.h"
#include "platform/WavePlayer.h"

#include <memory>

namespace zr {

class QtWavePlayer : public WavePlayer {
public:
    QtWavePlayer();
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
};

class QtAudio : public Audio {
public:
    std::unique_ptr<WavePlayer> newPlayer() override;
};

} // namespace zr
