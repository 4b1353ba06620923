#pragma once
// Rig window, " Rig Interface Setup": the rig entry, its serial settings and
// request strings, where the logged mode comes from, and the rig's serial port
// with the poll timer. Loaded hidden at start-up when a rig is chosen; "Done"
// only hides it, and polling goes on while it is hidden. Closing it unloads
// it: polling ends and the next use loads it afresh from "RigCntrl.txt".

#include "rig/BandPlan.h"
#include "rig/RigEntries.h"
#include "rig/RigPoll.h"
#include "rig/RigSettings.h"

#include <QDialog>
#include <QVector>
#include <memory>

class QTimer;
class QRadioButton;
namespace Ui { class RigControlfrm; }
namespace zr { class Owner; class SerialPort; }

class RigControlfrm : public QDialog {
    Q_OBJECT
public:
    explicit RigControlfrm(zr::Owner& owner, QWidget* parent = nullptr);
    ~RigControlfrm() override;   // the unload step

    // "Test": opens the port with the options as they stand and starts polling.
    void Command1_Click();
    // "End Test": stops polling and closes the port.
    void StopPolling();
    bool isPolling() const;

    // Tunes the rig to mhz while polling, first to the band plan's mode for
    // it; the poll pauses meanwhile. Does nothing when not polling. mhz is
    // read only. A mode command that fails is reported by ChangeMode and the
    // frequency is sent all the same; a frequency command that fails is
    // reported under "Error Changing Frequency" and leaves polling stopped
    // until "Test".
    void ChangeFrequency(float& mhz);
    // Sends the entry's command for mode; an empty mode takes the band plan's
    // mode for mhz (written back into mode). A mode the entry has no command
    // for sends nothing. A port that fails is reported under "Error Changing
    // Mode"; the poll is not touched.
    void ChangeMode(float& mhz, QString& mode);
    // Returns when the port has sent its output, at most after 2000 ms,
    // handling events on every pass.
    void WaitOutputDrain();
    // Holds ms milliseconds without handling events, with one pass of the
    // event loop before and after.
    void DelayMs(float& ms);
    // The Pegasus control program's command file: the frequency, then the
    // last polled mode.
    void WritePegasusCommand(float mhz);

    // The settings members ("RigCntrl.txt") and the poll's state.
    zr::RigSettings settings;
    zr::PollState poll;
    QVector<zr::BandPlanRow> RigBandPlan;
    // The chosen entry: the row of RigType, or an entry that polls nothing.
    const zr::RigEntry& entry() const;
    // The rig's serial port (open while polling, unless the entry opens none).
    zr::SerialPort* port() const { return comComm1.get(); }
    QTimer* tmrGetData = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadRigSettings();
    bool SaveRigSettings();
    void SelectRig();
    void OpenRigPort();
    // Opens, powers and wakes the rig's port, reporting nothing; false when
    // any step failed (the port is then closed).
    bool openRigPort();
    // The port's last fault as the device described it.
    QString portFault() const;
    void StartPolling();
    void PollTick();
    void cmdDone_Click();
    void Command3_Click();
    void Command4_Click();
    void modeSourceClicked();
    void copyOptionsToSettings();
    void applyOptions();
    void portFailed();
    zr::PollInputs pollInputs() const;

    // Each option group as (button, value) rows in the window's order.
    struct Option {
        QRadioButton* button;
        QString value;
    };
    QVector<Option> baudOptions() const;
    QVector<Option> parityOptions() const;
    QVector<Option> dataBitsOptions() const;
    QVector<Option> stopBitsOptions() const;
    QVector<Option> powerOptions() const;
    QVector<Option> pollRateOptions() const;
    QVector<QRadioButton*> portOptions() const;

    zr::Owner& owner_;
    std::unique_ptr<Ui::RigControlfrm> ui;
    std::unique_ptr<zr::SerialPort> comComm1;
    bool LoadingRigSettings = false;
};

namespace zr {
// Shows the rig window modeless (loading it first when needed), leaving its
// window state as it is: Ctrl+R and "&Rig Interface".
void showRigInterface(Owner& owner);
}
