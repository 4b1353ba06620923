#include "keying/PhoneFrm.h"
#include "ui_PhoneFrm.h"

#include "app/Owner.h"
#include "keying/BoxFilter.h"
#include "keying/KeyerFiles.h"
#include "keying/KeyerScaling.h"
#include "logstore/SafeFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

using namespace zr;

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
}

PhoneFrm::~PhoneFrm() = default;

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

void PhoneFrm::applySettings(const VoiceKeyerSettings& s, int valuesRead)
{
    QLineEdit* waves[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                          ui->Text6, ui->Text7, ui->Text8, ui->Text9};
    for (int i = 0; i < 9 && i < valuesRead; ++i)
        waves[i]->setText(s.waveFiles[i]);
    if (valuesRead >= 10)
        ui->Text10->setText(s.pttPort);
    if (valuesRead >= 11) {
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
        QTimer::singleShot(0, ui->Text10, [box = ui->Text10] { box->selectAll(); });
    } else if (isBoxLeft(event)) {
        if (watched == ui->Text10 && !isKeyerNumber(ui->Text10->text())) {
            ui->Text10->setText(QStringLiteral("0"));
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
    VoiceKeyerSettings s = phone->settings();
    const int n = r ? readVoiceSettings(data, s) : 0;
    phone->applySettings(s, n);
    owner.makeWorkDirCurrent();
    if (n < VoiceSettingsValues) {
        if (owner.platform.dialogs)
            owner.platform.dialogs->message(nullptr, QStringLiteral("Error opening file"),
                                            QStringLiteral("Error opeining file"));
        return false;
    }
    return true;
}

} // namespace zr
