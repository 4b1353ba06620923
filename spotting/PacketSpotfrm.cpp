/*
 * Lets the operator choose where DX spots come from, set up that source, open and close it, send
 * lines to it and read its traffic. SpotSource names the chosen type, and the open, close, timer
 * and key handlers use it to pick one of three links built with the window as their host. A link
 * answers through that host: its text goes into pane_, whose change callback redraws the text box,
 * and its spots go through ForwardSpot to the band map in Form1. Label4 doubles as the open flag:
 * shown means open, and much of the code tests it. LoadingOptions keeps restored settings from
 * acting like the operator's own changes, which close the port.
 */
#include "spotting/PacketSpotfrm.h"
#include "ui_PacketSpotfrm.h"

#include "app/Form1.h"
#include "app/Owner.h"
#include "keying/KeyerScaling.h"
#include "logging/SpotRules.h"
#include "logstore/SafeFile.h"
#include "spotting/AgwLink.h"
#include "spotting/TelnetLink.h"
#include "spotting/TncLink.h"
#include "ui/ResizeForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

using namespace zr;

namespace {

const QString Crlf2 = QStringLiteral("\r\n\r\n");

// Sets an option button on or off; a group may be left with none chosen.
void setOption(QRadioButton* b, bool on)
{
    if (b->isChecked() == on)
        return;
    if (on) {
        b->setChecked(true);
        return;
    }
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so the exclusivity is
    // lifted for this one call and put back afterwards.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

void enable(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

} // namespace

// ---- load and unload ----

PacketSpotfrm::PacketSpotfrm(Owner& owner, QWidget* parent)
    : QWidget(parent), owner_(owner), ui(std::make_unique<Ui::PacketSpotfrm>())
{
    ui->setupUi(this);
    SpotLinkHost& host = *this;
    // The links must exist before a signal is connected or a setting restored: List1_Click,
    // optionClicked and LoadSpotSettings all end up using them.
    tnc_ = std::make_unique<TncLink>(host);
    telnet_ = std::make_unique<TelnetLink>(host);
    agw_ = std::make_unique<AgwLink>(host);

    // Stretched to the screen, its top at the top of the screen.
    const QSize screen = screenSizePixels(this);
    scaleKeyerWindow(*this, QRect(QPoint(0, 0), screen), true);
    move(x(), 0);

    QPalette pal = ui->txtUnProcessed->palette();
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::Base, QColor(0, 0, 0x80));
    ui->txtUnProcessed->setPalette(pal);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    fixed.setStyleHint(QFont::Monospace);
    // Carries over the size the box already has; the new font would otherwise come with a default
    // size.
    fixed.setPointSizeF(ui->txtUnProcessed->font().pointSizeF());
    ui->txtUnProcessed->setFont(fixed);
    pane_.changed = [this](TerminalPane::Change change, const QString& appended) {
        paneChanged(change, appended);
    };

    // A double quote would break the settings file.
    auto* noQuote = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"]*")), this);
    for (QLineEdit* box : {ui->txtHex, ui->txtTelnetHost, ui->txtTelnetPort})
        box->setValidator(noQuote);

    // A choice is a selection: the list taking the focus chooses nothing.
    connect(ui->List1, &QListWidget::itemSelectionChanged, this, &PacketSpotfrm::List1_Click);
    // A change within a group toggles two buttons, the one going off and the one going on.
    // Reacting to the second alone closes the port once per choice. The signal also comes when
    // code sets a button, which is why LoadingOptions is needed.
    for (QRadioButton* b : portButtons())
        connect(b, &QRadioButton::toggled, this, [this](bool on) { if (on) optionClicked(); });
    for (QRadioButton* b : {ui->optBaud12, ui->optBaud24, ui->optBaud48, ui->optBaud96,
                            ui->optBaud144, ui->optBaud192, ui->optParityOdd, ui->optParityNone,
                            ui->optParityEven, ui->optData7, ui->optData8, ui->optStop1,
                            ui->optStop2, ui->Option1, ui->Option2, ui->Option3, ui->Option4,
                            ui->optPowerNone, ui->optPowerRTS, ui->optPowerDTR})
        connect(b, &QRadioButton::toggled, this, [this](bool on) { if (on) optionClicked(); });
    connect(ui->Command1, &QPushButton::clicked, this, &PacketSpotfrm::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &PacketSpotfrm::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &PacketSpotfrm::Command3_Click);
    connect(ui->cmdDone, &QPushButton::clicked, this, &PacketSpotfrm::cmdDone_Click);
    connect(ui->txtSent, &QLineEdit::textChanged, this, &PacketSpotfrm::txtSent_Change);
    Timer1.setInterval(333);
    connect(&Timer1, &QTimer::timeout, this, &PacketSpotfrm::Timer1_Timer);

    // Every key passes the window first.
    installEventFilter(this);
    // Covers the widgets that exist now. One created later needs its own filter, or Esc and Ctrl+C
    // pressed in it are not seen by Form_KeyDown.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The rows must be in the list before the settings load, which looks up the saved type among
    // them.
    ui->List1->addItems({SpotNone, SpotTnc, SpotTelnet, SpotAgw});
    DisableAllSpotOptions();
    // While this is set, List1_Click neither closes the port nor overwrites SpotSource and the
    // serial presets, and optionClicked does nothing. LoadSpotSettings clears it itself before
    // opening a port, but its early returns do not, so it is cleared again below.
    LoadingOptions = 1;
    LoadSpotSettings();
    LoadingOptions = 0;
}

