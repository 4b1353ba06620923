/*
 * Turns setup box text into a float and a float back into text.
 */
#include "app/StationIdRules.h"

#include "logstore/SeqFile.h"
#include "ui/KeyFilters.h"

#include <cmath>
#include <limits>

namespace zr {

std::optional<float> setupBoxNumber(const QString& text)
{
    if (!isNumericText(text))
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Checked as a double before narrowing: 1e39 is finite there but above float's largest value,
    // about 3.4e38.
    if (!ok || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(v);
}

QString shortNumberText(float v)
{
    return QString::fromLatin1(SeqWriter::formatSingle(v));
}

} // namespace zr
