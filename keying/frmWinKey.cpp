/*
 * Runs the keyer's setup dialog and feeds Morse text to the keyer. The constructor obtains a
 * keyer, wires the controls and loads the stored settings; the destructor closes the keyer. A
 * box's value reaches the keyer through boxLeft when the box is left, a radio button's through
 * owner_.keying and SendWinKeySettings. WKTransmit drains owner_.keying.CwSendBuffer, which other
 * windows can fill too. WinKeyOpen in the same shared state is nonzero while the keyer is open,
 * and clearing it is what stops a transmission that is waiting.
 */
#include "keying/frmWinKey.h"
#include "ui_frmWinKey.h"

#include "app/Owner.h"
#include "keying/BoxFilter.h"
#include "keying/CWFrm.h"
#include "keying/KeyerFiles.h"
#include "logstore/SafeFile.h"
#include "ui/ResizeForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

using namespace zr;

namespace {
// A keyer that never opens, for a station without the platform's keyers.
class NoWinKeyer : public WinKeyer {
public:
    std::int32_t wk_open(std::uint8_t& version, std::uint8_t) override
    {
        // cmdOpenWinkey_Click takes a zero version as a failed open, so WinKeyOpen stays 0 and
        // WKTransmit drops its text.
        version = 0;
        return WkComOpenFailed;
    }
    void wk_close() override {}
    void wk_char(std::uint8_t) override {}
    std::int32_t wk_getstatus() override { return 0; }
    void wk_clearbuf() override {}
    void wk_backspace() override {}
    void wk_wpm(std::uint8_t) override {}
    void wk_weight(std::uint8_t) override {}
    void wk_ptt_leadtail(std::uint8_t, std::uint8_t) override {}
    void wk_ditdah_ratio(std::uint8_t) override {}
    void wk_pincfg(std::uint8_t) override {}
    void wk_setmode(std::uint8_t) override {}
};

// A code not listed gives an empty string, on which cmdOpenWinkey_Click leaves the status label as
// it was.
QString openStatusText(std::int32_t code)
{
    switch (code) {
    case WkSuccess: return QStringLiteral("WK Success!");
    case WkNoEcho: return QStringLiteral("No Echo Response");
    case WkEchoMismatch: return QStringLiteral("Echo Mismatch");
    case WkNoOpenResponse: return QStringLiteral("No Open Response");
    case WkComOpenFailed: return QStringLiteral("Com Open Failed");
    case WkGetComStateFailed: return QStringLiteral("Get Com ST Failed");
    case WkSetComStateFailed: return QStringLiteral("Set Com ST Failed");
    case WkAlreadyOpen: return QStringLiteral("WK Already Open");
    case WkNotOpen: return QStringLiteral("WK Not Open");
    default: return QString();
    }
}

constexpr int PaceMs = 10;
// WKTransmit holds back text while the status is at or above this. It looks for WkNotOpen only
// after that wait, so that code must stay below this limit.
constexpr int XoffStatus = 5;

// The button is a pointer to member, so the table can be constant and is bound to a window's own
// ui only where it is used.
struct OptionValue {
    QRadioButton* Ui::frmWinKey::*button;
    int value;
    bool pin;   // pin 5 configuration, else keyer mode
};
constexpr OptionValue Options[] = {
    {&Ui::frmWinKey::optIambicB, 0, false},     {&Ui::frmWinKey::optIambicA, 16, false},
    {&Ui::frmWinKey::optUltimatic, 32, false},  {&Ui::frmWinKey::optBug, 48, false},
    {&Ui::frmWinKey::optKey5Out3Off, 8, true},  {&Ui::frmWinKey::optKey5Off3Out, 4, true},
    {&Ui::frmWinKey::optTone, 6, true},         {&Ui::frmWinKey::optPTT, 5, true},
};
} // namespace

