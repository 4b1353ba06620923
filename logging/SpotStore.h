#pragma once
// The last fifty DX spots handed to the logging window. Slot 49 holds the
// newest spot, lower slots older ones; a frequency of 0 marks an empty or
// removed slot. The band map and the spectrum map draw from it.

#include <QDateTime>
#include <QString>
#include <array>

namespace zr {

struct SpotStore {
    static constexpr int Slots = 50;
    static constexpr int Newest = Slots - 1;

    std::array<QString, Slots> SpotCalls;
    std::array<float, Slots> SpotFreqs{};     // MHz; 0 = empty or removed
    std::array<QDateTime, Slots> SpotTimes;   // local arrival time
    std::array<QString, Slots> SpotLabels;    // SpotLabelText of the call

    // Shifts every spot down one slot (slot 0 is lost), stores the new spot
    // in slot 49 and removes the nearest older spot of the same call among
    // slots 48 down to 1 (letter case ignored). Returns the removed slot, or
    // -1 when none was removed.
    int add(const QString& call, float mhz, const QDateTime& arrival, const QString& label);
};

} // namespace zr
