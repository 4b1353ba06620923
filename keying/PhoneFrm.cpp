/*
 * Each message runs through one cycle: a function key closes the old playback, keys push-to-talk,
 * starts the wave file and starts a 40 ms poll, and the poll releases the lines once playback has
 * ended and may start the F1 pause. What is keyed is remembered apart from the controls, so a
 * release works on the line that was raised even if the settings were edited meanwhile. Port loss
 * takes its own path: it releases everything, notes the lost port number, and lets the next
 * message try that port again. The rest moves the settings between the controls and "wave2.txt".
 */
#include "keying/PhoneFrm.h"
#include "ui_PhoneFrm.h"

#include "app/Owner.h"
#include "keying/BoxFilter.h"
#include "keying/CWFrm.h"
#include "keying/CwSender.h"
#include "keying/KeyerFiles.h"
#include "keying/KeyerScaling.h"
#include "keying/PortLoss.h"
#include "logstore/SafeFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cmath>

using namespace zr;

namespace {
// The two bytes differ in bit 0 alone; the other set bit stays the same whether keyed or not.
constexpr std::uint8_t PrinterPttDown = 3;
constexpr std::uint8_t PrinterPttUp = 2;
} // namespace

PhoneFrm::PhoneFrm(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::PhoneFrm>())
{
    ui->setupUi(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(40);
    tmrRepeat = new QTimer(this);
    tmrRepeat->setObjectName(QStringLiteral("tmrRepeat"));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        scaleKeyerWindow(*this, screen->geometry(), false);

    QLineEdit* waves[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                          ui->Text6, ui->Text7, ui->Text8, ui->Text9};
    QPushButton* browseButtons[] = {ui->Command2, ui->Command3, ui->Command4,
                                    ui->Command5, ui->Command6, ui->Command7,
                                    ui->Command8, ui->Command9, ui->Command10};
    // Index i ties box, button and function key together: 0 is F1 and 8 is F9, so both arrays must
    // keep the same order.
    for (int i = 0; i < 9; ++i) {
        filterBox(waves[i]);
        connect(browseButtons[i], &QPushButton::clicked, this, [this, i] { browse(i); });
    }
    filterBox(ui->Text10);
    filterBox(ui->Text11, nullptr, TypedCase::Upper);
    filterBox(ui->txtPHLoop, isDigitOrPoint);
    ui->Text10->installEventFilter(this);
    ui->txtPHLoop->installEventFilter(this);

    connect(ui->Command1, &QPushButton::clicked, this, &PhoneFrm::Command1_Click);
    connect(ui->Command11, &QPushButton::clicked, this, &PhoneFrm::Command11_Click);
    connect(Timer1, &QTimer::timeout, this, &PhoneFrm::Timer1_Timer);
    connect(tmrRepeat, &QTimer::timeout, this, &PhoneFrm::tmrRepeat_Timer);

    // Either platform service may be absent. The pointer then stays null, which is why later uses
    // of the player and the lines test it first.
    if (owner_.platform.audio)
        MMControl1 = owner_.platform.audio->newPlayer();
    if (owner_.platform.keyLines)
        CommPhone = owner_.platform.keyLines->create();
    if (CommPhone)
        CommPhone->lost = [this](const QString& fault) { pttLost(fault); };

    KeyingState& k = owner_.keying;
    // These hooks capture this window, so the destructor has to clear them before the object goes.
    k.FKeyPhone = [this](int keyCode) { FKeyPhone(keyCode); };
    k.phonePlaying = [this] { return isPlaying(); };
    k.stopPhone = [this] { stopMessage(); };
    k.closePhonePort = [this] { closePort(); };
}

PhoneFrm::~PhoneFrm()
{
    // Unloading never leaves the transmitter keyed.
    KeyingState& k = owner_.keying;
    k.FKeyPhone = nullptr;
    k.phonePlaying = nullptr;
    k.stopPhone = nullptr;
    k.closePhonePort = nullptr;
    // Both calls are needed: closePort drops only the serial line, while releaseAll also ends
    // playback and releases the printer port.
    releaseAll();
    closePort();
}

std::optional<int> PhoneFrm::pttPort() const
{
    const auto n = numericValue(ui->Text10->text());
    // Written as a negated test so that a NaN is turned away too.
    if (!n || !(*n > 0))
        return std::nullopt;
    // The cap comes before the cast, so a huge number cannot overflow int. 70000 becomes 32768,
    // which openPttPort refuses because it is above 32767.
    return static_cast<int>(std::min(std::nearbyint(*n), 32768.0));
}

// Returns false only when an open port refuses the line; having no port counts as success.
// Releasing goes by serialKeyed_, not by the option buttons, and does nothing when no line is
// keyed.
bool PhoneFrm::keySerial(bool down)
{
    if (!down) {
        if (serialKeyed_ && CommPhone)
            CommPhone->setSerialLine(*serialKeyed_, false);
        serialKeyed_.reset();
        return true;
    }
    if (!CommPhone || !CommPhone->isSerialOpen())
        return true;   // no port to key: the message plays without PTT
    // Anything but Option2 means RTS, so with Option3 and a port number above 0 a message keys RTS
    // as well as the printer port.
    const KeyLineId line = ui->Option2->isChecked() ? KeyLineId::Dtr : KeyLineId::Rts;
    if (serialKeyed_ && *serialKeyed_ != line)
        keySerial(false);   // the line was changed during a message
    if (!CommPhone->setSerialLine(line, true))
        return false;
    serialKeyed_ = line;
    return true;
}

// Unlike keySerial, keying here fails when there is nothing to key with, and FKeyPhone then gives
// up the message.
bool PhoneFrm::keyPrinter(bool down)
{
    QString error;
    if (!down) {
        if (printerKeyed_ && CommPhone)
            CommPhone->writePrinterControl(*printerKeyed_, PrinterPttUp, error);
        printerKeyed_.reset();
        return true;
    }
    // The register is written as a signed 16-bit address.
    const auto base = numericValue(ui->Text11->text());
    // The register lies two above the base, and that sum must fit too: 32765 passes, since 32765 +
    // 2 = 32767, and 32766 is refused.
    if (!base || *base < 0 || *base + 2 > 32767 || !CommPhone)
        return false;
    const auto address = static_cast<std::uint16_t>(std::nearbyint(*base));
    if (!CommPhone->writePrinterControl(address, PrinterPttDown, error))
        return false;
    printerKeyed_ = address;
    return true;
}

void PhoneFrm::FKeyPhone(int KeyCode)
{
    if (!(KeyCode > 111 && KeyCode < 121))
        return;
    // Closing cuts off a message still playing; PTT and the watch go on.
    if (MMControl1)
        MMControl1->close();
    // F1 alone needs a readable pause. If the box holds no number, the key ends here with nothing
    // keyed, though the old message is already closed.
    if (KeyCode == 112) {
        const auto pause = numericValue(ui->txtPHLoop->text());
        if (!pause)
            return;
        if (*pause > 0)
            owner_.keying.PhoneRepeatOn = 1;
    }
    QLineEdit* waves[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                          ui->Text6, ui->Text7, ui->Text8, ui->Text9};
    // Code 112 gives index 0 and 120 gives index 8; the range test at the top keeps the index
    // inside the array.
    const QString FileName = waves[KeyCode - 112]->text();
    if (FileName.trimmed().isEmpty())
        return;
    // Text that is not a number drops the whole message, whereas 0 or less goes on and plays
    // without the serial line.
    if (!numericValue(ui->Text10->text()))
        return;
    if (const auto port = pttPort()) {
        if (CommPhone && !CommPhone->isSerialOpen())
            pttLost(CommPhone->serialFault());   // gone before its loss was told
        if (!CommPhone || !CommPhone->isSerialOpen()) {
            // The port known to be lost is retried without a box. A different number in Text10 is
            // treated as a new choice and goes through PhoneSetup, which can show its message and
            // this window.
            if (lostPort_ != 0 && *port == lostPort_)
                reopenLost();
            else
                PhoneSetup(MsgOpens::ByItself);
        }
        // Checked after any reopening, which may have failed; keySerial then returns true and the
        // message still plays. PTT goes on before the sound starts.
        if (!keySerial(true))
            return releaseAll();
    }
    // A line keyed before a fault is released at once: no watch would.
    if (ui->Option3->isChecked() && !keyPrinter(true))
        return releaseAll();
    if (MMControl1)
        MMControl1->play(FileName);
    // Started even without a player: the first tick then finds nothing playing and releases PTT
    // after about 40 ms.
    Timer1->start();
}

bool PhoneFrm::isPlaying() const { return MMControl1 && MMControl1->isPlaying(); }

void PhoneFrm::stopMessage()
{
    if (MMControl1)
        MMControl1->stop();
}

// Polling covers a file that ran out and one cut by stopMessage alike, so neither has to release
// PTT itself.
void PhoneFrm::Timer1_Timer()
{
    if (isPlaying())
        return;
    Timer1->stop();
    keySerial(false);
    // An interval of 0 never fires: a pause of 0 ends the cycle.
    if (owner_.keying.PhoneRepeatOn == 1 && tmrRepeat->interval() > 0)
        tmrRepeat->start();
    keyPrinter(false);
}

void PhoneFrm::tmrRepeat_Timer()
{
    // A QTimer repeats by default; stopping it makes the pause count once, and the end of the new
    // message starts it again.
    tmrRepeat->stop();
    FKeyPhone(112);
}

// Leaves the serial port open, so the next message can key it without opening it again.
void PhoneFrm::releaseAll()
{
    Timer1->stop();
    if (MMControl1)
        MMControl1->close();
    keySerial(false);
    keyPrinter(false);
}

void PhoneFrm::closePort()
{
    // Cleared before the port closes, so a loss reported during a deliberate close is ignored by
    // pttLost.
    pttOpen_ = false;
    // The line must drop while the port is still open to carry the change.
    keySerial(false);
    if (CommPhone)
        CommPhone->closeSerial();
}

void PhoneFrm::pttLost(const QString& fault)
{
    // The loss can arrive through the callback or be noticed by FKeyPhone; whichever comes second
    // finds pttOpen_ false and returns, so the operator is told once.
    if (!pttOpen_ || (CommPhone && CommPhone->isSerialOpen()))
        return;
    pttOpen_ = false;
    // Taken from the port really opened, because Text10 may have been edited since.
    lostPort_ = openedPort_;
    // The lines drop before the beep and the message, so the transmitter does not wait for the
    // operator.
    releaseAll();
    if (owner_.platform.beeper)
        owner_.platform.beeper->beep();
    if (owner_.platform.dialogs)
        owner_.platform.dialogs->unaskedMessage(
            nullptr, portLostText(KeyingPort::Ptt, serialDeviceFor(owner_.platform.settings, lostPort_), fault),
            portLostTitle(KeyingPort::Ptt));
}

void PhoneFrm::reopenLost()
{
    QString error;
    if (openPttPort(lostPort_, error))
        return;
    // Still gone: the message plays without PTT, as with no port.
    if (owner_.keying.activeStatus)
        owner_.keying.activeStatus(portStillLostText(
            KeyingPort::Ptt, serialDeviceFor(owner_.platform.settings, lostPort_), error));
}

bool PhoneFrm::openPttPort(int port, QString& error)
{
    // Both CW users of a serial port are closed first, whatever port number they hold.
    KeyingState& k = owner_.keying;
    if (k.WinKeyOpen != 0 && k.cmdCloseWinkey_Click)
        k.cmdCloseWinkey_Click();
    if (owner_.isLoaded<CWFrm>())
        owner_.window<CWFrm>()->sender().closePort();
    closePort();
    // Without CommPhone, or above 32767, no open is tried and error stays as the caller passed it.
    // On failure lostPort_ keeps its value, so a lost port is tried again at the next message.
    pttOpen_ = CommPhone && port <= 32767 && CommPhone->openSerial(port, error);
    if (pttOpen_) {
        openedPort_ = port;
        lostPort_ = 0;
    }
    return pttOpen_;
}

void PhoneFrm::PhoneSetup(MsgOpens opens)
{
    const auto port = pttPort();
    if (!port)
        return;
    QString error;
    if (openPttPort(*port, error))
        return;
    if (owner_.platform.beeper)
        owner_.platform.beeper->beep();
    if (owner_.platform.dialogs)
        owner_.platform.dialogs->message(nullptr, InvalidPhonePortText, InvalidPhonePortTitle, MsgButtons::Ok,
                                         MsgIcon::None, opens);
    // Blocks until the window is hidden. A port corrected meanwhile is opened when its box is
    // left, and the waiting FKeyPhone then keys that one. If the window is already showing, no
    // second modal loop is started.
    if (!isVisible())
        exec();
}

void PhoneFrm::Command11_Click()
{
    FKeyPhone(112);
    // The message may have shown this window modally and "Done" hidden it again before control
    // returns here.
    if (isVisible())
        ui->Command1->setFocus();
}

VoiceKeyerSettings PhoneFrm::settings() const
{
    VoiceKeyerSettings s;
    const QLineEdit* waves[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                                ui->Text6, ui->Text7, ui->Text8, ui->Text9};
    for (int i = 0; i < 9; ++i)
        s.waveFiles[i] = waves[i]->text();
    s.pttPort = ui->Text10->text();
    s.pttLine = ui->Option2->isChecked() ? 1 : ui->Option3->isChecked() ? 2 : 0;
    s.repeatSeconds = ui->txtPHLoop->text();
    s.parallelPort = ui->Text11->text();
    return s;
}

// Values count in file order: nine wave files, then port, line, pause and printer address. With
// valuesRead 10 the waves and the port are set and the other controls keep what they held.
void PhoneFrm::applySettings(const VoiceKeyerSettings& s, int valuesRead)
{
    QLineEdit* waves[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                          ui->Text6, ui->Text7, ui->Text8, ui->Text9};
    for (int i = 0; i < 9 && i < valuesRead; ++i)
        waves[i]->setText(s.waveFiles[i]);
    if (valuesRead >= 10)
        ui->Text10->setText(s.pttPort);
    if (valuesRead >= 11) {
        // Any other number leaves the option buttons as they are.
        if (s.pttLine == 0)
            ui->Option1->setChecked(true);
        else if (s.pttLine == 1)
            ui->Option2->setChecked(true);
        else if (s.pttLine == 2)
            ui->Option3->setChecked(true);
    }
    if (valuesRead >= 12) {
        ui->txtPHLoop->setText(s.repeatSeconds);
        // A pause the box would refuse (60 s or more, not a number) repeats never.
        tmrRepeat->setInterval(checkRepeatPause(s.repeatSeconds).intervalMs);
    }
    if (valuesRead >= 13)
        ui->Text11->setText(s.parallelPort);
}

bool PhoneFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Text10 && event->type() == QEvent::FocusIn) {
        // Deferred to the next pass of the event loop, since the mouse press that gave the focus
        // would otherwise place the caret and undo the selection.
        QTimer::singleShot(0, ui->Text10, [box = ui->Text10] { box->selectAll(); });
    } else if (isBoxLeft(event)) {
        if (watched == ui->Text10) {
            if (!isKeyerNumber(ui->Text10->text()))
                ui->Text10->setText(QStringLiteral("0"));
            // Runs each time the box is left, even unchanged, so a port above 0 is closed and
            // opened anew.
            PhoneSetup();
        } else if (watched == ui->txtPHLoop) {
            const RepeatPause p = checkRepeatPause(ui->txtPHLoop->text());
            if (p.text != ui->txtPHLoop->text())
                ui->txtPHLoop->setText(p.text);
            tmrRepeat->setInterval(p.intervalMs);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PhoneFrm::browse(int key)
{
    QLineEdit* waves[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                          ui->Text6, ui->Text7, ui->Text8, ui->Text9};
    const QString path = owner_.platform.dialogs
                             ? owner_.platform.dialogs->openFile(this, QStringLiteral("Open"),
                                                                 QString(), QStringLiteral("(*.wav)"))
                             : QString();
    // An empty path means a cancelled dialog or no dialog service; the old file name stays.
    if (path.isEmpty()) {
        if (owner_.platform.beeper)
            owner_.platform.beeper->beep();
        return;
    }
    waves[key]->setText(path);
    owner_.makeWorkDirCurrent();
    ui->Command1->setFocus();
}

void PhoneFrm::Command1_Click()
{
    // Hiding also ends a modal exec begun by PhoneSetup, and it comes before saving, so a write
    // fault is reported with this window gone.
    hide();
    owner_.makeWorkDirCurrent();
    const FileResult r = rewriteFile(owner_.workFile("wave2.txt"), writeVoiceSettings(settings()));
    if (!r)
        reportSettingsWriteFault(owner_, nullptr, QStringLiteral("wave2.txt"), r.error);
}

namespace zr {

bool LoadPhoneSettings(Owner& owner)
{
    PhoneFrm* phone = owner.window<PhoneFrm>();
    owner.makeWorkDirCurrent();
    QByteArray data;
    const FileResult r = readWholeFile(owner.workFile("wave2.txt"), data);
    // Starting from the current control values keeps whatever the file does not supply; an
    // unreadable file gives n = 0 and changes no control.
    VoiceKeyerSettings s = phone->settings();
    const int n = r ? readVoiceSettings(data, s) : 0;
    phone->applySettings(s, n);
    owner.makeWorkDirCurrent();
    if (n < VoiceSettingsValues) {
        if (owner.platform.dialogs)
            owner.platform.dialogs->unaskedMessage(nullptr, QStringLiteral("Error opening file"),
                                                   QStringLiteral("Error opeining file"));
        return false;
    }
    return true;
}

} // namespace zr
