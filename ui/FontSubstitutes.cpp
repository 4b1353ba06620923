#include "ui/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace zr {

void installFontSubstitutes()
{
    struct Twin {
        const char* family;
        const char* twin;
    };
    static const Twin twins[] = {
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"MS Serif", "Liberation Serif"},
    };
    for (const Twin& t : twins) {
        const QString family = QString::fromLatin1(t.family);
        const QString twin = QString::fromLatin1(t.twin);
        // Substitutes come into play only where the family itself is missing.
        if (!QFont::substitutes(family).contains(twin))
            QFont::insertSubstitution(family, twin);
    }
}

} // namespace zr
