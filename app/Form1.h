#pragma once
// Hidden dispatcher: routes the rig and spotting windows' calls to the active logging window.

#include <QWidget>

namespace zr { class Owner; }

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(zr::Owner& owner, QWidget* parent = nullptr);

private:
    zr::Owner& owner_;
};
