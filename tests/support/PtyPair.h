#pragma once
// A socat pty pair at two fixed paths that can be pulled out and put back, as
// a USB-serial adapter is: unplug() kills socat, so that the program's end
// hangs up exactly as an unplugged adapter's does, and removes the links (the
// device is gone); plugIn() starts socat again on the same paths.
//   PtyPair pty;                 // plugged in: pty.programEnd(), pty.peerEnd()
//   pty.unplug(); ... pty.plugIn();

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zr {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    bool plugIn();   // true when both ends are there
    void unplug();
    bool pluggedIn() const { return socat_.state() != QProcess::NotRunning; }
    QString programEnd() const { return dir_.filePath(QStringLiteral("prog")); }
    QString peerEnd() const { return dir_.filePath(QStringLiteral("peer")); }

private:
    QTemporaryDir dir_;
    QProcess socat_;
};

} // namespace zr
