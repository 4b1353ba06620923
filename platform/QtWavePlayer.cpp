#include "platform/QtWavePlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>

namespace zr {

namespace {

using NewSoundOutput = SoundOutput* (*)();

// The module's output factory, resolved once: the module beside the program,
// else where the build made it. Null when neither loads.
NewSoundOutput soundOutputFactory()
{
    static const NewSoundOutput factory = []() -> NewSoundOutput {
        const QString built = QStringLiteral(ZR_SOUND_MODULE);
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/')
                               + QFileInfo(built).fileName();
        for (const QString& path : {beside, built}) {
            // Never unloaded: outputs made by it may live to the end.
            QLibrary module(path);
            if (auto f = reinterpret_cast<NewSoundOutput>(module.resolve("zr_newSoundOutput")))
                return f;
        }
        return nullptr;
    }();
    return factory;
}

} // namespace

QtWavePlayer::QtWavePlayer() = default;
QtWavePlayer::~QtWavePlayer() = default;

void QtWavePlayer::close() { stop(); }

bool QtWavePlayer::play(const QString& path)
{
    stop();
    const std::optional<WaveSound> sound = readWaveFile(path);
    if (!sound || sound->samples.isEmpty())
        return false;
    if (!output_) {
        if (NewSoundOutput make = soundOutputFactory())
            output_.reset(make());
        if (!output_)
            return false;
    }
    return output_->start(*sound);
}

void QtWavePlayer::stop()
{
    if (output_)
        output_->stop();
}

bool QtWavePlayer::isPlaying() const { return output_ && output_->isPlaying(); }

void QtWavePlayer::waitForEnd(int maxMs)
{
    QElapsedTimer waited;
    waited.start();
    while (isPlaying() && waited.elapsed() < maxMs) {
        // The sink's feeding and state run on events; the operator's input
        // waits.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(5);
    }
}

std::unique_ptr<WavePlayer> QtAudio::newPlayer() { return std::make_unique<QtWavePlayer>(); }

} // namespace zr