frmWinKey::frmWinKey(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::frmWinKey>())
{
    ui->setupUi(this);
    if (owner_.platform.winKeyers)
        keyer_ = owner_.platform.winKeyers->create();
    // From here on keyer_ is never null, so the other methods call it without a test.
    if (!keyer_)
        keyer_ = std::make_unique<NoWinKeyer>();
    keyer_->lost = [this] { keyerLost(); };
    // Stretched to the screen; a fault while scaling is passed over.
    const QSize screen = screenSizePixels(this);
    ResizeFormTo(*this, float(screen.width() * TwipsPerPixel), float(screen.height() * TwipsPerPixel),
                 DesignScreenWidthTwips, DesignScreenHeightTwips, 0, 1.0f, QStringLiteral("Arial"),
                 nullptr);
    // Each box takes part in two filters: one on what can be typed, and this window's eventFilter,
    // which notices the box being left.
    for (QLineEdit* box : {ui->txtWKComPort, ui->txtWKWPM, ui->txtWeight, ui->txtLeadIn,
                           ui->txtTail, ui->txtRatio}) {
        filterBox(box, isDigit);
        box->installEventFilter(this);
    }
    for (const OptionValue& o : Options) {
        // Switching options toggles two buttons, one off and one on; only the one going on stores
        // its value. While the keyer is open the whole set of settings is sent again, not just the
        // changed one.
        connect(ui.get()->*o.button, &QRadioButton::toggled, this, [this, o](bool checked) {
            if (!checked)
                return;
            (o.pin ? owner_.keying.WinKeyPinConfig : owner_.keying.WinKeyMode) = o.value;
            if (owner_.keying.WinKeyOpen != 0)
                SendWinKeySettings();
        });
    }
    connect(ui->cmdDone, &QPushButton::clicked, this, &frmWinKey::cmdDone_Click);
    // The lambda keeps the signal's bool away from the MsgOpens parameter, so its default, Asked,
    // applies.
    connect(ui->cmdOpenWinkey, &QPushButton::clicked, this, [this] { cmdOpenWinkey_Click(); });
    connect(ui->cmdCloseWinkey, &QPushButton::clicked, this, &frmWinKey::cmdCloseWinkey_Click);
    // The voice keyer opening its push-to-talk port closes the keyer.
    owner_.keying.cmdCloseWinkey_Click = [this] { cmdCloseWinkey_Click(); };
    connect(ui->Command3, &QPushButton::clicked, this, &frmWinKey::Command3_Click);
    connect(ui->cmdStop, &QPushButton::clicked, this, &frmWinKey::cmdStop_Click);

    // Load: the pin configuration and mode start from their defaults, then
    // "WK.txt" fills what it holds.
    KeyingState& k = owner_.keying;
    // In Options, 6 is optTone and 0 is optIambicB, so these two are selected when there is no
    // file.
    k.WinKeyPinConfig = 6;
    k.WinKeyMode = 0;
    const QString path = settingsPath();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QByteArray data;
        const FileResult r = readWholeFile(path, data);
        // n counts the values read from the start of the file: the port, five box texts, pin
        // configuration, mode. With n = 4 the port, speed, weight and lead-in are taken and the
        // remaining settings keep what they had.
        WinKeySettings s = settings();
        const int n = r ? readWinKeySettings(data, s) : 0;
        if (n >= 1)
            k.WinKeyComPort = s.comPort;
        QLineEdit* boxes[] = {ui->txtWKWPM, ui->txtWeight, ui->txtLeadIn, ui->txtTail, ui->txtRatio};
        const QString texts[] = {s.wpm, s.weight, s.leadIn, s.tail, s.ratio};
        for (int i = 0; i < 5 && 1 + i < n; ++i)
            boxes[i]->setText(texts[i]);
        if (n >= 7)
            k.WinKeyPinConfig = s.pinConfig;
        if (n >= 8)
            k.WinKeyMode = s.mode;
        // Six values are enough: a file without pin configuration and mode loads with the defaults
        // and no report.
        if (n < 6)
            reportSettingsReadFault(owner_, nullptr, QStringLiteral("WK.txt"),
                                    r ? QStringLiteral("The file ends early or holds an unreadable value.")
                                      : r.error);
    }
    // The speed is the CW keyer's.
    if (owner_.isLoaded<CWFrm>()) {
        // Comes after the file is read, so that this speed replaces the stored one.
        if (auto* wpm = owner_.window<CWFrm>()->findChild<QLineEdit*>(QStringLiteral("Text11")))
            ui->txtWKWPM->setText(wpm->text());
    }
    ui->txtWKComPort->setText(QString::number(k.WinKeyComPort));
    selectOptions();
}

