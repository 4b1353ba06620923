#include "platform/QtWavePlayer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>

namespace zr {

namespace {

using NewSoundOutput = SoundOutput* (*)();

// The module's output factory, resolved once: the module in the program's
// own folder, else in the library folder of an installed copy
// (<prefix>/bin/zrqso, <prefix>/lib/zrqso/). Nowhere else: a module found
// by a path from elsewhere could be anyone's. When none loads, sound is
// unavailable, said once on standard error; playing then plays nothing.
struct SoundModule {
    NewSoundOutput factory = nullptr;
    QString unavailable;   // why there is none
};

const SoundModule& soundModule()
{
    static const SoundModule module = []() -> SoundModule {
        const QString name = QStringLiteral(ZR_SOUND_MODULE_NAME);
        const QDir own(QCoreApplication::applicationDirPath());
        const QString places[] = {own.filePath(name),
                                  QDir::cleanPath(own.filePath(QStringLiteral("../lib/zrqso/") + name))};
        QStringList faults;
        for (const QString& path : places) {
            if (!QFileInfo::exists(path))
                continue;
            // Never unloaded: outputs made by it may live to the end.
            QLibrary module(path);
            if (auto f = reinterpret_cast<NewSoundOutput>(module.resolve("zr_newSoundOutput")))
                return {f, {}};
            faults << module.errorString();
        }
        if (faults.isEmpty())
            faults << QStringLiteral("%1 is neither in %2 nor in %3")
                          .arg(name, QDir::toNativeSeparators(own.path()),
                               QDir::toNativeSeparators(QFileInfo(places[1]).path()));
        const QString text = QStringLiteral("Sound is unavailable: %1. Voice messages and prompts are not played.")
                                 .arg(faults.join(QStringLiteral("; ")));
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
