#include "rig/frmRigTune.h"
#include "ui_frmRigTune.h"

#include "app/Form1.h"
#include "app/Owner.h"
#include "keying/KeyerScaling.h"
#include "rig/RigControlfrm.h"
#include "rig/RigTune.h"
#include "ui/KeyFilters.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

using namespace zr;

namespace {

// A key that types a character: what the panel's key preview and its boxes'
// filter see. Tab moves the focus and Delete edits; neither is a character
// here, and neither is a key held with Alt (an access key).
bool characterKey(const QKeyEvent* key, int& code)
{
    if (key->text().isEmpty() || key->modifiers() & Qt::AltModifier)
        return false;
    code = key->text().at(0).unicode();
    return code != KeyTab && code != 127 && key->key() != Qt::Key_Backtab
           && key->key() != Qt::Key_Delete;
}

} // namespace

frmRigTune::frmRigTune(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::frmRigTune>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    for (int i = 0; i < 10; ++i)
        cmdTune[i] = findChild<QPushButton*>(QStringLiteral("cmdTune_%1").arg(i));
    for (int i = 0; i < 16; ++i)
        cmdBand[i] = findChild<QPushButton*>(QStringLiteral("cmdBand_%1").arg(i));

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        scaleKeyerWindow(*this, area, false);
        // The panel's own font follows the dispatcher's, by the width ratio.
        QFont f = font();
        f.setPointSizeF(owner_.window<Form1>()->font().pointSizeF() * area.width() * 15.0 / 9600.0);
        setFont(f);
    }
    setFixedSize(size());

    connect(ui->Command1, &QPushButton::clicked, this, &frmRigTune::Command1_Click);
    connect(ui->cmdDone, &QPushButton::clicked, this, &QWidget::hide);
    connect(ui->txtFreq, &QLineEdit::textChanged, this, &frmRigTune::txtFreq_Change);
    for (int i = 0; i < 10; ++i)
        connect(cmdTune[i], &QPushButton::clicked, this, [this, i] { cmdTune_Click(i); });
    for (int i = 0; i < 16; ++i)
        connect(cmdBand[i], &QPushButton::clicked, this, [this, i] { cmdBand_Click(i); });
    const std::pair<QPushButton*, const char*> modes[] = {
        {ui->cmdCW, "CW"}, {ui->cmdUSB, "USB"}, {ui->cmdLSB, "LSB"},
        {ui->cmdAM, "AM"}, {ui->cmdFM, "FM"},   {ui->cmdRTTY, "RTTY"}};
    for (const auto& [button, mode] : modes)
        connect(button, &QPushButton::clicked, this,
                [this, m = QString::fromLatin1(mode)] { modeClicked(m); });
    // A change of the box's value counts as a click, as the operator's does.
    connect(ui->chkScan, &QCheckBox::toggled, this, &frmRigTune::chkScan_Click);

    // The window sees every key before the control that has the focus.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(299);
    connect(Timer1, &QTimer::timeout, this, &frmRigTune::Timer1_Timer);
    Timer1->start();
}

frmRigTune::~frmRigTune() = default;

void frmRigTune::Command1_Click()
{
    double mhz = 0;
    if (!tuneNumber(ui->txtFreq->text(), mhz))
        return;
    float f = float(mhz);
    if (owner_.prefs.RigType != QLatin1String("None"))
        owner_.window<RigControlfrm>()->ChangeFrequency(f);
}

void frmRigTune::txtFreq_Change()
{
    double mhz = 0;
    const bool number = tuneNumber(ui->txtFreq->text(), mhz);
    for (QPushButton* b : cmdTune)
        b->setEnabled(number);
}

void frmRigTune::cmdTune_Click(int index)
{
    double mhz = 0;
    if (!tuneNumber(ui->txtFreq->text(), mhz))
        return;
    ui->txtFreq->setText(steppedText(mhz + tuneStep(index)));
    QPointer<frmRigTune> self(this);
    Command1_Click();
    if (self)
        ui->cmdDone->setFocus();
}

void frmRigTune::cmdBand_Click(int index)
{
    ui->txtFreq->setText(QString::fromLatin1(BandPresets[std::size_t(index)]));
    Command1_Click();
}

void frmRigTune::modeClicked(const QString& mode)
{
    QPointer<frmRigTune> self(this);
    float none = 0;
    QString m = mode;
    owner_.window<RigControlfrm>()->ChangeMode(none, m);
    if (self)
        ui->cmdDone->setFocus();
}

void frmRigTune::chkScan_Click()
{
    double mhz = 0;
    if (ui->chkScan->isChecked() && !tuneNumber(ui->txtFreq->text(), mhz))
        ui->txtFreq->setText(ui->txtFrom->text());
    ui->Command1->setFocus();
}

double frmRigTune::scanStep() const
{
    const QRadioButton* options[] = {ui->Option1, ui->Option2, ui->Option3, ui->Option4,
                                     ui->Option5};
    for (std::size_t i = 0; i < ScanSteps.size(); ++i)
        if (options[i]->isChecked())
            return ScanSteps[i];
    return 0;
}

void frmRigTune::Timer1_Timer()
{
    double f = 0, from = 0, to = 0;
    if (!ui->chkScan->isChecked() || !tuneNumber(ui->txtFrom->text(), from)
        || !tuneNumber(ui->txtTo->text(), to) || !tuneNumber(ui->txtFreq->text(), f))
        return;
    ui->txtFreq->setText(scanText(scanNext(f, scanStep(), from, to)));
    Command1_Click();
}

bool frmRigTune::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool box = watched == ui->txtFreq || watched == ui->txtFrom || watched == ui->txtTo;
    int code = 0;
    if (!characterKey(key, code)) {
        // A key held with Alt that is no access key reaches the box with its
        // character, which a line edit would type: the filter takes it too.
        if (box && (key->modifiers() & Qt::AltModifier) && !key->text().isEmpty())
            return !tuneBoxKeyPasses(key->text().at(0).unicode());
        return false;
    }
    // Key preview: any character stops the scan (clearing the box moves the
    // focus to Go); the key then goes on to the control it was typed into.
    if (watched == this || (watched->isWidgetType()
                            && static_cast<QWidget*>(watched) == focusWidget())) {
        if (ui->chkScan->isChecked())
            ui->chkScan->setChecked(false);
    }
    if (watched == ui->txtFreq && code == KeyEnter) {
        QPointer<frmRigTune> self(this);
        Command1_Click();
        if (self) {
            ui->txtFreq->setFocus();
            ui->txtFreq->end(false);
        }
        return true;
    }
    return box && !tuneBoxKeyPasses(code);
}

void frmRigTune::keyPressEvent(QKeyEvent* event)
{
    // The panel has no cancel button: Esc does not close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void zr::showRigTune(Owner& owner)
{
    QPointer<frmRigTune> panel(owner.window<frmRigTune>());
    panel->exec();
    if (panel) {
        panel->Timer1->stop();   // no scan step between the unload and the window's end
        owner.unload(panel);
    }
}
