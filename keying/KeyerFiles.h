#pragma once
// Reporting faults of the keyers' settings files.

#include <QString>

class QWidget;
namespace zr {
class Owner;

// "Error reading <name>" with the reason, titled "Error opening file".
void reportSettingsReadFault(Owner& owner, QWidget* parent, const QString& name,
                             const QString& reason);
// "Unable to save <name>" with the reason, titled "File Error".
void reportSettingsWriteFault(Owner& owner, QWidget* parent, const QString& name,
                              const QString& reason);

} // namespace zr
