/*
 * Turns what the rig reports into the band, mode and frequency texts the logging window should
 * take over. Nothing is remembered between calls: the caller passes the current band or mode, and
 * an empty text from the selecting functions means the window's choice stays. A band is first
 * looked up by frequency and then let through only if this window's menu offers it.
 */
#include "logging/RigBandRules.h"

#include "logging/SpotRules.h"

#include <cmath>

namespace zr {

namespace {

// Band edges widened by 0.0001 MHz on each side; the microwave rows are not
// widened. The ranges do not overlap.
constexpr RigBandRow RigBandTable[] = {
    {"160", 1.7999f, 2.0001f},
    {"80", 3.4999f, 4.0001f},
    {"40", 6.9999f, 7.3001f},
    {"20", 13.9999f, 14.3501f},
    {"15", 20.9999f, 21.4501f},
    {"10", 27.9999f, 29.7001f},
    {"6", 49.9999f, 54.0001f},
    {"2", 143.9999f, 148.0001f},
    {"222", 218.9999f, 225.0001f},
    {"432", 419.9999f, 450.0001f},
    {"902", 901.9999f, 928.0001f},
    {"1.3 G", 1239.9999f, 1300.0001f},
    {"2.3", 2300.0f, 2450.0f},
    {"3.3", 3300.0f, 3500.0f},
    {"5.6", 5650.0f, 5925.0f},
    {"10 G", 10000.0f, 10500.0f},
    {"30", 10.0999f, 10.1501f},
    {"17", 18.0679f, 18.1681f},
    {"12", 24.8899f, 24.9901f},
};

// Bands that both windows offer in their band menu.
constexpr const char* CommonBands[] = {"160", "80", "40", "20", "15", "10",
                                       "6", "2", "222", "432", "902", "1.3 G"};

} // namespace

QString rigBandText(float mhz)
{
    QString found;
    // Both bounds are exclusive, so exactly 2300.0 matches no row; a NaN fails every comparison
    // and leaves the text empty.
    for (const RigBandRow& row : RigBandTable)
        if (row.lower < mhz && mhz < row.upper)
            found = QLatin1String(row.text);
    return found;
}

QString rigBandToSelect(float mhz, const QString& currentBand, bool outOfState)
{
    const QString band = rigBandText(mhz);
    if (band.isEmpty() || band.compare(currentBand, Qt::CaseInsensitive) == 0)
        return QString();
    // 10.12 MHz finds the row "30", which is not in this list, so it selects nothing.
    for (const char* b : CommonBands)
        if (band == QLatin1String(b))
            return band;
    if (!outOfState && band == QLatin1String("10 G"))
        return band;
    return QString();
}

std::optional<QString> rigFrequencyText(float mhz)
{
    // Infinities are turned away here as well as NaN.
    if (!std::isfinite(mhz))
        return std::nullopt;
    return spots::threeDecimals(double(mhz));
}

QString rigModeToSelect(const QString& rigMode, const QString& currentMode)
{
    if (rigMode.isEmpty() || rigMode.compare(currentMode, Qt::CaseInsensitive) == 0)
        return QString();
    // The fixed upper-case spelling is returned, so a polled "ph" still selects "PH".
    if (rigMode.compare(QLatin1String("PH"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("PH");
    if (rigMode.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CW");
    return QString();
}

} // namespace zr
