// The voice keyer against a real sound server: a PulseAudio daemon of the
// test's own with a null sink. F1 keys PTT, the tone goes out through the
// sink (recorded from its monitor) whole, and PTT drops after its end.

#include "app/Owner.h"
#include "keying/PhoneFrm.h"
#include "platform/QtWavePlayer.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TestOwner.h"

#include <QLineEdit>
#include <QtTest>

using namespace zr;

class TestVoiceKeyerSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void f1KeysPlaysAndReleases();

private:
    SoundServer server_;
};

void TestVoiceKeyerSound::initTestCase()
{
    if (const QString why = server_.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(writeTone(server_.path() + "/tone.wav", 1000, 1.0));
    QVERIFY(writeTone(server_.path() + "/marker.wav", 1400, 0.4));
}

void TestVoiceKeyerSound::f1KeysPlaysAndReleases()
{
    TestOwner t;
    QtAudio audio;
    t.owner.platform.audio = &audio;
    PhoneFrm* p = t.owner.window<PhoneFrm>();
    p->findChild<QLineEdit*>("Text1")->setText(server_.path() + "/tone.wav");
    p->findChild<QLineEdit*>("Text2")->setText(server_.path() + "/marker.wav");
    p->findChild<QLineEdit*>("Text10")->setText("1");

    SinkRecording rec(server_);
    QVERIFY(rec.receiving());
    p->FKeyPhone(112);
    const auto& changes = t.fake.keyLines.changes;
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().value, 1);   // RTS keyed
    QVERIFY(p->isPlaying());
    // The watch releases the line once the tone has been played.
    QTRY_VERIFY(!p->Timer1->isActive());
    QCOMPARE(changes.last().line, KeyLineId::Rts);
    QCOMPARE(changes.last().value, 0);
    // F2 at once: had the end been reported early, it would cut the tone off.
    p->FKeyPhone(113);
    const QVector<int> pitches = {1000, 1400};
    QTRY_VERIFY_WITH_TIMEOUT(toneRuns(rec.samples(), pitches).size() == 2, 30000);
    QTRY_VERIFY(!p->Timer1->isActive());
    rec.stop();
    const QVector<ToneRun> heard = toneRuns(rec.samples(), pitches);
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard[1].pitch, 1);
    QVERIFY2(heard[0].pitch == 0 && heard[0].windows >= toneWindows(1.0) - 2,
             qPrintable(QString::number(heard[0].windows)));
}

QTEST_MAIN(TestVoiceKeyerSound)
#include "tst_voicekeyersound.moc"
