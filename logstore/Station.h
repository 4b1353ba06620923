#pragma once
// The run's shared data: the machine's seams, the folders, the log, the
// preferences, the reference tables and the shared XML preferences. The log
// store, preference and table operations and the window helpers take this,
// never the object that creates the windows.

#include "logstore/LogStoreData.h"
#include "logstore/LogTell.h"
#include "logstore/Preferences.h"
#include "logstore/RefTables.h"
#include "logstore/SharedPrefsXml.h"
#include "platform/Platform.h"

#include <QString>
#include <functional>
#include <memory>

namespace zr {

class LogWaits;
class PreferencesWriter;

struct Station {
    explicit Station(Platform p);
    // Waits for the preferences still being written, and reports a write
    // that failed.
    ~Station();

    Platform platform;

    // Folders and start-up values.
    QString WorkDir;        // the current folder at start-up; bare file names live here
    QString WorkDrive;      // empty on this system
    QString DataDir;        // <documents>/Corvane Software/Kerrowan
    QString SharedDir;      // <documents>/Corvane Software/Shared
    QString AppVersion = QStringLiteral("1.6");

    LogStore log;
    // What the log store tells the operator is worded and shown by this
    // (logging/LogWords.h); set by whoever makes the station.
    std::unique_ptr<LogTell> tell;
    Preferences prefs;
    CountyTable counties;
    PrefixTable prefixes;
    StateRefTable states;
    SharedPrefsXml sharedPrefs;   // "SharedUserPreferences.xml", loaded at start-up

    // A bare file name in the working folder.
    QString workFile(const QString& name) const;
    // Makes the working folder current again (before file operations).
    void makeWorkDirCurrent();

    // Ends the program at once, running no window's unload step. The real
    // program exits once the preferences asked for are on the disk (or
    // their failure is reported); tests replace it to record the call.
    std::function<void(int)> exitProgram;

    // Writes "QSOpref.txt" off the caller's thread (SavePreferencesSoon);
    // made with the first such write.
    std::unique_ptr<PreferencesWriter> preferencesWriter;

    // What waits for the station folder's lock (logWaits(); LogWaits.h);
    // made with the first wait.
    std::unique_ptr<LogWaits> lockWaits;
};

} // namespace zr
