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
#include "platform/SerialPort.h"
#include "rig/RigPoll.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zr;

namespace {

// A port whose input is always the last reply given.
class ReplyPort : public SerialPort {
public:
    QByteArray reply;
    void setPortNumber(int) override {}
    int portNumber() const override { return 1; }
    bool setSettings(const QString&) override { return true; }
    QString settings() const override { return {}; }
    void setHandshaking(SerialHandshake) override {}
    bool open(QString*) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool setDtr(bool) override { return true; }
    bool setRts(bool) override { return true; }
    bool write(const QByteArray&) override { return true; }
    QByteArray readAll() override { return reply; }
    qint64 bytesToWrite() const override { return 0; }
    bool waitForInput(int) override { return true; }
    bool waitForSent(int) override { return true; }
};

} // namespace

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

    ReplyPort port;
    PollInputs in;
    in.entry = rigEntryByName(QStringLiteral("Kenwood"));
    in.freqRequest = QStringLiteral("FA;");
    in.modeRequest = QStringLiteral("MD;");
    PollState state;
    std::vector<double> ms;
    for (int run = 0; run < 21; ++run) {
        port.reply = run % 2 ? QByteArray("FA00014025000;MD3;") : QByteArray("FA00007025000;MD3;");
        state.AwaitingReply = true;
        QElapsedTimer t;
        t.start();
        const auto reading = PollTick(&port, in, state);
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
