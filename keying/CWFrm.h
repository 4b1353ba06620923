#pragma once
// CW keyer window.

#include <QDialog>

namespace zr { class Owner; }

class CWFrm : public QDialog {
    Q_OBJECT
public:
    explicit CWFrm(zr::Owner& owner, QWidget* parent = nullptr);

private:
    zr::Owner& owner_;
};
