/*
 * Tries a module's file in two fixed folders in turn and returns the first symbol that resolves,
 * or else the reasons gathered on the way.
 */
#include "platform/OwnModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace zr {

OwnModuleSymbol resolveOwnModule(const QString& name, const char* symbol)
{
    const QDir own(QCoreApplication::applicationDirPath());
    const QString places[] = {own.filePath(name),
                              QDir::cleanPath(own.filePath(QStringLiteral("../lib/zrqso/") + name))};
    QStringList faults;
    for (const QString& path : places) {
        if (!QFileInfo::exists(path))
            continue;
        // Destroying a QLibrary does not unload the file, so the returned pointer outlives this
        // local.
        QLibrary library(path);
        if (QFunctionPointer f = library.resolve(symbol))
            return {f, {}};
        faults << library.errorString();
    }
    // Absent files add no fault, so an empty list means neither place had one.
    if (faults.isEmpty())
        faults << QStringLiteral("%1 is neither in %2 nor in %3")
                      .arg(name, QDir::toNativeSeparators(own.path()),
                           QDir::toNativeSeparators(QFileInfo(places[1]).path()));
    return {nullptr, faults.join(QStringLiteral("; "))};
}

} // namespace zr
