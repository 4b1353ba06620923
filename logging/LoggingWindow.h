#pragma once
// The logging window: one design in two variants, in-state and out-of-state.

#include <QMainWindow>

namespace zr { class Owner; }

class LoggingWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Variant { InState, OutOfState };
    LoggingWindow(zr::Owner& owner, Variant variant, QWidget* parent = nullptr);

    Variant variant() const { return variant_; }

protected:
    zr::Owner& owner_;

private:
    Variant variant_;
};

class Infrm : public LoggingWindow {
    Q_OBJECT
public:
    explicit Infrm(zr::Owner& owner, QWidget* parent = nullptr);
};

class Outfrm : public LoggingWindow {
    Q_OBJECT
public:
    explicit Outfrm(zr::Owner& owner, QWidget* parent = nullptr);
};
