#pragma once
// The bytes of the tuning commands: an entry's frequency command for a
// frequency, and its mode command for a mode name.

#include "rig/RigEntries.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zr {

// What the commands read from the rig window.
struct CommandInputs {
    QString freqRequest;   // characters 7 and 8: the CI-V bus address
    QString modeRequest;   // the FTdx9000's first three characters
    int vfo = 10;          // the last status reply's VFO digit (1: VFO B)
};

// The entry's frequency command for mhz; empty for an entry that sends
// nothing to the port. Nothing, with the reason in error, when the command
// cannot be made: a frequency with more digits than a byte-framed command
// holds, or a bus address that is not hexadecimal.
std::optional<QByteArray> frequencyCommandBytes(const RigEntry& entry, float mhz,
                                                const CommandInputs& in, QString* error);

// The entry's mode command for one of "CW", "CW-R", "LSB", "USB", "AM", "FM",
// "RTTY", "RTTY-R", "FSK", "DIG", "PKT"; empty when the entry has no command
// for the mode.
QByteArray modeCommandBytes(const RigEntry& entry, const QString& mode, const CommandInputs& in);

// A frequency in MHz as the shortest decimal text that reads back as the
// same single-precision value ("14.025").
QString shortestMhzText(float mhz);

} // namespace zr
