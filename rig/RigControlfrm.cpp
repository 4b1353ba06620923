/*
 * Runs the rig window: it loads and saves the port and polling options, opens the serial port,
 * polls the rig by timer and sends tuning commands. The rig in use is the entry named by
 * owner_.prefs.RigType, looked up again at each use. The options reach the settings member in
 * copyOptionsToSettings, and the port is opened from there, so the copy must come first. Each
 * timer tick sends or reads through zr::PollTick, and its reading goes to the labels and to Form1.
 * ChangeFrequency stops the timer while it talks to the port and restarts it only after success.
 */
#include "rig/RigControlfrm.h"
#include "ui_RigControlfrm.h"

#include "app/Form1.h"
#include "app/Owner.h"
#include "keying/KeyerFiles.h"
#include "keying/KeyerScaling.h"
#include "logstore/SafeFile.h"
#include "platform/SerialPort.h"
#include "rig/RigCommands.h"
#include "rig/frmFrequencyTest.h"
#include "ui/CaptionFit.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

using namespace zr;

namespace {

const QString kNoResponse = QStringLiteral("No Response");
const QString kSettingsFile = QStringLiteral("RigCntrl.txt");

// The entry of a rig name the list does not hold: it opens the port and
// polls nothing.
const RigEntry kUnlisted{.name = ""};


// Selects the option whose value is value and clears the others: none is
// selected when no value matches.
template <class Options> void selectByValue(const Options& options, const QString& value)
{
    for (const auto& o : options) {
        const bool on = o.value == value;
        // Qt refuses to uncheck the selected button of an exclusive set, so exclusiveness is
        // lifted for the buttons to be cleared. The matching button keeps it.
        o.button->setAutoExclusive(on);
        o.button->setChecked(on);
        o.button->setAutoExclusive(true);
    }
}

// The value of the first selected option, or nothing.
template <class Options> std::optional<QString> selectedValue(const Options& options)
{
    for (const auto& o : options)
        if (o.button->isChecked())
            return o.value;
    return std::nullopt;
}

// A box's text without double quotes: the settings file stores it in quotes.
void dropQuotes(QLineEdit* box)
{
    const QString text = box->text();
    // setText below fires textChanged, which calls this again; returning when no quote is left
    // ends that.
    if (!text.contains(QLatin1Char('"')))
        return;
    int pos = box->cursorPosition();
    // The cursor moves back by the quotes removed to its left: after the three characters F"A it
    // goes from 3 to 2.
    pos -= text.left(pos).count(QLatin1Char('"'));
    box->setText(QString(text).remove(QLatin1Char('"')));
    box->setCursorPosition(pos);
}

} // namespace

