// The rig poll against Hamlib's TS-2000 emulator: rigctld runs a dummy rig,
// rigctlcom answers Kenwood commands for it on one end of a socat pty pair,
// and COM 3 is mapped to the other end. socat records every byte the program
// sends. Runs in its own network namespace when it may (as root), so the
// fixed port cannot meet another listener; else on a port of 14500-14599.

#include "rig/frmFrequencyTest.h"
#include "rig/frmRigTune.h"
#include "tests/rig/RigStation.h"
#include "tests/support/PeerWait.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <sched.h>
#include <unistd.h>

using namespace zr;

class TestHamlibRig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void kenwoodFollowsTheRig_data();
    void kenwoodFollowsTheRig();
    void tunePanelAndCommandWindowTuneIt();

private:
    bool rigctl(const QStringList& args, QString* output = nullptr);
    QProcess* start(const QString& program, const QStringList& args);

    QString port_ = QStringLiteral("4532");
    std::unique_ptr<QTemporaryDir> dir_;
    QList<QProcess*> peers_;
};

void TestHamlibRig::initTestCase()
{
    for (const char* tool : {"socat", "rigctld", "rigctl", "rigctlcom"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "scripts/deps.sh --tests installs socat and libhamlib-utils");
    if (unshare(CLONE_NEWNET) == 0)
        QCOMPARE(QProcess::execute(QStringLiteral("ip"), {"link", "set", "lo", "up"}), 0);
    else
        port_ = QString::number(14500 + getpid() % 100);
}

QProcess* TestHamlibRig::start(const QString& program, const QStringList& args)
{
    auto* p = new QProcess(this);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start(program, args);
    peers_ << p;
    return p;
}

bool TestHamlibRig::rigctl(const QStringList& args, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("rigctl"), QStringList{"-m", "2", "-r", "127.0.0.1:" + port_} + args);
    const bool ok =
        p.waitForFinished(StateWaitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLatin1(p.readAll()).trimmed();
    return ok;
}

// A fresh peer for each test, tuned to 14.025 MHz USB.
void TestHamlibRig::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    const QString T = dir_->path();
    start("socat", {"-r", T + "/sent.bin", "pty,raw,echo=0,link=" + T + "/prog",
                    "pty,raw,echo=0,link=" + T + "/rig"});
    start("rigctld", {"-m", "1", "-P", "RIG", "-T", "127.0.0.1", "-t", port_});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(T + "/rig") && rigctl({"f"}), PeerReadyMs);
    // A narrow passband first: at the dummy's FM passband the emulator's
    // mode and status replies crash it.
    QVERIFY(rigctl({"M", "USB", "3"}));
    QVERIFY(rigctl({"F", "14025000"}));
    start("rigctlcom", {"-m", "2", "-r", "127.0.0.1:" + port_, "-R", T + "/rig", "-S", "4800"});
}

void TestHamlibRig::cleanup()
{
    for (QProcess* p : peers_) {
        p->terminate();
        if (!p->waitForFinished(3000))
            p->kill();
        p->waitForFinished(3000);
        delete p;
    }
    peers_.clear();
    dir_.reset();
}

void TestHamlibRig::kenwoodFollowsTheRig_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("requests");   // what the program may send, repeated
    QTest::newRow("kenwood") << "Kenwood" << "FA;MD;";
    QTest::newRow("kenwood 2") << "Kenwood 2" << "IF;";
}

void TestHamlibRig::kenwoodFollowsTheRig()
{
    QFETCH(QString, entry);
    QFETCH(QString, requests);
    RigStation s;
    s.mapRealPort(3, dir_->filePath("prog"));

    s.shown();
    s.choose(entry.toLatin1().constData());
    s.click("optComm_2");
    s.click("Command1");
    QVERIFY(s.polling());
    QTRY_COMPARE(s.text("lblFreq"), QStringLiteral("14.02500"));
    QTRY_COMPARE(s.t.owner.prefs.CurrentBand, QStringLiteral("20"));
    QTRY_COMPARE(s.t.owner.prefs.CurrentMode, QStringLiteral("PH"));
    QCOMPARE(s.t.owner.RigFrequencyText, QStringLiteral("14.025"));

    QVERIFY(rigctl({"F", "7025000"}));
    QVERIFY(rigctl({"M", "CW", "500"}));
    QTRY_COMPARE(s.t.owner.prefs.CurrentBand, QStringLiteral("40"));
    QTRY_COMPARE(s.t.owner.prefs.CurrentMode, QStringLiteral("CW"));
    QCOMPARE(s.t.owner.RigFrequencyText, QStringLiteral("7.025"));
    QCOMPARE(s.text("lblMode"), QStringLiteral("CW"));

    s.click("Command2");
    QFile sent(dir_->filePath("sent.bin"));
    QVERIFY(sent.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromLatin1(sent.readAll());
    QVERIFY2(QRegularExpression("^(" + QRegularExpression::escape(requests) + ")+$")
                 .match(bytes).hasMatch(),
             qPrintable(bytes));
}

// The tune panel's Go and the command test window's first Send tune the
// emulated rig. The emulator answers "MDn;" as a query ("MD3;" gets
// "MD2;"), so the mode command is checked in what the program sent.
void TestHamlibRig::tunePanelAndCommandWindowTuneIt()
{
    RigStation s;
    s.t.copyData({"BandPlan.txt"});
    s.mapRealPort(3, dir_->filePath("prog"));
    s.shown();
    s.choose("Kenwood");
    s.click("optComm_2");
    s.click("Command1");
    QVERIFY(s.polling());
    QVERIFY(!s.rig()->RigBandPlan.isEmpty());
    QTRY_COMPARE(s.text("lblFreq"), QStringLiteral("14.02500"));

    frmRigTune* panel = s.t.owner.window<frmRigTune>();
    panel->Timer1->stop();
    panel->show();
    auto* box = panel->findChild<QLineEdit*>(QStringLiteral("txtFreq"));
    box->setFocus();
    QTest::keyClicks(box, "7.025");
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(s.polling());
    QString f;
    QTRY_VERIFY(rigctl({"f"}, &f) && f == QLatin1String("7025000"));
    QFile sent(dir_->filePath("sent.bin"));
    QVERIFY(sent.open(QIODevice::ReadOnly));
    const QByteArray tuned = sent.readAll();
    QVERIFY2(tuned.contains("MD3;FA00007025000;"), tuned.constData());
    s.t.owner.unload(panel);

    auto* test = s.t.owner.window<frmFrequencyTest>();
    test->show();
    QTest::mouseClick(test->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QTRY_VERIFY(rigctl({"f"}, &f) && f == QLatin1String("28475000"));
    QVERIFY(sent.readAll().contains("FA00028475000;"));
    s.t.owner.unload(test);
    s.click("Command2");
}

QTEST_MAIN(TestHamlibRig)
#include "tst_hamlibrig.moc"
