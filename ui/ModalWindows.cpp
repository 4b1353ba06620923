/*
 * Asks the active modal widget to close; true comes back even if it refuses.
 */
#include "ui/ModalWindows.h"

#include <QApplication>
#include <QWidget>

namespace zr {

bool closeInnermostModalWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    modal->close();
    return true;
}

} // namespace zr
