#include "platform/QtWavePlayer.h"

#include "platform/OwnModule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

namespace zr {

namespace {

using NewSoundOutput = SoundOutput* (*)();

// The module's output factory, resolved once (platform/OwnModule.h). When
// none loads, sound is unavailable, said once on standard error; playing
// then plays nothing.
struct SoundModule {
    NewSoundOutput factory = nullptr;
    QString unavailable;   // why there is none
};

const SoundModule& soundModule()
{
    static const SoundModule module = []() -> SoundModule {
        const OwnModuleSymbol found = resolveOwnModule(QStringLiteral(ZR_SOUND_MODULE_NAME), "zr_newSoundOutput");
        if (found.symbol)
            return {reinterpret_cast<NewSoundOutput>(found.symbol), {}};
        const QString text = QStringLiteral("Sound is unavailable: %1. Voice messages and prompts are not played.")
                                 .arg(found.fault);
        qWarning().noquote() << text;
        return {nullptr, text};
    }();
    return module;
}

bool unavailableTold = false;

} // namespace

QtWavePlayer::QtWavePlayer(SoundUnavailable unavailable) : unavailable_(std::move(unavailable)) {}
QtWavePlayer::~QtWavePlayer() = default;

void QtWavePlayer::close() { stop(); }

bool QtWavePlayer::play(const QString& path)
{
    stop();
    const std::optional<WaveSound> sound = readWaveFile(path);
    if (!sound || sound->samples.isEmpty())
        return false;
    if (!output_) {
        const SoundModule& module = soundModule();
        if (module.factory)
            output_.reset(module.factory());
        if (!module.factory && !unavailableTold) {
            unavailableTold = true;
            if (unavailable_)
                unavailable_(module.unavailable);
        }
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

std::unique_ptr<WavePlayer> QtAudio::newPlayer() { return std::make_unique<QtWavePlayer>(unavailable_); }

} // namespace zr
