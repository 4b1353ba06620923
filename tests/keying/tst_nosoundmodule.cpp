// A program whose folder holds no sound module (built into a folder of its
// own): the first sound says once that sound is unavailable, and the rest
// goes on without it: push-to-talk keys and is released, prompts are silent
// and nothing waits for them.

#include "app/Owner.h"
#include "keying/BlindFrm.h"
#include "keying/PhoneFrm.h"
#include "platform/QtWavePlayer.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TestOwner.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace zr;

class TestNoSoundModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void soundUnavailableToldOnce();
};

void TestNoSoundModule::soundUnavailableToldOnce()
{
    TestOwner t;
    QStringList told;
    QtAudio audio([&](const QString& text) { told << text; });
    t.owner.platform.audio = &audio;
    const QString tone = t.stationFile("Call.wav");
    QVERIFY(writeTone(tone, 1000, 0.5));
    PhoneFrm* p = t.owner.window<PhoneFrm>();
    p->findChild<QLineEdit*>("Text1")->setText(tone);
    p->findChild<QLineEdit*>("Text10")->setText("1");
    const auto& changes = t.fake.keyLines.changes;

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Sound is unavailable: libzrsound\\.so is neither in \\S+/nosoundmodule "
                                            "nor in \\S+/lib/zrqso\\. Voice messages and prompts are not played\\.$"));
    p->FKeyPhone(112);
    QCOMPARE(told.size(), 1);   // the operator is told
    QVERIFY(told.first().startsWith(QStringLiteral("Sound is unavailable: libzrsound.so is neither in ")));
    QCOMPARE(changes.last().value, 1);   // PTT keyed for the message
    QVERIFY(!p->isPlaying());
    QTRY_VERIFY(!p->Timer1->isActive());
    QCOMPARE(changes.last().line, KeyLineId::Rts);
    QCOMPARE(changes.last().value, 0);

    // Told once: the next message and a prompt play nothing and say nothing.
    QTest::failOnWarning(QRegularExpression("Sound is unavailable"));
    p->FKeyPhone(112);
    QTRY_VERIFY(!p->Timer1->isActive());
    QCOMPARE(changes.last().value, 0);
    t.owner.window<BlindFrm>()->BlindKeyPhone("Call");
    QtWavePlayer player;
    QVERIFY(!player.play(tone));
    QVERIFY(!player.isPlaying());
    QCOMPARE(told.size(), 1);
}

QTEST_MAIN(TestNoSoundModule)
#include "tst_nosoundmodule.moc"
