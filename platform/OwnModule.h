#pragma once
// The program's own modules (the sound stack, the network side) are loaded
// by their file name from the program's own folder, else from the library
// folder of an installed copy (<prefix>/bin/zrqso, <prefix>/lib/zrqso/), and
// from nowhere else: a module found by a path from elsewhere could be
// anyone's. A module is never unloaded: what it made may live to the end.

#include <QFunctionPointer>
#include <QString>

namespace zr {

struct OwnModuleSymbol {
    QFunctionPointer symbol = nullptr;
    QString fault;   // why there is none: the loader's words, or where it was looked for
};

// Looks for the module file `name` and resolves `symbol` in it.
OwnModuleSymbol resolveOwnModule(const QString& name, const char* symbol);

} // namespace zr
