/*
 * Runs socat as a child process and takes the pair as ready when both link paths exist, whichever
 * of the constructor or a later call plugged it in.
 */
#include "tests/support/PtyPair.h"
#include "tests/support/PeerWait.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace zr {

PtyPair::PtyPair() { plugIn(); }

PtyPair::~PtyPair() { unplug(); }

bool PtyPair::plugIn()
{
    if (!pluggedIn()) {
        socat_.start(QStringLiteral("socat"), {"pty,raw,echo=0,link=" + programEnd(),
                                               "pty,raw,echo=0,link=" + peerEnd()});
        if (!socat_.waitForStarted())
            return false;
    }
    // A started process has not necessarily made its links yet, so both paths are polled until
    // PeerReadyMs runs out.
    QDeadlineTimer t(PeerReadyMs);
    while (!(QFile::exists(programEnd()) && QFile::exists(peerEnd())) && !t.hasExpired())
        QThread::msleep(10);
    return QFile::exists(programEnd()) && QFile::exists(peerEnd());
}

void PtyPair::unplug()
{
    if (pluggedIn()) {
        socat_.kill();
        socat_.waitForFinished();
    }
    // Killed, socat leaves its links behind, naming ptys that others may
    // take next.
    QFile::remove(programEnd());
    QFile::remove(peerEnd());
}

} // namespace zr
