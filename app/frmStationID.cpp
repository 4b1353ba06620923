#include "app/frmStationID.h"

#include "app/Owner.h"

frmStationID::frmStationID(zr::Owner& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("frmStationID"));
    setWindowTitle(QStringLiteral(" Setup Information"));
}
