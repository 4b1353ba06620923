// "BandPlan.txt" as the rig window loads it, and the rig mode each row's
// edges and middle ask for. At most 200 rows, all of the Extra class.
#include "rig/BandPlan.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QVector<zr::BandPlanRow> plan = zr::LoadRigBandPlan(zr::fuzz::bytes(data, size));
    if (plan.size() > zr::RigBandPlanCapacity)
        std::abort();
    for (const zr::BandPlanRow& row : plan) {
        if (row.LicenceClass != QLatin1String("E"))
            std::abort();
        for (float f : {row.LowerMHz, (row.LowerMHz + row.UpperMHz) / 2, row.UpperMHz}) {
            QString mode = QStringLiteral("CW");
            zr::BandPlanMode(plan, f, mode);
            zr::ModeFromSubBand(f, mode);
        }
    }
    return 0;
}
