// The real keying path on a real serial device: the program's own sender,
// real clock ("Timer" timing) and QSerialPort keying RTS of COM 3, mapped to one end of a
// socat pseudo-terminal pair. A pty refuses the modem-line calls, so the
// test runs with a preloaded shim that records each one with its
// CLOCK_MONOTONIC stamp. The recorded key-downs are rendered as a 700 Hz
// tone and decoded by morse2ascii, which must read the text back exactly.

#include "keying/CwSender.h"
#include "logstore/RefTables.h"
#include "platform/QtSerialPort.h"
#include "platform/RealKeyLines.h"
#include "platform/RealPlatform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/PeerWait.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>

#include <sys/ioctl.h>
#include <sys/resource.h>

using namespace zr;

namespace {

struct Controls : CwKeyerControls {
    QString speed = "20";
    CwTiming method = CwTiming::Timer;
    QString message(int) const override { return {}; }
    QString repeatSecondsText() const override { return "0"; }
    QString speedText() const override { return speed; }
    QString wordSpaceText() const override { return "0"; }
    QString portText() const override { return "3"; }
    QString printerAddressText() const override { return "&H378"; }
    CwTiming timing() const override { return method; }
    bool echo() const override { return false; }
    void startRepeat() override {}
    void showForPortChoice() override {}
};

// Key-down intervals of RTS from the shim's record, in ns.
QVector<std::pair<qint64, qint64>> rtsDowns(const QByteArray& record)
{
    QVector<std::pair<qint64, qint64>> downs;
    bool down = false;
    for (const QByteArray& line : record.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 3 || !(f[2].toInt() & TIOCM_RTS))
            continue;
        const qint64 ns = f[0].toLongLong();
        if (f[1] == "S" && !down)
            downs.append({ns, ns});
        else if (f[1] == "C" && down)
            downs.last().second = ns;
        down = f[1] == "S";
    }
    return downs;
}

// Whether the machine held the keying thread off its processor during the
// recording: a key-down or a gap inside a word more than a quarter unit off
// its one or three units (a word gap only has to be long).
bool stalled(const QVector<std::pair<qint64, qint64>>& downs, qint64 unitNs)
{
    const auto off = [unitNs](qint64 ns) {
        return std::min(std::abs(ns - unitNs), std::abs(ns - 3 * unitNs)) > unitNs / 4;
    };
    for (int i = 0; i < downs.size(); ++i) {
        if (off(downs[i].second - downs[i].first))
            return true;
        if (i + 1 < downs.size()) {
            const qint64 gap = downs[i + 1].first - downs[i].second;
            if (gap < 5 * unitNs && off(gap))
                return true;
        }
    }
    return false;
}

// A mono 16-bit 8 kHz WAV: half a second of silence, the key-downs as a
// 700 Hz tone, half a second of silence.
QByteArray toneWav(const QVector<std::pair<qint64, qint64>>& downs)
{
    constexpr int rate = 8000;
    const qint64 origin = downs.first().first - 500000000;
    const qint64 total = downs.last().second - origin + 500000000;
    QByteArray pcm(int(total * rate / 1000000000) * 2, '\0');
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (const auto& [from, to] : downs)
        for (qint64 i = (from - origin) * rate / 1000000000; i < (to - origin) * rate / 1000000000; ++i)
            s[i] = qToLittleEndian<qint16>(qint16(16000 * std::sin(2 * M_PI * 700 * i / rate)));
    QByteArray wav("RIFF");
    auto u32 = [&wav](quint32 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&wav](quint16 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + pcm.size());
    wav += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    wav += "data";
    u32(pcm.size());
    return wav + pcm;
}

} // namespace

class TestCwLinePeer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rtsKeyingDecodesExactly();

private:
    // Keys the text once on the pty's RTS line: what the decoder read, and
    // whether the recording shows the machine stalling the keying.
    void keyAndDecode(QString* decoded, bool* wasStalled);
};

void TestCwLinePeer::rtsKeyingDecodesExactly()
{
    if (QStandardPaths::findExecutable("socat").isEmpty()
        || QStandardPaths::findExecutable("morse2ascii").isEmpty())
        QSKIP("socat and morse2ascii are needed (scripts/deps.sh --tests)");
    QVERIFY2(qEnvironmentVariableIsSet("ZR_TIOCM_LOG"), "run with the modem-line shim preloaded");
    // No real-time slot for the busy wait: the kernel throttles a real-time
    // thread that spins for a whole second, holding it off for tens of
    // milliseconds (a dash of four units, a gap of four). The keying thread
    // takes the highest ordinary priority where it may (as root), so that a
    // busy machine rarely holds it off for long.
    ::setpriority(PRIO_PROCESS, 0, -20);
    // A recording the machine stalled (the processor taken away for a good
    // part of a unit) is keyed again, a few times at most; a clean one must
    // decode exactly.
    QString text;
    bool wasStalled = true;
    for (int attempt = 0; attempt < 5 && wasStalled; ++attempt) {
        keyAndDecode(&text, &wasStalled);
        if (QTest::currentTestFailed())
            return;
        if (wasStalled && text != "cq  test  de  w1aw")
            qWarning("the machine stalled the keying (decoded \"%s\"); keying again", qPrintable(text));
        else
            wasStalled = false;
    }
    QCOMPARE(text, QString("cq  test  de  w1aw"));
}

void TestCwLinePeer::keyAndDecode(QString* decoded, bool* wasStalled)
{
    QTemporaryDir dir;
    QProcess socat;
    socat.start("socat", {"pty,raw,echo=0,link=" + dir.filePath("A"), "pty,raw,echo=0,link=" + dir.filePath("B")});
    QVERIFY(socat.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("A")) && QFile::exists(dir.filePath("B")), PeerReadyMs);

    const QString record = dir.filePath("tiocm.log");
    qputenv("ZR_TIOCM_LOG", QFile::encodeName(record));
    FakeSettingsStore settings;
    settings.save("Corvane_Software", "Ports", "COM3", dir.filePath("A"));
    QtSerialPorts serialPorts{&settings};
    RealKeyLinePorts keyLines{&serialPorts};
    RealClock clock;
    FakeDialogs dialogs;
    Platform platform;
    platform.clock = &clock;
    platform.dialogs = &dialogs;
    platform.settings = &settings;
    platform.keyLines = &keyLines;
    KeyingState k;
    k.CwInterface = 1;
    Controls controls;
    CountyTable counties;
    {
        CwSender sender(k, controls, platform, counties);
        for (QChar c : QStringLiteral("CQ TEST DE W1AW"))
            sender.Transmit(c);
    }
    QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.messages().join('\n')));
    socat.terminate();
    socat.waitForFinished();

    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const auto downs = rtsDowns(f.readAll());
    QCOMPARE(downs.size(), 31);   // the dots and dashes of the text
    *wasStalled = stalled(downs, 60000000);   // 20 wpm
    QFile wav(dir.filePath("keyed.wav"));
    QVERIFY(wav.open(QIODevice::WriteOnly));
    wav.write(toneWav(downs));
    wav.close();
    QProcess decoder;
    decoder.start("morse2ascii", {wav.fileName()});
    QVERIFY(decoder.waitForFinished(-1));
    QString text = QString::fromLatin1(decoder.readAllStandardOutput());
    *decoded = text.remove(QChar(0)).trimmed();
}

QTEST_GUILESS_MAIN(TestCwLinePeer)
#include "tst_cwlinepeer.moc"
