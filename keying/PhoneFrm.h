#pragma once
// Voice keyer window.

#include <QDialog>

namespace zr { class Owner; }

class PhoneFrm : public QDialog {
    Q_OBJECT
public:
    explicit PhoneFrm(zr::Owner& owner, QWidget* parent = nullptr);

private:
    zr::Owner& owner_;
};
