// Times the rig poll's read tick when each reply moves the rig to another
// band: the reply read, the frequency and mode handed to the logging window,
// which selects the band, saves the preferences and reloads a full log of
// 11000 records. At "100 ms" the poll timer ticks every 50 ms, so a read tick
// should stay well under that.
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "app/Form1.h"
#include "app/Owner.h"
#include "logging/LoggingWindow.h"
#include "platform/fake/FakeSerialPort.h"
#include "rig/RigPoll.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace zr;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchStation station;
    Owner& owner = station.owner;
    owner.prefs.IsOutOfState = 0;
    owner.prefs.CurrentBand = QStringLiteral("20");
    owner.prefs.CurrentMode = QStringLiteral("CW");
    if (!station.writeLog(benchLog(LogCapacity, owner.counties)))
        return 1;
    // The logging window is built, not shown: its figures reload on a band
    // change as while the program runs.
    owner.window<Infrm>();

    FakeSerialPorts ports;
    const std::unique_ptr<SerialPort> port = ports.create();
    port->setPortNumber(1);
    port->open(nullptr);
    FakeSerialPeer& rig = *ports.peer(1);
    PollInputs in;
    in.entry = rigEntryByName(QStringLiteral("Kenwood"));
    in.freqRequest = QStringLiteral("FA;");
    in.modeRequest = QStringLiteral("MD;");
    PollState state;
    std::vector<double> ms;
    for (int run = 0; run < 21; ++run) {
        rig.input = run % 2 ? QByteArray("FA00014025000;MD3;") : QByteArray("FA00007025000;MD3;");
        state.AwaitingReply = true;
        QElapsedTimer t;
        t.start();
        const auto reading = PollTick(port.get(), in, state);
        if (reading && reading->handFrequency) {
            float mhz = *reading->handFrequency;
            owner.window<Form1>()->BandFreqConversion(mhz);
        }
        if (reading && reading->handMode) {
            QString mode = *reading->handMode;
            owner.window<Form1>()->ModeSelection(mode);
        }
        if (run > 0)   // the first builds the window's lists
            ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("rig poll: band now %s\n", qPrintable(owner.prefs.CurrentBand));
    printRow("rig read tick with a band change (reload, window not shown)", ms);
    return 0;
}
