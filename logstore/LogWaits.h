#pragma once
// What waits in the store for the station folder's lock while another copy
// of the program holds it (a copy stopped in a debugger or by Ctrl+Z, a
// stalled disk): contacts logged, an edit or a deletion, the read of
// "log.txt" at a band change. Nothing on the window's thread waits for the
// lock: a try that finds it held leaves the work here, and it is done as soon
// as the lock is free.
//
// A short timer tries again while anything waits: each try is one flock
// that does not block, on a descriptor of its own, so the keys typed
// meanwhile echo as with the folder free; once it is free the work is done
// on the window's thread like any write, and the windows are told
// (storeChanged). A timer rather than a thread blocked on the lock: the
// store is only ever touched on the window's thread, nothing has to be woken
// at the program's end, and a tenth of a second after the holder lets go is
// as soon as an operator can tell.

#include <QObject>

class QTimer;

namespace zr {

struct Station;

class LogWaits : public QObject {
    Q_OBJECT
public:
    static constexpr int RetryMs = 100;

    explicit LogWaits(Station& station);
    ~LogWaits() override;

    // Something waits for the lock: tried again every RetryMs until done.
    void start();
    // Whether anything waits for the lock.
    bool waiting() const;
    // One try: when the lock is free, what waits is done (the change and the
    // contacts written, "log.txt" read) and storeChanged() tells the windows.
    // True when the lock was free.
    bool tryNow();

Q_SIGNALS:
    // The store changed, or what it says of "log.txt" did (the words for
    // what waits): the windows show it anew.
    void storeChanged();

private:
    Station& station_;
    QTimer* timer_ = nullptr;
    int folderFd_ = -1;
};

// The station's LogWaits, made with the first call.
LogWaits& logWaits(Station& station);

} // namespace zr
