/*
 * Turns a tuned frequency into a mode, either from rows read out of the band plan file or from a
 * built-in table. LoadRigBandPlan builds the list that BandPlanMode searches, while
 * ModeFromSubBand needs no file. Both lookups stop at the first segment holding the frequency and
 * touch the caller's text only on a match.
 */
#include "rig/BandPlan.h"

#include "logstore/SeqFile.h"

namespace zr {

namespace {

struct SubBand {
    float lower;
    float upper;
    const char* mode;
};

constexpr SubBand kSubBands[] = {
    {3.5f, 3.6f, "CW"},       {3.6f, 4.0f, "PH"},       {7.0f, 7.125f, "CW"},
    {7.125f, 7.3f, "PH"},     {10.1f, 10.15f, "CW"},    {14.0f, 14.15f, "CW"},
    {14.15f, 14.35f, "PH"},   {18.068f, 18.11f, "CW"},  {18.11f, 18.168f, "PH"},
    {21.0f, 21.2f, "CW"},     {21.2f, 21.45f, "PH"},    {24.89f, 24.93f, "CW"},
    {24.93f, 24.99f, "PH"},   {28.0f, 28.3f, "CW"},     {28.3f, 29.7f, "PH"},
    {50.0f, 50.1f, "CW"},     {50.1f, 54.0f, "PH"},     {144.0f, 144.1f, "CW"},
    {144.1f, 148.0f, "PH"},
};

// A quoted item does not count as a number, even if its text would convert.
std::optional<float> number(SeqReader& in)
{
    const auto item = in.next();
    if (!item || item->quoted)
        return std::nullopt;
    bool ok = false;
    const float v = item->text.trimmed().toFloat(&ok);
    return ok ? std::optional<float>(v) : std::nullopt;
}

} // namespace

QVector<BandPlanRow> LoadRigBandPlan(const QByteArray& fileBytes)
{
    QVector<BandPlanRow> plan;
    SeqReader in(fileBytes);
    if (!in.next())
        return plan;
    while (!in.atEnd()) {
        BandPlanRow row;
        // All five items are read before any is checked, so a bad value costs only its own record
        // and the next pass starts on the following one.
        const auto band = in.text();
        const auto licence = in.text();
        const auto mode = in.text();
        const auto lower = number(in);
        const auto upper = number(in);
        if (!band || !licence || !mode || !lower || !upper)
            continue;   // not whole: dropped
        if (*licence != QLatin1String("E") || plan.size() >= RigBandPlanCapacity)
            continue;
        plan.append({*band, *licence, *mode, *lower, *upper});
    }
    return plan;
}

void BandPlanMode(const QVector<BandPlanRow>& plan, float frequency, QString& mode)
{
    for (const BandPlanRow& row : plan) {
        if (!(row.LowerMHz < frequency && frequency < row.UpperMHz))
            continue;
        // Tested before the row's mode, so CW and phone rows on 160 clear the text alike.
        if (row.Band == QLatin1String("160")) {
            mode.clear();
        } else if (row.Mode == QLatin1String("PH")) {
            const bool lower = row.Band == QLatin1String("80") || row.Band == QLatin1String("60")
                || row.Band == QLatin1String("40");
            mode = lower ? QStringLiteral("LSB") : QStringLiteral("USB");
        } else {
            mode = row.Mode;
        }
        return;
    }
}

void ModeFromSubBand(float frequency, QString& mode)
{
    // A shared edge belongs to neither neighbour: 14.15f lies in neither the CW nor the phone part
    // of that band, so the mode stays.
    for (const SubBand& s : kSubBands)
        if (s.lower < frequency && frequency < s.upper) {
            mode = QString::fromLatin1(s.mode);
            return;
        }
}

} // namespace zr
