#pragma once
// Voice navigation window, "Voice Navigation Settings": speaks the entry
// boxes' names for operators who cannot see the screen. It holds the wave
// player that plays the prompts ("Call", "SPC", "County", "Dupe"); the
// logging windows decide by VoiceNavigationLevel when to ask for one.
// Loading it announces the level; "Done" sets and saves the level.

#include "platform/WavePlayer.h"

#include <QDialog>
#include <memory>

namespace Ui { class BlindFrm; }
namespace zr { class Owner; }

class BlindFrm : public QDialog {
    Q_OBJECT
public:
    explicit BlindFrm(zr::Owner& owner, QWidget* parent = nullptr);
    ~BlindFrm() override;

    // Plays "<working folder>/<q>.wav" without push-to-talk and without
    // waiting for its end; a file that cannot be played stays silent.
    void BlindKeyPhone(const QString& q);

    // The prompt's wave player (the "playing" mode while a prompt sounds).
    bool isPromptPlaying() const;
    // Waits for the prompt to end, taking no input meanwhile, at most maxMs.
    void waitForPrompt(int maxMs);

    // The longest wait for a prompt's end.
    static constexpr int PromptWaitLimitMs = 5000;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void optionChosen(int level);   // what each option says
    void Command1_Click();          // Done

    zr::Owner& owner_;
    std::unique_ptr<Ui::BlindFrm> ui;
    std::unique_ptr<zr::WavePlayer> MMControl1;
};
