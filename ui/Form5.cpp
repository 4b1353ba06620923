#include "ui/Form5.h"

#include "app/Owner.h"

Form5::Form5(zr::Owner& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("Form5"));
}
