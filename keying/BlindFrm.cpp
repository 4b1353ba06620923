#include "keying/BlindFrm.h"

#include "app/Owner.h"

BlindFrm::BlindFrm(zr::Owner& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("BlindFrm"));
}
