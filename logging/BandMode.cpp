/*
 * Answers questions about bands and modes from constant tables, holding no changing state. Text is
 * matched without regard to letter case, and a text that is not found gives -1 or an empty string.
 */
#include "logging/BandMode.h"

namespace zr {

namespace {

// The position here is the index bandItemIndex returns, so "2.3 G" is 12. The band texts must
// agree with those in kLabelRing.
constexpr std::array<BandItem, BandItemCount> kBands = {{
    {"160", "mnuBand160Ch", "mnuBand160Ch", false},
    {"80", "mnuBand80Ch", "mnuBand80Ch", true},
    {"40", "mnuBand40Ch", "mnuBand40Ch", true},
    {"20", "mnuBand20Ch", "mnuBand20Ch", true},
    {"15", "mnuBand15Ch", "mnuBand15Ch", true},
    {"10", "mnuBand10Ch", "mnuBand10Ch", true},
    {"6", "mnuBand6Ch", "mnuBand6Ch", true},
    {"2", "mnuBand2Ch", "mnuBand2", true},
    {"222", "mnuBand222ch", "mnuBand222ch", false},
    {"432", "mnuBand432ch", "mnuBand432ch", false},
    {"902", "mnuBand902ch", "mnuBand902ch", false},
    {"1.3 G", "mnuBand13Gch", "mnuBand13Gch", false},
    {"2.3 G", "mnuBand23Gch", nullptr, false},
    {"3.5 G", "mnuBand35Gch", nullptr, false},
    {"5.8 G", "mnuBand58Gch", nullptr, false},
    {"10 G", "mnuBand10Gch", nullptr, false},
}};

constexpr std::array<ModeItem, ModeItemCount> kModes = {{
    {"CW", "mnu160", "&CW", "&CW", true},
    {"PH", "mnuSSB", "&PH", "&PH", true},
    {"DG", "mnuDigital", "&DG", "&Digital", false},
}};

struct Step { const char* from; const char* to; };
// Each pair is one click. From "222" five clicks pass "432", "902", "1.3 G" and "160" to reach
// "80"; after that "2" leads back to "80", so the first five are not met again.
constexpr Step kLabelRing[] = {
    {"160", "80"}, {"80", "40"}, {"40", "20"}, {"20", "15"}, {"15", "10"}, {"10", "6"},
    {"6", "2"}, {"2", "80"}, {"222", "432"}, {"432", "902"}, {"902", "1.3 G"}, {"1.3 G", "160"},
};

} // namespace

const std::array<BandItem, BandItemCount>& bandItems() { return kBands; }
const std::array<ModeItem, ModeItemCount>& modeItems() { return kModes; }

int bandItemIndex(const QString& band)
{
    for (int i = 0; i < BandItemCount; ++i)
        if (band.compare(QLatin1String(kBands[i].band), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int modeItemIndex(const QString& mode)
{
    for (int i = 0; i < ModeItemCount; ++i)
        if (mode.compare(QLatin1String(kModes[i].mode), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString bandAfterLabelClick(const QString& currentBand)
{
    for (const Step& s : kLabelRing)
        if (currentBand.compare(QLatin1String(s.from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.to);
    return QString();
}

// An empty or unknown mode also gives CW.
QString modeAfterLabelClick(const QString& currentMode)
{
    return currentMode.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0 ? QStringLiteral("PH")
                                                                               : QStringLiteral("CW");
}

// PH allows two characters, as in 59; CW, DG and any other text allow three, as in 599.
int reportMaxLength(const QString& mode)
{
    return mode.compare(QLatin1String("PH"), Qt::CaseInsensitive) == 0 ? 2 : 3;
}

} // namespace zr