PacketSpotfrm::~PacketSpotfrm()
{
    // The links end with the window; the packet engine is told first.
    Timer1.stop();
    agw_->unload(isType(SpotAgw));
    // Text appended from here on no longer reaches paneChanged, which works with members about to
    // be destroyed.
    pane_.changed = nullptr;
}

const Platform& PacketSpotfrm::platform() const { return owner_.platform; }

QString PacketSpotfrm::listText() const
{
    // The highlighted row, empty when none is. It can differ from SpotSource, the type in force,
    // until List1_Click copies it over.
    const QList<QListWidgetItem*> chosen = ui->List1->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

bool PacketSpotfrm::listChosen() const { return ui->OptList->isChecked(); }

bool PacketSpotfrm::isType(const QString& name) const { return isSpotType(SpotSource, name); }

bool PacketSpotfrm::dxOnly() const { return ui->chkDX->isChecked(); }

QList<QRadioButton*> PacketSpotfrm::portButtons() const
{
    // The place in this list is the port number less one: optComm_0 stands for port 1 and
    // optComm_9 for port 10. Loading and ApplySerialOptions both count on that order.
    QList<QRadioButton*> out;
    for (int i = 0; i < 10; ++i)
        out << findChild<QRadioButton*>(QStringLiteral("optComm_%1").arg(i));
    return out;
}

// ---- settings file ----

void PacketSpotfrm::LoadSpotSettings()
{
    const QString path = owner_.workFile(SpotSettingsFile);
    if (!QFileInfo::exists(path))
        return;
    QByteArray data;
    if (!readWholeFile(path, data))
        return;
    SpotSettings s;
    // The result counts the values read, in file order. With n = 5 the baud rate, parity, data
    // bits, stop bits and port are taken over, while the power setting and SpotSource stay as they
    // were; the function then returns without touching a control or opening a port.
    const int n = readSpotSettings(data, s);
    // The fields read before a fault keep their values; the controls are set
    // only from a whole file.
    TncFields& f = tnc_->fields;
    if (n >= 1) f.TncBaud = s.TncBaud;
    if (n >= 2) f.TncParity = s.TncParity;
    if (n >= 3) f.TncDataBits = s.TncDataBits;
    if (n >= 4) f.TncStopBits = s.TncStopBits;
    if (n >= 5) f.TncPort = s.TncPort;
    if (n >= 6) f.TncPower = s.TncPower;
    if (n >= 7) SpotSource = s.SpotSource;
    if (n >= 9) f.TncHandshake = s.TncHandshake;
    if (n < SpotSettingsValues)
        return;

    convToHex_ = s.convToHex;
    ui->chkConvToHex->setChecked(s.convToHex != 0);
    setOption(s.listChosen ? ui->OptList : ui->OptBand, true);
    ui->txtHex->setText(s.hex);
    ui->txtTelnetPort->setText(s.telnetPort);
    ui->txtTelnetHost->setText(s.telnetHost);

    // Selecting the row runs List1_Click, which shows the help text, sets the prompt and enables
    // the telnet or AGW controls. The match ignores case.
    const auto items = ui->List1->findItems(SpotSource, Qt::MatchFixedString);
    if (!items.isEmpty())
        ui->List1->setCurrentItem(items.first());

    const QList<QRadioButton*> ports = portButtons();
    if (f.TncPort >= 1 && f.TncPort <= 10)
        setOption(ports[f.TncPort - 1], true);

    struct Choice {
        QRadioButton* button;
        const char* value;
        const QString* field;
    };
    // Trailing blanks are dropped from a copy, so that "9600 " still finds its button; the field
    // itself keeps them.
    QString baud = f.TncBaud;
    while (baud.endsWith(QLatin1Char(' ')))
        baud.chop(1);
    const Choice choices[] = {
        {ui->optBaud12, "1200", &baud},          {ui->optBaud24, "2400", &baud},
        {ui->optBaud48, "4800", &baud},          {ui->optBaud96, "9600", &baud},
        {ui->optBaud144, "14400", &baud},        {ui->optBaud192, "19200", &baud},
        {ui->optParityOdd, "O", &f.TncParity},   {ui->optParityNone, "N", &f.TncParity},
        {ui->optParityEven, "E", &f.TncParity},  {ui->optData7, "7", &f.TncDataBits},
        {ui->optData8, "8", &f.TncDataBits},     {ui->optStop1, "1", &f.TncStopBits},
        {ui->optStop2, "2", &f.TncStopBits},     {ui->optPowerNone, "N", &f.TncPower},
        {ui->optPowerRTS, "R", &f.TncPower},     {ui->optPowerDTR, "D", &f.TncPower},
    };
    // Sets each button on or off, so a value without a button leaves its group with none chosen. A
    // baud rate of "300", for instance, turns all six baud buttons off, and ApplySerialOptions
    // then finds none checked and leaves "300" in the field.
    for (const Choice& c : choices)
        setOption(c.button, c.field->compare(QLatin1String(c.value), Qt::CaseInsensitive) == 0);
    QRadioButton* handshakes[] = {ui->Option1, ui->Option2, ui->Option3, ui->Option4};
    if (f.TncHandshake >= 1 && f.TncHandshake <= 4)
        setOption(handshakes[f.TncHandshake - 1], true);

    LoadingOptions = 0;
    if (isType(SpotTnc))
        EnableTncOptions();
    else if (isType(SpotTelnet))
        EnableTelnetOptions();
    else if (isType(SpotAgw))
        EnableAgwOptions();
    // The saved link reopens while the window is being built and is not yet visible.
    // Command1_Click therefore skips the focus, and a failing AGW link shows the window itself.
    if (!isType(SpotNone))
        Command1_Click();
}

void PacketSpotfrm::SaveSpotSettings()
{
    // Serial values come from the link's fields, not from the buttons. A button's choice gets here
    // only after ApplySerialOptions has copied it, so cmdDone_Click opens a closed port before
    // saving.
    const TncFields& f = tnc_->fields;
    SpotSettings s;
    s.TncBaud = f.TncBaud;
    s.TncParity = f.TncParity;
    s.TncDataBits = f.TncDataBits;
    s.TncStopBits = f.TncStopBits;
    s.TncPort = f.TncPort;
    s.TncPower = f.TncPower;
    s.SpotSource = SpotSource;
    s.convToHex = convToHex_;
    s.TncHandshake = f.TncHandshake;
    s.dxOnly = ui->chkDX->isChecked() ? 1 : 0;
    s.listChosen = ui->OptList->isChecked();
    s.hex = ui->txtHex->text();
    s.telnetPort = ui->txtTelnetPort->text();
    s.telnetHost = ui->txtTelnetHost->text();
    owner_.makeWorkDirCurrent();
    const FileResult r = rewriteFile(owner_.workFile(SpotSettingsFile), writeSpotSettings(s));
    if (!r && owner_.platform.dialogs)
        owner_.platform.dialogs->unaskedMessage(this, r.error, QStringLiteral("Unable to write file."),
                                                MsgButtons::Ok, MsgIcon::Critical);
}

// ---- option groups ----

void PacketSpotfrm::DisableAllSpotOptions()
{
    // The Enable functions only switch controls on, so this must run before a change of type, or
    // the previous type's controls stay usable. List1 is not among them: another type can still be
    // chosen.
    enable({ui->txtTelnetHost, ui->txtTelnetPort, ui->txtHex, ui->Frame2, ui->OptBand, ui->OptList,
            ui->chkDX, ui->txtSent, ui->Frame1, ui->Option1, ui->Option2, ui->Option3, ui->Option4,
            ui->chkConvToHex, ui->fraBaud, ui->optBaud12, ui->optBaud24, ui->optBaud48,
            ui->optBaud96, ui->optBaud144, ui->optBaud192, ui->fraParity, ui->optParityOdd,
            ui->optParityNone, ui->optParityEven, ui->fraData, ui->optData7, ui->optData8,
            ui->fraStop, ui->optStop1, ui->optStop2, ui->fraPort, ui->fraPower, ui->optPowerNone,
            ui->optPowerRTS, ui->optPowerDTR, ui->Label7, ui->Label3, ui->Label2, ui->Label6,
            ui->Command1, ui->Command2},
           false);
    for (QRadioButton* b : portButtons())
        b->setEnabled(false);
}

void PacketSpotfrm::EnableTncOptions()
{
    enable({ui->Frame2, ui->OptBand, ui->OptList, ui->chkDX, ui->txtSent, ui->txtHex, ui->Frame1,
            ui->Option1, ui->Option2, ui->Option3, ui->Option4, ui->fraBaud, ui->optBaud12,
            ui->optBaud24, ui->optBaud48, ui->optBaud96, ui->optBaud144, ui->optBaud192,
            ui->fraParity, ui->optParityOdd, ui->optParityNone, ui->optParityEven, ui->fraData,
            ui->optData7, ui->optData8, ui->fraStop, ui->optStop1, ui->optStop2, ui->fraPort,
            ui->fraPower, ui->optPowerNone, ui->optPowerRTS, ui->optPowerDTR, ui->Label4,
            ui->Label2, ui->Label6, ui->Label1, ui->Command1, ui->Command2},
           true);
    for (QRadioButton* b : portButtons())
        b->setEnabled(true);
}

void PacketSpotfrm::EnableTelnetOptions()
{
    enable({ui->Label3, ui->Label7, ui->Label6, ui->txtTelnetHost, ui->txtTelnetPort, ui->txtSent,
            ui->Command1, ui->Command2, ui->Frame2, ui->OptBand, ui->OptList, ui->chkDX},
           true);
}

void PacketSpotfrm::EnableAgwOptions()
{
    enable({ui->Label6, ui->txtSent, ui->Command1, ui->Command2, ui->Frame2, ui->OptBand,
            ui->OptList, ui->chkDX},
           true);
}

// ---- type and options ----

void PacketSpotfrm::List1_Click()
{
    ui->chkDX->setChecked(false);
    const QString type = listText();
    if (LoadingOptions == 0) {
        // Must come before SpotSource changes: Command2_Click closes the AGW link only while AGW
        // is still the type in force. Done later, the engine would keep its registration and the
        // connected station would not be told.
        Command2_Click();
        DisableAllSpotOptions();
        SpotSource = type;
        if (isType(SpotTnc)) {
            // Presets 9600 baud, no parity, 8 data bits, 1 stop bit and the third handshake. Each
            // button that goes on calls optionClicked, but the port is closed by now and
            // Command2_Click returns at once. The link's fields follow at the next Open Port.
            setOption(ui->optBaud96, true);
            setOption(ui->optParityNone, true);
            setOption(ui->optData8, true);
            setOption(ui->optStop1, true);
            setOption(ui->Option3, true);
            ui->txtHex->setText(QStringLiteral("03"));
            EnableTncOptions();
        }
    }
    ShowSpotHelp();
    // Reached both by a choice and by loading. The TNC controls are enabled only in the branch
    // above, so when loading LoadSpotSettings enables them.
    if (isSpotType(type, SpotTelnet))
        EnableTelnetOptions();
    else if (isSpotType(type, SpotAgw))
        EnableAgwOptions();
    if (isSpotType(type, SpotTnc))
        ui->Label6->setText(QStringLiteral("Send text  (Ctrl C or Esc for TNC Command mode):"));
    else if (isSpotType(type, SpotAgw))
        ui->Label6->setText(QStringLiteral("Send text (use : to send cmds such as :C Corvane or :D)"));
    else if (isSpotType(type, SpotTelnet))
        ui->Label6->setText(QStringLiteral("Type text to send and press enter:"));
}

void PacketSpotfrm::optionClicked()
{
    // New options take effect at the next Open Port.
    if (LoadingOptions == 0)
        Command2_Click();
}

void PacketSpotfrm::ShowSpotHelp()
{
    pane_.replace(spotHelpText(listText()));
    QTextCursor c = ui->txtUnProcessed->textCursor();
    // Puts the cursor near the top, where renderPane had left it at the end. An empty document
    // counts one character, giving position 0; ten characters count eleven, giving position 1.
    c.setPosition(std::min(1, int(ui->txtUnProcessed->document()->characterCount()) - 1));
    ui->txtUnProcessed->setTextCursor(c);
}

// ---- commands ----

void PacketSpotfrm::Command1_Click()
{
    pane_.replace(QStringLiteral("** Attempting to Open Port **") + Crlf2);
    tnc_->close();
    if (!isType(SpotNone)) {
        // Marked open before the link tries, because a failing link takes the mark back with
        // setListening(false). Set afterwards, it would show a failed link as open.
        setListening(true);
        if (isVisible())
            ui->txtSent->setFocus();
    }
    if (isType(SpotTnc))
        ApplySerialOptions();
    else if (isType(SpotAgw)) {
        // Read afresh at every opening, so a changed call sign is used from the next Open Port on.
        agw_->ownCall = spots::trimSpaces(owner_.prefs.OwnCall);
        // The dispatcher's caption names the program to the engine.
        agw_->appName = spots::trimSpaces(owner_.window<Form1>()->windowTitle()).left(50);
        agw_->open();
    } else if (isType(SpotTelnet)) {
        telnet_->host = ui->txtTelnetHost->text();
        telnet_->portText = ui->txtTelnetPort->text();
        telnet_->open();
    }
}

void PacketSpotfrm::ApplySerialOptions()
{
    if (isType(SpotNone))
        return;
    setListening(true);
    TncFields& f = tnc_->fields;
    const QList<QRadioButton*> ports = portButtons();
    for (int i = 0; i < ports.size(); ++i)
        if (ports[i]->isChecked())
            f.TncPort = i + 1;
    struct Pick {
        QRadioButton* button;
        QString* field;
        const char* value;
    };
    const Pick picks[] = {
        {ui->optBaud12, &f.TncBaud, "1200"},       {ui->optBaud24, &f.TncBaud, "2400"},
        {ui->optBaud48, &f.TncBaud, "4800"},       {ui->optBaud96, &f.TncBaud, "9600"},
        {ui->optBaud144, &f.TncBaud, "14400"},     {ui->optBaud192, &f.TncBaud, "19200"},
        {ui->optParityOdd, &f.TncParity, "O"},     {ui->optParityNone, &f.TncParity, "N"},
        {ui->optParityEven, &f.TncParity, "E"},    {ui->optData7, &f.TncDataBits, "7"},
        {ui->optData8, &f.TncDataBits, "8"},       {ui->optStop1, &f.TncStopBits, "1"},
        {ui->optStop2, &f.TncStopBits, "2"},       {ui->optPowerNone, &f.TncPower, "N"},
        {ui->optPowerRTS, &f.TncPower, "R"},       {ui->optPowerDTR, &f.TncPower, "D"},
    };
    // A group with no button checked leaves its field alone, so a loaded value that has no button
    // survives.
    for (const Pick& p : picks)
        if (p.button->isChecked())
            *p.field = QString::fromLatin1(p.value);
    QRadioButton* handshakes[] = {ui->Option1, ui->Option2, ui->Option3, ui->Option4};
    for (int i = 0; i < 4; ++i)
        if (handshakes[i]->isChecked())
            f.TncHandshake = i + 1;
    if (isType(SpotTnc))
        tnc_->open();
}

void PacketSpotfrm::Command2_Click()
{
    // Asks isHidden, not isVisible: the latter is also false while the whole window is hidden, and
    // a link goes on running after cmdDone_Click hides the window. The early return also makes
    // repeated calls harmless to the pane, with no second "Port Closed".
    if (ui->Label4->isHidden())
        return;
    setListening(false);
    pane_.append(Crlf2 + QStringLiteral("** Port Closed **"));
    pane_.trim();
    tnc_->close();
    telnet_->close();
    if (isType(SpotAgw))
        agw_->close();
    // Ends the polling and, with it, the count towards the next band map label redraw.
    setTimerOn(false);
}

void PacketSpotfrm::Command3_Click()
{
    const LogStore& log = owner_.log;
    // The last contact sits at index LogCount, so the record array must be longer than the count:
    // with LogCount 3 it needs at least four entries. An empty log gives an empty call.
    const QString last = log.LogCount >= 1 && size_t(log.LogCount) < log.rec.size()
                             ? log.rec[size_t(log.LogCount)].LogCall
                             : QString();
    ui->txtSent->setText(QStringLiteral("DX Frequency in kHz ") + last);
    ui->txtSent->setFocus();
    // Selects "Frequency in kHz", the 16 characters after "DX ", so that typing a frequency
    // replaces the words and leaves "DX " in front and the last call behind.
    ui->txtSent->setSelection(3, 16);
}

void PacketSpotfrm::cmdDone_Click()
{
    // Opening first copies the serial buttons into the fields that SaveSpotSettings writes. The
    // window is only hidden at the end, so the link stays open and is still polled.
    if (ui->Label4->isHidden() && !isType(SpotNone))
        Command1_Click();
    owner_.window<Form1>()->SavePref();
    SaveSpotSettings();
    owner_.window<Form1>()->PacketResize();
    hide();
}

// ---- link services ----

void PacketSpotfrm::ForwardSpot(const QString& freq, const QString& call, const QString& line)
{
    // A fresh spot restarts the count in Timer1_Timer, so the periodic label redraw waits until no
    // spot has come for its full span.
    LabelUpdateTimeCounter = 0;
    QString c = call;
    QString f = freq;
    QString record = DxSpotLine::parse(line).record;
    owner_.window<Form1>()->BandMapSpots(c, f, record);
}

void PacketSpotfrm::setTimerOn(bool on)
{
    if (on)
        Timer1.start();
    else
        Timer1.stop();
}

void PacketSpotfrm::setListening(bool on) { ui->Label4->setVisible(on); }

void PacketSpotfrm::Timer1_Timer()
{
    if (isType(SpotTnc))
        tnc_->poll();
    else if (isType(SpotAgw))
        agw_->poll();
    LabelUpdateTimeCounter += 1;
    // The redraw comes on the 361st tick: 361 times 333 ms is about 120 seconds. It depends on a
    // link keeping the timer running.
    if (LabelUpdateTimeCounter > 360) {
        LabelUpdateTimeCounter = 0;
        Form1* f = owner_.window<Form1>();
        if (f->bandMapFlag())
            f->DisplayBandMapLabels();
    }
}

void PacketSpotfrm::showModalUntilHidden()
{
    // Modality takes effect when a window is shown, so it is set before show() and reset at the
    // end for later, non-modal openings.
    setWindowModality(Qt::ApplicationModal);
    show();
    // A plain widget has no exec(), so a local event loop holds the caller here. Checking
    // visibility every 50 ms ends it however the window came to be hidden.
    QEventLoop loop;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &loop, [this, &loop] {
        if (!isVisible())
            loop.quit();
    });
    watch.start(50);
    loop.exec();
    setWindowModality(Qt::NonModal);
}

