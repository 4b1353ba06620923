#include "platform/WaveFile.h"

#include <QFile>

namespace zr {

namespace {

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatExtensible = 0xFFFE;

quint16 u16(QByteArrayView b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

quint32 u32(QByteArrayView b, qsizetype at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

// The format chunk's fields that the player needs; false for a kind it
// does not take.
bool readFormat(QByteArrayView fmt, WaveSound& sound)
{
    if (fmt.size() < 16)
        return false;
    quint16 tag = u16(fmt, 0);
    // The extensible header names the real format in its first two bytes
    // of the sub-format.
    if (tag == FormatExtensible) {
        if (fmt.size() < 26)
            return false;
        tag = u16(fmt, 24);
    }
    if (tag != FormatPcm)
        return false;
    const int channels = u16(fmt, 2);
    const quint32 rate = u32(fmt, 4);
    const int blockAlign = u16(fmt, 12);
    const int bits = u16(fmt, 14);
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16))
        return false;
    if (rate < 1000 || rate > 384000 || blockAlign != channels * bits / 8)
        return false;
    sound.sampleRate = int(rate);
    sound.channels = channels;
    sound.bitsPerSample = bits;
    return true;
}

} // namespace

std::optional<WaveSound> parseWave(QByteArrayView file)
{
    if (file.size() < 12 || file.first(4) != "RIFF" || file.sliced(8, 4) != "WAVE")
        return std::nullopt;
    // The RIFF size is not trusted: writers that stop early leave it wrong.
    WaveSound sound;
    bool haveFormat = false;
    std::optional<QByteArrayView> data;
    qsizetype at = 12;
    while (file.size() - at >= 8 && !(haveFormat && data)) {
        const QByteArrayView id = file.sliced(at, 4);
        const quint32 declared = u32(file, at + 4);
        at += 8;
        const qsizetype size = qsizetype(qMin<quint64>(declared, quint64(file.size() - at)));
        const QByteArrayView body = file.sliced(at, size);
        if (id == "fmt ") {
            if (!readFormat(body, sound))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data" && !data) {
            data = body;
        }
        // Chunks are padded to an even length.
        at += size;
        if (size % 2 && at < file.size())
            ++at;
    }
    if (!haveFormat || !data)
        return std::nullopt;
    const qsizetype frame = sound.bytesPerFrame();
    sound.samples = data->first(data->size() / frame * frame).toByteArray();
    return sound;
}

std::optional<WaveSound> readWaveFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxWaveFileBytes)
        return std::nullopt;
    const QByteArray bytes = f.read(MaxWaveFileBytes + 1);
    if (bytes.size() > MaxWaveFileBytes)
        return std::nullopt;
    return parseWave(bytes);
}

} // namespace zr
