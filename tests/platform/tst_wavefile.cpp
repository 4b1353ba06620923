// The wave file reader: the PCM kinds it takes, the chunk layouts recorders
// write, files cut short, and what it refuses.

#include "platform/WaveFile.h"

#include <QtEndian>
#include <QtTest>

using namespace zr;

namespace {

QByteArray u16(quint16 v)
{
    // Wave files are little-endian, so the value is converted first and the bytes come out the
    // same on any host.
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
}

QByteArray u32(quint32 v)
{
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

// Builds one chunk: id, size, body. The default 0xFFFFFFFF means "use the body's real size", so a
// test that wants a false size has to pass some other value.
QByteArray chunk(const char* id, const QByteArray& body, quint32 declared = 0xFFFFFFFF)
{
    QByteArray c = QByteArray(id) + u32(declared == 0xFFFFFFFF ? quint32(body.size()) : declared) + body;
    // Chunks start on even offsets, so an odd body gets a pad byte that the size leaves out:
    // "INFOabc" declares 7 and takes 8.
    if (body.size() % 2)
        c += '\0';
    return c;
}

QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int align = -1)
{
    // Without an explicit align the frame size is computed, as 2 channels of 16 bits give 4. Bit
    // depths that do not fill whole bytes need it passed in, since the integer division rounds
    // down.
    const quint16 blockAlign = align < 0 ? quint16(channels * bits / 8) : quint16(align);
    return u16(tag) + u16(channels) + u32(rate) + u32(rate * blockAlign) + u16(blockAlign) + u16(bits);
}

// The extensible header: cbSize, valid bits, channel mask, sub-format GUID.
QByteArray extensible(quint16 channels, quint32 rate, quint16 bits, quint16 subFormat)
{
    // The 22 counts the bytes after it: 2 for valid bits, 4 for the mask and 16 for the GUID,
    // whose first two bytes hold the real format tag.
    return fmt(0xFFFE, channels, rate, bits) + u16(22) + u16(bits) + u32(channels == 2 ? 3 : 4)
           + u16(subFormat) + QByteArray::fromHex("000000001000800000aa00389b71");
}

// The RIFF size covers "WAVE" and the chunks but not the eight bytes before them, hence the added
// 4.
QByteArray riff(const QByteArray& chunks) { return "RIFF" + u32(quint32(4 + chunks.size())) + "WAVE" + chunks; }

const QByteArray samples8 = QByteArray::fromHex("80ff0080");   // 4 bytes
// As little-endian 16-bit values these are 0, 32767 and -32767.
const QByteArray samples16 = QByteArray::fromHex("0000ff7f0180");   // 6 bytes

} // namespace

class TestWaveFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takes_data();
    void takes();
    void refuses_data();
    void refuses();
    void readsFiles();
};

void TestWaveFile::takes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("samples");
    QTest::newRow("16-bit mono") << riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + chunk("data", samples16))
                                 << 22050 << 1 << 16 << samples16;
    QTest::newRow("8-bit stereo") << riff(chunk("fmt ", fmt(1, 2, 11025, 8)) + chunk("data", samples8))
                                  << 11025 << 2 << 8 << samples8;
    // A format chunk of 18 bytes (cbSize 0), a LIST chunk of odd length
    // before the data, a chunk after it.
    QTest::newRow("recorder layout")
        << riff(chunk("fmt ", fmt(1, 1, 8000, 16) + u16(0)) + chunk("LIST", "INFOabc")
                + chunk("data", samples16) + chunk("id3 ", "x"))
        << 8000 << 1 << 16 << samples16;
    // The samples cannot be cut into frames until the format is known, so the reader must cope
    // with meeting the data chunk first.
    QTest::newRow("data before format") << riff(chunk("data", samples16) + chunk("fmt ", fmt(1, 1, 44100, 16)))
                                        << 44100 << 1 << 16 << samples16;
    // The two extra bytes make 8 in all, two whole stereo frames of 4 bytes.
    QTest::newRow("extensible PCM") << riff(chunk("fmt ", extensible(2, 48000, 16, 1)) + chunk("data", samples16 + "ab"))
                                    << 48000 << 2 << 16 << samples16 + "ab";
    // A recording cut short: the data runs past the end; whole frames only.
    QTest::newRow("cut short") << riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + chunk("data", samples16 + "z", 1000))
                                          .chopped(1)
                               << 22050 << 1 << 16 << samples16;
    // The declared size is far beyond the file, so the reader has to settle for the 4 bytes that
    // are there.
    QTest::newRow("size not known") << riff(chunk("fmt ", fmt(1, 2, 22050, 8)) + chunk("data", samples8, 0xFFFFFFFE))
                                    << 22050 << 2 << 8 << samples8;
    // An empty data chunk is still a valid file: the result is a sound with no samples, not a
    // refusal.
    QTest::newRow("no samples") << riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + chunk("data", ""))
                                << 22050 << 1 << 16 << QByteArray();
    // Wider samples play as their top 16 bits; floating point scaled to
    // full scale and clipped beyond it.
    const QByteArray played = QByteArray::fromHex("0000ff7f0080");
    // The lowest byte of each little-endian sample is dropped: ff ff 7f becomes ff 7f. The
    // trailing "z" is an incomplete frame and is left out, and the sound reports 16 bits, not 24.
    QTest::newRow("24-bit") << riff(chunk("fmt ", fmt(1, 1, 22050, 24)) + chunk("data", QByteArray::fromHex("aa0000ffff7f010080") + "z"))
                            << 22050 << 1 << 16 << played;
    QTest::newRow("32-bit stereo") << riff(chunk("fmt ", fmt(1, 2, 44100, 32)) + chunk("data", QByteArray::fromHex("aabb0000ffffff7f00000080ffffffff")))
                                   << 44100 << 2 << 16 << played + QByteArray::fromHex("ffff");
    // The inputs are 0, 1, -1, 2, 0.5 and a NaN. They become 0, 32767, -32767, 32767 (clipped),
    // 16384 (16383.5 rounded) and 0, so a NaN plays as silence.
    QTest::newRow("float") << riff(chunk("fmt ", fmt(3, 1, 48000, 32)) + chunk("data", QByteArray::fromHex("000000000000803f000080bf000000400000003f0000c0ff")))
                           << 48000 << 1 << 16 << QByteArray::fromHex("0000ff7f0180ff7f00400000");
    QTest::newRow("extensible float") << riff(chunk("fmt ", extensible(1, 8000, 32, 3)) + chunk("data", QByteArray::fromHex("0000803f")))
                                      << 8000 << 1 << 16 << QByteArray::fromHex("ff7f");
}

