#pragma once
// Voice keyer window, "Phone Wave Selections": a wave file for each of F1 to
// F9, the push-to-talk port and line, the printer-port address and the F1
// repeat pause. Loaded hidden at start-up; "Done" saves and hides it.

#include "keying/KeyerSettings.h"

#include <QDialog>
#include <memory>

class QTimer;
namespace Ui { class PhoneFrm; }
namespace zr { class Owner; }

class PhoneFrm : public QDialog {
    Q_OBJECT
public:
    explicit PhoneFrm(zr::Owner& owner, QWidget* parent = nullptr);
    ~PhoneFrm() override;

    // The settings as the controls hold them, in "wave2.txt" order.
    zr::VoiceKeyerSettings settings() const;
    // Fills the controls from the first valuesRead values of s.
    void applySettings(const zr::VoiceKeyerSettings& s, int valuesRead);

    QTimer* Timer1 = nullptr;     // end-of-playback watch, 40 ms
    QTimer* tmrRepeat = nullptr;  // F1 repeat pause

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();   // Done
    void browse(int key);    // Browse for F1 .. F9

    zr::Owner& owner_;
    std::unique_ptr<Ui::PhoneFrm> ui;
};

namespace zr {
// Reads "wave2.txt" from the working folder into the voice keyer window
// (loading it hidden). A missing or damaged file shows "Error opening file";
// values read before the fault stay. Returns whether all were read.
bool LoadPhoneSettings(Owner& owner);
}
