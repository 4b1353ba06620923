// "BandPlan.txt" as the rig window loads it, and the rig mode each row's
// edges and middle ask for: at most 200 rows, all of the Extra class. Then
// as the privileges chart reads it: at most 200 rows, and each class laid
// out at 1024 x 768 with at most 20 bars, every rectangle finite.
#include "rig/BandPlan.h"
#include "rig/BandPlanChart.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>

namespace {

bool finite(const zr::ChartRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.width)
        && std::isfinite(r.height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = zr::fuzz::bytes(data, size);
    const QVector<zr::BandPlanRow> plan = zr::LoadRigBandPlan(bytes);
    zr::fuzz::check(plan.size() <= zr::RigBandPlanCapacity);
    for (const zr::BandPlanRow& row : plan) {
        zr::fuzz::check(row.LicenceClass == QLatin1String("E"));
        for (float f : {row.LowerMHz, (row.LowerMHz + row.UpperMHz) / 2, row.UpperMHz}) {
            QString mode = QStringLiteral("CW");
            zr::BandPlanMode(plan, f, mode);
            zr::ModeFromSubBand(f, mode);
        }
    }

    const zr::ChartBandPlan chart = zr::ReadChartBandPlan(bytes);
    zr::fuzz::check(chart.rows.size() <= zr::ChartRowCapacity);
    if (!chart.ok)
        return 0;
    for (const zr::ChartClass& c : zr::ChartClasses) {
        const zr::PrivilegesChart drawn =
            zr::layoutPrivileges(chart.rows, QString::fromLatin1(c.letter), 1024, 768, 60);
        zr::fuzz::check(drawn.bars.size() <= zr::ChartBarCapacity);
        for (const zr::ChartBar& b : drawn.bars) {
            zr::fuzz::check(finite(b.bar) && finite(b.tag));
            zr::chartEdgeText(b.lower);
        }
        for (const zr::ChartSegment& s : drawn.segments)
            zr::fuzz::check(finite(s.rect));
    }
    return 0;
}
