// The wave player against a real sound server: a PulseAudio daemon of the
// test's own with a null sink, whose monitor is recorded. Each sound is a
// tone of its own pitch, so the recording tells which sound was heard, in
// which order and for how long.

#include "platform/QtWavePlayer.h"
#include "tests/support/SoundServer.h"

#include <QtTest>

using namespace zr;

namespace {

enum Pitch { Call, Spc, Dupe, Marker, Long };
const QStringList names = {"Call", "SPC", "Dupe", "Marker", "Long"};
const QVector<int> pitches = {500, 800, 1100, 1400, 1700};
const double seconds[] = {0.8, 0.8, 0.8, 0.4, 20.0};

int heardRuns(const SinkRecording& rec, int pitch) { return countRuns(toneRuns(rec.samples(), pitches), pitch); }

// Each time the sound was heard whole and the marker came next: a wait that
// ended early would have let the marker cut it off.
bool wholeBeforeMarker(const QVector<ToneRun>& runs, int pitch, int times)
{
    return heardWholeThen(runs, pitch, seconds[pitch], Marker, times);
}

} // namespace

class TestWavePlayerSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void promptAfterCutOffPromptIsHeardWhole_data();
    void promptAfterCutOffPromptIsHeardWhole();
    void formatsPlayWhole_data();
    void formatsPlayWhole();
    void stopStopsAtOnce();
    void serverThatStopsAnsweringEndsTheSound();

private:
    SoundServer server_;
    QString file(const QString& name) const { return server_.path() + '/' + name + ".wav"; }
    // Plays the marker and waits until it has been heard (the n-th time).
    void playMarker(QtWavePlayer& p, const SinkRecording& rec, int n);
};

void TestWavePlayerSound::initTestCase()
{
    if (const QString why = server_.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    for (int i = 0; i < 5; ++i)
        QVERIFY(writeTone(file(names[i]), pitches[i], seconds[i]));
}

void TestWavePlayerSound::playMarker(QtWavePlayer& p, const SinkRecording& rec, int n)
{
    QVERIFY(p.play(file("Marker")));
    QTRY_VERIFY_WITH_TIMEOUT(heardRuns(rec, Marker) == n, 30000);
    p.waitForEnd(StateWaitMs);
}

void TestWavePlayerSound::promptAfterCutOffPromptIsHeardWhole_data()
{
    // How long "SPC" plays before "Dupe" cuts it off: not at all, for a
    // typed key (a busy machine only makes it longer), until it is heard.
    QTest::addColumn<int>("typedMs");
    QTest::addColumn<bool>("untilHeard");
    QTest::newRow("at once") << 0 << false;
    QTest::newRow("a typed key") << 150 << false;
    QTest::newRow("once heard") << 0 << true;
}

void TestWavePlayerSound::promptAfterCutOffPromptIsHeardWhole()
{
    QFETCH(int, typedMs);
    QFETCH(bool, untilHeard);
    QtWavePlayer p;
    SinkRecording rec(server_);
    QVERIFY(rec.receiving());
    const int rounds = 3;
    for (int round = 1; round <= rounds; ++round) {
        // A quick typist: the call box's prompt is cut off at once by the
        // next box's, which is cut off in turn by the duplicate's.
        QVERIFY(p.play(file("Call")));
        QVERIFY(p.play(file("SPC")));
        if (typedMs > 0)
            QTest::qWait(typedMs);
        if (untilHeard)
            QTRY_VERIFY_WITH_TIMEOUT(heardRuns(rec, Spc) == round, 30000);
        QVERIFY(p.play(file("Dupe")));
        QVERIFY(p.isPlaying());
        p.waitForEnd(StateWaitMs);
        QVERIFY(!p.isPlaying());
        playMarker(p, rec, round);
    }
    rec.stop();
    const QVector<ToneRun> runs = toneRuns(rec.samples(), pitches);
    QVERIFY2(wholeBeforeMarker(runs, Dupe, rounds), qPrintable(describeRuns(runs, names)));
    // What played before it was cut off was heard, from its start.
    if (typedMs > 0 || untilHeard)
        QVERIFY2(countRuns(runs, Spc) == rounds, qPrintable(describeRuns(runs, names)));
}

void TestWavePlayerSound::formatsPlayWhole_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("length");
    QTest::newRow("8-bit mono 11025") << 11025 << 8 << 1 << seconds[Dupe];
    QTest::newRow("8-bit stereo 22050") << 22050 << 8 << 2 << seconds[Dupe];
    QTest::newRow("16-bit mono 8000") << 8000 << 16 << 1 << seconds[Dupe];
    QTest::newRow("16-bit stereo 44100") << 44100 << 16 << 2 << seconds[Dupe];
    QTest::newRow("16-bit mono 48000") << 48000 << 16 << 1 << seconds[Dupe];
    QTest::newRow("24-bit mono 44100") << 44100 << 24 << 1 << seconds[Dupe];
    QTest::newRow("32-bit stereo 48000") << 48000 << 32 << 2 << seconds[Dupe];
    // Longer than what is written ahead of the play position at the start.
    QTest::newRow("long message") << 22050 << 16 << 1 << 12.0;
}

