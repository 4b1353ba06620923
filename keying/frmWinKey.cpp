#include "keying/frmWinKey.h"
#include "ui_frmWinKey.h"

#include "app/Owner.h"
#include "keying/BoxFilter.h"
#include "keying/CWFrm.h"
#include "keying/KeyerFiles.h"
#include "logstore/SafeFile.h"
#include "ui/ResizeForm.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>

using namespace zr;

namespace {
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
    // Stretched to the screen; a fault while scaling is passed over.
    const QSize screen = screenSizePixels(this);
    ResizeFormTo(*this, float(screen.width() * TwipsPerPixel), float(screen.height() * TwipsPerPixel),
                 DesignScreenWidthTwips, DesignScreenHeightTwips, 0, 1.0f, QStringLiteral("Arial"),
                 nullptr);
    for (QLineEdit* box : {ui->txtWKComPort, ui->txtWKWPM, ui->txtWeight, ui->txtLeadIn,
                           ui->txtTail, ui->txtRatio}) {
        filterBox(box, isDigit);
        box->installEventFilter(this);
    }
    for (const OptionValue& o : Options) {
        connect(ui.get()->*o.button, &QRadioButton::toggled, this, [this, o](bool checked) {
            if (!checked)
                return;
            (o.pin ? owner_.keying.WinKeyPinConfig : owner_.keying.WinKeyMode) = o.value;
        });
    }
    connect(ui->cmdDone, &QPushButton::clicked, this, &frmWinKey::cmdDone_Click);

    // Load: the pin configuration and mode start from their defaults, then
    // "WK.txt" fills what it holds.
    KeyingState& k = owner_.keying;
    k.WinKeyPinConfig = 6;
    k.WinKeyMode = 0;
    const QString path = settingsPath();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QByteArray data;
        const FileResult r = readWholeFile(path, data);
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
        if (n < 6)
            reportSettingsReadFault(owner_, nullptr, QStringLiteral("WK.txt"),
                                    r ? QStringLiteral("The file ends early or holds an unreadable value.")
                                      : r.error);
    }
    // The speed is the CW keyer's.
    if (owner_.isLoaded<CWFrm>()) {
        if (auto* wpm = owner_.window<CWFrm>()->findChild<QLineEdit*>(QStringLiteral("Text11")))
            ui->txtWKWPM->setText(wpm->text());
    }
    ui->txtWKComPort->setText(QString::number(k.WinKeyComPort));
    selectOptions();
}

frmWinKey::~frmWinKey() = default;

QString frmWinKey::settingsPath() const
{
    return owner_.DataDir.isEmpty() ? QString() : QDir(owner_.DataDir).filePath("WK.txt");
}

void frmWinKey::selectOptions()
{
    // A stored value that matches no option selects nothing; the value stays.
    const int pin = owner_.keying.WinKeyPinConfig;
    const int mode = owner_.keying.WinKeyMode;
    for (const OptionValue& o : Options) {
        if (o.value == (o.pin ? pin : mode))
            (ui.get()->*o.button)->setChecked(true);
    }
    owner_.keying.WinKeyPinConfig = pin;
    owner_.keying.WinKeyMode = mode;
}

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

bool frmWinKey::eventFilter(QObject* watched, QEvent* event)
{
    if (isBoxLeft(event))
        boxLeft(watched);
    return QDialog::eventFilter(watched, event);
}

void frmWinKey::boxLeft(QObject* box)
{
    auto set = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    if (box == ui->txtWKComPort) {
        const PortResult p = checkWinKeyPort(ui->txtWKComPort->text());
        set(ui->txtWKComPort, p.text);
        owner_.keying.WinKeyComPort = p.port;
    } else if (box == ui->txtWKWPM) {
        set(ui->txtWKWPM, checkWinKeyRange(ui->txtWKWPM->text(), 0, 99, "18").text);
    } else if (box == ui->txtWeight) {
        set(ui->txtWeight, checkWinKeyRange(ui->txtWeight->text(), 0, 99, "50").text);
    } else if (box == ui->txtRatio) {
        set(ui->txtRatio, checkWinKeyRange(ui->txtRatio->text(), 32, 67, "50").text);
    } else if (box == ui->txtLeadIn) {
        set(ui->txtLeadIn, checkLeadTail(ui->txtLeadIn->text(), ui->txtTail->text(), true).leftText);
    } else if (box == ui->txtTail) {
        set(ui->txtTail, checkLeadTail(ui->txtTail->text(), ui->txtLeadIn->text(), false).leftText);
    }
}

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
