#pragma once
// "SharedUserPreferences.xml" in the shared folder: the operator's station
// data published for the maker's other programs. The file is a declaration
// line and then one element a line, <KEY>value</KEY>, CR LF line ends and a
// final CR LF, Latin-1 bytes, no root element and no escaping. Elements that
// other programs wrote stay in place; a key set for the first time is added
// as a new line: the last one, or, in a file that has a root element (one
// element holding all others), the last one inside it, so that a file that
// was well-formed XML stays so.
//
//   owner.sharedPrefs.LoadSharedPreferences(owner.SharedDir + "/SharedUserPreferences.xml");
//   owner.sharedPrefs.SetSharedPreference("OWN_CALL", "K1ABC", 0);   // memory only
//   owner.sharedPrefs.SetSharedPreference("OWN_ARRL_SECTION", "ZR", 1);   // and saved
//
// Read and write failures are shown through dialogs and returned; nothing
// else depends on the file. Whatever lines other programs keep in it (a root
// element, an element with attributes, one over several lines) are kept as
// they stand; the program's keys are found and set as described at
// SetSharedPreference. Only a file that cannot be read safely, one that is
// not text or is larger than SharedPrefsMaxBytes, is not the program's to
// change: it is reported once, when loaded, never written over, and the run
// goes on without it. The file is read at most once when loaded and written once per save,
// whatever its size.

#include "logstore/SafeFile.h"

#include <QString>
#include <cstdint>

namespace zr {

class Dialogs;

inline constexpr char SharedPrefsFileName[] = "SharedUserPreferences.xml";
// A preferences file holds some dozens of short lines; one beyond this is not
// read at all.
inline constexpr qint64 SharedPrefsMaxBytes = 1024 * 1024;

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
    // How often the file was read and written, each time whole.
    int fileReads() const { return reads_; }
    int fileWrites() const { return writes_; }

    // Reads the file at path, or starts a new document (the declaration
    // alone) when there is none or it cannot be used. Only a final line end
    // is dropped, so a file without one keeps all its text.
    FileResult LoadSharedPreferences(const QString& path);
    // Writes the text and a final CR LF to path, through a safe rewrite. A
    // file that existed but could not be read or used is never replaced
    // (and, reported when it was loaded, not reported again).
    FileResult SaveSharedPreferences(const QString& path);
    // Sets the first <KEY> element (the key is upper-cased, the tag matched
    // exactly, so <KEY attr="..."> is another program's) or adds a new one
    // as withElement does; saveFlag 1 saves the file afterwards.
    FileResult SetSharedPreference(const QString& key, const QString& value,
                                   std::uint8_t saveFlag);

    // The nine keys of the setup window, the last one saving the file.
    FileResult SetStationPreferences(const SharedStationValues& v);

    // The text with one element set, as SetSharedPreference changes it: the
    // value runs from the opening tag to the first closing tag after it, on
    // later lines too, unless another element stands between them; an
    // opening tag without its closing tag gets one at its line's end. A new
    // element is a line of its own: just before the closing tag of the
    // root element when the text has one (that tag then starts its line),
    // else the last line.
    static QString withElement(const QString& text, const QString& key, const QString& value);
    // Why a file's bytes cannot be used as the preferences text (empty when
    // they can): control characters other than tabs and line ends, which no
    // text file holds.
    static QString unusableReason(QByteArrayView bytes);

private:
    FileResult fail(const QString& message, const QString& error);
    QString text_ = declaration();
    QString path_;
    // Why the file at path_, which exists, is never written over (it could
    // not be read or used); empty when it may be.
    QString leftAlone_;
    int reads_ = 0;
    int writes_ = 0;
};

} // namespace zr
