#pragma once
// Keeps a picture of a window beside the test program, in "grabs/<name>.png",
// for a look by eye after the run. True when it was written.

#include <QString>

class QWidget;

namespace zr {

bool keepGrab(QWidget* window, const QString& name);

} // namespace zr
