#pragma once
// The band plan: the Extra-class segments of "BandPlan.txt", the rig mode a
// tuned frequency asks for, and the fixed CW and phone sub-bands that can
// replace the mode read from the rig.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace zr {

struct BandPlanRow {
    QString Band;
    QString LicenceClass;
    QString Mode;
    float LowerMHz = 0;
    float UpperMHz = 0;
};

inline constexpr int RigBandPlanCapacity = 200;

// The "E" rows of the file's bytes, in file order, at most 200 (the first are
// kept). The first item (the date) is skipped; a record that does not read
// whole is dropped.
QVector<BandPlanRow> LoadRigBandPlan(const QByteArray& fileBytes);

// The rig mode for a frequency: "CW", "USB", "LSB" (phone on 80, 60 and 40 m)
// or the row's own mode text; empty on 160 m. With no row holding the
// frequency (both edges excluded) the mode is left as it came in.
void BandPlanMode(const QVector<BandPlanRow>& plan, float frequency, QString& mode);

// Replaces mode by the fixed sub-band the frequency lies in (both edges
// excluded); outside them the mode stays.
void ModeFromSubBand(float frequency, QString& mode);

} // namespace zr
