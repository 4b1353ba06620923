#pragma once
// WinKey keyer window, " WinKey Setup": the keyer's port, speed, weight,
// push-to-talk lead-in and tail, dit/dah ratio, pin 5 configuration and
// keyer mode, kept in "WK.txt" in the data folder. Loading the window reads
// that file; it does not open the keyer.

#include "keying/KeyerSettings.h"

#include <QDialog>
#include <memory>

namespace Ui { class frmWinKey; }
namespace zr { class Owner; }

class frmWinKey : public QDialog {
    Q_OBJECT
public:
    explicit frmWinKey(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmWinKey() override;

    // The settings as the window and the keying state hold them, in "WK.txt" order.
    zr::WinKeySettings settings() const;
    // The path of "WK.txt" (empty when the data folder is unknown).
    QString settingsPath() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdDone_Click();
    void boxLeft(QObject* box);
    void selectOptions();

    zr::Owner& owner_;
    std::unique_ptr<Ui::frmWinKey> ui;
};
