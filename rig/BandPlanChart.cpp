/*
 * Reads the band plan for display and lays out one licence class's privileges as bars and
 * segments. ReadChartBandPlan supplies rows; layoutPrivileges picks the bands to show, spaces
 * their bars, then places the class's segments on them, each stage relying on the one before.
 * chartEdgeText writes the edges for tool tips and captions alike. Nothing is drawn here: the
 * result is plain geometry in the units of the width and height passed in.
 */
#include "rig/BandPlanChart.h"

#include "logstore/SeqFile.h"

#include <QLocale>
#include <cfloat>
#include <cmath>

namespace zr {

const std::array<ChartClass, 6> ChartClasses = {{
    {"Command1", "Novice", "N", "Novice Frequency Privileges"},
    {"Command2", "Technician", "T", "Technician Frequency Privileges"},
    {"Command3", "Tech +", "P", "Technician Plus Frequency Privileges"},
    {"Command4", "General", "G", "General Frequency Privileges"},
    {"Command5", "Advanced", "A", "Advanced Frequency Privileges"},
    {"Command6", "Extra", "E", "Extra Frequency Privileges"},
}};

namespace {

// An edge: the runtime reads an unreadable number as 0, but a value beyond
// single precision does not read.
std::optional<float> edge(SeqReader& in)
{
    const auto v = in.number();
    // The range is checked before the cast, because converting a double beyond float's range is
    // undefined.
    if (!v || std::fabs(*v) > double(FLT_MAX))
        return std::nullopt;
    return float(*v);
}

} // namespace

// Reading stops at the first record that is not whole, unlike LoadRigBandPlan, which drops it and
// goes on. An early return keeps the rows read so far and leaves ok at its default, so ok tells a
// complete plan from a partial one.
ChartBandPlan ReadChartBandPlan(const QByteArray& fileBytes)
{
    ChartBandPlan plan;
    SeqReader in(fileBytes);
    plan.effectiveDate = in.text();
    if (!plan.effectiveDate)
        return plan;
    while (!in.atEnd()) {
        // Checked only while data remains, so a file that ends exactly at the capacity still gets
        // ok set.
        if (plan.rows.size() == ChartRowCapacity)
            return plan;   // a 201st row has no slot
        BandPlanRow row;
        const auto band = in.text();
        const auto licence = in.text();
        const auto mode = in.text();
        const auto lower = edge(in);
        const auto upper = edge(in);
        if (!band || !licence || !mode || !lower || !upper)
            return plan;
        plan.rows.append({*band, *licence, *mode, *lower, *upper});
    }
    plan.ok = true;
    return plan;
}

QString effectiveDateCaption(const QString& date)
{
    return QStringLiteral("Frequencies Effective: ") + date;
}

// Joins sign, grouped whole part and three decimals by hand, using the locale's separators. With
// English separators 1240.5 becomes "1,240.500" and 0.5 becomes ".500", as a whole part of zero is
// left out.
QString chartEdgeText(float mhz)
{
    // The single-precision edge widens to double before it is rounded, so
    // 3.525f (3.52500009...) is written 3.525.
    QString fixed = QString::number(double(mhz), 'f', 3);
    QString sign;
    if (fixed.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        fixed.remove(0, 1);
    }
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    if (point < 0)
        return sign + fixed;   // inf or nan
    const QString whole = fixed.left(point);
    const QString decimals = fixed.mid(point + 1);
    const QLocale locale;
    QString group = locale.groupSeparator();
    if (group.isEmpty())
        group = QStringLiteral(",");
    QString decimal = locale.decimalPoint();
    if (decimal.isEmpty())
        decimal = QStringLiteral(".");
    QString grouped;
    if (whole != QLatin1String("0")) {
        for (qsizetype i = 0; i < whole.size(); ++i) {
            // A separator goes before a digit when the count of digits left, itself included, is a
            // multiple of three: in "1240" three remain at i = 1, giving "1,240".
            if (i > 0 && (whole.size() - i) % 3 == 0)
                grouped += group;
            grouped += whole[i];
        }
    }
    // fixed has lost its minus by now, so -0.0001, rounded to "-0.000", matches here and is
    // written without a sign.
    if (fixed == QLatin1String("0.000"))
        sign.clear();
    return sign + grouped + decimal + decimals;
}

double chartFontRatio(int screenWidthPixels)
{
    // Capped at 1.5: a width of 800 gives 1.25, while 1024 would give 1.6 and is held at 1.5.
    return std::min(1.5, screenWidthPixels / 640.0);
}

PrivilegesChart layoutPrivileges(const QVector<BandPlanRow>& rows, const QString& letter,
                                 double width, double height, double ruleY)
{
    PrivilegesChart chart;
    const qsizetype n = rows.size();

    // Bars: a band whose "O" row is followed, under the same band name, by a
    // row of the class. Only the first 20 bands are drawn.
    for (qsizetype i = 0; i < n && chart.bars.size() < ChartBarCapacity; ++i) {
        const BandPlanRow& whole = rows[i];
        if (whole.LicenceClass != QLatin1String("O"))
            continue;
        bool open = false;
        // The scan ends at the first row of another band, so a band's rows must stand together
        // after its "O" row for the class to be found.
        for (qsizetype j = i + 1; j < n && rows[j].Band == whole.Band; ++j)
            if (rows[j].LicenceClass == letter) {
                open = true;
                break;
            }
        if (!open)
            continue;
        ChartBar bar;
        bar.band = whole.Band;
        bar.toolTip = whole.Band + QStringLiteral("  ") + chartEdgeText(whole.LowerMHz)
            + QStringLiteral(" - ") + chartEdgeText(whole.UpperMHz);
        // The bar's scale comes from the band's first row in the list, while the tool tip quotes
        // the "O" row; the two agree when the "O" row comes first.
        for (const BandPlanRow& first : rows)
            if (first.Band == whole.Band) {
                bar.lower = first.LowerMHz;
                bar.upper = first.UpperMHz;
                break;
            }
        chart.bars.append(bar);
    }
    // Also keeps the spacing below from dividing by zero.
    if (chart.bars.isEmpty())
        return chart;

    // The bars share 80% of the height below the rule; each is 4% of the
    // whole window high, so twenty of them overlap a little.
    const double spacing = 0.8 * (height - ruleY) / double(chart.bars.size());
    // The first bar sits one spacing below the rule. With height 600, ruleY 100 and four bars, the
    // spacing is 100 and the tops are 200, 300, 400 and 500.
    for (qsizetype m = 0; m < chart.bars.size(); ++m) {
        ChartBar& bar = chart.bars[m];
        const double top = ruleY + double(m + 1) * spacing;
        bar.bar = {0.10 * width, top, 0.85 * width, 0.04 * height};
        bar.tag = {0.04 * width, top, 0.05 * width, 0.04 * height};
    }

    for (const BandPlanRow& row : rows) {
        if (row.LicenceClass != letter)
            continue;
        // The loop does not stop at a match, so if two bars carry the same band name the row is
        // placed on both.
        for (const ChartBar& bar : chart.bars) {
            if (bar.band != row.Band)
                continue;
            const float span = bar.upper - bar.lower;
            if (span == 0.0f || !std::isfinite(span))
                continue;   // no scale to place a segment on
            // Both values are fractions of the bar's span. On a bar from 7.0 to 7.3, a row from
            // 7.125 to 7.3 starts about 0.417 along and covers about 0.583. Nothing is clamped, so
            // a row reaching past the bar's edges gives a segment that does too.
            const float from = (row.LowerMHz - bar.lower) / span;
            const float across = (row.UpperMHz - row.LowerMHz) / span;
            ChartSegment s;
            s.caption = chartEdgeText(row.LowerMHz) + QStringLiteral(" - ")
                + chartEdgeText(row.UpperMHz);
            s.cw = row.Mode == QLatin1String("CW");
            // Any mode other than "CW" is labelled as phone.
            s.toolTip = (s.cw ? QStringLiteral("CW  ") : QStringLiteral("PH  ")) + s.caption;
            s.rect = {bar.bar.left + bar.bar.width * double(from), bar.bar.top,
                      bar.bar.width * double(across), bar.bar.height};
            chart.segments.append(s);
        }
    }
    return chart;
}

} // namespace zr
