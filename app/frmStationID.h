#pragma once
// Station setup window.

#include <QDialog>

namespace zr { class Owner; }

class frmStationID : public QDialog {
    Q_OBJECT
public:
    explicit frmStationID(zr::Owner& owner, QWidget* parent = nullptr);

private:
    zr::Owner& owner_;
};
