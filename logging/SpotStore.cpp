#include "logging/SpotStore.h"

namespace zr {

int SpotStore::add(const QString& call, float mhz, const QDateTime& arrival, const QString& label)
{
    for (int i = 1; i < Slots; ++i) {
        SpotCalls[i - 1] = SpotCalls[i];
        SpotFreqs[i - 1] = SpotFreqs[i];
        SpotTimes[i - 1] = SpotTimes[i];
        SpotLabels[i - 1] = SpotLabels[i];
    }
    SpotCalls[Newest] = call;
    SpotFreqs[Newest] = mhz;
    SpotTimes[Newest] = arrival;
    SpotLabels[Newest] = label;

    // Slot 0 is never searched: its spot leaves with the next shift anyway.
    for (int i = Newest - 1; i >= 1; --i) {
        if (SpotCalls[i].compare(call, Qt::CaseInsensitive) == 0) {
            SpotFreqs[i] = 0;
            return i;
        }
    }
    return -1;
}

} // namespace zr
