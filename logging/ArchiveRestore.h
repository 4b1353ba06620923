#pragma once
// Archive and restore of the working log: whole-file copies between
// "log.txt" and the archive files (by default dated files in the data
// folder's "BACKUP" folder, beside the automatic backups).

#include "logstore/SafeFile.h"

#include <QDate>
#include <QString>

namespace zr {

struct Station;

inline const QString LogFileFilter = QStringLiteral("Log Files (*.log)");

// The proposed archive file: <dataDir>/BACKUP/<file-safe call><yyyy-mm-dd>.log,
// the call's usable leading part followed directly by the date.
QString defaultArchivePath(const QString& dataDir, const QString& ownCall, const QDate& today);

// Copies the working log to target, replacing a file of that name through a
// temporary file, so a failure leaves the old target whole.
FileResult archiveLogFile(const QString& logPath, const QString& target);

// Replaces the station's working log ("log.txt") with the archive or backup
// at source. The source is read and checked as a log first: a file that is
// not a log this program can read is refused and the working log is not
// touched. The replacement is the log store's ReplaceLogFile: through a
// temporary file, under the station folder's lock (refused at once while
// another copy holds it); choosing the working log itself leaves it as it
// is.
FileResult restoreLogFile(Station& station, const QString& source);

} // namespace zr
