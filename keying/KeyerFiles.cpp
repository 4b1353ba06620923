/*
 * Tells the operator that a settings file could not be read or written, through the dialogs of the
 * station's platform.
 */
#include "keying/KeyerFiles.h"

#include "logstore/Station.h"

namespace zr {

void reportSettingsReadFault(Station& station, QWidget* parent, const QString& name,
                             const QString& reason)
{
    if (!station.platform.dialogs)
        return;
    // Both texts go into one arg call, so a percent marker inside the file name is not taken for
    // the place of the reason.
    station.platform.dialogs->unaskedMessage(
        parent,
        QStringLiteral("Error reading %1: %2\nThe settings not read keep their defaults.")
            .arg(name, reason),
        QStringLiteral("Error opening file"), MsgButtons::Ok, MsgIcon::Warning);
}

void reportSettingsWriteFault(Station& station, QWidget* parent, const QString& name,
                              const QString& reason)
{
    if (!station.platform.dialogs)
        return;
    station.platform.dialogs->unaskedMessage(
        parent,
        QStringLiteral("Unable to save %1: %2\nThe settings stay in use until the program ends.")
            .arg(name, reason),
        QStringLiteral("File Error"), MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace zr