RigControlfrm::RigControlfrm(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::RigControlfrm>())
{
    ui->setupUi(this);
    tmrGetData = new QTimer(this);
    tmrGetData->setInterval(1000);
    // Without a port provider comComm1 stays null, which the code that uses the port has to test
    // for.
    if (owner_.platform.serialPorts)
        comComm1 = owner_.platform.serialPorts->create();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        scaleKeyerWindow(*this, screen->availableGeometry(), true);
    zr::fitCaptions(this);

    // The rows must keep the order of rigEntries(), because SelectRig uses the row number as an
    // index into it.
    for (const RigEntry& e : rigEntries())
        ui->List1->addItem(QString::fromLatin1(e.name));

    connect(tmrGetData, &QTimer::timeout, this, &RigControlfrm::PollTick);
    // A click on the row already selected does not change the current row, so this connection is
    // what brings that entry's defaults back. Moves by keyboard come through the next one.
    connect(ui->List1, &QListWidget::itemClicked, this, &RigControlfrm::SelectRig);
    connect(ui->List1, &QListWidget::currentRowChanged, this, &RigControlfrm::SelectRig);
    // clicked comes from the operator, not from setChecked, so options set by the program do not
    // stop polling.
    for (QGroupBox* frame : {ui->Frame1, ui->Frame2, ui->Frame3, ui->Frame4, ui->Frame5,
                             ui->Frame6, ui->Frame7})
        for (QRadioButton* b : frame->findChildren<QRadioButton*>())
            connect(b, &QRadioButton::clicked, this, &RigControlfrm::StopPolling);
    for (QRadioButton* b : {ui->OptRig, ui->OptFreq, ui->OptDont})
        connect(b, &QRadioButton::clicked, this, &RigControlfrm::modeSourceClicked);
    connect(ui->txtFreq, &QLineEdit::textChanged, this, [this] {
        dropQuotes(ui->txtFreq);
        settings.RigFreqRequest = ui->txtFreq->text();
    });
    connect(ui->txtMode, &QLineEdit::textChanged, this, [this] {
        dropQuotes(ui->txtMode);
        settings.RigModeRequest = ui->txtMode->text();
    });
    ui->txtFreq->installEventFilter(this);
    ui->txtMode->installEventFilter(this);
    // The link goes one way: ChkConvHex follows this box but can still be changed alone.
    connect(ui->chkConvToHex, &QCheckBox::toggled, ui->ChkConvHex, &QCheckBox::setChecked);
    connect(ui->Command1, &QPushButton::clicked, this, &RigControlfrm::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &RigControlfrm::StopPolling);
    connect(ui->Command3, &QPushButton::clicked, this, &RigControlfrm::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &RigControlfrm::Command4_Click);
    connect(ui->cmdDone, &QPushButton::clicked, this, &RigControlfrm::cmdDone_Click);

    // Selecting the stored rig in the list fires SelectRig, which would replace the loaded
    // requests and options with the entry's defaults. The flag holds it off until loading is done.
    LoadingRigSettings = true;
    LoadRigSettings();
    owner_.makeWorkDirCurrent();
    QByteArray plan;
    if (readWholeFile(owner_.workFile(QStringLiteral("BandPlan.txt")), plan))
        RigBandPlan = LoadRigBandPlan(plan);
    LoadingRigSettings = false;
    // The IF reader gives digits 0 to 9, so 10 stands for no VFO digit seen yet.
    poll.RigVfo = 10;
}

RigControlfrm::~RigControlfrm()
{
    // The unload step: a rig that needs it is told the program lets go.
    if (isPolling() && comComm1 && comComm1->isOpen() && !entry().unloadBytes.empty()) {
        const std::string_view bytes = entry().unloadBytes;
        comComm1->write(QByteArray(bytes.data(), qsizetype(bytes.size())));
        // The bytes need time to leave before the port is closed below.
        comComm1->waitForSent(200);
    }
    tmrGetData->stop();
    if (comComm1)
        comComm1->close();
}

// The result follows prefs.RigType at once. An unknown name gives kUnlisted, so callers need no
// null test.
const RigEntry& RigControlfrm::entry() const
{
    const RigEntry* e = rigEntryByName(owner_.prefs.RigType);
    return e ? *e : kUnlisted;
}

bool RigControlfrm::isPolling() const
{
    return tmrGetData->isActive();
}

// ---- Tuning ----

namespace {

// A port write that failed, as the operator reads it.
const QString kPortNotOpen = QStringLiteral("Operation valid only when the port is open");

void yieldOnce()
{
    QCoreApplication::processEvents();
}

} // namespace

// Sends the mode for the new frequency first, then the frequency, and does nothing unless polling
// runs. The caller's mhz is left unchanged, since ChangeMode works on a copy.
void RigControlfrm::ChangeFrequency(float& mhz)
{
    if (!isPolling())
        return;
    // The waits below run the event loop, and a tick fired there could put a poll request between
    // the commands.
    tmrGetData->stop();
    const RigEntry& e = entry();
    if (e.frequencyCommand.form != FrequencyForm::PegasusFile && comComm1 && comComm1->isOpen())
        comComm1->readAll();
    // Bytes gathered before the change would still report the old frequency.
    poll.RigReplyBuffer.clear();

    float f = mhz;
    QString mode;
    // An empty mode asks ChangeMode to take one from the band plan.
    ChangeMode(f, mode);   // reports its own fault; the frequency is sent all the same
    WaitOutputDrain();

    const FrequencyCommand& c = e.frequencyCommand;
    if (c.form != FrequencyForm::None) {
        // DelayMs takes a reference to float, so the integer delay needs a variable of its own.
        float first = float(c.delayMs);
        DelayMs(first);
        if (c.yieldAfterDelay)
            yieldOnce();
        if (c.laterDelayMs > 0) {
            float later = float(c.laterDelayMs);
            DelayMs(later);
        }
    }
    QString error;
    bool sent = true;
    // This form hands the frequency over in a file; the port is not used for it.
    if (c.form == FrequencyForm::PegasusFile) {
        WritePegasusCommand(f);
    } else if (const auto bytes = frequencyCommandBytes(
                   e, f, {.freqRequest = settings.RigFreqRequest, .modeRequest = {},
                          .vfo = poll.RigVfo},
                   &error)) {
        // An empty array means the entry has no frequency command. That counts as success, and
        // polling resumes.
        if (!bytes->isEmpty() && !(comComm1 && comComm1->write(*bytes))) {
            error = portFault();
            sent = false;
        }
    } else {
        // frequencyCommandBytes has already put the reason into error.
        sent = false;
    }
    if (!sent) {
        // Polling stays off until the operator tests the rig again.
        if (owner_.platform.dialogs)
            owner_.platform.dialogs->unaskedMessage(this, error,
                                                    QStringLiteral("Error Changing Frequency"),
                                                    MsgButtons::Ok, MsgIcon::None);
        return;
    }
    // The command should be out before the next poll request is written.
    WaitOutputDrain();
    tmrGetData->start();
}

