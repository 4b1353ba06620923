#include "app/LogoPicture.h"
#include "app/Owner.h"
#include "app/SystemClose.h"
#include "app/frmSplash.h"
#include "platform/RealPlatform.h"
#include "ui/ButtonKeys.h"
#include "ui/FontSubstitutes.h"
#include "ui/Notices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The logo's picture needs no window system: it is made while the
    // window system starts.
    std::future<QImage> logo = std::async(std::launch::async | std::launch::deferred, zr::logoPicture);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZR State QSO Party"));
    QApplication::setApplicationVersion(QStringLiteral("1.6"));
    zr::installFontSubstitutes();
    zr::installEnterPressesButtons();

    // Declared first, it outlives what may post to it.
    zr::Notices notices;
    zr::RealPlatform real;
    real.dialogs.setNoticeBoard(&notices);
    zr::Owner owner(real.platform());
    owner.logoPicture = std::move(logo);

    zr::SystemClose systemClose([&owner] { owner.closeForSystem(); });

    // The first window's load step is the start-up; it ends by showing the
    // station setup window and unloading itself.
    auto* splash = new frmSplash(owner);
    splash->Form_Load();
    return app.exec();
}
