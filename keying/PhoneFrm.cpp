#include "keying/PhoneFrm.h"

#include "app/Owner.h"

PhoneFrm::PhoneFrm(zr::Owner& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("PhoneFrm"));
}
