#include "logstore/Station.h"

#include "logstore/LogWaits.h"
#include "logstore/PreferencesWriter.h"

#include <QDir>
#include <cstdlib>

namespace zr {

Station::Station(Platform p) : platform(p)
{
    exitProgram = [this](int code) {
        FinishPreferencesWrites(*this);
        // What was told on the way out is seen before the program goes.
        if (platform.dialogs)
            platform.dialogs->showWaitingMessages();
        std::_Exit(code);
    };
    sharedPrefs.dialogs = platform.dialogs;
}

Station::~Station()
{
    // While the station is whole: a failed write is reported through it.
    FinishPreferencesWrites(*this);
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
