#include "platform/QtWavePlayer.h"

#include <QAudioOutput>
#include <algorithm>
#include <QCoreApplication>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QUrl>

namespace zr {

QtWavePlayer::QtWavePlayer() = default;

QtWavePlayer::~QtWavePlayer()
{
    close();
    delete player_;
    delete output_;
}

void QtWavePlayer::ensurePlayer()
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

void QtWavePlayer::close()
{
    playing_ = false;
    if (player_) {
        player_->stop();
        player_->setSource(QUrl());
    }
}

bool QtWavePlayer::play(const QString& path)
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

void QtWavePlayer::stop()
{
    playing_ = false;
    if (player_)
        player_->stop();
}

bool QtWavePlayer::isPlaying() const
{
    if (!playing_)
        return false;
    // The backend's duration once known, else the longest sound we allow.
    qint64 limit = LongestSoundMs;
    if (player_ && player_->duration() > 0)
        limit = std::min<qint64>(limit, player_->duration() + 1000);
    return started_.elapsed() < limit;
}

void QtWavePlayer::waitForEnd(int maxMs)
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

std::unique_ptr<WavePlayer> QtAudio::newPlayer() { return std::make_unique<QtWavePlayer>(); }

} // namespace zr
