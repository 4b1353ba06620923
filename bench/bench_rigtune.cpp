// Times the rig command waits on the real clock: DelayMs asked against
// measured (it must never come short and should end at most 2 ms late), and
// a whole frequency change (mode command, the entry's waits, frequency
// command) on a port that sends at once, for three entries. The waits add up
// to about 304 ms for "Kenwood", 239 ms for "Icom" and 1304 ms for
// "Elecraft".
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "app/Owner.h"
#include "platform/RealPlatform.h"
#include "platform/fake/FakeSerialPort.h"
#include "rig/RigControlfrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <vector>

using namespace zr;

namespace {

double elapsedMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    RealClock clock;
    PrintingDialogs dialogs;
    FakeSerialPorts ports;   // every write taken at once, never an answer
    Platform platform;
    platform.clock = &clock;
    platform.dialogs = &dialogs;
    platform.serialPorts = &ports;
    Owner owner(platform);
    owner.WorkDir = dir.path();
    owner.prefs.RigType = QStringLiteral("Kenwood");
    RigControlfrm* rig = owner.window<RigControlfrm>();

    // DelayMs: measured minus asked, in ms (never below 0, at most 2).
    bool short_ = false;
    double worst = 0;
    for (float asked : {99.0f, 140.0f, 205.0f, 1000.0f}) {
        const int runs = asked >= 1000 ? 5 : 20;
        std::vector<double> over;
        for (int i = 0; i < runs; ++i) {
            float ms = asked;
            QElapsedTimer t;
            t.start();
            rig->DelayMs(ms);
            over.push_back(elapsedMs(t) - asked);
        }
        const Spread s = spread(over);
        short_ = short_ || s.min < 0;
        worst = std::max(worst, s.max);
        char what[80];
        std::snprintf(what, sizeof what, "DelayMs(%g): measured minus asked", double(asked));
        printRow(what, over);
    }
    std::printf("DelayMs %s; at most %.3f ms over\n", short_ ? "came SHORT" : "never short", worst);

    // A whole ChangeFrequency to 14.025 MHz (band plan: CW there).
    for (const char* entry : {"Kenwood", "Icom", "Elecraft"}) {
        owner.prefs.RigType = QString::fromLatin1(entry);
        rig->Command1_Click();
        if (!rig->isPolling()) {
            std::fprintf(stderr, "%s: the rig does not poll\n", entry);
            return 1;
        }
        rig->tmrGetData->setInterval(3600 * 1000);
        rig->tmrGetData->start();
        rig->RigBandPlan = {{"20", "E", "CW", 14.0f, 14.15f}};
        std::vector<double> took;
        for (int i = 0; i < 5; ++i) {
            float mhz = 14.025f;
            QElapsedTimer t;
            t.start();
            rig->ChangeFrequency(mhz);
            took.push_back(elapsedMs(t));
        }
        char what[80];
        std::snprintf(what, sizeof what, "ChangeFrequency \"%s\" (14.025 MHz, CW first)", entry);
        printRow(what, took);
        rig->StopPolling();
    }
    return 0;
}
