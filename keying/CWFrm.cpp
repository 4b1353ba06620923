/*
 * Holds the live CW keyer settings in a dialog's controls and hands them to the sender that keys
 * them. Texts arrive from cw.txt through LoadCwSettings and applySettings, or by typing, and the
 * sender reads them back through the getters while it sends. The interface number and loop count
 * sit in owner_.keying instead, shared with the sender and updated by the slots here. The port and
 * the repeat pause take effect when their boxes are left. Command1_Click stores the settings and
 * hides the window without destroying it.
 */
#include "keying/CWFrm.h"
#include "ui_CWFrm.h"

#include "app/Owner.h"
#include "keying/BoxFilter.h"
#include "keying/KeyerFiles.h"
#include "keying/KeyerScaling.h"
#include "keying/frmCodePractice.h"
#include "keying/frmWinKey.h"
#include "logstore/SafeFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>

using namespace zr;

// The constructor reads and Command1_Click saves under these two names, so a change to either
// loses sight of choices already stored.
static const QString RegApp = QStringLiteral("Corvane_Software");
static const QString RegSection = QStringLiteral("Settings");

CWFrm::CWFrm(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::CWFrm>())
{
    ui->setupUi(this);
    tmrRepeat = new QTimer(this);
    tmrRepeat->setObjectName(QStringLiteral("tmrRepeat"));
    connect(tmrRepeat, &QTimer::timeout, this, &CWFrm::tmrRepeat_Timer);
    // The sender gets this window as its controls before the constructor ends; its own constructor
    // only stores the reference. It must exist before the timing options are restored below,
    // because optLoop_Click uses it.
    sender_ = std::make_unique<CwSender>(owner_.keying, *this, owner_.platform, owner_.counties);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        scaleKeyerWindow(*this, screen->availableGeometry(), true);

    for (QLineEdit* box : {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5, ui->Text6,
                           ui->Text7, ui->Text8, ui->Text9, ui->Text12, ui->Text13})
        filterBox(box, nullptr, TypedCase::Upper);
    filterBox(ui->Text10, isDigitOrColon);
    filterBox(ui->Text11, isDigitOrColon);
    filterBox(ui->txtSpace, isWordSpaceChar);
    filterBox(ui->txtCWLoop, isDigitOrPoint);
    filterBox(ui->Text14);
    filterBox(ui->txtLoop);
    for (QLineEdit* box : {ui->Text10, ui->Text11, ui->txtSpace, ui->txtCWLoop})
        box->installEventFilter(this);

    // Each button carries the number that goes into CwInterface; Option4 stands for 0, and 4 has
    // no button. A switch of buttons also emits toggled(false) from the old one, which the lambda
    // ignores.
    const std::pair<QRadioButton*, int> options[] = {
        {ui->Option1, 1}, {ui->Option2, 2}, {ui->Option3, 3}, {ui->Option4, 0}, {ui->Option5, 5}};
    for (auto [button, value] : options) {
        connect(button, &QRadioButton::toggled, this, [this, value = value](bool checked) {
            if (checked)
                optionChosen(value);
        });
    }
    connect(ui->Command1, &QPushButton::clicked, this, &CWFrm::Command1_Click);
    connect(ui->cmdConfWinkey, &QPushButton::clicked, this, &CWFrm::cmdConfWinkey_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &CWFrm::UpDown1_UpClick);
    connect(ui->Command3, &QPushButton::clicked, this, &CWFrm::UpDown1_DownClick);
    connect(ui->Command5, &QPushButton::clicked, this,
            [this] { ui->txtSpace->setText(stepWordSpace(ui->txtSpace->text(), -1)); });
    connect(ui->Command6, &QPushButton::clicked, this,
            [this] { ui->txtSpace->setText(stepWordSpace(ui->txtSpace->text(), +1)); });
    connect(ui->txtSpace, &QLineEdit::textChanged, this, &CWFrm::txtSpace_Change);
    connect(ui->Text11, &QLineEdit::textChanged, this, &CWFrm::Text11_Change);
    connect(ui->Command4, &QPushButton::clicked, this, &CWFrm::Command4_Click);
    connect(ui->Command7, &QPushButton::clicked, this, &CWFrm::Command7_Click);
    // These two run timingChosen on switching on and off alike, which does no harm because it only
    // looks at optLoop. That is also how the loop controls get disabled when optLoop loses the
    // choice.
    connect(ui->optTimer, &QRadioButton::toggled, this, &CWFrm::timingChosen);
    connect(ui->OptSleep, &QRadioButton::toggled, this, &CWFrm::timingChosen);
    connect(ui->optLoop, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            optLoop_Click();
    });
    connect(ui->txtLoop, &QLineEdit::textChanged, this, &CWFrm::txtLoop_Change);
    connect(ui->cmdLoopFaster, &QPushButton::clicked, this, [this] { stepLoopCount(true); });
    connect(ui->cmdLoopSlower, &QPushButton::clicked, this, [this] { stepLoopCount(false); });

    // The timing method and loop count live in the settings store.
    if (SettingsStore* reg = owner_.platform.settings) {
        // The count must be in place before optLoop is checked: checking it runs optLoop_Click,
        // which calibrates when the count is 0. A stored text that is not a number counts as 0 and
        // so leads to a new calibration.
        const auto loops = numericValue(reg->get(RegApp, RegSection, "UserCWLoopOffset", "0"));
        owner_.keying.CwLoopCount = loops.value_or(0);
        ui->txtLoop->setText(plainNumber(owner_.keying.CwLoopCount));
        const QString method = reg->get(RegApp, RegSection, "UserCWSelection", "Timer");
        if (method == QLatin1String("Sleep"))
            ui->OptSleep->setChecked(true);
        else if (method == QLatin1String("Loop"))
            ui->optLoop->setChecked(true);
    }
}

