#include "platform/WaveFile.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zr {

namespace {

// A sample as the file stores it.
struct StoredSample {
    int bytes = 2;
    bool isFloat = false;
};

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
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
// does not take. stored is the sample as the file holds it.
bool readFormat(QByteArrayView fmt, WaveSound& sound, StoredSample& stored)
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
    const int bits = u16(fmt, 14);
    if (tag == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        stored = {bits / 8, false};
    else if (tag == FormatFloat && bits == 32)
        stored = {4, true};
    else
        return false;
    const int channels = u16(fmt, 2);
    const quint32 rate = u32(fmt, 4);
    const int blockAlign = u16(fmt, 12);
    if (channels < 1 || channels > 2)
        return false;
    if (rate < 1000 || rate > 384000 || blockAlign != channels * stored.bytes)
        return false;
    sound.sampleRate = int(rate);
    sound.channels = channels;
    sound.bitsPerSample = bits == 8 ? 8 : 16;
    return true;
}

// Samples wider than 16 bits, or in floating point, as 16-bit samples: the
// top 16 bits of an integer sample; a float sample scaled, beyond full
// scale clipped.
QByteArray toSixteenBits(QByteArrayView data, StoredSample stored)
{
    const qsizetype count = data.size() / stored.bytes;
    QByteArray out(count * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = i * stored.bytes;
        qint16 v;
        if (stored.isFloat) {
            const quint32 raw = u32(data, at);
            float f;
            std::memcpy(&f, &raw, sizeof f);
            const float scaled = std::isnan(f) ? 0.0f : std::clamp(f, -1.0f, 1.0f) * 32767.0f;
            v = qint16(std::lround(scaled));
        } else {
            v = qint16(u16(data, at + stored.bytes - 2));
        }
        out[2 * i] = char(quint16(v) & 0xFF);
        out[2 * i + 1] = char(quint16(v) >> 8);
    }
    return out;
}

} // namespace

std::optional<WaveSound> parseWave(QByteArrayView file)
{
    if (file.size() < 12 || file.first(4) != "RIFF" || file.sliced(8, 4) != "WAVE")
        return std::nullopt;
    // The RIFF size is not trusted: writers that stop early leave it wrong.
    WaveSound sound;
    StoredSample stored;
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
            if (!readFormat(body, sound, stored))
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
    const qsizetype frame = qsizetype(sound.channels) * stored.bytes;
    const QByteArrayView whole = data->first(data->size() / frame * frame);
    if (stored.bytes * 8 == sound.bitsPerSample && !stored.isFloat)
        sound.samples = whole.toByteArray();
    else
        sound.samples = toSixteenBits(whole, stored);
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
