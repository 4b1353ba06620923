#include "platform/QtWavePlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace zr {

namespace {

using NewMediaPlayer = WavePlayer* (*)();

// The module's player factory, resolved once: the module beside the program,
// else where the build made it. Null when neither loads.
NewMediaPlayer mediaPlayerFactory()
{
    static const NewMediaPlayer factory = []() -> NewMediaPlayer {
        const QString built = QStringLiteral(ZR_SOUND_MODULE);
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/')
                               + QFileInfo(built).fileName();
        for (const QString& path : {beside, built}) {
            // Never unloaded: players made by it may live to the end.
            QLibrary module(path);
            if (auto f = reinterpret_cast<NewMediaPlayer>(module.resolve("zr_newMediaWavePlayer")))
                return f;
        }
        return nullptr;
    }();
    return factory;
}

} // namespace

QtWavePlayer::QtWavePlayer() = default;
QtWavePlayer::~QtWavePlayer() = default;

void QtWavePlayer::close()
{
    if (media_)
        media_->close();
}

bool QtWavePlayer::play(const QString& path)
{
    close();
    // A file that cannot be played does not load the sound stack.
    const QFileInfo fi(path);
    if (!fi.isFile() || !fi.isReadable())
        return false;
    if (!media_) {
        if (NewMediaPlayer make = mediaPlayerFactory())
            media_.reset(make());
        if (!media_)
            return false;
    }
    return media_->play(path);
}

void QtWavePlayer::stop()
{
    if (media_)
        media_->stop();
}

bool QtWavePlayer::isPlaying() const { return media_ && media_->isPlaying(); }

void QtWavePlayer::waitForEnd(int maxMs)
{
    if (media_)
        media_->waitForEnd(maxMs);
}

std::unique_ptr<WavePlayer> QtAudio::newPlayer() { return std::make_unique<QtWavePlayer>(); }

} // namespace zr