CWFrm::~CWFrm()
{
    // The sender closes the keying port; the controls it reads go with us.
    sender_.reset();
}

CwKeyerSettings CWFrm::settings() const
{
    CwKeyerSettings s;
    const QLineEdit* boxes[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                                ui->Text6, ui->Text7, ui->Text8, ui->Text9};
    for (int i = 0; i < 9; ++i)
        s.messages[i] = boxes[i]->text();
    s.serialPort = ui->Text10->text();
    s.wpm = ui->Text11->text();
    s.f10Message = ui->Text12->text();
    s.f11Message = ui->Text13->text();
    s.wordSpace = ui->txtSpace->text();
    // Taken from the shared state, not from the buttons, so that a number without a button, such
    // as 4, survives loading and saving.
    s.cwInterface = owner_.keying.CwInterface;
    s.parallelPort = ui->Text14->text();
    s.echo = ui->Check1->isChecked() ? 1 : 0;
    s.repeatSeconds = ui->txtCWLoop->text();
    return s;
}

// Values count in file order: nine messages, five more texts, then interface, printer address,
// echo and repeat pause. With valuesRead 11, the messages, Text10 and Text11 are filled and the
// other controls stay as they are. The interface number is taken from 15 values on, its button
// only from 18.
void CWFrm::applySettings(const CwKeyerSettings& s, int valuesRead)
{
    QLineEdit* boxes[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5, ui->Text6,
                          ui->Text7, ui->Text8, ui->Text9};
    for (int i = 0; i < 9 && i < valuesRead; ++i)
        boxes[i]->setText(s.messages[i]);
    QLineEdit* rest[] = {ui->Text10, ui->Text11, ui->Text12, ui->Text13, ui->txtSpace};
    const QString restValues[] = {s.serialPort, s.wpm, s.f10Message, s.f11Message, s.wordSpace};
    for (int i = 0; i < 5 && 9 + i < valuesRead; ++i)
        rest[i]->setText(restValues[i]);
    if (valuesRead >= 15)
        owner_.keying.CwInterface = s.cwInterface;
    if (valuesRead >= 16)
        ui->Text14->setText(s.parallelPort);
    if (valuesRead >= 17)
        ui->Check1->setChecked(s.echo != 0);
    if (valuesRead >= 18) {
        ui->txtCWLoop->setText(s.repeatSeconds);
        // A pause the box would refuse (60 s or more, not a number) repeats never.
        tmrRepeat->setInterval(checkRepeatPause(s.repeatSeconds).intervalMs);
        chooseInterfaceOption(s.cwInterface);
    }
}

void CWFrm::chooseInterfaceOption(int cwInterface)
{
    // RTS, DTR and Printer are cleared first; an interface that has no option
    // leaves None or WinKey as they were.
    for (QRadioButton* b : {ui->Option1, ui->Option2, ui->Option3}) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // for the moment of clearing.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    QRadioButton* chosen = cwInterface == 1   ? ui->Option1
                           : cwInterface == 2 ? ui->Option2
                           : cwInterface == 3 ? ui->Option3
                           : cwInterface == 0 ? ui->Option4
                           : cwInterface == 5 ? ui->Option5
                                              : nullptr;
    if (!chosen)
        return;
    // setChecked on a button already checked emits no signal. Without the direct call, a WinKey
    // choice that was already set would neither show its configuration button nor load its window.
    if (chosen->isChecked())
        optionChosen(cwInterface);   // choosing it again still runs its handling
    else
        chosen->setChecked(true);
}

