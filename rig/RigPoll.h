#pragma once
// The rig poll: pairs of timer ticks, a send tick that writes the entry's
// requests and a read tick that takes what arrived, reads it and says what to
// show and hand to the logging window. No acknowledgement, no retry: each read
// tick takes what is there, and the next send tick asks again.

#include "rig/Parsers.h"
#include "rig/RigEntries.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zr {

class SerialPort;
class SettingsStore;
class Environment;

// Where the logged mode comes from ("Mode by:").
enum class ModeSource { Rig = 1, Frequency = 2, DontUse = 3 };

// What the poll keeps between ticks.
struct PollState {
    QByteArray RigReplyBuffer;
    float RigFrequency = 0;    // MHz; 0 until a reply gave one
    QString RigMode;
    int RigPollPhase = 0;      // 1 after a frequency request, 0 after a mode request
    bool AwaitingReply = false;
    int RigVfo = 10;           // 10: no VFO read yet
};

// What a tick reads from the rig window.
struct PollInputs {
    const RigEntry* entry = nullptr;
    QString freqRequest;
    QString modeRequest;
    bool convertToHex = false;
    bool convertFromHex = false;
    bool useFrequency = true;
    ModeSource modeSource = ModeSource::Rig;
    QString pegasusFile;
};

// What a read tick that found a reply gives.
struct PollReading {
    std::optional<QString> frequencyText;   // shown when a frequency was read
    QString mode;                           // shown
    QString reply;                          // shown: raw, or hex pairs
    std::optional<float> handFrequency;     // to the logging window's band
    std::optional<QString> handMode;        // to the logging window's mode
};

// One tick. port may be null (an entry that opens none). A send tick returns
// nothing; so does a read tick that found nothing. A send tick whose request
// holds a pair that is not hexadecimal sends nothing and leaves the state, so
// the next tick tries again.
std::optional<PollReading> PollTick(SerialPort* port, const PollInputs& in, PollState& s);

// A frequency as the window shows it: five decimals, no zero before the
// point ("14.02500", ".47500").
QString formatRigFrequency(float mhz);

// The reply file of the Pegasus control program: Pegasus/PEGASUS.OUT on the
// emulated drive C (settings key "Paths/DriveC", else ~/.wine/drive_c).
QString pegasusReplyFile(const SettingsStore* settings, const Environment* env);

} // namespace zr
