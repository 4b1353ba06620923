// The voice keyer on a machine without any sound server: F1 neither hangs
// nor leaves PTT keyed.

#include "app/Owner.h"
#include "keying/PhoneFrm.h"
#include "platform/QtWavePlayer.h"
#include "tests/support/TestOwner.h"

#include <QLineEdit>
#include <QtTest>

using namespace zr;

class TestVoiceKeyerNoSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void f1ReleasesPtt();
};

void TestVoiceKeyerNoSound::f1ReleasesPtt()
{
    // Before the first use of the sound devices: a server that is not there.
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    TestOwner t;
    QtAudio audio;
    t.owner.platform.audio = &audio;
    t.copyData({"Call.wav"});
    PhoneFrm* p = t.owner.window<PhoneFrm>();
    p->findChild<QLineEdit*>("Text1")->setText(t.stationFile("Call.wav"));
    p->findChild<QLineEdit*>("Text10")->setText("1");
    p->FKeyPhone(112);
    QTRY_VERIFY_WITH_TIMEOUT(!p->Timer1->isActive(), 35000);
    const auto& changes = t.fake.keyLines.changes;
    QCOMPARE(changes.last().line, KeyLineId::Rts);
    QCOMPARE(changes.last().value, 0);
}

QTEST_MAIN(TestVoiceKeyerNoSound)
#include "tst_voicekeyernosound.moc"
