#pragma once
// Bytes written to a rig as a test shows them: printable text as is (a
// carriage return as "\r"), anything else as hex pairs with blanks.

#include <QByteArray>
#include <QString>

namespace zr {

inline QString shownBytes(const QByteArray& bytes)
{
    QString text;
    for (char c : bytes) {
        if (c == '\r')
            text += QStringLiteral("\\r");
        else if (c >= 0x20 && c < 0x7F)
            text += QLatin1Char(c);
        else
            return QString::fromLatin1(bytes.toHex(' ').toUpper());
    }
    return text;
}

} // namespace zr
