#pragma once
// Command test window, "Test Change Frequency Function": sends a typed
// command to the rig as it stands or as hex pairs, and tries a frequency
// change, while the rig is polled. Opened modally by the rig window's
// "Change Frequency" and unloaded when it closes.

#include <QDialog>
#include <memory>

namespace Ui { class frmFrequencyTest; }
namespace zr { class Owner; }

class frmFrequencyTest : public QDialog {
    Q_OBJECT
public:
    explicit frmFrequencyTest(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmFrequencyTest() override;

private:
    void Command1_Click();
    void Command2_Click();

    zr::Owner& owner_;
    std::unique_ptr<Ui::frmFrequencyTest> ui;
};