void CWFrm::optionChosen(int cwInterface)
{
    owner_.keying.CwInterface = cwInterface;
    if (cwInterface == 5) {
        ui->cmdConfWinkey->setVisible(true);
        owner_.window<frmWinKey>();   // loads the WinKey window hidden; its load reads its settings
    }
}

void CWFrm::cmdConfWinkey_Click()
{
    owner_.window<frmWinKey>()->exec();
    ui->Command1->setFocus();
}

// Only the text is set here; textChanged then runs Text11_Change, which passes the new speed to an
// open WinKey. When stepSpeed gives no value the box stays as it is.
void CWFrm::UpDown1_UpClick()
{
    if (auto v = stepSpeed(ui->Text11->text(), +1))
        ui->Text11->setText(*v);
}

void CWFrm::UpDown1_DownClick()
{
    if (auto v = stepSpeed(ui->Text11->text(), -1))
        ui->Text11->setText(*v);
}

void CWFrm::Text11_Change()
{
    KeyingState& k = owner_.keying;
    const auto wpm = numericValue(ui->Text11->text());
    // Only the WinKey has to be told; for the other interfaces the sender reads the box again for
    // every unit. The range also holds back half-typed speeds: on typing "25", the "2" is ignored
    // and 25 is sent.
    if (wpm && *wpm > 4 && *wpm < 100 && k.WinKeyOpen != 0 && k.CwInterface == 5 && k.wk_wpm)
        k.wk_wpm(static_cast<int>(std::nearbyint(*wpm)));
}

void CWFrm::tmrRepeat_Timer()
{
    // QTimer repeats by itself, and sending handles events, so a running timer could fire again in
    // the middle of the message. The sender starts it anew through startRepeat after sending,
    // while repeat is on.
    tmrRepeat->stop();
    FKeyCW(112);
}

void CWFrm::Command4_Click()
{
    ui->Label23->setVisible(true);
    // Lets the label appear before FKeyCW, which for the line-keyed interfaces returns only after
    // the message is keyed.
    sender_->yield();
    FKeyCW(120);
    ui->Label23->setVisible(false);
    if (isVisible())
        ui->Text1->setFocus();
}

void CWFrm::Command7_Click()
{
    // Each showing starts from the window's design texts: it is unloaded
    // when it closes.
    QPointer<frmCodePractice> practice(owner_.window<frmCodePractice>());
    practice->exec();
    // The pointer turns null if the window was destroyed while it was open; then there is nothing
    // left to unload.
    if (practice)
        owner_.unload(practice);
    owner_.keying.CwSendBuffer.clear();
}

void CWFrm::timingChosen()
{
    const bool loop = ui->optLoop->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->txtLoop), static_cast<QWidget*>(ui->lblLoop),
                       static_cast<QWidget*>(ui->cmdLoopFaster), static_cast<QWidget*>(ui->cmdLoopSlower)})
        w->setEnabled(loop);
}

void CWFrm::optLoop_Click()
{
    // optLoop is not connected to timingChosen, so enabling the loop controls is done from here.
    // The yield then lets the window repaint before a calibration occupies the thread.
    timingChosen();
    sender_->yield();
    if (owner_.keying.CwLoopCount == 0)
        sender_->CalibrateCwLoop();
    ui->txtLoop->setText(plainNumber(owner_.keying.CwLoopCount));
}

void CWFrm::txtLoop_Change()
{
    if (const auto v = numericValue(ui->txtLoop->text()))
        owner_.keying.CwLoopCount = *v;
}

void CWFrm::stepLoopCount(bool faster)
{
    // The new count reaches CwLoopCount through txtLoop_Change, which setText triggers.
    if (const auto v = numericValue(ui->txtLoop->text()))
        ui->txtLoop->setText(plainNumber(faster ? loopCountFaster(*v) : loopCountSlower(*v)));
    ui->Command1->setFocus();
}

QString CWFrm::speedText() const { return ui->Text11->text(); }
QString CWFrm::repeatSecondsText() const { return ui->txtCWLoop->text(); }
QString CWFrm::wordSpaceText() const { return ui->txtSpace->text(); }
QString CWFrm::portText() const { return ui->Text10->text(); }
QString CWFrm::printerAddressText() const { return ui->Text14->text(); }
bool CWFrm::echo() const { return ui->Check1->isChecked(); }
void CWFrm::startRepeat()
{
    // A timer without an interval stays off: the pause is set when the
    // repeat box is left, and an armed timer of 0 ms would send F1 again
    // from inside its own sending without end.
    if (tmrRepeat->interval() > 0)
        tmrRepeat->start();
}

