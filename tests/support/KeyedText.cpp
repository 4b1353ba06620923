/*
 * Works back from recorded line changes to text in two passes. keyDowns pairs one line's changes
 * into intervals, and decodeKeyDowns rounds their lengths and gaps to whole units and finds each
 * character by its string of elements. Both rely on the changes being in time order.
 */
#include "tests/support/KeyedText.h"

#include "keying/MorseTiming.h"

#include <cmath>

namespace zr {

QVector<KeyDown> keyDowns(const QVector<KeyLineChange>& changes, KeyLineId line)
{
    QVector<KeyDown> downs;
    bool down = false;
    for (const KeyLineChange& ch : changes) {
        if (ch.line != line)
            continue;
        const bool d = line == KeyLineId::Printer ? (ch.value & 1) != 0 : ch.value == 1;
        // Only a change of level counts, so a repeated down does not restart an interval. One
        // still open at the end keeps upNs equal to downNs.
        if (d && !down)
            downs.append({ch.ns, ch.ns});
        else if (!d && down)
            downs.last().upNs = ch.ns;
        down = d;
    }
    return downs;
}

QString decodeKeyDowns(const QVector<KeyDown>& downs, double unitMs)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/=[];\\");
    auto units = [unitMs](std::int64_t ns) { return static_cast<int>(std::lround(ns / 1e6 / unitMs)); };
    QString text, elements;
    auto endCharacter = [&] {
        if (elements.isEmpty())
            return;
        QChar found = QLatin1Char('*');
        for (QChar c : alphabet)
            if (cwElements(c) == elements + QStringLiteral("00"))
                found = c;
        text += found;
        elements.clear();
    };
    for (int i = 0; i < downs.size(); ++i) {
        // At 60 ms a unit, a key-down of 180 ms adds "1110". The lookup appends two more zeros to
        // match the three-unit gap.
        elements += QString(units(downs[i].upNs - downs[i].downNs), QLatin1Char('1')) + QLatin1Char('0');
        if (i + 1 == downs.size())
            break;
        const int gap = units(downs[i + 1].downNs - downs[i].upNs);
        if (gap >= 3)
            endCharacter();
        if (gap >= 7)
            text += QLatin1Char(' ');
    }
    endCharacter();
    return text;
}

} // namespace zr
