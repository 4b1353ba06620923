#include "tests/support/Grabs.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace zr {

bool keepGrab(QWidget* window, const QString& name)
{
    // The tests make their station folder current, so the place is absolute.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/grabs");
    return QDir().mkpath(dir) && window->grab().save(QStringLiteral("%1/%2.png").arg(dir, name));
}

} // namespace zr