QString RigControlfrm::portFault() const
{
    const QString text = comComm1 ? comComm1->errorText() : QString();
    // The port may be missing or give no text; the operator still gets a reason.
    return text.isEmpty() ? kPortNotOpen : text;
}

void RigControlfrm::ChangeMode(float& mhz, QString& mode)
{
    const RigEntry& e = entry();
    if (owner_.prefs.RigType == QLatin1String("None"))
        return;
    // A mode given by the caller wins. Otherwise the band plan may fill it in, and the caller sees
    // the choice through the reference. If it is still empty, nothing is sent.
    if (mode.isEmpty())
        BandPlanMode(RigBandPlan, mhz, mode);
    if (mode.isEmpty())
        return;
    // Lets waiting events run and earlier output leave, then pauses 99 ms before the mode command
    // is written.
    yieldOnce();
    WaitOutputDrain();
    float ms = 99;
    DelayMs(ms);
    const QByteArray bytes = modeCommandBytes(
        e, mode, {.freqRequest = settings.RigFreqRequest, .modeRequest = ui->txtMode->text(),
                  .vfo = poll.RigVfo});
    // An entry without a command for this mode gives no bytes, which is not a fault.
    if (!bytes.isEmpty() && !(comComm1 && comComm1->write(bytes))) {
        if (owner_.platform.dialogs)
            owner_.platform.dialogs->unaskedMessage(this, portFault() + QLatin1Char(' ') + mode,
                                                    QStringLiteral("Error Changing Mode"),
                                                    MsgButtons::Ok, MsgIcon::None);
        return;
    }
    WaitOutputDrain();
}

void RigControlfrm::WaitOutputDrain()
{
    Clock* clock = owner_.platform.clock;
    if (!clock || !comComm1 || !comComm1->isOpen())
        return;
    const std::int64_t start = clock->monotonicMs();
    // Gives up after two seconds, so a stalled port cannot hold the program. The port is tested
    // again on each turn because the events run by yieldOnce may close it.
    while (clock->monotonicMs() - start < 2000 && comComm1 && comComm1->isOpen()
           && comComm1->bytesToWrite() >= 1)
        yieldOnce();
}

void RigControlfrm::DelayMs(float& ms)
{
    // Events run before and after the hold, not during it, so a long delay freezes the window for
    // that time.
    yieldOnce();
    if (owner_.platform.clock && ms > 0)
        owner_.platform.clock->holdMs(int(std::lround(ms)));
    yieldOnce();
}

void RigControlfrm::WritePegasusCommand(float mhz)
{
    // The command file lies in the same folder as the reply file. It holds two lines, such as
    // 14.025 and the mode last kept in poll.RigMode.
    const QString file = QFileInfo(pegasusReplyFile(owner_.platform.settings, owner_.platform.env))
                             .dir()
                             .filePath(QStringLiteral("PEGASUS.IN"));
    const QByteArray text = (shortestMhzText(mhz) + QStringLiteral("\r\n") + poll.RigMode.trimmed()
                             + QStringLiteral("\r\n"))
                                .toLatin1();
    rewriteFile(file, text);   // the control program reads it; a failure is silent
}

