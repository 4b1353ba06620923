#pragma once
// Wave playback through Qt Multimedia. The sound stack (Qt Multimedia, the
// sound server's client library and the codecs it brings) is a module of its
// own, loaded when the first sound plays: a run that plays nothing never
// loads it, and the program starts without it.

#include "platform/WavePlayer.h"

#include <memory>

namespace zr {

class QtWavePlayer : public WavePlayer {
public:
    QtWavePlayer();
    ~QtWavePlayer() override;
    void close() override;
    // Loads the sound stack the first time a file that exists is played;
    // false, and nothing plays, when it cannot be loaded.
    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override;
    void waitForEnd(int maxMs) override;

private:
    std::unique_ptr<WavePlayer> media_;   // the module's player, once loaded
};

class QtAudio : public Audio {
public:
    std::unique_ptr<WavePlayer> newPlayer() override;
};

} // namespace zr
