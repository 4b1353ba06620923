/*
 * Stands in for the machine in tests: clock, dialogs, settings, folders, sound and keying lines,
 * with answers taken from what the test sets and calls recorded for it to inspect. Time stands
 * still until a call or the test moves it, and the clock is shared: waiting for a sound advances
 * the same count that stamps the line changes. Players and line sets hold references to the
 * FakeAudio or FakeKeyLinePorts that made them, so those must outlive them. The loss of a serial
 * port is told later, from the event loop, so a test must let that run.
 */
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace zr {

void FakeClock::sleepMs(int ms)
{
    // Recorded even when zero or negative, but only a positive sleep moves the clock, and it moves
    // mono alone; utc stays.
    sleeps.append(ms);
    if (ms > 0)
        mono += ms;
}

void FakeClock::holdMs(int ms)
{
    holds.append(ms);
    if (ms > 0)
        mono += ms;
}

void FakeClock::advanceMs(std::int64_t ms)
{
    mono += ms;
    utc = utc.addMSecs(ms);
}

MsgResult FakeDialogs::message(QWidget*, const QString& text, const QString& title,
                               MsgButtons buttons, MsgIcon icon, MsgOpens opens)
{
    shown.append({"message", text, title, opens == MsgOpens::ByItself, icon});
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgResult::Yes
                                                                                : MsgResult::Ok;
}

QString FakeDialogs::input(QWidget*, const QString& prompt, const QString& title, const QString&)
{
    shown.append({"input", prompt, title});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

QString FakeDialogs::openFile(QWidget*, const QString& title, const QString& dir, const QString&)
{
    shown.append({"open", dir, title});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString FakeDialogs::saveFile(QWidget*, const QString& title, const QString& dir, const QString&)
{
    shown.append({"save", dir, title});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

std::optional<std::uint32_t> FakeDialogs::chooseColor(QWidget*, std::uint32_t initial)
{
    shown.append({"color", QString::number(initial), QString()});
    // The queue holds optionals, so a queued nullopt scripts a cancel as well.
    if (colorAnswers.isEmpty())
        return std::nullopt;
    return colorAnswers.dequeue();
}

QStringList FakeDialogs::messages() const
{
    QStringList out;
    for (const auto& d : shown)
        if (d.kind == "message")
            out << d.text;
    return out;
}

QStringList FakeDialogs::titles() const
{
    QStringList out;
    for (const auto& d : shown)
        if (d.kind == "message")
            out << d.title;
    return out;
}

QString FakeSettingsStore::get(const QString& app, const QString& section, const QString& key,
                               const QString& defaultValue) const
{
    return values.value(app + "/" + section + "/" + key, defaultValue);
}

void FakeSettingsStore::save(const QString& app, const QString& section, const QString& key,
                             const QString& value)
{
    values.insert(app + "/" + section + "/" + key, value);
}

bool FakeEnvironment::setCurrentDir(const QString& dir)
{
    if (!QDir(dir).exists())
        return false;
    current = dir;
    // Moves the test process itself too, so relative paths resolve there.
    return QDir::setCurrent(dir);
}

FakePlatform::FakePlatform(const QString& root)
{
    // Without a root nothing is made on disk and the folder names stay empty.
    if (root.isEmpty())
        return;
    env.home = root + "/home";
    env.documents = env.home + "/Documents";
    env.appData = env.home + "/.local/share";
    env.current = root + "/station";
    env.vars.insert("HOME", env.home);
    // Only these two folders are created; documents and appData are just paths.
    QDir().mkpath(env.home);
    QDir().mkpath(env.current);
}

} // namespace zr

namespace zr {

namespace {

// A sound is nothing but its end time on the fake clock: it plays while mono is below end_, and
// with playMs 0 it is over as it starts.
class FakeWavePlayer : public WavePlayer {
public:
    explicit FakeWavePlayer(FakeAudio& audio) : audio_(audio) {}
    void close() override
    {
        ++audio_.closes;
        end_ = 0;
    }
    bool play(const QString& path) override
    {
        end_ = 0;
        if (audio_.requireFiles && !QFileInfo::exists(path))
            return false;
        audio_.played.append(path);
        end_ = audio_.clock.mono + audio_.playMs;
        return true;
    }
    void stop() override { end_ = 0; }
    bool isPlaying() const override { return audio_.clock.mono < end_; }
    void waitForEnd(int maxMs) override
    {
        audio_.waits.append(maxMs);
        // With mono 1000 and end_ 1250, a bound of 100 moves the clock to 1100 and the sound still
        // plays; a bound of 500 stops at 1250.
        if (isPlaying())
            audio_.clock.mono = std::min(end_, audio_.clock.mono + maxMs);
    }

private:
    FakeAudio& audio_;
    std::int64_t end_ = 0;
};

} // namespace

std::unique_ptr<WavePlayer> FakeAudio::newPlayer() { return std::make_unique<FakeWavePlayer>(*this); }

} // namespace zr

namespace zr {

void FakeClock::spinUntilNs(std::int64_t endNs)
{
    // A time already past must not set the clock back.
    if (monotonicNs() >= endNs)
        return;
    // An end of 2500000 ns gives mono 2 and subNs 500000.
    mono = endNs / 1000000;
    subNs = endNs % 1000000;
}

void FakeClock::holdUntilNs(std::int64_t endNs)
{
    const std::int64_t left = endNs - monotonicNs();
    // Rounded up: 1200000 ns left is recorded as 2. It is worked out before the spin, which uses
    // up the time left.
    holds.append(left > 0 ? int((left + 999999) / 1000000) : 0);
    spinUntilNs(endNs);
}

class FakeKeyLines : public KeyLines {
public:
    FakeKeyLines(FakeKeyLinePorts& ports, int set) : ports_(ports), set_(set) { ports_.live_.append(this); }
    ~FakeKeyLines() override { ports_.live_.removeAll(this); }
    bool openSerial(int comPort, QString& error) override
    {
        // Withdraws a loss report still waiting from the earlier opening.
        lossTicket_.reset();
        if (comPort < 1 || ports_.missingPorts.contains(comPort)) {
            error = QStringLiteral("No such port: COM%1").arg(comPort);
            open_ = false;
            return false;
        }
        ports_.opened.append(comPort);
        open_ = true;
        com_ = comPort;
        fault_.clear();
        // Each successful open records both lines as off, so the trace starts from a known state.
        record(KeyLineId::Dtr, 0, 0);
        record(KeyLineId::Rts, 0, 0);
        return true;
    }
    void closeSerial() override
    {
        lossTicket_.reset();
        // A port that was unplugged is already closed and is not counted.
        if (open_)
            ++ports_.closes;
        open_ = false;
    }
    bool isSerialOpen() const override { return open_; }
    bool setSerialLine(KeyLineId line, bool down) override
    {
        if (!open_)
            return false;
        record(line, down ? 1 : 0, 0);
        return true;
    }
    bool writePrinterControl(std::uint16_t base, std::uint8_t value, QString& error) override
    {
        if (ports_.printerBase == 0 || base != ports_.printerBase) {
            error = QStringLiteral("No printer port at that address.");
            return false;
        }
        // The control register lies two above the base: 0x378 gives 0x37A.
        record(KeyLineId::Printer, value, base + 2);
        return true;
    }
    QString serialFault() const override { return fault_; }

    // The device went away: closed now, told from the event loop unless the
    // set is opened, closed or destroyed first.
    void unplugged(int com, const QString& fault)
    {
        if (!open_ || com != com_)
            return;
        open_ = false;
        fault_ = fault;
        auto ticket = std::make_shared<bool>(true);
        lossTicket_ = ticket;
        // lossTicket_ is the only lasting owner of the ticket, so resetting it, or destroying the
        // set, expires the weak copy and the call returns without touching this.
        QTimer::singleShot(0, [this, ticket = std::weak_ptr<bool>(ticket), fault] {
            if (ticket.expired())
                return;
            lossTicket_.reset();
            if (const auto tell = lost)
                tell(fault);
        });
    }

private:
    void record(KeyLineId line, int value, int address)
    {
        ports_.changes.append({ports_.clock.monotonicNs(), set_, line, value, address});
    }
    FakeKeyLinePorts& ports_;
    int set_;
    bool open_ = false;
    int com_ = 0;
    QString fault_;
    std::shared_ptr<bool> lossTicket_;
};

void FakeKeyLinePorts::unplug(int com, const QString& fault)
{
    if (!missingPorts.contains(com))
        missingPorts.append(com);
    for (FakeKeyLines* set : QVector<FakeKeyLines*>(live_))
        set->unplugged(com, fault);
}

std::unique_ptr<KeyLines> FakeKeyLinePorts::create()
{
    // Counted up before use, so the first set is 1.
    return std::make_unique<FakeKeyLines>(*this, ++created);
}

} // namespace zr
