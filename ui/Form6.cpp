#include "ui/Form6.h"

#include "app/Owner.h"

Form6::Form6(zr::Owner& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("Form6"));
}
