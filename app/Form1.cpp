#include "app/Form1.h"

#include "app/Owner.h"

Form1::Form1(zr::Owner& owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    setObjectName(QStringLiteral("Form1"));
}
