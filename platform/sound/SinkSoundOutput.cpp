// The sound stack's sound output, built as a module of its own that the
// program loads when the first sound plays (platform/QtWavePlayer.cpp): the
// samples go to the sound server through a QAudioSink.
//
// How the end is known: the sound is written to the server's stream as a
// whole at its start (a long one up to several seconds ahead of what plays),
// so the stream plays it without a gap and runs dry only after its last
// sample; the sink then drains the stream and turns Idle. Idle once every
// sample is written is the end. Stopping closes the stream, and the server
// drops at once what it has not played.

#include "platform/SoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace zr {

namespace {

// The stream's target length: playing starts once it holds this much, so a
// shorter sound is made up to it with silence.
constexpr int BufferMs = 100;
// How far ahead of what plays a long sound is written: well inside the
// server's stream (4 MiB), and long enough that a busy machine does not let
// the stream run dry.
constexpr int AheadMs = 10000;
constexpr qint64 AheadBytes = 2 * 1024 * 1024;
constexpr int FeedMs = 50;
// A device that never reports the end (a sound server that stopped
// answering) ends the sound this long after its length.
constexpr int EndMarginMs = 3000;

class SinkSoundOutput : public SoundOutput {
public:
    SinkSoundOutput();
    ~SinkSoundOutput() override;
    bool start(const WaveSound& sound) override;
    void stop() override;
    bool isPlaying() const override;

private:
    QAudioSink* sinkFor(const QAudioDevice& device, const QAudioFormat& format);
    void feed();

    // One sink a device and format, made on first use and kept: a sink's
    // destruction runs the event loop, which must not happen inside a play.
    struct Sink {
        QByteArray device;
        QAudioFormat format;
        std::unique_ptr<QAudioSink> sink;
    };
    std::vector<Sink> sinks_;
    QAudioSink* sink_ = nullptr;   // the one playing
    QIODevice* stream_ = nullptr;  // its input, while it plays
    QByteArray samples_;
    qint64 written_ = 0;
    QElapsedTimer started_;
    qint64 limitMs_ = 0;
    QTimer feeder_;
};

SinkSoundOutput::SinkSoundOutput()
{
    feeder_.setInterval(FeedMs);
    feeder_.callOnTimeout([this] { feed(); });
}

SinkSoundOutput::~SinkSoundOutput() { stop(); }

QAudioSink* SinkSoundOutput::sinkFor(const QAudioDevice& device, const QAudioFormat& format)
{
    for (const Sink& s : sinks_)
        if (s.device == device.id() && s.format == format)
            return s.sink.get();
    sinks_.push_back({device.id(), format, std::make_unique<QAudioSink>(device, format)});
    return sinks_.back().sink.get();
}

bool SinkSoundOutput::start(const WaveSound& sound)
{
    stop();
    // No sound device (no sound server): nothing can sound.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || sound.samples.isEmpty())
        return false;
    QAudioFormat format;
    format.setSampleRate(sound.sampleRate);
    format.setChannelCount(sound.channels);
    format.setSampleFormat(sound.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    QAudioSink* sink = sinkFor(device, format);
    // Asked anew each time: the sink keeps the length the server granted
    // last, which a server that takes off the device's latency makes
    // shorter at every start.
    const qint64 buffer = format.bytesForDuration(qint64(BufferMs) * 1000);
    sink->setBufferSize(buffer);
    QIODevice* stream = sink->start();
    if (!stream)
        return false;
    sink_ = sink;
    stream_ = stream;
    samples_ = sound.samples;
    const qint64 least = std::max<qint64>(sink->bufferSize(), buffer);
    if (samples_.size() < least)
        samples_.append(least - samples_.size(), sound.bitsPerSample == 8 ? char(0x80) : char(0));
    written_ = 0;
    limitMs_ = samples_.size() / format.bytesPerFrame() * 1000 / format.sampleRate() + EndMarginMs;
    started_.start();
    feed();
    if (written_ < samples_.size())
        feeder_.start();
    return true;
}

void SinkSoundOutput::feed()
{
    if (!stream_)
        return;
    const QAudioFormat format = sink_->format();
    const qint64 ahead = std::min<qint64>(format.bytesForDuration(qint64(AheadMs) * 1000), AheadBytes);
    const qint64 played = format.bytesForDuration(sink_->processedUSecs());
    const qint64 n = std::min<qint64>(samples_.size() - written_, ahead - (written_ - played));
    if (n > 0) {
        const qint64 w = stream_->write(samples_.constData() + written_, n);
        if (w > 0)
            written_ += w;
    }
    if (written_ == samples_.size())
        feeder_.stop();
}

void SinkSoundOutput::stop()
{
    feeder_.stop();
    if (sink_)
        sink_->stop();   // closes the stream; its input goes with it
    sink_ = nullptr;
    stream_ = nullptr;
    samples_.clear();
    written_ = 0;
}

bool SinkSoundOutput::isPlaying() const
{
    if (!sink_ || started_.elapsed() > limitMs_)
        return false;
    switch (sink_->state()) {
    case QAudio::StoppedState:   // the device failed or went away
        return false;
    case QAudio::IdleState:      // ran dry: the end once all is written
        return written_ < samples_.size();
    default:
        return true;
    }
}

} // namespace

} // namespace zr

// What the program resolves when it loads this module.
extern "C" Q_DECL_EXPORT zr::SoundOutput* zr_newSoundOutput()
{
    return new zr::SinkSoundOutput;
}
