/*
 * Keeps the worked countries of each band twice, as spelled in an ordered list and case-folded in
 * a set, with add and clear changing both together so that the set alone can decide whether a
 * typed country is new.
 */
#include "logging/DxLists.h"

namespace zr {

namespace {
constexpr std::array<const char*, DxBandCount> kDxBands = {"160", "80", "40", "20", "15", "10", "6"};
// A static object, because list() returns a reference that must stay valid for a band out of
// range.
const QStringList kEmpty;
} // namespace

QString dxBandText(int index)
{
    return (index >= 0 && index < DxBandCount) ? QString::fromLatin1(kDxBands[index]) : QString();
}

int dxBandIndex(const QString& band)
{
    for (int i = 0; i < DxBandCount; ++i)
        if (band.compare(QLatin1String(kDxBands[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void BandDxLists::clear()
{
    for (auto& l : lists_)
        l.clear();
    for (auto& k : keys_)
        k.clear();
}

int BandDxLists::count(int band) const
{
    return (band >= 0 && band < DxBandCount) ? int(lists_[band].size()) : 0;
}

const QStringList& BandDxLists::list(int band) const
{
    return (band >= 0 && band < DxBandCount) ? lists_[band] : kEmpty;
}

bool BandDxLists::contains(int band, const QString& country) const
{
    return band >= 0 && band < DxBandCount && keys_[band].contains(country.toCaseFolded());
}

bool BandDxLists::add(int band, const QString& country)
{
    if (band < 0 || band >= DxBandCount || lists_[band].size() >= BandDxCapacity)
        return false;
    // contains() folds its argument the same way, so "FRANCE" is refused once "France" is listed.
    const QString key = country.toCaseFolded();
    if (keys_[band].contains(key))
        return false;
    keys_[band].insert(key);
    lists_[band].append(country);
    return true;
}

bool dxNewIndicatorShown(const QString& text, const QString& currentBand, const BandDxLists& lists)
{
    if (text.size() <= 2)
        return false;
    for (const char* never : {"Not Found", "Hawaii", "Alaska", "Canada", "USA"})
        if (text.compare(QLatin1String(never), Qt::CaseInsensitive) == 0)
            return false;
    const int band = dxBandIndex(currentBand);
    // The index is tested first: band "12" gives -1 and shows the label without a lookup.
    return band < 0 || !lists.contains(band, text);
}

} // namespace zr
