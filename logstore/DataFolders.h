#pragma once
// The user's data folders: the maker's folder "Corvane Software" in the
// documents folder, holding this contest's data folder "Kerrowan" (with its
// "BACKUP" folder) and the "Shared" folder that the maker's programs use in
// common.
//
//   QString base;
//   ResolveUserDataDir(base, "Corvane Software", "Kerrowan", platform);
//   // base = <documents>/Corvane Software, and base/Kerrowan exists
//
// Folder faults are reported through the platform's dialogs and never stop
// the caller.

#include <QString>
#include <cstdint>

namespace zr {

class Dialogs;
struct Platform;

inline constexpr char ProductFolderName[] = "Corvane Software";
inline constexpr char DataFolderName[] = "Kerrowan";
inline constexpr char SharedFolderName[] = "Shared";
inline constexpr char BackupFolderName[] = "BACKUP";

// Whether the path names a folder (a link to a folder counts).
bool isFolderPresent(const QString& path);

// Creates the folder at path (the last level only) unless it is there. With
// reportFlag 1 a failure shows its description, two blanks and the path,
// titled "Unable to create directory."; otherwise a failure is silent. An
// empty path always shows "Invalid Path". Returns whether the folder exists
// afterwards.
bool EnsureDirectory(const QString& path, std::uint8_t reportFlag, Dialogs* dialogs);

// Finds or creates <documents>/product and, inside it, sub; base becomes the
// full path of the product folder. When the documents folder is missing, one
// silent attempt creates it; when that fails, the folders are made under the
// home folder and under the application-data folder, and base is the latter.
void ResolveUserDataDir(QString& base, const QString& product, const QString& sub,
                        const Platform& platform);

// The leading run of "0".."9" and "A".."Z" of a call sign, or "YourCall" when
// that run is empty: text that is safe in a file name.
QString FileSafeCall(const QString& call);

} // namespace zr
