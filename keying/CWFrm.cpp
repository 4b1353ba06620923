#include "keying/CWFrm.h"

#include "app/Owner.h"

CWFrm::CWFrm(zr::Owner& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("CWFrm"));
}
