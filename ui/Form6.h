#pragma once
// Multiplier colour dialog.

#include <QDialog>

namespace zr { class Owner; }

class Form6 : public QDialog {
    Q_OBJECT
public:
    explicit Form6(zr::Owner& owner, QWidget* parent = nullptr);

private:
    zr::Owner& owner_;
};
