#pragma once
// "SharedUserPreferences.xml" in the shared folder: the operator's station
// data published for the maker's other programs. The file is a declaration
// line and then one element a line, <KEY>value</KEY>, CR LF line ends and a
// final CR LF, Latin-1 bytes, no root element and no escaping. Elements that
// other programs wrote stay in place; a key set for the first time is added
// as a new last line.
//
//   owner.sharedPrefs.LoadSharedPreferences(owner.SharedDir + "/SharedUserPreferences.xml");
//   owner.sharedPrefs.SetSharedPreference("OWN_CALL", "K1ABC", 0);   // memory only
//   owner.sharedPrefs.SetSharedPreference("OWN_ARRL_SECTION", "ZR", 1);   // and saved
//
// Read and write failures are shown through dialogs and returned; nothing
// else depends on the file.

#include "logstore/SafeFile.h"

#include <QString>
#include <cstdint>

namespace zr {

class Dialogs;

inline constexpr char SharedPrefsFileName[] = "SharedUserPreferences.xml";

// The station data the setup window publishes, in the order it is set.
struct SharedStationValues {
    QString call, spc, utc, county, country, longitude, latitude, continent, arrlSection;
};

class SharedPrefsXml {
public:
    static QString declaration();   // <?xml version="1.0" encoding="UTF-8" ?>

    Dialogs* dialogs = nullptr;     // where failures are reported

    // The whole text held in memory, without the file's final line end.
    const QString& text() const { return text_; }
    // The path of the last load or save.
    const QString& path() const { return path_; }

    // Reads the file at path, or starts a new document (the declaration
    // alone) when there is none. Only a final line end is dropped, so a file
    // without one keeps all its text.
    FileResult LoadSharedPreferences(const QString& path);
    // Writes the text and a final CR LF to path, through a safe rewrite. A
    // file that existed but could not be read is never replaced.
    FileResult SaveSharedPreferences(const QString& path);
    // Sets the first <KEY> element (the key is upper-cased) or appends a new
    // one; saveFlag 1 saves the file afterwards.
    FileResult SetSharedPreference(const QString& key, const QString& value,
                                   std::uint8_t saveFlag);

    // The nine keys of the setup window, the last one saving the file.
    FileResult SetStationPreferences(const SharedStationValues& v);

    // The text with one element set, as SetSharedPreference changes it.
    static QString withElement(const QString& text, const QString& key, const QString& value);

private:
    FileResult fail(const QString& message, const QString& error);
    QString text_ = declaration();
    QString path_;
    bool unreadable_ = false;   // the file at path_ exists but could not be read
};

} // namespace zr
