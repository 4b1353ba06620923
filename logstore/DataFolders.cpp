/*
 * Builds the two-level folder tree for user data and turns a call sign into text for a file name.
 * ResolveUserDataDir picks the root folder, and makeTree then creates the outer folder before the
 * inner one, through EnsureDirectory. Failures reach the user through dialogs, not the caller, so
 * a returned path may name a folder that could not be made.
 */
#include "logstore/DataFolders.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace zr {

bool isFolderPresent(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool EnsureDirectory(const QString& path, std::uint8_t reportFlag, Dialogs* dialogs)
{
    if (path.isEmpty()) {
        if (dialogs)
            dialogs->unaskedMessage(nullptr, QStringLiteral("Invalid Path"),
                                    QStringLiteral("Unable to Create Directory"));
        return false;
    }
    if (isFolderPresent(path))
        return true;
    // mkdir makes one level only, so a missing parent fails here; the process umask narrows the
    // 0777.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    // errno is read before any other call can overwrite it.
    const QString description = QString::fromLocal8Bit(std::strerror(errno));
    if (reportFlag == 1 && dialogs)
        dialogs->unaskedMessage(nullptr, description + QStringLiteral("  ") + path,
                                QStringLiteral("Unable to create directory."));
    return false;
}

namespace {

QString join(const QString& a, const QString& b)
{
    // A root that ends in a slash gets no second one: "/" and "a" give "/a".
    return a.endsWith(QLatin1Char('/')) ? a + b : a + QLatin1Char('/') + b;
}

// Makes root/product and root/product/sub, reporting failures; returns
// root/product.
QString makeTree(const QString& root, const QString& product, const QString& sub,
                 Dialogs* dialogs)
{
    const QString base = join(root, product);
    if (!isFolderPresent(base))
        EnsureDirectory(base, 1, dialogs);
    const QString leaf = join(base, sub);
    if (!isFolderPresent(leaf))
        EnsureDirectory(leaf, 1, dialogs);
    return base;
}

} // namespace

// With neither a home nor an application-data path, base keeps the caller's value.
void ResolveUserDataDir(QString& base, const QString& product, const QString& sub,
                        const Platform& platform)
{
    Dialogs* dialogs = platform.dialogs;
    const QString documents = platform.env ? platform.env->documentsDir() : QString();
    if (!documents.isEmpty() && !isFolderPresent(documents))
        EnsureDirectory(documents, 0, dialogs);   // one silent attempt
    // Looked at again, since the silent attempt may have failed.
    if (isFolderPresent(documents)) {
        base = makeTree(documents, product, sub, dialogs);
        return;
    }
    // No documents folder: both trees are made, the one under the
    // application-data folder is used.
    const QString home = platform.env ? platform.env->homeDir() : QString();
    if (!home.isEmpty())
        base = makeTree(home, product, sub, dialogs);
    const QString appData = platform.env ? platform.env->appDataDir() : QString();
    if (!appData.isEmpty()) {
        // mkpath also creates missing parents, which EnsureDirectory would not.
        QDir().mkpath(appData);   // the desktop's data folder is made on first use
        base = makeTree(appData, product, sub, dialogs);
    }
}

QString FileSafeCall(const QString& call)
{
    QString run;
    for (const QChar c : call) {
        const ushort u = c.unicode();
        // The last test shuts out the characters between '9' and 'A', such as ':'. "K1ABC/P" gives
        // "K1ABC", while "k1abc" stops at once and gives "YourCall".
        if (u < '0' || u > 'Z' || (u > '9' && u < 'A'))
            break;
        run += c;
    }
    return run.isEmpty() ? QStringLiteral("YourCall") : run;
}

} // namespace zr
