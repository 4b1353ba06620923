#pragma once
// The first window of every run. It is never displayed: its load step is the
// start-up sequence (working folder, logo, data folders, shared XML, version)
// and ends with the hand-over to the station setup window, which unloads it.
//
//   auto* splash = new frmSplash(owner);   // deletes itself
//   splash->Form_Load();

#include <QDialog>

namespace zr { class Owner; }
namespace Ui { class frmSplash; }

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmSplash() override;

    // The start-up sequence; shows the logo modally, so it returns only
    // after the logo has closed.
    void Form_Load();
    // "Continue": hides the splash, shows the setup window, unloads the splash.
    void Command1_Click();

private:
    zr::Owner& owner_;
    Ui::frmSplash* ui;
};
