#include "app/Owner.h"
#include "app/frmStationID.h"
#include "platform/RealPlatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZR State QSO Party"));
    QApplication::setApplicationVersion(QStringLiteral("1.6"));

    zr::RealPlatform real;
    zr::Owner owner(real.platform());
    owner.WorkDir = real.env.currentDir();
    owner.stationId()->show();
    return app.exec();
}
