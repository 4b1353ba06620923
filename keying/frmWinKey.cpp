#include "keying/frmWinKey.h"

#include "app/Owner.h"

frmWinKey::frmWinKey(zr::Owner& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("frmWinKey"));
}
