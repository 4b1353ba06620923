#include "app/StationIdRules.h"

#include "logstore/SeqFile.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace zr {

std::optional<float> setupBoxNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(v);
}

QString shortNumberText(float v)
{
    return QString::fromLatin1(SeqWriter::formatSingle(v));
}

} // namespace zr
