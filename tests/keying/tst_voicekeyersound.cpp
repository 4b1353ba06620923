// The voice keyer against a real sound server: a PulseAudio daemon of the
// test's own with a null sink. F1 keys PTT, the tone goes out through the
// sink (recorded from its monitor), and PTT drops after the reported end.

#include "app/Owner.h"
#include "keying/PhoneFrm.h"
#include "platform/QtWavePlayer.h"
#include "tests/support/TestOwner.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace zr;

class TestVoiceKeyerSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void f1KeysPlaysAndReleases();

private:
    QTemporaryDir dir_;
    QProcess server_;
};

void TestVoiceKeyerSound::initTestCase()
{
    for (const char* tool : {"pulseaudio", "parecord", "sox"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
    const QString T = dir_.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", T);
    env.insert("XDG_RUNTIME_DIR", T);
    server_.setProcessEnvironment(env);
    server_.setStandardErrorFile(T + "/pulseaudio.log");
    server_.start("pulseaudio", {"--daemonize=no", "--exit-idle-time=-1", "-n", "-L",
                                 "module-null-sink sink_name=nullsink", "-L",
                                 "module-native-protocol-unix auth-anonymous=1 socket=" + T + "/native"});
    QVERIFY(server_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(T + "/native"), 20000);
    // Before the first use of the sound devices, which reads it.
    qputenv("PULSE_SERVER", ("unix:" + T + "/native").toLocal8Bit());
    QCOMPARE(QProcess::execute("sox", {"-n", "-r", "22050", "-c", "1", "-b", "16", T + "/tone.wav",
                                       "synth", "1.0", "sine", "1000"}),
             0);
}

void TestVoiceKeyerSound::cleanupTestCase()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        server_.waitForFinished(10000);
    }
}

void TestVoiceKeyerSound::f1KeysPlaysAndReleases()
{
    const QString T = dir_.path();
    TestOwner t;
    QtAudio audio;
    t.owner.platform.audio = &audio;
    PhoneFrm* p = t.owner.window<PhoneFrm>();
    p->findChild<QLineEdit*>("Text1")->setText(T + "/tone.wav");
    p->findChild<QLineEdit*>("Text10")->setText("1");

    QProcess capture;
    capture.start("parecord", {"--raw", "--device=nullsink.monitor", "--format=s16le", "--rate=22050",
                               "--channels=1", "--latency-msec=20", T + "/capture.raw"});
    QVERIFY(capture.waitForStarted());
    // Playback starts only once the recorder receives: the sink's monitor
    // sends it silence from the moment its stream is connected.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(T + "/capture.raw").size() > 0, 30000);

    p->FKeyPhone(112);
    const auto& changes = t.fake.keyLines.changes;
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().value, 1);   // RTS keyed
    QVERIFY(p->isPlaying());
    // The end arrives well after the tone's second; bound the wait generously.
    QTRY_VERIFY_WITH_TIMEOUT(!p->Timer1->isActive(), 15000);
    QCOMPARE(changes.last().line, KeyLineId::Rts);
    QCOMPARE(changes.last().value, 0);

    ::kill(capture.processId(), SIGINT);
    QVERIFY(capture.waitForFinished(10000));
    QProcess stat;
    stat.start("sox", {"-t", "raw", "-r", "22050", "-e", "signed", "-b", "16", "-c", "1",
                       T + "/capture.raw", "-n", "stat"});
    QVERIFY(stat.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(stat.readAllStandardError());
    const auto m = QRegularExpression(R"(Rough\s+frequency:\s+(-?\d+))").match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    const int hz = m.captured(1).toInt();
    QVERIFY2(hz > 900 && hz < 1100, qPrintable(out));
}

QTEST_MAIN(TestVoiceKeyerSound)
#include "tst_voicekeyersound.moc"