// ---- Option groups ----

QVector<RigControlfrm::Option> RigControlfrm::baudOptions() const
{
    // The texts are compared exactly with the stored settings and the entry's defaults, so a
    // changed text here would no longer match files already saved.
    return {{ui->optBaud12, "1200"},  {ui->optBaud24, "2400"},   {ui->optBaud48, "4800"},
            {ui->optBaud96, "9600"},  {ui->optBaud144, "14400"}, {ui->optBaud192, "19200"},
            {ui->optBaud288, "28800"}, {ui->optBaud384, "38400"}, {ui->optBaud560, "56000"}};
}

QVector<RigControlfrm::Option> RigControlfrm::parityOptions() const
{
    return {{ui->optParityOdd, "O"}, {ui->optParityNone, "N"}, {ui->optParityEven, "E"}};
}

QVector<RigControlfrm::Option> RigControlfrm::dataBitsOptions() const
{
    return {{ui->optData7, "7"}, {ui->optData8, "8"}};
}

QVector<RigControlfrm::Option> RigControlfrm::stopBitsOptions() const
{
    return {{ui->optStop1, "1"}, {ui->optStop2, "2"}};
}

QVector<RigControlfrm::Option> RigControlfrm::powerOptions() const
{
    return {{ui->optPowerNone, "N"}, {ui->optPowerRTS, "R"}, {ui->optPowerDTR, "D"}};
}

QVector<RigControlfrm::Option> RigControlfrm::pollRateOptions() const
{
    return {{ui->optPollFast, "F"}, {ui->optPollMed, "M"}, {ui->optPollSlow, "S"},
            {ui->optReallySlow, "R"}};
}

QVector<QRadioButton*> RigControlfrm::portOptions() const
{
    QVector<QRadioButton*> out;
    // Position i stands for COM port i + 1. The buttons are found by object name, and a renamed
    // one would come back as null.
    for (int i = 0; i < 10; ++i)
        out.append(findChild<QRadioButton*>(QStringLiteral("optComm_%1").arg(i)));
    return out;
}

// ---- Settings file ----

void RigControlfrm::LoadRigSettings()
{
    owner_.makeWorkDirCurrent();
    QByteArray data;
    if (!readWholeFile(owner_.workFile(kSettingsFile), data))
        return;
    // Starts from the present values, so a short file changes only the fields it holds.
    RigSettings read = settings;
    const int lines = readRigSettings(data, read);
    settings = read;   // what was read stays
    // The rig type counts only when at least 11 lines were read, and the controls below are
    // touched only from 14 on.
    if (lines >= 11)
        owner_.prefs.RigType = settings.RigType;
    if (lines < 14)
        return;
    // From here a value out of range ends the load; controls set before it keep their new state.
    if (settings.ConvertToHex != 0 && settings.ConvertToHex != 1)
        return;
    ui->chkConvToHex->setChecked(settings.ConvertToHex == 1);
    if (settings.UseFrequency != 0 && settings.UseFrequency != 1)
        return;
    ui->chkFrequency->setChecked(settings.UseFrequency == 1);
    if (settings.ModeSource == 1)
        ui->OptRig->setChecked(true);
    else if (settings.ModeSource == 2)
        ui->OptFreq->setChecked(true);
    else if (settings.ModeSource == 3)
        ui->OptDont->setChecked(true);
    // The text handlers write back into these members while setText runs, so the boxes are filled
    // from copies.
    const QString freq = settings.RigFreqRequest;
    const QString mode = settings.RigModeRequest;
    ui->txtFreq->setText(freq);
    ui->txtMode->setText(mode);
    ui->List1->setCurrentRow(rigEntryIndex(settings.RigType));
    // entry() already finds the stored rig, because prefs.RigType was set above.
    if (entry().convertToHexEditable)
        ui->chkConvToHex->setEnabled(true);
    if (entry().icomHintAtLoad)
        ui->Label10->setVisible(true);
    // The check keeps the index below within 0 to 9. A bad port number also skips the other port
    // options.
    if (settings.RigComPort < 1 || settings.RigComPort > 10)
        return;
    portOptions()[settings.RigComPort - 1]->setChecked(true);
    applyOptions();
}

