// The wave player: playing returns at once, a file it cannot
// play plays nothing, and waiting for the end is bounded even when no sound
// device or sound server answers.

#include "platform/QtWavePlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// A mono 8 kHz 16-bit PCM wave file of ms milliseconds of silence.
QByteArray silentWave(int ms)
{
    const quint32 samples = quint32(8 * ms);
    const quint32 dataBytes = samples * 2;
    QByteArray b;
    auto u32 = [&b](quint32 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&b](quint16 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char*>(&v), 2); };
    b.append("RIFF");
    u32(36 + dataBytes);
    b.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    b.append("data");
    u32(dataBytes);
    b.append(QByteArray(int(dataBytes), '\0'));
    return b;
}

// Whether the sound stack (the module and Qt Multimedia) is in the process.
bool soundStackLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = maps.readAll();
    return text.contains("libzrsound") || text.contains("libQt6Multimedia");
}

} // namespace

class TestWavePlayer : public QObject {
    Q_OBJECT
private slots:
    void unplayableFilePlaysNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // empty: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a wave file") << QByteArray("\"K1ABC\",\"ZR\"\r\n");
        QTest::newRow("no samples") << silentWave(0);
    }
    void unplayableFilePlaysNothing()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Call.wav"));
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        zr::QtWavePlayer p;
        QVERIFY(!p.play(path));
        QVERIFY(!p.isPlaying());
        p.waitForEnd(1000);   // returns at once
        QVERIFY(!soundStackLoaded());
    }

    // A long sound: playing returns while it sounds, and the wait for its
    // end gives up at its limit with the sound still playing.
    void waitIsBounded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dupe.wav"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(silentWave(60000));
        f.close();
        zr::QtWavePlayer p;
        if (p.play(path)) {   // false on a machine without a sound device
            QVERIFY(p.isPlaying());
            p.waitForEnd(1500);
            QVERIFY(p.isPlaying());
        } else {
            QVERIFY(!p.isPlaying());
            p.waitForEnd(1500);
        }
        p.close();
        QVERIFY(!p.isPlaying());
    }
};

QTEST_MAIN(TestWavePlayer)
#include "tst_waveplayer.moc"
