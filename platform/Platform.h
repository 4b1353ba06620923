#pragma once
// The narrow layer between the program and the machine. Every window and rule
// reaches the clock, dialogs, beeper, settings store and environment through
// these interfaces, so tests can drive them with the fakes in platform/fake.

#include "platform/KeyLine.h"
#include "platform/PacketEngine.h"
#include "platform/SerialPort.h"
#include "platform/TcpSocket.h"
#include "platform/WavePlayer.h"
#include "platform/WinKey.h"

#include <QDateTime>
#include <QThread>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QWidget;

namespace zr {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime utcNow() const = 0;
    virtual QDateTime localNow() const = 0;
    // Milliseconds from an arbitrary origin; never goes backwards.
    virtual std::int64_t monotonicMs() const = 0;
    // Blocks for ms milliseconds (keeps the event loop running in the real one).
    virtual void sleepMs(int ms) = 0;
    // Blocks for ms milliseconds without handling any event: the window takes
    // no input meanwhile.
    virtual void holdMs(int ms)
    {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    // The monotonic count in nanoseconds, for timing that needs more than
    // whole milliseconds (Morse units).
    virtual std::int64_t monotonicNs() const { return monotonicMs() * 1000000; }
    // Busy-waits, handling no event and never giving up the processor, until
    // monotonicNs() reaches endNs.
    virtual void spinUntilNs(std::int64_t endNs)
    {
        while (monotonicNs() < endNs) {
        }
    }
    // Blocks, handling no event, until monotonicNs() reaches endNs, giving
    // up the processor for most of the time.
    virtual void holdUntilNs(std::int64_t endNs)
    {
        const std::int64_t left = endNs - monotonicNs();
        if (left > 0)
            holdMs(static_cast<int>((left + 999999) / 1000000));
    }
};

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No };
// How a message box comes to open. Asked: it answers a menu command or a
// button the operator just used, and the operator may answer it at once.
// ByItself: the program opens it on its own (a timer, a link, a device, a
// file check, a failed write) while the operator may be typing on; it has
// only OK and nothing waits for its answer. Once a window takes typing it is
// a notice (NoticeBoard): it stops nothing and takes no key but a
// deliberate answer.
enum class MsgOpens { Asked, ByItself };

// Shows the messages that open by themselves, once a window takes typing,
// as notices: each a window of its own, shown once the work that raised it
// is done, beside the windows without taking the keyboard (ui/Notices).
class NoticeBoard {
public:
    virtual ~NoticeBoard() = default;
    // False when it cannot show it so (no window takes typing yet).
    // One of a kind is up at a time: a message of the kind of one up (or
    // waiting to show) updates its text and opens nothing.
    virtual bool post(QWidget* parent, const QString& text, const QString& title, MsgIcon icon) = 0;
    // A message of the kind of this one is up or waiting to show: posting it
    // updates that one.
    virtual bool up(const QString& text, const QString& title) const = 0;
    // The program is about to end: the messages posted that have not shown
    // yet are shown now, one after the other, each as a modal box.
    virtual void showWaitingNow() = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult message(QWidget* parent, const QString& text, const QString& title,
                              MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                              MsgOpens opens = MsgOpens::Asked) = 0;
    // A message box that opens by itself.
    MsgResult unaskedMessage(QWidget* parent, const QString& text, const QString& title,
                             MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None)
    {
        return message(parent, text, title, buttons, icon, MsgOpens::ByItself);
    }
    // A message that opens by itself like this one (its title, what it tells
    // of) is up already: showing this one only updates it. A caller that
    // beeps with such a message beeps once while it is up.
    virtual bool alreadyUp(const QString& text, const QString& title) const
    {
        (void)text;
        (void)title;
        return false;
    }
    // An input box: the answer, or an empty text on Cancel.
    virtual QString input(QWidget* parent, const QString& prompt, const QString& title,
                          const QString& defaultText = QString()) = 0;
    // File dialogs: the chosen path, or empty when cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& dir,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& dir,
                             const QString& filter) = 0;
    // Colour dialog: 0xBBGGRR, or nothing when cancelled.
    virtual std::optional<std::uint32_t> chooseColor(QWidget* parent, std::uint32_t initial) = 0;
    // The program is about to end: messages that opened by themselves and
    // have not shown yet show now, so that none is lost.
    virtual void showWaitingMessages() {}
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// Per-user store of text values by application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString get(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue = QString()) const = 0;
    virtual void save(const QString& app, const QString& section, const QString& key,
                      const QString& value) = 0;
};

// Environment variables and the user's well-known folders.
class Environment {
public:
    virtual ~Environment() = default;
    virtual QString variable(const QString& name) const = 0;
    virtual QString homeDir() const = 0;
    virtual QString documentsDir() const = 0;   // the user's documents folder
    virtual QString appDataDir() const = 0;     // per-user application data
    virtual QString currentDir() const = 0;
    virtual bool setCurrentDir(const QString& dir) = 0;
};

// The services one run of the program uses. Not owning: the real set lives
// in main(), a fake set in each test.
struct Platform {
    Clock* clock = nullptr;
    Dialogs* dialogs = nullptr;
    Beeper* beeper = nullptr;
    SettingsStore* settings = nullptr;
    Environment* env = nullptr;
    Audio* audio = nullptr;   // wave players; none: nothing is played
    SerialPorts* serialPorts = nullptr;   // none: no port opens
    KeyLinePorts* keyLines = nullptr;   // keying lines; none: nothing is keyed
    SocketFactory* sockets = nullptr;   // TCP connections; none: nothing connects
    WinKeyers* winKeyers = nullptr;     // WinKey keyers; none: the keyer never opens
    PacketEngines* packetEngines = nullptr;   // none: no engine is reached
};

} // namespace zr
