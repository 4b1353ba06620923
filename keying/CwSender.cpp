#include "keying/CwSender.h"

#include "keying/KeyerSettings.h"
#include "keying/PortLoss.h"
#include "logstore/RefTables.h"

#include <QCoreApplication>
#include <cmath>

namespace zr {

namespace {

QString replaceAll(QString msg, QChar macro, const std::function<QString()>& source)
{
    for (qsizetype i = 0; i < msg.size();) {
        if (msg.at(i) != macro) {
            ++i;
            continue;
        }
        const QString text = source().trimmed();
        msg = msg.left(i) + text + msg.mid(i + 1);
        // On after the inserted text; an empty one still passes one place.
        i += std::max<qsizetype>(1, text.size());
    }
    return msg;
}

// The counting loop of the "Loop" method.
void countPasses(double passes)
{
    volatile double n = 0;
    while (n < passes)
        n = n + 1;
}

// Nanoseconds the calibration's passes of the counting loop take here,
// timed in slices: a slice the system interrupted (a busy machine, another
// program's turn) only runs long, so the quickest slice is the loop's own
// speed. 0 when the clock did not move.
std::int64_t calibrationPassesNs(const Clock& clock)
{
    constexpr int slices = 20;
    std::int64_t quickest = -1;
    for (int i = 0; i < slices; ++i) {
        const std::int64_t t0 = clock.monotonicNs();
        countPasses(CalibrationPasses / slices);
        const std::int64_t took = clock.monotonicNs() - t0;
        if (quickest < 0 || took < quickest)
            quickest = took;
    }
    return quickest * slices;
}

} // namespace

QString expandCwMacros(const QString& message, KeyingState& k, const CountyTable& counties)
{
    QString msg = replaceAll(message, QLatin1Char('$'), [&] { return k.KeyingCall; });
    msg = replaceAll(msg, QLatin1Char('#'), [&] { return k.KeyingNumber; });
    msg = replaceAll(msg, QLatin1Char('*'), [&] {
        if (k.KeyingRstSent == QLatin1String("599") || k.KeyingRstSent.isEmpty())
            k.KeyingRstSent = QStringLiteral("5NN");
        return k.KeyingRstSent;
    });
    return replaceAll(msg, QLatin1Char('^'), [&] { return ShortCountyForCw(counties, k.KeyingCounty); });
}

CwSender::CwSender(KeyingState& keying, CwKeyerControls& controls, Platform platform,
                   const CountyTable& counties)
    : k_(keying), controls_(controls), platform_(platform), counties_(counties)
{
    yield = [] { QCoreApplication::processEvents(); };
    if (platform_.keyLines)
        lines_ = platform_.keyLines->create();
    if (lines_)
        lines_->lost = [this](const QString& fault) { lineLost(fault); };
}

CwSender::~CwSender() { closePort(); }

void CwSender::FKeyCW(int keyCode)
{
    k_.CwSendBuffer.clear();
    if (k_.CwInterface != 0) {
        if (keyCode == 112) {
            const auto pause = numericValue(controls_.repeatSecondsText());
            if (!pause)
                return;   // F1 cannot read its repeat pause: nothing is sent
            if (*pause > 0)
                k_.CwRepeatOn = 1;
        }
        const QString message = controls_.message(keyCode);
        if (!message.isEmpty()) {
            k_.CwSendBuffer += expandCwMacros(message, k_, counties_);
            const std::weak_ptr<const bool> alive = alive_;
            LoopThroughCWBuffer();
            if (alive.expired())
                return;
        }
    }
    yield();
}

void CwSender::LoopThroughCWBuffer()
{
    if (k_.CwInterface == 5) {
        if (k_.CwSendBuffer.contains(QLatin1Char('!')) && k_.activeCallText
            && !k_.activeCallText().isEmpty() && k_.activeMains)
            k_.activeMains();
        if (k_.WKTransmit) {
            // The hand-over handles events while the keyer is full: the
            // logging window may close meanwhile and unload the keyer window
            // this sender belongs to.
            const std::weak_ptr<const bool> alive = alive_;
            k_.WKTransmit();
            if (alive.expired())
                return;
        }
        if (k_.CwRepeatOn == 1)
            controls_.startRepeat();
        return;
    }
    k_.CwSending = 1;
    // A message starts a new timeline, unless the last unit keyed has not
    // ended yet (a function key pressed while a message is sent): the new
    // message then goes on from it, keeping the gap.
    if (deadlines_.running() && platform_.clock && platform_.clock->monotonicNs() >= deadlines_.end())
        deadlines_.restart();
    while (!k_.CwSendBuffer.isEmpty()) {
        const QChar c = k_.CwSendBuffer.at(0);
        k_.CwSendBuffer.remove(0, 1);
        Transmit(c);
        if (controls_.echo() && k_.activeStatus)
            k_.activeStatus(k_.CwSendBuffer);
        yield();
    }
    finishTimeline();
    if (k_.CwRepeatOn == 1)
        controls_.startRepeat();
    k_.CwSending = 0;
    if (controls_.echo() && k_.activeStatus)
        k_.activeStatus(k_.KeyboardCwMode != 0 ? KeyboardCwEchoText : QString());
    if (!stillLost_.isEmpty()) {
        if (k_.activeStatus)
            k_.activeStatus(stillLost_);
        stillLost_.clear();
    }
}

void CwSender::Transmit(QChar codeCharacter)
{
    if (k_.CwInterface == 0)
        return;
    if (k_.CwInterface < 3 && !isPortOpen() && !portForCharacter())
        return;
    if (codeCharacter == QLatin1Char('!')) {
        if (k_.activeCallText && !k_.activeCallText().isEmpty() && k_.activeMains)
            k_.activeMains();
        return;
    }
    const auto wordSpace = numericValue(controls_.wordSpaceText());
    if (!wordSpace)
        return;
    const QString elements = keyedElements(codeCharacter, static_cast<int>(std::nearbyint(*wordSpace)));
    if (elements.isEmpty())
        return;
    bool ended = true;
    for (QChar e : elements) {
        if (!keyUnit(e == QLatin1Char('1'))) {
            ended = false;
            break;
        }
    }
    if (!ended) {
        setLine(false);   // a character cut short never leaves the key down
        deadlines_.restart();
    }
}

void CwSender::finishTimeline()
{
    if (deadlines_.running() && platform_.clock)
        waitUntil(controls_.timing(), deadlines_.end());
    deadlines_.restart();
}

bool CwSender::keyUnit(bool down)
{
    Clock* clock = platform_.clock;
    if (!clock)
        return false;
    const CwTiming method = controls_.timing();
    if (deadlines_.running())
        waitUntil(method, deadlines_.end());
    // The speed is read again for every unit: a change applies at once.
    const auto wpm = numericValue(controls_.speedText());
    if (!wpm || !(*wpm > 0) || !setLine(down))
        return false;
    deadlines_.unit(down, unitNs(method, *wpm), clock->monotonicNs());
    return true;
}

bool CwSender::setLine(bool down)
{
    if (!lines_)
        return false;
    switch (k_.CwInterface) {
    case 1:
        return keySerial(KeyLineId::Rts, down);
    case 2:
        return keySerial(KeyLineId::Dtr, down);
    case 3: {
        const auto base = numericValue(controls_.printerAddressText());
        if (!base || *base < 0 || *base > 0xFFFF - 2)
            return false;
        QString error;
        return lines_->writePrinterControl(static_cast<std::uint16_t>(std::nearbyint(*base)),
                                           down ? PrinterKeyDown : PrinterKeyUp, error);
    }
    default:
        return false;
    }
}

std::int64_t CwSender::unitNs(CwTiming method, double wpm)
{
    switch (method) {
    case CwTiming::Timer:
        return cwUnitNs(wpm);
    case CwTiming::Sleep:
        return std::int64_t(sleepUnitMs(cwUnitMs(wpm))) * 1000000;
    case CwTiming::Loop:
        // The loop count makes the unit; the passes' time on this machine
        // puts it on the timeline.
        return std::llround(loopPassesPerUnit(k_.CwLoopCount, wpm) * loopNsPerPass());
    }
    return 0;
}

void CwSender::waitUntil(CwTiming method, std::int64_t endNs)
{
    Clock* clock = platform_.clock;
    switch (method) {
    case CwTiming::Timer:
        clock->spinUntilNs(endNs);
        break;
    case CwTiming::Sleep:
        clock->holdUntilNs(endNs);
        break;
    case CwTiming::Loop:
        // The counting loop runs until the unit's end, in short runs (a
        // clock that does not move while the loop counts is waited on).
        if (!(loopNsPerPass() > 0))
            clock->spinUntilNs(endNs);
        while (clock->monotonicNs() < endNs)
            countPasses(1000);
        break;
    }
}

double CwSender::loopNsPerPass()
{
    // Measured once, as the calibration measures it, so that a calibrated
    // count keys units of the set speed; a calibration in this run sets it.
    if (loopNsPerPass_ < 0)
        loopNsPerPass_ = double(calibrationPassesNs(*platform_.clock)) / CalibrationPasses;
    return loopNsPerPass_;
}

bool CwSender::portForCharacter()
{
    if (lineLost(lines_ ? lines_->serialFault() : QString()))
        return false;   // the message ends here, "!" included
    const auto port = numericValue(controls_.portText());
    if (lostPort_ == 0 || !port || std::nearbyint(*port) != lostPort_) {
        CWSetup(MsgOpens::ByItself);
        return true;   // the character goes on; a port that is not open keys nothing
    }
    closePort();
    QString error;
    if (openPort(lostPort_, error))
        return true;
    // Still gone: this message is dropped, and the next one tries again.
    k_.CwSendBuffer.clear();
    stillLost_ = portStillLostText(KeyingPort::Cw, deviceOf(lostPort_), error);
    return false;
}

bool CwSender::openPort(double n, QString& error)
{
    if (k_.closePhonePort)
        k_.closePhonePort();
    lineOpen_ = n <= 32767 && lines_ && lines_->openSerial(static_cast<int>(n), error);
    if (lineOpen_) {
        openedPort_ = static_cast<int>(n);
        lostPort_ = 0;
    }
    return lineOpen_;
}

QString CwSender::deviceOf(int com) const { return serialDeviceFor(platform_.settings, com); }

bool CwSender::CWSetup(MsgOpens opens)
{
    closePort();
    const auto port = numericValue(controls_.portText());
    bool ok = port.has_value();
    if (ok && *port > 0) {
        QString error;
        ok = openPort(std::nearbyint(*port), error);
    }
    if (ok)
        return true;
    if (platform_.beeper)
        platform_.beeper->beep();
    if (platform_.dialogs)
        platform_.dialogs->message(nullptr, InvalidCwPortText, InvalidCwPortTitle, MsgButtons::Ok, MsgIcon::None, opens);
    controls_.showForPortChoice();
    return false;
}

void CwSender::closePort()
{
    lineOpen_ = false;
    if (lines_ && lines_->isSerialOpen())
        lines_->closeSerial();
}

bool CwSender::isPortOpen() const { return lines_ && lines_->isSerialOpen(); }

bool CwSender::keySerial(KeyLineId line, bool down)
{
    if (lines_->setSerialLine(line, down))
        return true;
    lineLost(lines_->serialFault());
    return false;
}

bool CwSender::lineLost(const QString& fault)
{
    if (!lineOpen_ || isPortOpen())
        return false;
    lineOpen_ = false;
    lostPort_ = openedPort_;
    k_.CwSendBuffer.clear();
    if (platform_.beeper)
        platform_.beeper->beep();
    if (platform_.dialogs)
        platform_.dialogs->unaskedMessage(nullptr, portLostText(KeyingPort::Cw, deviceOf(lostPort_), fault),
                                          portLostTitle(KeyingPort::Cw));
    return true;
}

void CwSender::CalibrateCwLoop()
{
    Clock* clock = platform_.clock;
    if (!clock)
        return;
    const std::int64_t elapsedNs = calibrationPassesNs(*clock);
    double loops = CalibrationPasses;
    if (calibratedLoopCount(static_cast<double>(elapsedNs) / 1e6, loops))
        loopNsPerPass_ = static_cast<double>(elapsedNs) / CalibrationPasses;   // the speed the count stands for
    k_.CwLoopCount = loops;
}

} // namespace zr