// Selects the options of the settings members.
void RigControlfrm::applyOptions()
{
    // RigBaud is stored as padBaud returns it, while the option texts have no blanks.
    selectByValue(baudOptions(), settings.RigBaud.trimmed());
    selectByValue(parityOptions(), settings.RigParity);
    selectByValue(dataBitsOptions(), settings.RigDataBits);
    selectByValue(stopBitsOptions(), settings.RigStopBits);
    selectByValue(powerOptions(), settings.RigPower);
    selectByValue(pollRateOptions(), settings.RigPollRate);
}

bool RigControlfrm::SaveRigSettings()
{
    // The values read from the window go into a copy; the settings member is not changed by
    // saving.
    RigSettings s = settings;
    s.RigType = owner_.prefs.RigType;
    // 1 also covers the case where none of the three buttons is selected.
    s.ModeSource = ui->OptFreq->isChecked() ? 2 : ui->OptDont->isChecked() ? 3 : 1;
    s.ConvertToHex = ui->chkConvToHex->isChecked() ? 1 : 0;
    s.UseFrequency = ui->chkFrequency->isChecked() ? 1 : 0;
    owner_.makeWorkDirCurrent();
    const FileResult r = rewriteFile(owner_.workFile(kSettingsFile), writeRigSettings(s));
    if (!r)
        reportSettingsWriteFault(owner_, this, kSettingsFile, r.error);
    return r.ok;
}

// ---- Choosing an entry ----

void RigControlfrm::SelectRig()
{
    if (LoadingRigSettings)
        return;
    const int row = ui->List1->currentRow();
    if (row < 0)
        return;
    // Polling must end before RigType changes, or a tick could use the new entry on a port opened
    // for the old one.
    StopPolling();
    const RigEntry& e = rigEntries()[row];
    owner_.prefs.RigType = QString::fromLatin1(e.name);
    ui->txtFreq->clear();
    ui->txtMode->clear();
    ui->chkConvToHex->setChecked(false);
    ui->chkConvToHex->setEnabled(false);
    ui->Label10->setVisible(false);

    // An entry that leaves a port value unset keeps the operator's present choice.
    if (e.baud)
        selectByValue(baudOptions(), QString::fromLatin1(e.baud));
    if (e.dataBits)
        selectByValue(dataBitsOptions(), QString(QLatin1Char(e.dataBits)));
    if (e.stopBits)
        selectByValue(stopBitsOptions(), QString(QLatin1Char(e.stopBits)));
    if (e.parity)
        selectByValue(parityOptions(), QString(QLatin1Char(e.parity)));
    // Setting the boxes also updates the request texts in settings, through the textChanged
    // handlers.
    ui->txtFreq->setText(QString::fromLatin1(e.frequencyRequest));
    ui->txtMode->setText(QString::fromLatin1(e.modeRequest));
    ui->chkConvToHex->setChecked(e.convertToHex);
    ui->Label10->setVisible(e.icomHint);
    ui->chkConvToHex->setEnabled(e.convertToHexEditable);
}

// ---- Polling ----

void RigControlfrm::StopPolling()
{
    ui->lblMode->clear();
    ui->lblFreq->clear();
    ui->lblUnProcess->clear();
    tmrGetData->stop();
    ui->Label2->setVisible(false);
    ui->Command2->setEnabled(false);
    // Closing makes the next start open the port again with the options then chosen.
    if (comComm1 && comComm1->isOpen())
        comComm1->close();
}

void RigControlfrm::copyOptionsToSettings()
{
    // A group with nothing selected leaves its stored value as it was. Button 0 is port 1.
    const auto ports = portOptions();
    for (int i = 0; i < ports.size(); ++i)
        if (ports[i]->isChecked())
            settings.RigComPort = i + 1;
    if (const auto v = selectedValue(baudOptions()))
        settings.RigBaud = padBaud(*v);
    if (const auto v = selectedValue(parityOptions()))
        settings.RigParity = *v;
    if (const auto v = selectedValue(dataBitsOptions()))
        settings.RigDataBits = *v;
    if (const auto v = selectedValue(stopBitsOptions()))
        settings.RigStopBits = *v;
    if (const auto v = selectedValue(powerOptions()))
        settings.RigPower = *v;
    if (const auto v = selectedValue(pollRateOptions()))
        settings.RigPollRate = *v;
    // Gives a text such as "4800,N,8,2".
    settings.CommSettings = settings.RigBaud.trimmed() + QLatin1Char(',') + settings.RigParity
        + QLatin1Char(',') + settings.RigDataBits + QLatin1Char(',') + settings.RigStopBits;
}