// Both callbacks capture this window, so they are cleared before wk_close; nothing can then call
// back into a window that is being destroyed.
frmWinKey::~frmWinKey()
{
    // Unloading, however it comes about, closes the keyer.
    owner_.keying.cmdCloseWinkey_Click = nullptr;
    keyer_->lost = nullptr;
    keyer_->wk_close();
    owner_.keying.WinKeyOpen = 0;
}

QString frmWinKey::settingsPath() const
{
    return owner_.DataDir.isEmpty() ? QString() : QDir(owner_.DataDir).filePath("WK.txt");
}

void frmWinKey::selectOptions()
{
    // A stored value that matches no option selects nothing; the value stays.
    const int pin = owner_.keying.WinKeyPinConfig;
    // Both values are copied before the loop because setChecked runs the toggled handler, which
    // writes to the same two fields.
    const int mode = owner_.keying.WinKeyMode;
    for (const OptionValue& o : Options) {
        if (o.value == (o.pin ? pin : mode))
            (ui.get()->*o.button)->setChecked(true);
    }
    owner_.keying.WinKeyPinConfig = pin;
    owner_.keying.WinKeyMode = mode;
}

// The port comes from the keying state, so a newly typed one counts only after boxLeft has checked
// it; the other boxes are taken as they read now.
WinKeySettings frmWinKey::settings() const
{
    WinKeySettings s;
    s.comPort = owner_.keying.WinKeyComPort;
    s.wpm = ui->txtWKWPM->text();
    s.weight = ui->txtWeight->text();
    s.leadIn = ui->txtLeadIn->text();
    s.tail = ui->txtTail->text();
    s.ratio = ui->txtRatio->text();
    s.pinConfig = owner_.keying.WinKeyPinConfig;
    s.mode = owner_.keying.WinKeyMode;
    return s;
}

// The event is passed on in either case, so the box still does its own handling after the check.
bool frmWinKey::eventFilter(QObject* watched, QEvent* event)
{
    if (isBoxLeft(event))
        boxLeft(watched);
    return QDialog::eventFilter(watched, event);
}

void frmWinKey::boxLeft(QObject* box)
{
    // Setting equal text would still move the cursor and drop the selection, so it is skipped.
    auto set = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    // The checked text goes back into the box whether or not there is a value to send. The member
    // pointer lets one lambda serve speed, weight and ratio, whose upper limits of at most 99 fit
    // the byte sent.
    auto range = [&](QLineEdit* edit, int low, int high, const char* reset, void (WinKeyer::*send)(std::uint8_t)) {
        const WinKeyBoxResult r = checkWinKeyRange(edit->text(), low, high, QString::fromLatin1(reset));
        set(edit, r.text);
        if (r.value)
            ((*keyer_).*send)(std::uint8_t(*r.value));
    };
    // The keyer takes lead-in and tail in one command, so leaving either box sends both, and only
    // if both have values. Only the box being left is rewritten.
    auto leadTail = [&](QLineEdit* left, QLineEdit* other, bool leftIsLeadIn) {
        const LeadTailResult r = checkLeadTail(left->text(), other->text(), leftIsLeadIn);
        set(left, r.leftText);
        if (r.leadIn && r.tail)
            keyer_->wk_ptt_leadtail(std::uint8_t(*r.leadIn), std::uint8_t(*r.tail));
    };
    if (box == ui->txtWKComPort) {
        // Nothing is sent here: the port is used by the next wk_open.
        const PortResult p = checkWinKeyPort(ui->txtWKComPort->text());
        set(ui->txtWKComPort, p.text);
        owner_.keying.WinKeyComPort = p.port;
    } else if (box == ui->txtWKWPM) {
        range(ui->txtWKWPM, 0, 99, "18", &WinKeyer::wk_wpm);
    } else if (box == ui->txtWeight) {
        range(ui->txtWeight, 0, 99, "50", &WinKeyer::wk_weight);
    } else if (box == ui->txtRatio) {
        range(ui->txtRatio, 32, 67, "50", &WinKeyer::wk_ditdah_ratio);
    } else if (box == ui->txtLeadIn) {
        leadTail(ui->txtLeadIn, ui->txtTail, true);
    } else if (box == ui->txtTail) {
        leadTail(ui->txtTail, ui->txtLeadIn, false);
    }
}

