#pragma once
// WinKey keyer window.

#include <QDialog>

namespace zr { class Owner; }

class frmWinKey : public QDialog {
    Q_OBJECT
public:
    explicit frmWinKey(zr::Owner& owner, QWidget* parent = nullptr);

private:
    zr::Owner& owner_;
};
