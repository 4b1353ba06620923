#pragma once
// Help page.

#include <QDialog>

namespace zr { class Owner; }

class Form5 : public QDialog {
    Q_OBJECT
public:
    explicit Form5(zr::Owner& owner, QWidget* parent = nullptr);

private:
    zr::Owner& owner_;
};