// The tail box is not in the list because the lead-in's turn sends the tail with it. The port is
// left out as it matters only when opening.
void frmWinKey::SendWinKeySettings()
{
    for (QLineEdit* box : {ui->txtWKWPM, ui->txtWeight, ui->txtLeadIn, ui->txtRatio})
        boxLeft(box);
    keyer_->wk_pincfg(std::uint8_t(owner_.keying.WinKeyPinConfig));
    keyer_->wk_setmode(std::uint8_t(owner_.keying.WinKeyMode));
}

// WKTransmit can open the keyer while this window is hidden; the focus is then left alone.
void frmWinKey::focusDone()
{
    if (isVisible())
        ui->cmdDone->setFocus();
}

void frmWinKey::cmdOpenWinkey_Click(MsgOpens opens)
{
    KeyingState& k = owner_.keying;
    // The push-to-talk port and the CW keying port are never open with the keyer.
    if (k.closePhonePort)
        k.closePhonePort();
    if (owner_.isLoaded<CWFrm>())
        owner_.window<CWFrm>()->sender().closePort();
    // Starts at zero so that an open which reports no version counts as failed.
    std::uint8_t version = 0;
    const std::int32_t code = keyer_->wk_open(version, std::uint8_t(k.WinKeyComPort));
    if (code != WkAlreadyOpen && version == 0 && owner_.platform.dialogs)
        owner_.platform.dialogs->message(
            this,
            QStringLiteral("Unable to establish connection with WinKey on com port %1.  Please check to make "
                           "sure that you have specified the correct port and that the Winkey device is "
                           "properly connected.")
                .arg(k.WinKeyComPort),
            QStringLiteral("Unable to establish connection with Winkey."), MsgButtons::Ok, MsgIcon::None, opens);
    const QString status = openStatusText(code);
    if (!status.isEmpty())
        ui->lblOpenStatus->setText(status);
    // The session already running keeps its WinKeyOpen and its version label; no settings are sent
    // again.
    if (code == WkAlreadyOpen)
        return;
    SendWinKeySettings();
    if (version != 0) {
        // The version doubles as the open flag: version 23 sets WinKeyOpen to 23, and 0 would mean
        // closed.
        k.WinKeyOpen = version;
        ui->lblVersion->setText(QStringLiteral("Version # %1").arg(version));
    }
    focusDone();
}

// A WKTransmit waiting further up the call stack sees WinKeyOpen at 0 and returns. Text not yet
// handed over stays in CwSendBuffer.
void frmWinKey::cmdCloseWinkey_Click()
{
    keyer_->wk_close();
    ui->lblOpenStatus->setText(QStringLiteral("Closed"));
    ui->lblVersion->setText(QStringLiteral("Version #"));
    owner_.keying.WinKeyOpen = 0;
    focusDone();
}