// ---- pane ----

void PacketSpotfrm::paneChanged(TerminalPane::Change change, const QString& appended)
{
    // A new text (help, Open Port) shows at once; what a link appends shows
    // once a display turn.
    if (change == TerminalPane::Change::Replaced) {
        // The whole text is drawn right here, so a pending turn and its gathered pieces are
        // dropped; drawn later, they would appear twice.
        paneTurn_.cancel();
        paneAppended_.clear();
        paneWhole_ = false;
        renderPane(true);
        return;
    }
    // Adding at the end is no longer enough once the pane was trimmed, since the box still holds
    // the removed text. A whole redraw already due stays due, and so does one when the gathered
    // pieces would outgrow MaxChars; the pieces are then not needed, as pane_ has everything.
    if (change == TerminalPane::Change::Trimmed || paneWhole_
        || paneAppended_.size() + appended.size() > TerminalPane::MaxChars) {
        paneWhole_ = true;
        paneAppended_.clear();
    } else {
        paneAppended_ += appended;
    }
    paneTurn_.request();
}

void PacketSpotfrm::renderPane(bool whole)
{
    QPlainTextEdit* box = ui->txtUnProcessed;
    QTextCursor c(box->document());
    if (whole) {
        // Starts afresh for a whole text. An append skips the reset because its text continues
        // what the box already shows.
        paneBreaks_.reset();
        box->setPlainText(paneBreaks_.shown(pane_.text()));
    } else {
        c.movePosition(QTextCursor::End);
        c.insertText(paneBreaks_.shown(paneAppended_));
    }
    paneAppended_.clear();
    paneWhole_ = false;
    // Moving the cursor to just before the last character scrolls the newest text into view. A
    // text of one or two characters is left alone.
    if (pane_.text().size() > 2) {
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::Left);
        box->setTextCursor(c);
        box->ensureCursorVisible();
    }
}