void TestWavePlayerSound::formatsPlayWhole()
{
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(double, length);
    const QString path = file(QStringLiteral("Dupe-%1-%2-%3-%4").arg(rate).arg(bits).arg(channels).arg(length));
    QVERIFY(writeTone(path, pitches[Dupe], length, rate, bits, channels));
    QtWavePlayer p;
    SinkRecording rec(server_);
    QVERIFY(rec.receiving());
    QVERIFY(p.play(path));
    p.waitForEnd(int(length * 1000) + StateWaitMs);
    QVERIFY(!p.isPlaying());
    playMarker(p, rec, 1);
    rec.stop();
    const QVector<ToneRun> runs = toneRuns(rec.samples(), pitches);
    QVERIFY2(heardWholeThen(runs, Dupe, length, Marker, 1), qPrintable(describeRuns(runs, names)));
}

void TestWavePlayerSound::stopStopsAtOnce()
{
    QtWavePlayer p;
    SinkRecording rec(server_);
    QVERIFY(rec.receiving());
    QVERIFY(p.play(file("Long")));
    QTRY_VERIFY_WITH_TIMEOUT(heardRuns(rec, Long) == 1, 30000);
    p.stop();
    QVERIFY(!p.isPlaying());
    playMarker(p, rec, 1);
    rec.stop();
    // Nothing of the stopped sound after the marker, and far from all of it.
    const QVector<ToneRun> runs = toneRuns(rec.samples(), pitches);
    QVERIFY2(runs.size() == 2 && runs[0].pitch == Long && runs[1].pitch == Marker
                 && runs[0].windows < toneWindows(seconds[Long]) / 2,
             qPrintable(describeRuns(runs, names)));
}

void TestWavePlayerSound::serverThatStopsAnsweringEndsTheSound()
{
    QtWavePlayer p;
    QVERIFY(p.play(file("Dupe")));
    server_.freeze(true);
    p.waitForEnd(60000);
    const bool playing = p.isPlaying();
    server_.freeze(false);
    QVERIFY(!playing);
    // The server answers again and the player plays on.
    SinkRecording rec(server_);
    QVERIFY(rec.receiving());
    QVERIFY(p.play(file("Dupe")));
    p.waitForEnd(StateWaitMs);
    playMarker(p, rec, 1);
    rec.stop();
    const QVector<ToneRun> runs = toneRuns(rec.samples(), pitches);
    QVERIFY2(wholeBeforeMarker(runs, Dupe, 1), qPrintable(describeRuns(runs, names)));
}

QTEST_MAIN(TestWavePlayerSound)
#include "tst_waveplayersound.moc"
