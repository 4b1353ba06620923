#pragma once
// Tune panel, " Change Frequency and Mode (Ctrl G (Go))": the operator tunes
// the rig by hand. A frequency typed in MHz and Go (or Enter), steps up and
// down, sixteen band presets, six mode buttons, and a scan that climbs from
// From to To every 299 ms. Every action ends in the rig window's
// ChangeFrequency or ChangeMode; the panel keeps nothing but its controls.
// Ctrl+G in a logging window shows it modally and unloads it afterwards, so
// every opening starts afresh.

#include <QDialog>
#include <memory>

class QPushButton;
class QTimer;
namespace Ui { class frmRigTune; }
namespace zr { class Owner; }

class frmRigTune : public QDialog {
    Q_OBJECT
public:
    explicit frmRigTune(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmRigTune() override;

    // Go: tunes the frequency of the box when it reads as a number and a
    // rig is chosen.
    void Command1_Click();
    // One scan step (the timer's tick).
    void Timer1_Timer();
    // The scan timer: 299 ms, running from load to unload.
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void txtFreq_Change();
    void cmdTune_Click(int index);
    void cmdBand_Click(int index);
    void modeClicked(const QString& mode);
    void chkScan_Click();
    double scanStep() const;

    zr::Owner& owner_;
    std::unique_ptr<Ui::frmRigTune> ui;
    QPushButton* cmdTune[10] = {};
    QPushButton* cmdBand[16] = {};
};

namespace zr {
// Ctrl+G: shows the tune panel modally, then unloads it.
void showRigTune(Owner& owner);
}