void RigControlfrm::Command1_Click()
{
    const bool rig = entry().polls;
    if (rig) {
        ui->lblMode->setText(kNoResponse);
        ui->lblFreq->setText(kNoResponse);
        ui->Command2->setEnabled(true);
        ui->Label2->setVisible(true);
        poll.RigMode.clear();
    }
    // Must come before OpenRigPort, which reads the port number, line settings and power choice
    // from settings. It also runs for an entry that does not poll.
    copyOptionsToSettings();
    if (!rig)
        return;
    const RigEntry& e = entry();
    if (e.usesPort)
        OpenRigPort();
    // OpenRigPort returns nothing, so the state of the port tells whether it worked.
    if (e.usesPort && !(comComm1 && comComm1->isOpen())) {
        // Also when polling ran: its ticks would only meet a closed port.
        tmrGetData->stop();
        ui->Command2->setEnabled(false);
        ui->Label2->setVisible(false);
        return;
    }
    // The first request goes out at once instead of after a full interval.
    PollTick();
    StartPolling();
}

void RigControlfrm::OpenRigPort()
{
    if (!openRigPort())
        portFailed();
}

bool RigControlfrm::openRigPort()
{
    const RigEntry& e = entry();
    bool ok = comComm1 != nullptr;
    if (ok) {
        // The port may still be open from an earlier start; it is closed before its number and
        // settings change.
        if (comComm1->isOpen())
            comComm1->close();
        comComm1->setPortNumber(settings.RigComPort);
        comComm1->setHandshaking(e.rtsCtsHandshake ? SerialHandshake::RtsCts
                                                   : SerialHandshake::None);
        ok = comComm1->setSettings(settings.CommSettings) && comComm1->open();
    }
    if (ok) {
        // A device without modem lines (a pty) has nothing to switch off.
        comComm1->setDtr(false);
        comComm1->setRts(false);
        // The line chosen as power must switch on, or the opening fails; the results of switching
        // both off are not looked at.
        if (settings.RigPower == QLatin1String("R"))
            ok = comComm1->setRts(true);
        else if (settings.RigPower == QLatin1String("D"))
            ok = comComm1->setDtr(true);
    }
    // Sent after the power line is up, since an interface fed from it could not pass the bytes on
    // before.
    if (ok && !e.wakeUp.empty())
        ok = comComm1->write(QByteArray(e.wakeUp.data(), qsizetype(e.wakeUp.size())));
    // A failure after open() closes the port again, so isOpen() afterwards agrees with the result
    // returned.
    if (!ok && comComm1 && comComm1->isOpen())
        comComm1->close();
    return ok;
}

void RigControlfrm::portFailed()
{
    if (owner_.platform.beeper)
        owner_.platform.beeper->beep();
    if (owner_.platform.dialogs)
        owner_.platform.dialogs->unaskedMessage(
            this,
            QStringLiteral("The comm port that you selected for rig interface is either in use, "
                           "invalid or the settings that you have selected are invalid.  Please "
                           "select another combination or choose None for your rig selection."),
            QStringLiteral("Invalid Comm Settings."), MsgButtons::Ok, MsgIcon::Information);
    // When the window is hidden it is shown modally, so the operator can choose other settings
    // before the caller goes on.
    if (!isVisible())
        exec();
}

void RigControlfrm::StartPolling()
{
    // A result of 0 keeps the present interval, at first the 1000 ms set in the constructor.
    if (const int ms = pollIntervalMs(settings.RigPollRate))
        tmrGetData->setInterval(ms);
    tmrGetData->start();
}

