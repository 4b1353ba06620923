#pragma once
// Wave files: the RIFF/WAVE reader behind the wave player. It takes plain
// PCM of 8 (unsigned), 16, 24 or 32 bits (signed, little-endian) and 32-bit
// floating point, mono or stereo, at any common rate: what the program ships
// and what sound recorders write. Samples wider than 16 bits are played as
// 16-bit samples.
// The reader never reads past its input; a file it cannot take plays nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zr {

struct WaveSound {
    int sampleRate = 0;      // frames a second
    int channels = 0;        // 1 or 2
    int bitsPerSample = 0;   // 8 or 16, as played
    QByteArray samples;      // whole frames only, as played

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
};

// The sound in a wave file's bytes; nothing when they are not a wave file
// of a kind the player takes. A data chunk that runs past the end of the
// input (a recording cut short) gives the whole frames that are there.
std::optional<WaveSound> parseWave(QByteArrayView file);

// Larger files are not read: about six minutes of CD-quality sound.
constexpr qint64 MaxWaveFileBytes = 64 * 1024 * 1024;

// Reads and parses path; nothing when it cannot be read or parsed.
std::optional<WaveSound> readWaveFile(const QString& path);

} // namespace zr