void frmWinKey::WKTransmit()
{
    KeyingState& k = owner_.keying;
    if (k.WinKeyOpen == 0)
        cmdOpenWinkey_Click(MsgOpens::ByItself);
    // The open just tried may have failed. The text is dropped so that Command3_Click, which
    // starts a transmission only on an empty buffer, can start the next one.
    if (k.WinKeyOpen == 0) {
        k.CwSendBuffer.clear();
        return;
    }
    Clock* clock = owner_.platform.clock;
    auto pause = [clock] {
        if (clock)
            clock->sleepMs(PaceMs);
    };
    // Events run while the hand-over waits: the window may unload under it
    // (the logging window closing), and then nothing of it is touched again.
    QPointer<frmWinKey> self(this);
    WinKeyer* wk = keyer_.get();
    // self is tested first, as the members are gone once the window is. Callers return at once on
    // true, because wk points into keyer_, which is destroyed with the window.
    auto gone = [&] { return !self || !owner_.isLoaded<frmWinKey>() || k.WinKeyOpen == 0; };
    while (!k.CwSendBuffer.isEmpty()) {
        k.WinKeyStatus = wk->wk_getstatus();
        while (k.WinKeyStatus >= XoffStatus) {
            pause();
            // Lets clicks on Stop and Close through during the wait; without it the window would
            // freeze until the keyer had room.
            QCoreApplication::processEvents();
            if (gone())
                return;
            k.WinKeyStatus = wk->wk_getstatus();
        }
        if (k.WinKeyStatus == WkNotOpen) {
            keyerLost();
            return;
        }
        // Stop may have emptied the buffer during the wait while the keyer stayed open, which
        // gone() does not notice; at(0) needs a character.
        if (k.CwSendBuffer.isEmpty())
            return;
        // Control codes would reach the keyer as commands: only text goes.
        const char16_t code = k.CwSendBuffer.at(0).unicode();
        // An accented letter such as 0xE9 is sent; a line feed (0x0A) or a euro sign (0x20AC) is
        // not, yet it is removed below so the loop moves on.
        if (code >= 0x20 && code <= 0xFF)
            wk->wk_char(std::uint8_t(code));
        k.CwSendBuffer.remove(0, 1);
        pause();
        if (gone())
            return;
    }
}

// Runs from the keyer's lost callback and from WKTransmit when the status reads WkNotOpen. With
// WinKeyOpen at 0 a waiting transmission ends.
void frmWinKey::keyerLost()
{
    KeyingState& k = owner_.keying;
    k.CwSendBuffer.clear();
    k.WinKeyOpen = 0;
    ui->lblOpenStatus->setText(openStatusText(WkNotOpen));
    ui->lblVersion->setText(QStringLiteral("Version #"));
}

void frmWinKey::Command3_Click()
{
    KeyingState& k = owner_.keying;
    // Text already in the buffer is taken to mean that a WKTransmit is under way and will pick up
    // the added text; a second, nested one would compete for the same characters.
    const bool wasEmpty = k.CwSendBuffer.isEmpty();
    k.CwSendBuffer += QStringLiteral("VVV TEST DE ") + owner_.prefs.OwnCall;
    // The window may be destroyed while WKTransmit handles events, so self is tested before
    // focusDone.
    QPointer<frmWinKey> self(this);
    if (wasEmpty)
        WKTransmit();
    if (self)
        focusDone();
}

// Both stores are emptied: what the keyer holds and what still waits here. Otherwise a running
// WKTransmit would go on filling the keyer. The keyer stays open.
void frmWinKey::cmdStop_Click()
{
    keyer_->wk_clearbuf();
    owner_.keying.CwSendBuffer.clear();
    focusDone();
}

// The window is hidden, not destroyed, so the keyer stays open for later messages. A failed write
// is reported and the window hides all the same.
void frmWinKey::cmdDone_Click()
{
    const QString path = settingsPath();
    const FileResult r = path.isEmpty()
                             ? FileResult{false, QStringLiteral("The data folder is not known.")}
                             : rewriteFile(path, writeWinKeySettings(settings()));
    if (!r)
        reportSettingsWriteFault(owner_, this, QStringLiteral("WK.txt"), r.error);
    hide();
}
