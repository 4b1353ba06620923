#pragma once
// Scriptable stand-ins for the machine, one set per test.

#include "platform/Platform.h"
#include "platform/fake/FakePacketEngine.h"
#include "platform/fake/FakeSerialPort.h"
#include "platform/fake/FakeTcpSocket.h"
#include "platform/fake/FakeWinKey.h"

#include <QMap>
#include <QQueue>
#include <QVector>

namespace zr {

class FakeClock : public Clock {
public:
    QDateTime utc = QDateTime(QDate(2026, 9, 12), QTime(14, 0, 0), Qt::UTC);
    int localOffsetSecs = -5 * 3600;
    std::int64_t mono = 0;
    QVector<int> sleeps;

    QDateTime utcNow() const override { return utc; }
    QDateTime localNow() const override
    {
        return QDateTime(utc.addSecs(localOffsetSecs).date(), utc.addSecs(localOffsetSecs).time());
    }
    std::int64_t monotonicMs() const override { return mono; }
    void sleepMs(int ms) override;
    QVector<int> holds;   // holdMs calls; each also moves the monotonic count on
    void holdMs(int ms) override;
    void advanceMs(std::int64_t ms);
    // The fine count is mono milliseconds plus subNs; a busy wait jumps to
    // its end at once.
    std::int64_t subNs = 0;
    std::int64_t monotonicNs() const override { return mono * 1000000 + subNs; }
    void spinUntilNs(std::int64_t endNs) override;
    // Recorded in holds as whole milliseconds (rounded up), then as a spin.
    void holdUntilNs(std::int64_t endNs) override;
};

// One message box or input box as the program showed it.
struct ShownDialog {
    QString kind;   // "message", "input", "open", "save", "color"
    QString text;
    QString title;
    bool byItself = false;   // a message box that opened by itself (MsgOpens::ByItself)
    MsgIcon icon = MsgIcon::None;
};

class FakeDialogs : public Dialogs {
public:
    QVector<ShownDialog> shown;
    QQueue<MsgResult> messageAnswers;       // default: Ok / Yes
    QQueue<QString> inputAnswers;           // default: empty (Cancel)
    QQueue<QString> fileAnswers;            // default: empty (cancelled)
    QQueue<std::optional<std::uint32_t>> colorAnswers;

    MsgResult message(QWidget*, const QString& text, const QString& title, MsgButtons buttons,
                      MsgIcon, MsgOpens opens) override;
    QString input(QWidget*, const QString& prompt, const QString& title,
                  const QString& defaultText) override;
    QString openFile(QWidget*, const QString& title, const QString& dir, const QString&) override;
    QString saveFile(QWidget*, const QString& title, const QString& dir, const QString&) override;
    std::optional<std::uint32_t> chooseColor(QWidget*, std::uint32_t initial) override;

    // Texts of the message boxes shown so far.
    QStringList messages() const;
    QStringList titles() const;
};

class FakeBeeper : public Beeper {
public:
    int count = 0;
    void beep() override { ++count; }
};

class FakeSettingsStore : public SettingsStore {
public:
    QMap<QString, QString> values;   // "app/section/key" -> value
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue) const override;
    void save(const QString& app, const QString& section, const QString& key,
              const QString& value) override;
};

class FakeEnvironment : public Environment {
public:
    QMap<QString, QString> vars;
    QString home, documents, appData, current;
    QString variable(const QString& name) const override { return vars.value(name); }
    QString homeDir() const override { return home; }
    QString documentsDir() const override { return documents; }
    QString appDataDir() const override { return appData; }
    QString currentDir() const override { return current; }
    bool setCurrentDir(const QString& dir) override;
};

// Wave players that play nothing: each "sound" lasts playMs on the fake
// monotonic clock. Every file played by any of its players is recorded.
class FakeAudio : public Audio {
public:
    explicit FakeAudio(FakeClock& clock) : clock(clock) {}
    FakeClock& clock;
    QStringList played;       // paths, in order
    QVector<int> waits;       // bounds passed to waitForEnd
    int playMs = 0;
    bool requireFiles = false; // true: a file that does not exist is not played
    int closes = 0;
    std::unique_ptr<WavePlayer> newPlayer() override;
};

// Keying lines that key nothing: every open, close and line change of every
// set created is recorded with the fake clock's time.
struct KeyLineChange {
    std::int64_t ns = 0;      // FakeClock::monotonicNs() at the change
    int set = 0;              // which created set (1 = the first)
    KeyLineId line = KeyLineId::Rts;
    int value = 0;            // serial: 1 on, 0 off; printer: the byte written
    int address = 0;          // printer: the I/O address written
};
class FakeKeyLines;
class FakeKeyLinePorts : public KeyLinePorts {
public:
    explicit FakeKeyLinePorts(FakeClock& clock) : clock(clock) {}
    FakeClock& clock;
    QVector<KeyLineChange> changes;
    QVector<int> opened;            // COM numbers opened, in order
    int closes = 0;                 // closes of an open serial port
    QVector<int> missingPorts;      // COM numbers that fail to open
    int printerBase = 0x378;        // the machine's one printer port; 0: none
    int created = 0;
    std::unique_ptr<KeyLines> create() override;

    // The device of COM n goes away (a cable pulled): a set that has it open
    // finds it closed, its line changes refused with the fault, and hears of
    // it through lost from the event loop; opening it fails until plugIn.
    void unplug(int com, const QString& fault = QStringLiteral("Input/output error"));
    void plugIn(int com) { missingPorts.removeAll(com); }

private:
    friend class FakeKeyLines;
    QVector<FakeKeyLines*> live_;   // the sets not destroyed yet
};

// A whole fake set rooted in one folder: home, documents and app data live
// under root, and the current folder is root/station.
struct FakePlatform {
    explicit FakePlatform(const QString& root = QString());
    FakeClock clock;
    FakeDialogs dialogs;
    FakeBeeper beeper;
    FakeSettingsStore settings;
    FakeEnvironment env;
    FakeAudio audio{clock};
    FakeSerialPorts serialPorts{&clock};
    FakeKeyLinePorts keyLines{clock};
    FakeSocketFactory sockets;
    FakeWinKeyers winKeyers;
    FakePacketEngines packetEngines;
    Platform platform()
    {
        return {&clock, &dialogs, &beeper, &settings, &env, &audio, &serialPorts, &keyLines,
                &sockets, &winKeyers, &packetEngines};
    }
};

} // namespace zr
