#pragma once
// Reading "log.txt" into the store (LoadLog, LogStore.h): the one pass
// that replaces the store's records with the file's, under the lock, and
// the file's state that goes with it.

namespace zr {

struct Station;

enum class LogRead {
    // The store stays as it is: the file is as the store left it, a change
    // waits for the lock, the store holds records the file lost (no copy
    // removed them; the next write puts them back).
    Kept,
    Read,     // the store holds the file's records, the contacts waiting behind them
    Waits,    // another copy holds the lock: read once it is free (LogWaits.h)
    Failed,   // no log the program can take: the operator told, the program ended
};

// What LoadLog says, but for the wait for the lock: that is left to the
// caller.
LogRead readLogFile(Station& station);

} // namespace zr
