#pragma once
// The DX countries an in-state station has worked: one list per band for the
// seven bands 160 to 6 m, in the order first worked, which decides whether a
// country being entered is new on the current band ("New").

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace zr {

inline constexpr int DxBandCount = 7;
inline constexpr int BandDxCapacity = 1000;

// The band text of DX list i (0..6): "160", "80", "40", "20", "15", "10", "6".
QString dxBandText(int index);
// The DX list of a band (letter case ignored), or -1 for any other band.
int dxBandIndex(const QString& band);

// A DX record is one whose state entry holds a country name rather than a
// two-letter code: anything longer than 2 characters.
inline bool isDxEntry(const QString& spc) { return spc.size() > 2; }

class BandDxLists {
public:
    void clear();
    int count(int band) const;
    const QStringList& list(int band) const;
    // Whether the band's list holds the country (letter case ignored).
    bool contains(int band, const QString& country) const;
    // Adds the country to the band's list unless it is there or the list is
    // full; true when it was added.
    bool add(int band, const QString& country);

private:
    std::array<QStringList, DxBandCount> lists_;
    std::array<QSet<QString>, DxBandCount> keys_;
};

// Whether the "New" label shows for the text of the state box: hidden for a
// section code, "Not Found" and the North American names, otherwise shown
// unless the current band's list already holds the country (always shown on
// a band without a list).
bool dxNewIndicatorShown(const QString& stateBoxText, const QString& currentBand,
                         const BandDxLists& lists);

} // namespace zr
