#pragma once
// A transceiver on one end of a pty pair (socat), answering the byte and
// text command sets that no packaged emulator speaks: CI-V with the bus echo,
// Yaesu's five-byte commands, the Ten Tec front panel and Orion, and the
// FTdx9000. The program's serial port opens the other end.
//   ScriptedRig rig(ScriptedRig::Civ, dir + "/rig");
//   rig.hz = 7025000; rig.cw = true;

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace zr {

class ScriptedRig : public QObject {
public:
    enum Protocol { Civ, YaesuBcd, Yaesu990, FrontPanel, Orion, Ftdx9000 };

    ScriptedRig(Protocol protocol, const QString& device);
    ~ScriptedRig() override;
    bool isOpen() const { return fd_ >= 0; }

    qint64 hz = 14025000;   // the dial
    bool cw = false;        // CW, else upper sideband
    QByteArray received;    // every byte the program sent

private:
    void readable();
    // Answers the complete requests at the start of pending and removes them.
    QByteArray answer(QByteArray& pending);

    Protocol protocol_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray pending_;
};

} // namespace zr
