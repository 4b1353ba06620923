// Spoken prompts against a real sound server (a PulseAudio daemon of the
// test's own with a null sink, its monitor recorded): at the level that names
// every box, an operator typing quickly cuts each box's prompt off with the
// next, and a refused duplicate's "Dupe" is still heard whole.

#include "keying/BlindFrm.h"
#include "platform/QtWavePlayer.h"
#include "tests/logging/EntryFixture.h"
#include "tests/support/SoundServer.h"

#include <QtTest>

using namespace zr;
using namespace zr::entrytest;

namespace {

enum Pitch { Call, Spc, County, Dupe, NavEn };
const QStringList names = {"Call", "SPC", "County", "Dupe", "NavEn"};
const QVector<int> pitches = {500, 700, 900, 1100, 1400};
constexpr double PromptSeconds = 0.8;

// The n-th "Dupe" has been heard, and whatever came after it.
bool dupeHeardAndMore(const SinkRecording& rec, int n)
{
    const QVector<ToneRun> runs = toneRuns(rec.samples(), pitches);
    return countRuns(runs, Dupe) == n && runs.last().pitch != Dupe;
}

} // namespace

class TestPromptSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dupeHeardWholeAfterQuickTyping();

private:
    SoundServer server_;
};

void TestPromptSound::initTestCase()
{
    if (const QString why = server_.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

void TestPromptSound::dupeHeardWholeAfterQuickTyping()
{
    TestStation s({record("K1ABC", "ZR", "Marrow", "Lanyon")});
    QtAudio audio;
    s.t.owner.platform.audio = &audio;
    for (int i = 0; i < 5; ++i)
        QVERIFY(writeTone(s.t.stationFile(names[i] + ".wav"), pitches[i], PromptSeconds));
    s.t.owner.prefs.VoiceNavigationLevel = 2;
    SinkRecording rec(server_);
    QVERIFY(rec.receiving());
    s.t.owner.window<BlindFrm>();   // announces the level: "NavEn"
    const int rounds = 3;
    for (int round = 1; round <= rounds; ++round) {
        // Keys typed as a hold ends may still wait a turn of the event loop
        // behind it: each step waits for what its keys do before the focus is
        // moved by hand.
        s.cntry()->setFocus();
        s.type(QStringLiteral("zr "));
        QTRY_COMPARE(s.focusName(), QStringLiteral("txtSec"));
        s.call()->setFocus();
        s.type(QStringLiteral("k1abc\r"));
        QTRY_COMPARE(s.entry->DupeFlag, 1);
        // The refused entry is cleared and the call box names itself: had
        // the wait for "Dupe" ended early, "Call" would cut it off.
        QTRY_VERIFY_WITH_TIMEOUT(dupeHeardAndMore(rec, round), 30000);
        s.t.fake.clock.advanceMs(3000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.entry->keyHold().holding(), 30000);
    }
    rec.stop();
    const QVector<ToneRun> runs = toneRuns(rec.samples(), pitches);
    QVERIFY2(heardWholeThen(runs, Dupe, PromptSeconds, Call, rounds), qPrintable(describeRuns(runs, names)));
}

QTEST_MAIN(TestPromptSound)
#include "tst_promptsound.moc"
