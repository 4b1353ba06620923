#pragma once
// Wave playback through Qt Multimedia (QMediaPlayer with a QAudioOutput).

#include "platform/WavePlayer.h"

#include <QElapsedTimer>
#include <QPointer>

class QAudioOutput;
class QMediaPlayer;

namespace zr {

class QtWavePlayer : public WavePlayer {
public:
    QtWavePlayer();
    ~QtWavePlayer() override;
    void close() override;
    bool play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override;
    void waitForEnd(int maxMs) override;

    // Longest a sound counts as playing when the backend never reports its
    // end (no sound device, no sound server).
    static constexpr int LongestSoundMs = 30000;

private:
    void ensurePlayer();
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QElapsedTimer started_;
    bool playing_ = false;
};

class QtAudio : public Audio {
public:
    std::unique_ptr<WavePlayer> newPlayer() override;
};

} // namespace zr
