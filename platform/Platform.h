#pragma once
// The narrow layer between the program and the machine. Every window and rule
// reaches the clock, dialogs, beeper, settings store and environment through
// these interfaces, so tests can drive them with the fakes in platform/fake.

#include "platform/SerialPort.h"
#include "platform/WavePlayer.h"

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
    // Holds for ms milliseconds without handling any event: the window does
    // not respond meanwhile. Never returns early.
    virtual void holdMs(int ms) = 0;
};

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult message(QWidget* parent, const QString& text, const QString& title,
                              MsgButtons buttons = MsgButtons::Ok,
                              MsgIcon icon = MsgIcon::None) = 0;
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
};

} // namespace zr