void TestWaveFile::takes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(QByteArray, samples);
    const std::optional<WaveSound> s = parseWave(file);
    // QVERIFY leaves the function on failure, so the fields below are read only from a sound that
    // exists.
    QVERIFY(s);
    QCOMPARE(s->sampleRate, rate);
    QCOMPARE(s->channels, channels);
    QCOMPARE(s->bitsPerSample, bits);
    QCOMPARE(s->samples, samples);
}

void TestWaveFile::refuses_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray data = chunk("data", samples16);
    QTest::newRow("empty") << QByteArray();
    // Eleven bytes, one short of the 12-byte header. The length is given because the text contains
    // zero bytes, which would otherwise end it.
    QTest::newRow("header only") << QByteArray("RIFF\x04\0\0\0WAV", 11);
    // The rest of the file is valid, so the refusal can only come from the first four bytes.
    QTest::newRow("not RIFF") << QByteArray("RIFX") + riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + data).mid(4);
    QTest::newRow("not WAVE") << riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + data).replace("WAVE", "AVI ");
    QTest::newRow("no format") << riff(data);
    QTest::newRow("no data") << riff(chunk("fmt ", fmt(1, 1, 22050, 16)));
    // Fourteen of the sixteen bytes: the bit depth at the end is missing.
    QTest::newRow("format cut short") << riff(chunk("fmt ", fmt(1, 1, 22050, 16).left(14)) + data);
    // The align is given because 4 bits in one channel would compute to 0.
    QTest::newRow("ADPCM") << riff(chunk("fmt ", fmt(2, 1, 22050, 4, 256)) + data);
    QTest::newRow("64-bit float") << riff(chunk("fmt ", fmt(3, 1, 22050, 64)) + data);
    // An align of 2 is what 12-bit samples take in whole bytes; the computed value would be 1, and
    // the row would then also be wrong in its align.
    QTest::newRow("12-bit") << riff(chunk("fmt ", fmt(1, 1, 22050, 12, 2)) + data);
    QTest::newRow("three channels") << riff(chunk("fmt ", fmt(1, 3, 22050, 16)) + data);
    QTest::newRow("no channels") << riff(chunk("fmt ", fmt(1, 0, 22050, 16)) + data);
    QTest::newRow("rate 0") << riff(chunk("fmt ", fmt(1, 1, 0, 16)) + data);
    // Two channels of 16 bits need 4 bytes a frame, not 2.
    QTest::newRow("wrong block align") << riff(chunk("fmt ", fmt(1, 2, 22050, 16, 2)) + data);
    QTest::newRow("16-bit float") << riff(chunk("fmt ", extensible(1, 22050, 16, 3)) + data);
    // Cutting at 24 bytes keeps everything up to the channel mask and loses the sub-format, so the
    // real format cannot be told.
    QTest::newRow("extensible cut short") << riff(chunk("fmt ", extensible(1, 22050, 16, 1).left(24)) + data);
}

void TestWaveFile::refuses()
{
    QFETCH(QByteArray, file);
    QVERIFY(!parseWave(file));
}

void TestWaveFile::readsFiles()
{
    QTemporaryDir dir;
    QVERIFY(!readWaveFile(dir.filePath("missing.wav")));
    QFile f(dir.filePath("Call.wav"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + chunk("data", samples16)));
    // Closing flushes QFile's buffer, so the reader finds the whole file on disk.
    f.close();
    const std::optional<WaveSound> s = readWaveFile(f.fileName());
    QVERIFY(s);
    QCOMPARE(s->samples, samples16);
}

QTEST_MAIN(TestWaveFile)
#include "tst_wavefile.moc"
