/*
 * Copies the working log to an archive and back as unaltered bytes, reading the source completely
 * before anything is written. In both directions a copy of a file onto itself succeeds without a
 * write.
 */
#include "logging/ArchiveRestore.h"

#include "logging/LogWords.h"
#include "logstore/DataFolders.h"
#include "logstore/LogStore.h"
#include "logstore/Station.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace zr {

QString defaultArchivePath(const QString& dataDir, const QString& ownCall, const QDate& today)
{
    return QDir(dataDir + QStringLiteral("/BACKUP"))
        .filePath(FileSafeCall(ownCall) + today.toString(QStringLiteral("yyyy-MM-dd"))
                  + QStringLiteral(".log"));
}

// A canonical path resolves links and is empty for a file that does not exist, so a new target
// never counts as the same file.
static bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

FileResult archiveLogFile(const QString& logPath, const QString& target)
{
    QByteArray data;
    if (FileResult r = readWholeFile(logPath, data); !r)
        return r;
    if (sameFile(logPath, target))
        return {};
    return rewriteFile(target, data);
}

FileResult restoreLogFile(Station& station, const QString& source)
{
    const QString logPath = station.workFile(LogFileName);
    QByteArray data;
    if (FileResult r = readWholeFile(source, data); !r)
        return r;
    // The parsed records serve only as a check and are discarded; the bytes as read are what gets
    // stored.
    std::vector<LogRecord> records;
    if (!readLogRecords(data, records))
        return {false, QStringLiteral("%1 is not a log file that this program can read.")
                           .arg(QDir::toNativeSeparators(source))};
    if (sameFile(source, logPath))
        return {};
    const WriteFault replaced = ReplaceLogFile(station, data);
    return replaced ? FileResult{} : FileResult{false, faultWords(replaced)};
}

} // namespace zr
