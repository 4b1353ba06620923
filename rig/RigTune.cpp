/*
 * Holds the tune panel's arithmetic and text rules as functions without state. A box's text
 * becomes a number through tuneNumber, is moved by tuneStep or scanNext, and goes back through
 * steppedText or scanText.
 */
#include "rig/RigTune.h"

#include "ui/KeyFilters.h"

#include <cmath>

namespace zr {

double tuneStep(int index)
{
    if (index < 0 || index > 9)
        return 0;
    // Indexes 4 and 5 share TuneSteps[2], giving 0.005 and -0.005.
    const double step = TuneSteps[std::size_t(index / 2)];
    return index % 2 == 0 ? step : -step;
}

bool tuneBoxKeyPasses(int KeyAscii)
{
    return KeyAscii == KeyBackspace || (KeyAscii >= 46 && KeyAscii <= 57);
}

bool tuneNumber(const QString& text, double& mhz)
{
    if (!isNumericText(text))
        return false;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    // Written only on success, so a refused text leaves the caller's value alone.
    mhz = value;
    return true;
}

namespace {

// Fixed-point text with trailing zeros (and a bare trailing point) dropped.
QString dropTrailingZeros(QString text)
{
    // Without a point the zeros at the end belong to the whole number and must stay.
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString steppedText(double mhz)
{
    if (mhz == 0 || !std::isfinite(mhz))
        return QStringLiteral("0");
    const int magnitude = int(std::floor(std::log10(std::fabs(mhz))));
    // Decimals that make 15 significant digits: 14.025 has magnitude 1 and gets 13, 0.475 has
    // magnitude -1 and gets 15.
    const int decimals = std::max(0, 14 - magnitude);
    // Round to 15 significant digits first, then write them out in full.
    const QString rounded = QString::number(mhz, 'g', 15);
    const double value = rounded.toDouble();
    QString text = dropTrailingZeros(QString::number(value, 'f', decimals));
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString scanText(double mhz)
{
    QString text = QString::number(mhz, 'f', 5);
    // The five decimals guarantee a point, which stops this loop: 54.00000 ends as "54.".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    if (negative && text != QLatin1String("."))
        text.prepend(QLatin1Char('-'));
    return text;
}

double scanNext(double f, double step, double from, double to)
{
    f += step;
    // A sum equal to the upper limit is kept. Beyond it the scan restarts exactly at the lower
    // limit, without carrying the excess over.
    return f > to ? from : f;
}

} // namespace zr
