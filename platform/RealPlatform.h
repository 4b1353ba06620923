/*
 * Declares the Qt-backed platform services and gathers them in one struct that owns them and hands
 * out plain pointers. The members are wired to one another by address: serial ports and packet
 * engines get the settings, the line and WinKey keyers get the serial ports, and audio reports a
 * missing sound stack through the dialogs. The struct must therefore stay where it was built and
 * outlive everything that uses its pointers.
 */
#pragma once
#include "platform/AgwTcpEngine.h"
#include "platform/Platform.h"
#include "platform/QtSerialPort.h"
#include "platform/QtTcpSocket.h"
#include "platform/QtWavePlayer.h"
#include "platform/RealKeyLines.h"
#include <QElapsedTimer>

class QMessageBox;

namespace zr {

class RealClock : public Clock {
public:
    RealClock();
    QDateTime utcNow() const override;
    QDateTime localNow() const override;
    std::int64_t monotonicMs() const override;
    std::int64_t monotonicNs() const override;
    void sleepMs(int ms) override;
    void holdMs(int ms) override;
    void holdUntilNs(std::int64_t endNs) override;
private:
    // Started in the constructor and not restarted, so readings count from then. An end time for
    // holdUntilNs must come from this same clock's monotonicNs().
    QElapsedTimer timer_;
};

// A message box with its text, title, buttons and icon, not shown yet.
QMessageBox* makeMessageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons,
                            MsgIcon icon);

class RealDialogs : public Dialogs {
public:
    // Messages that open by themselves go to board once a window takes
    // typing; without one, and before, they are modal boxes.
    void setNoticeBoard(NoticeBoard* board) { board_ = board; }
    MsgResult message(QWidget* parent, const QString& text, const QString& title,
                      MsgButtons buttons, MsgIcon icon, MsgOpens opens) override;
    QString input(QWidget* parent, const QString& prompt, const QString& title,
                  const QString& defaultText) override;
    QString openFile(QWidget* parent, const QString& title, const QString& dir,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& dir,
                     const QString& filter) override;
    std::optional<std::uint32_t> chooseColor(QWidget* parent, std::uint32_t initial) override;
    // Asks the board only: a modal box that is open does not count, and without a board the answer
    // is false.
    bool alreadyUp(const QString& text, const QString& title) const override
    {
        return board_ && board_->up(text, title);
    }
    // Does nothing without a board, since modal boxes do not wait in a queue.
    void showWaitingMessages() override
    {
        if (board_)
            board_->showWaitingNow();
    }

private:
    // Not owned. While null, every message is a modal box, so a board must be detached here before
    // it is destroyed.
    NoticeBoard* board_ = nullptr;
};

class RealBeeper : public Beeper {
public:
    void beep() override;
};

// QSettings in INI form under the user's configuration folder; the application
// name picks the file, the section the group.
class RealSettingsStore : public SettingsStore {
public:
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue) const override;
    void save(const QString& app, const QString& section, const QString& key,
              const QString& value) override;
};

// Holds no state; each call asks the process or Qt's standard paths anew.
class RealEnvironment : public Environment {
public:
    QString variable(const QString& name) const override;
    QString homeDir() const override;
    QString documentsDir() const override;
    QString appDataDir() const override;
    QString currentDir() const override;
    bool setCurrentDir(const QString& dir) override;
};

// The whole real set, for main().
struct RealPlatform {
    // Members are built in this order and destroyed in reverse. settings thus exists before
    // serialPorts and outlives it, and serialPorts does the same for keyLines and winKeyers; keep
    // that order when adding or moving members.
    RealClock clock;
    RealDialogs dialogs;
    RealBeeper beeper;
    RealSettingsStore settings;
    RealEnvironment env;
    // The lambda holds this and uses dialogs only when a sound fails to play for want of the
    // module, possibly long after construction. The null parent leaves the message tied to no
    // window.
    QtAudio audio{[this](const QString& text) {
        dialogs.unaskedMessage(nullptr, text, QStringLiteral("Sound Unavailable"));
    }};
    QtSerialPorts serialPorts{&settings};
    RealKeyLinePorts keyLines{&serialPorts};
    QtSocketFactory sockets;
    SerialWinKeyers winKeyers{&serialPorts};
    AgwTcpEngines packetEngines{&settings};
    // The list is positional, so it has to follow the order of Platform's members. The result owns
    // nothing and is valid only while this struct lives.
    Platform platform()
    {
        return {&clock, &dialogs, &beeper, &settings, &env, &audio, &serialPorts, &keyLines,
                &sockets, &winKeyers, &packetEngines};
    }
};

} // namespace zr
