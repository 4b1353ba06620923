#include "logstore/Station.h"

#include <QDir>
#include <cstdlib>

namespace zr {

Station::Station(Platform p) : platform(p)
{
    exitProgram = [](int code) { std::_Exit(code); };
    sharedPrefs.dialogs = platform.dialogs;
}

QString Station::workFile(const QString& name) const
{
    return WorkDir.isEmpty() ? name : QDir(WorkDir).filePath(name);
}

void Station::makeWorkDirCurrent()
{
    if (!WorkDir.isEmpty() && platform.env)
        platform.env->setCurrentDir(WorkDir);
}

} // namespace zr
