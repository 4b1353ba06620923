#pragma once
// Voice navigation window.

#include <QDialog>

namespace zr { class Owner; }

class BlindFrm : public QDialog {
    Q_OBJECT
public:
    explicit BlindFrm(zr::Owner& owner, QWidget* parent = nullptr);

private:
    zr::Owner& owner_;
};
