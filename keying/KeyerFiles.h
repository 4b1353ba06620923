#pragma once
// Reporting faults of the keyers' settings files.

#include <QString>

class QWidget;
namespace zr {
struct Station;

// "Error reading <name>" with the reason, titled "Error opening file".
void reportSettingsReadFault(Station& station, QWidget* parent, const QString& name,
                             const QString& reason);
// "Unable to save <name>" with the reason, titled "File Error".
void reportSettingsWriteFault(Station& station, QWidget* parent, const QString& name,
                              const QString& reason);

} // namespace zr
