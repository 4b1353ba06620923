// The rig poll over a real serial port against scripted transceivers of the
// byte and text command sets no packaged emulator speaks, each on one end of
// a socat pty pair; COM 4 is mapped to the other end.

#include "tests/rig/RigStation.h"
#include "tests/support/PeerWait.h"
#include "tests/support/ScriptedRig.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zr;

// Plays one polling session per data row: a menu entry, the scripted protocol that answers it and
// the bytes the rig should see first. socat has to make both links before either end is opened,
// and the scripted rig is open before polling starts, so its record begins with the program's
// opening bytes. The values travel from the rig's fields through its replies to the form label and
// the preferences, which are then compared.
class TestScriptedRigs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pollFollowsTheRig_data();
    void pollFollowsTheRig();
};

void TestScriptedRigs::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(),
             "scripts/deps.sh --tests installs socat");
}

void TestScriptedRigs::pollFollowsTheRig_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QByteArray>("first");   // the first bytes the rig receives

    // Both Yaesu rows expect these five zero bytes ahead of the first five-byte command, so ten
    // bytes are compared.
    const QByteArray yaesuWake(5, '\0');
    QTest::newRow("icom") << "Icom" << int(ScriptedRig::Civ) << QByteArray::fromHex("FEFE64E003FD");
    QTest::newRow("yaesu") << "Yaesu" << int(ScriptedRig::YaesuBcd)
                           << yaesuWake + QByteArray::fromHex("0000000003");
    QTest::newRow("yaesu 990") << "Yaesu 990" << int(ScriptedRig::Yaesu990)
                               << yaesuWake + QByteArray::fromHex("0000000210");
    QTest::newRow("front panel") << "Ten Tec Fnt Pnl" << int(ScriptedRig::FrontPanel)
                                 << QByteArray("?A\r");
    QTest::newRow("orion") << "Ten Tec Orion" << int(ScriptedRig::Orion)
                           << QByteArray("X\r?AF\r?RMM\r");
    QTest::newRow("ftdx9000") << "Yaesu FTdx9000" << int(ScriptedRig::Ftdx9000) << QByteArray("FA;");
}

void TestScriptedRigs::pollFollowsTheRig()
{
    QFETCH(QString, entry);
    QFETCH(int, protocol);
    QFETCH(QByteArray, first);
    QTemporaryDir dir;
    QProcess socat;
    socat.start(QStringLiteral("socat"),
                {"pty,raw,echo=0,link=" + dir.filePath("prog"),
                 "pty,raw,echo=0,link=" + dir.filePath("rig")});
    // Starting the process does not mean the links exist yet; opening an end too early would fail.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("rig")) && QFile::exists(dir.filePath("prog")), PeerReadyMs);
    ScriptedRig rig(ScriptedRig::Protocol(protocol), dir.filePath("rig"));
    QVERIFY(rig.isOpen());

    RigStation s;
    s.mapRealPort(4, dir.filePath("prog"));
    s.shown();
    s.choose(entry.toLatin1().constData());
    s.click("optComm_3");
    s.click("Command1");
    QVERIFY(s.polling());
    QTRY_COMPARE(s.text("lblFreq"), QStringLiteral("14.02500"));
    QTRY_COMPARE(s.t.owner.prefs.CurrentBand, QStringLiteral("20"));
    QTRY_COMPARE(s.t.owner.prefs.CurrentMode, QStringLiteral("PH"));
    // A prefix is compared because polling goes on adding requests to the record.
    QVERIFY2(rig.received.startsWith(first), rig.received.toHex(' ').constData());

    // Nothing is sent by hand here: the new values can reach the program only in replies to later
    // polls.
    rig.hz = 7025000;
    rig.cw = true;
    QTRY_COMPARE(s.t.owner.prefs.CurrentBand, QStringLiteral("40"));
    QTRY_COMPARE(s.t.owner.prefs.CurrentMode, QStringLiteral("CW"));
    QCOMPARE(s.t.owner.RigFrequencyText, QStringLiteral("7.025"));
    // Polling stops before socat ends, so the port does not vanish under a running poll.
    s.click("Command2");
    socat.terminate();
    socat.waitForFinished(3000);
}

QTEST_MAIN(TestScriptedRigs)
#include "tst_scriptedrigs.moc"