PollInputs RigControlfrm::pollInputs() const
{
    // Collected anew at each tick, so a changed box or option takes effect without restarting the
    // timer.
    PollInputs in;
    in.entry = &entry();
    in.freqRequest = settings.RigFreqRequest;
    in.modeRequest = settings.RigModeRequest;
    in.convertToHex = ui->chkConvToHex->isChecked();
    in.convertFromHex = ui->ChkConvHex->isChecked();
    in.useFrequency = ui->chkFrequency->isChecked();
    // No button selected counts as Rig, in line with the 1 that SaveRigSettings writes.
    in.modeSource = ui->OptFreq->isChecked()   ? ModeSource::Frequency
                    : ui->OptDont->isChecked() ? ModeSource::DontUse
                                               : ModeSource::Rig;
    if (in.entry->parser == ReplyParser::PegasusFile)
        in.pegasusFile = pegasusReplyFile(owner_.platform.settings, owner_.platform.env);
    return in;
}

void RigControlfrm::PollTick()
{
    // A port that closed itself while polling ran (its device went away) is
    // opened again at the send tick, once a poll cycle and silently, so that
    // polling resumes by itself when the device is back. A device still
    // missing fails at once; the next tick is a read tick all the same.
    if (!poll.AwaitingReply && entry().usesPort && comComm1 && !comComm1->isOpen()
        && !openRigPort()) {
        // Marks the next tick as a read tick, so that opening is tried at every second tick only.
        poll.AwaitingReply = true;
        poll.RigReplyBuffer.clear();
        return;
    }
    // A closed port is passed as null, the same as a missing one.
    SerialPort* port = comComm1 && comComm1->isOpen() ? comComm1.get() : nullptr;
    const auto reading = zr::PollTick(port, pollInputs(), poll);
    if (!reading)
        return;
    // The labels change only while the window is seen; Form1 below gets its values either way.
    if (isVisible()) {
        if (reading->frequencyText)
            ui->lblFreq->setText(*reading->frequencyText);
        ui->lblMode->setText(reading->mode);
        ui->lblUnProcess->setText(reading->reply);
    }
    // The frequency is passed on before the mode, and either may be missing from a reading.
    if (reading->handFrequency) {
        float mhz = *reading->handFrequency;
        owner_.window<Form1>()->BandFreqConversion(mhz);
    }
    if (reading->handMode) {
        QString mode = *reading->handMode;
        owner_.window<Form1>()->ModeSelection(mode);
    }
}

// ---- Buttons and options ----

void RigControlfrm::modeSourceClicked()
{
    // The mode kept so far came from the former source, so it is forgotten until a new one is
    // read.
    ui->lblMode->setText(kNoResponse);
    poll.RigMode.clear();
}

void RigControlfrm::cmdDone_Click()
{
    // Starting the poll also copies the options into settings, so it has to come before saving.
    if (entry().polls)
        Command1_Click();
    owner_.window<Form1>()->SavePref();
    // When the file cannot be written the window stays open and the operator's choices remain in
    // view.
    if (!SaveRigSettings())
        return;
    hide();
}

void RigControlfrm::Command3_Click()
{
    if (isPolling()) {
        // The test window may be destroyed while exec() runs; the QPointer then turns null and
        // unload is skipped.
        QPointer<frmFrequencyTest> test(owner_.window<frmFrequencyTest>());
        test->exec();
        if (test)
            owner_.unload(test);
        return;
    }
    if (owner_.platform.dialogs)
        owner_.platform.dialogs->message(
            this,
            QStringLiteral("You must be polling your rig to test this function.  Please select "
                           "your rig type and click the Test command button."),
            QStringLiteral("You must be polling your rig to test this function."), MsgButtons::Ok,
            MsgIcon::Information);
}

void RigControlfrm::Command4_Click()
{
    QClipboard* clip = QGuiApplication::clipboard();
    clip->clear();
    clip->setText(ui->lblUnProcess->text());
    ui->cmdDone->setFocus();
}

bool RigControlfrm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering either request box stops polling, so no half-typed request is sent. The event
    // itself still goes on to the box.
    if (event->type() == QEvent::FocusIn && (watched == ui->txtFreq || watched == ui->txtMode))
        StopPolling();
    return QDialog::eventFilter(watched, event);
}

void RigControlfrm::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing the window gives it to owner_.unload, whereas cmdDone_Click only hides it and leaves
    // the timer running.
    owner_.unload(this);
}

void zr::showRigInterface(Owner& owner)
{
    RigControlfrm* w = owner.window<RigControlfrm>();
    w->show();
    w->raise();
    w->activateWindow();
}
