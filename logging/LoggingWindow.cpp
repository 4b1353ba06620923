#include "logging/LoggingWindow.h"

#include "app/Owner.h"

LoggingWindow::LoggingWindow(zr::Owner& owner, Variant variant, QWidget* parent)
    : QMainWindow(parent), owner_(owner), variant_(variant)
{
}

Infrm::Infrm(zr::Owner& owner, QWidget* parent) : LoggingWindow(owner, Variant::InState, parent)
{
    setObjectName(QStringLiteral("Infrm"));
}

Outfrm::Outfrm(zr::Owner& owner, QWidget* parent) : LoggingWindow(owner, Variant::OutOfState, parent)
{
    setObjectName(QStringLiteral("Outfrm"));
}