// ---- keys and activation ----

bool PacketSpotfrm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

void PacketSpotfrm::Form_Activate()
{
    if (isType(SpotNone))
        return;
    pane_.trim();
    if (ui->txtSent->isEnabled())
        ui->txtSent->setFocus();
}

bool PacketSpotfrm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // A key reaches the window once, at the control that has the focus;
        // a key that control leaves is not previewed again on its way up.
        QWidget* focus = QApplication::focusWidget();
        const bool atFocus = focus && isAncestorOf(focus) ? watched == focus : watched == this;
        if (atFocus && Form_KeyDown(key))
            return true;
        // Comes after Form_KeyDown, which has the first say. With an open TNC port, Esc ends there
        // as the command character; with AGW it is passed on, and txtSent_KeyPress types a colon.
        if (watched == ui->txtSent && txtSent_KeyPress(key))
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

bool PacketSpotfrm::Form_KeyDown(QKeyEvent* key)
{
    const bool ctrlC = key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier;
    if (key->key() != Qt::Key_Escape && !ctrlC)
        return false;
    ui->chkDX->setChecked(false);
    if (ui->Label4->isHidden())
        Command1_Click();
    if (tnc_->portOpen() && isType(SpotTnc)) {
        // The character is read from the text in txtHex. When that yields none, the key is passed
        // on and keeps its usual effect.
        const auto c = commandModeChar(ui->txtHex->text());
        if (!c)
            return false;
        tnc_->sendChar(*c);
        ui->txtSent->setFocus();
        return true;
    }
    if (ui->txtSent->text().isEmpty())
        ui->txtSent->setFocus();
    return false;
}