// Codes 112 to 120 are F1 to F9, so 112 gives index 0 and 120 index 8. The F10 message is asked
// for with 124 and F11 with 122; another code, 121 included, gets an empty text, for which FKeyCW
// sends nothing.
QString CWFrm::message(int keyCode) const
{
    const QLineEdit* boxes[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                                ui->Text6, ui->Text7, ui->Text8, ui->Text9};
    if (keyCode >= 112 && keyCode <= 120)
        return boxes[keyCode - 112]->text();
    if (keyCode == 124)
        return ui->Text12->text();
    if (keyCode == 122)
        return ui->Text13->text();
    return {};
}

CwTiming CWFrm::timing() const
{
    return ui->optLoop->isChecked()    ? CwTiming::Loop
           : ui->OptSleep->isChecked() ? CwTiming::Sleep
                                       : CwTiming::Timer;
}

void CWFrm::showForPortChoice()
{
    // CWSetup can fail while the window is already open, for instance on leaving the port box; a
    // second exec must not start then.
    if (!isVisible())
        exec();
}

void CWFrm::txtSpace_Change()
{
    const QString clamped = clampWordSpace(ui->txtSpace->text());
    // setText runs this slot again; the comparison ends that once clamping changes nothing.
    if (clamped != ui->txtSpace->text())
        ui->txtSpace->setText(clamped);
}

bool CWFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == ui->Text10 || watched == ui->Text11)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Selection waits for the event loop, since the mouse press that brings the focus would
        // otherwise place the cursor and undo it.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (isBoxLeft(event)) {
        boxLeft(watched);
    }
    return QDialog::eventFilter(watched, event);
}

// Runs for the operator's edits only; applySettings does not pass here, so a loaded port is opened
// by the first character sent. An unusable port becomes "0", with which CWSetup closes the old
// port, opens none and reports no error.
void CWFrm::boxLeft(QObject* box)
{
    if (box == ui->Text10 || box == ui->Text11 || box == ui->txtSpace) {
        auto* edit = static_cast<QLineEdit*>(box);
        if (!isKeyerNumber(edit->text()))
            edit->setText(QStringLiteral("0"));
        if (box == ui->Text10)
            sender_->CWSetup();   // the port reopens as soon as it is named
    } else if (box == ui->txtCWLoop) {
        const RepeatPause p = checkRepeatPause(ui->txtCWLoop->text());
        if (p.text != ui->txtCWLoop->text())
            ui->txtCWLoop->setText(p.text);
        tmrRepeat->setInterval(p.intervalMs);
    }
}

void CWFrm::Command1_Click()
{
    owner_.makeWorkDirCurrent();
    const FileResult r = rewriteFile(owner_.workFile("cw.txt"), writeCwSettings(settings()));
    // The timing choice is stored only after cw.txt was written.
    if (r) {
        if (SettingsStore* reg = owner_.platform.settings) {
            // The constructor compares against these same words, so both places must change
            // together.
            const QString method = ui->optLoop->isChecked()    ? QStringLiteral("Loop")
                                   : ui->OptSleep->isChecked() ? QStringLiteral("Sleep")
                                                               : QStringLiteral("Timer");
            reg->save(RegApp, RegSection, "UserCWSelection", method);
            reg->save(RegApp, RegSection, "UserCWLoopOffset", plainNumber(owner_.keying.CwLoopCount));
        }
    } else {
        reportSettingsWriteFault(owner_, this, QStringLiteral("cw.txt"), r.error);
    }
    // This also ends a running exec, and happens after a failed write too; the controls still hold
    // the settings.
    hide();
}

namespace zr {

bool LoadCwSettings(Owner& owner)
{
    CWFrm* cw = owner.window<CWFrm>();
    owner.makeWorkDirCurrent();
    QByteArray data;
    const FileResult r = readWholeFile(owner.workFile("cw.txt"), data);
    if (!r) {
        reportSettingsReadFault(owner, nullptr, QStringLiteral("cw.txt"), r.error);
        return false;
    }
    // Starting from the controls' present values gives s a sensible content beyond what the file
    // supplies. A short file still has its n values applied before the fault is reported: with n =
    // 12, everything up to the F10 message.
    CwKeyerSettings s = cw->settings();
    const int n = readCwSettings(data, s);
    cw->applySettings(s, n);
    if (n < CwSettingsValues) {
        reportSettingsReadFault(owner, nullptr, QStringLiteral("cw.txt"),
                                QStringLiteral("The file ends early or holds an unreadable value."));
        return false;
    }
    return true;
}

} // namespace zr
