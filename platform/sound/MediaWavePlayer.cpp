// The sound stack's wave player, built as a module of its own that the
// program loads when the first sound plays (platform/QtWavePlayer.cpp): a
// QMediaPlayer with a QAudioOutput.

#include "platform/WavePlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QUrl>
#include <algorithm>

namespace zr {

namespace {

class MediaWavePlayer : public WavePlayer {
public:
    ~MediaWavePlayer() override;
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

MediaWavePlayer::~MediaWavePlayer()
{
    close();
    delete player_;
    delete output_;
}

void MediaWavePlayer::ensurePlayer()
{
    if (player_)
        return;
    // Made on first use: creating the backend costs time and talks to the
    // sound server.
    output_ = new QAudioOutput;
    player_ = new QMediaPlayer;
    player_->setAudioOutput(output_);
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_,
                     [this](QMediaPlayer::MediaStatus s) {
                         if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
                             playing_ = false;
                     });
    QObject::connect(player_, &QMediaPlayer::errorOccurred, player_,
                     [this](QMediaPlayer::Error, const QString&) { playing_ = false; });
    QObject::connect(player_, &QMediaPlayer::playbackStateChanged, player_,
                     [this](QMediaPlayer::PlaybackState s) {
                         if (s == QMediaPlayer::StoppedState)
                             playing_ = false;
                     });
}

void MediaWavePlayer::close()
{
    playing_ = false;
    if (player_) {
        player_->stop();
        player_->setSource(QUrl());
    }
}

bool MediaWavePlayer::play(const QString& path)
{
    close();
    const QFileInfo fi(path);
    if (!fi.isFile() || !fi.isReadable())
        return false;
    // No sound device: nothing can sound, and the media backend is not
    // started at all (some backends fail hard without one).
    if (!player_ && QMediaDevices::audioOutputs().isEmpty())
        return false;
    ensurePlayer();
    player_->setSource(QUrl::fromLocalFile(fi.absoluteFilePath()));
    player_->play();
    playing_ = true;
    started_.start();
    return true;
}

void MediaWavePlayer::stop()
{
    playing_ = false;
    if (player_)
        player_->stop();
}

bool MediaWavePlayer::isPlaying() const
{
    if (!playing_)
        return false;
    // The backend's duration once known, else the longest sound we allow.
    qint64 limit = LongestSoundMs;
    if (player_ && player_->duration() > 0)
        limit = std::min<qint64>(limit, player_->duration() + 1000);
    return started_.elapsed() < limit;
}

void MediaWavePlayer::waitForEnd(int maxMs)
{
    QElapsedTimer waited;
    waited.start();
    while (isPlaying() && waited.elapsed() < maxMs) {
        // The player's state arrives as events; the operator's input waits.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(5);
    }
}

} // namespace

} // namespace zr

// What the program resolves when it loads this module.
extern "C" Q_DECL_EXPORT zr::WavePlayer* zr_newMediaWavePlayer()
{
    return new zr::MediaWavePlayer;
}