bool PacketSpotfrm::txtSent_KeyPress(QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter on a closed port opens it first. The AGW link gets the line only if the timer
        // runs, which AgwLink::open starts once the engine has accepted the registration.
        if (ui->Label4->isHidden())
            Command1_Click();
        const QString line = ui->txtSent->text();
        if (isType(SpotTnc))
            tnc_->send(line);
        else if (isType(SpotTelnet))
            telnet_->send(line);
        else if (isType(SpotAgw) && Timer1.isActive())
            agw_->send(line);
        ui->txtSent->clear();
        return true;
    }
    case Qt::Key_Escape:
        // A line beginning with a colon is a command to AgwLink::send: Esc, then D and Enter in an
        // empty box, gives ":D" and asks to disconnect.
        if (isType(SpotAgw))
            ui->txtSent->insert(QStringLiteral(":"));
        return true;
    default:
        return false;
    }
}

void PacketSpotfrm::txtSent_Change()
{
    // A blank typed after the seventieth character sends the line, less that
    // blank, to the packet engine. A pasted line that ends in more blanks
    // loses them one by one while it stays longer than seventy characters,
    // all in this one pass: setting each shorter line and coming back here
    // would nest once per blank (a long run of them overflows the stack) and
    // send the emptied line again at every level.
    if (!isType(SpotAgw) || !Timer1.isActive())
        return;
    QString line = ui->txtSent->text();
    if (line.size() <= 70 || !line.endsWith(QLatin1Char(' ')))
        return;
    // Seventy characters and a blank go out as 70 characters. A pasted line of 80 that ends in
    // three blanks goes out as 77, and one of 75 that ends in eight blanks stops at 70, with three
    // of them left.
    do
        line.chop(1);
    while (line.size() > 70 && line.endsWith(QLatin1Char(' ')));
    agw_->send(line);
    // Clearing raises textChanged and enters this function once more; the empty line fails the
    // length test and nothing is sent twice.
    ui->txtSent->clear();
}
