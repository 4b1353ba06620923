/*
 * Turns a choice among three options into a voice navigation level and plays the wave files that
 * announce it. Checking an option, whether by the user or the constructor, runs optionChosen,
 * which starts prompts through the one shared player. The preference changes only in
 * Command1_Click. Without platform audio there is no player, and the prompt methods do nothing.
 */
#include "keying/BlindFrm.h"
#include "ui_BlindFrm.h"

#include "app/Owner.h"
#include "keying/KeyerScaling.h"
#include "logstore/Preferences.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

BlindFrm::BlindFrm(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::BlindFrm>())
{
    ui->setupUi(this);
    if (owner_.platform.audio)
        MMControl1 = owner_.platform.audio->newPlayer();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        zr::scaleKeyerWindow(*this, screen->geometry(), false);
    ui->Label7->setText(QStringLiteral("Put the audio wave files in this program's working directory: ")
                        + owner_.WorkDir);

    // These connections must precede the setChecked call below, because its toggled signal is what
    // starts the announcement.
    QRadioButton* options[] = {ui->Option1, ui->Option2, ui->Option3};
    for (int level = 0; level < 3; ++level)
        connect(options[level], &QRadioButton::toggled, this, [this, level](bool on) {
            // The option losing its check emits toggled too, with on false.
            if (on)
                optionChosen(level);
        });
    connect(ui->Command1, &QPushButton::clicked, this, &BlindFrm::Command1_Click);

    // Selecting the level's option announces it.
    const int level = owner_.prefs.VoiceNavigationLevel;
    if (level >= 0 && level < 3)
        options[level]->setChecked(true);
}

BlindFrm::~BlindFrm()
{
    // Unloading closes the wave device.
    if (MMControl1)
        MMControl1->close();
}

void BlindFrm::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window; the next use loads it again.
    owner_.unload(this);
    QDialog::closeEvent(event);
}

void BlindFrm::optionChosen(int level)
{
    if (level == 0) {
        BlindKeyPhone(QStringLiteral("NavDis"));
        return;
    }
    BlindKeyPhone(QStringLiteral("NavEn"));
    if (level == 1) {
        // Starting a prompt closes the previous one, so without this wait "Call" would cut "NavEn"
        // off.
        waitForPrompt(PromptWaitLimitMs);
        BlindKeyPhone(QStringLiteral("Call"));
    }
}

void BlindFrm::Command1_Click()
{
    int level = 0;
    if (ui->Option2->isChecked())
        level = 1;
    if (ui->Option3->isChecked())
        level = 2;
    owner_.prefs.VoiceNavigationLevel = level;
    hide();
    zr::SavePreferences(owner_);
}

void BlindFrm::BlindKeyPhone(const QString& q)
{
    if (!MMControl1)
        return;
    MMControl1->close();
    // An empty name therefore just stops the current prompt.
    if (q.isEmpty())
        return;
    MMControl1->play(owner_.workFile(q + QStringLiteral(".wav")));
}

bool BlindFrm::isPromptPlaying() const { return MMControl1 && MMControl1->isPlaying(); }

void BlindFrm::waitForPrompt(int maxMs)
{
    // A request for 8000 ms is cut to 5000.
    if (MMControl1)
        MMControl1->waitForEnd(std::min(maxMs, PromptWaitLimitMs));
}
