/*
 * Turns a log into the figures of a contact-rate curve and paints them on an image.
 * computeRateGraph reads the record times through graphMoment, fills RawRate and PointColour
 * contact by contact, then bridges gaps, smooths into PlotRate, finds the extremes, spreads the
 * band colours and writes the rate labels. The order matters, because each pass reads what earlier
 * ones left in the same RateGraph. paintRateGraph needs a graph that stopped at Complete;
 * GraphGeometry places its points and rates in twips, which are rounded to pixels only for
 * drawing.
 */
#include "reports/RateGraph.h"

#include <QColor>
#include <QDate>
#include <QPainter>
#include <cmath>
#include <vector>

namespace zr {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr std::int64_t RateWindowSeconds = 600;
// How many points past an empty one are searched for the next contact. From point 1500 this reads
// up to 1515, within arrays that end at 1600; a reach above 100 would run past them.
constexpr int BridgeReach = 15;
constexpr int SmoothWidth = 7;
constexpr int ResetPoints = 1510;

// Reads up to maxDigits decimal digits at pos; nothing when there is none.
std::optional<int> readNumber(QStringView s, qsizetype& pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= u'0' && s[pos] <= u'9') {
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

bool readSeparator(QStringView s, qsizetype& pos, char16_t sep)
{
    if (pos < s.size() && s[pos] == sep) {
        ++pos;
        return true;
    }
    return false;
}

// Halves to the even number, as the point and seed rounding wants.
long long roundEven(double v)
{
    // llrint follows the floating-point rounding mode, by default nearest with halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return std::llrint(v);
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// "###0.0" whatever the locale: one decimal, halves away from zero.
QString rateText(double v)
{
    const double r = std::floor(std::fabs(v) * 10.0 + 0.5) / 10.0;
    // The test on r keeps a small negative rate from printing a signed zero: -0.04 rounds to 0 and
    // reads "0.0".
    return QString::number(v < 0 && r != 0 ? -r : r, 'f', 1);
}

int bandIndex(const QString& band)
{
    static const char* const names[] = {"160", "80", "40", "20", "15", "10"};
    for (int i = 0; i < 6; ++i)
        if (band == QLatin1String(names[i]))
            return i;
    return 6;
}

} // namespace

std::optional<std::int64_t> graphMoment(QStringView date, QStringView time)
{
    date = date.trimmed();
    time = time.trimmed();
    qsizetype p = 0;
    const auto year = readNumber(date, p, 4);
    // readNumber stops after four digits, so a fifth digit of the year meets the separator test
    // and fails it.
    if (!year || !readSeparator(date, p, u'/'))
        return std::nullopt;
    const auto month = readNumber(date, p, 2);
    if (!month || !readSeparator(date, p, u'/'))
        return std::nullopt;
    const auto day = readNumber(date, p, 2);
    if (!day || p != date.size())
        return std::nullopt;
    const QDate d(*year, *month, *day);
    if (!d.isValid())
        return std::nullopt;

    p = 0;
    const auto hour = readNumber(time, p, 2);
    if (!hour || !readSeparator(time, p, u':'))
        return std::nullopt;
    const auto minute = readNumber(time, p, 2);
    if (!minute)
        return std::nullopt;
    int second = 0;
    if (p < time.size()) {
        if (!readSeparator(time, p, u':'))
            return std::nullopt;
        const auto s = readNumber(time, p, 2);
        if (!s || p != time.size())
            return std::nullopt;
        second = *s;
    }
    if (*hour > 23 || *minute > 59 || second > 59)
        return std::nullopt;
    // Counting from the Julian day keeps differences right across midnight: 23:59:00 and 00:01:00
    // of the next day lie 120 seconds apart.
    return d.toJulianDay() * SecondsPerDay + *hour * 3600 + *minute * 60 + second;
}

RateGraph computeRateGraph(const LogStore& log, const BandColours& bands,
                           std::uint32_t background)
{
    RateGraph g;
    const int count = log.LogCount;
    if (count <= 6) {
        g.stop = GraphStop::TooFewContacts;
        return g;
    }

    // Points 1..1510 start empty in the background colour.
    for (int i = 1; i <= ResetPoints; ++i)
        g.PointColour[i] = background;

    // Every record's moment; an unreadable one stops the drawing where it is
    // first needed.
    std::vector<std::optional<std::int64_t>> t(count + 1);
    for (int i = 1; i <= count; ++i)
        t[i] = graphMoment(log.rec[i].LogDate, log.rec[i].LogTime);
    // The labels need the first and last moments, so these are tested before anything else. A bad
    // record between them stops the work only in the rate loop, when the time labels are already
    // set.
    if (!t[1] || !t[count]) {
        g.stop = GraphStop::BadTime;
        return g;
    }
    const std::int64_t start = *t[1];
    const std::int64_t span = *t[count] - start;

    // Fifteen time and date labels from the first record's time to the last.
    for (int i = 0; i < GraphTimeLabels; ++i) {
        const std::int64_t moment =
            start + roundEven(static_cast<double>(i) * static_cast<double>(span) / 14.0);
        // The negative branch rounds the day down, so that secs stays within 0..86399: a moment of
        // -1 gives day -1 and second 86399, which prints as 23:59.
        const std::int64_t dayNumber =
            moment >= 0 ? moment / SecondsPerDay : -((-moment + SecondsPerDay - 1) / SecondsPerDay);
        const int secs = static_cast<int>(moment - dayNumber * SecondsPerDay);
        const QDate day = QDate::fromJulianDay(dayNumber);
        g.timeLabels[i] = twoDigits(secs / 3600) + u':' + twoDigits(secs / 60 % 60);
        g.dateLabels[i] = twoDigits(day.month()) + u'/' + twoDigits(day.day());
    }
    g.timeLabelsSet = true;

    const float step = static_cast<float>(span) / static_cast<float>(GraphPoints);
    g.RawRate[1] = 6.0f;
    // The gap loop starts at point 2 and smoothing at point 7, so this is the only place where
    // PlotRate[1] gets its value.
    g.PlotRate[1] = 6.0f;

    // The rate at each contact: the records of the ten minutes up to it,
    // counted back in log order until one lies ten minutes or more before.
    for (int i = 1; i <= count; ++i) {
        if (!t[i]) {
            g.stop = GraphStop::BadTime;
            return g;
        }
        int n = 0;
        // Contacts at 10:00, 10:05 and 10:10 give n = 2 for the last one, since 10:00 lies exactly
        // 600 seconds back; its rate is 12. Each t[j] holds a value here, because an unreadable
        // earlier record would already have ended the loop.
        for (int j = i; j >= 1 && *t[i] - *t[j] < RateWindowSeconds; --j)
            ++n;
        long long x = 1;
        if (i > 1) {
            if (step == 0.0f) {
                g.stop = GraphStop::ZeroSpan;
                return g;
            }
            // A span of 15000 seconds makes a step of 10, so a contact 125 seconds in falls on
            // 12.5 and goes to point 12. The last record lands on point 1500.
            x = roundEven(static_cast<double>(*t[i] - start) / static_cast<double>(step));
        }
        if (x < 0 || x > GraphLastPoint) {
            g.stop = GraphStop::PointOutOfRange;
            return g;
        }
        // When several contacts round to the same point, the last in log order sets both its rate
        // and its colour.
        g.RawRate[x] = 6.0f * static_cast<float>(n);
        g.PointColour[x] = bands[bandIndex(log.rec[i].LogBand)];
    }

    // Gaps: held at the last value and run straight to the next contact
    // point within reach; a longer gap falls to 0 until the reach begins.
    for (int i = 2; i <= GraphPoints; ++i) {
        if (g.RawRate[i] != 0.0f) {
            g.PlotRate[i] = g.RawRate[i];
            continue;
        }
        for (int k = i + 1; k <= i + BridgeReach; ++k) {
            if (g.RawRate[k] > 0.0f) {
                const float from = g.RawRate[i - 1];
                // With 6 at point 9, 18 at point 14 and i = 10, the slope is 12 / 4 = 3: points 10
                // to 13 get 6, 9, 12 and 15.
                const float slope = (g.RawRate[k] - from) / static_cast<float>(k - i);
                for (int m = i; m < k; ++m) {
                    const float v = from + static_cast<float>(m - i) * slope;
                    g.PlotRate[m] = v;
                    // Written back to RawRate so that the outer loop takes the bridged points as
                    // filled and the smoothing counts them.
                    g.RawRate[m] = v;
                }
                break;
            }
        }
    }

    // Smoothing: the mean of the non-empty values of the last seven points.
    for (int i = SmoothWidth; i <= GraphPoints; ++i) {
        // Reads RawRate and writes PlotRate, so smoothed values never feed later means. Empty
        // points are left out of the divisor: 6, 0 and 12 average 9. After a contact the curve
        // therefore reaches 0 only when all seven points of the window are empty.
        float sum = 0.0f;
        int used = 0;
        for (int k = i - SmoothWidth + 1; k <= i; ++k) {
            if (g.RawRate[k] > 0.0f) {
                sum += g.RawRate[k];
                ++used;
            }
        }
        if (used > 0)
            g.PlotRate[i] = sum / static_cast<float>(used);
    }

    for (int i = 1; i <= GraphPoints; ++i) {
        g.PlotMin = std::min(g.PlotMin, g.PlotRate[i]);
        g.PlotMax = std::max(g.PlotMax, g.PlotRate[i]);
    }

    // Colours: a point without a band of its own (or with the background's
    // colour) shows the band before it; an empty point ends the run.
    std::uint32_t carried = 0;
    for (int i = 1; i <= GraphPoints; ++i) {
        if (g.PlotRate[i] > 0.0f) {
            if (g.PointColour[i] == background)
                g.PointColour[i] = carried;
            else
                carried = g.PointColour[i];
        } else {
            carried = background;
        }
    }

    const double range = static_cast<double>(g.PlotMax) - static_cast<double>(g.PlotMin);
    for (int k = 0; k < GraphRateLabels; ++k)
        g.rateLabels[k] = rateText(k == GraphRateLabels - 1
                                       ? static_cast<double>(g.PlotMax)
                                       : g.PlotMin + k * range / 16.0);
    g.rateLabelsSet = true;

    // Equal extremes would make GraphGeometry divide by zero, so such a graph must not be painted.
    if (g.PlotMax == g.PlotMin)
        g.stop = GraphStop::FlatCurve;
    return g;
}

GraphGeometry::GraphGeometry(const GraphFrame& frame, float plotMin, float plotMax)
    : f_(frame), min_(plotMin)
{
    w_ = (f_.right - f_.left) / GraphPoints;
    h_ = f_.axis - f_.top;
    // The factor 0.995 and the offset in y() leave a quarter of a percent of the height free at
    // each end: plotMin lies 0.0025 * h_ above the axis, plotMax as far below the top.
    s_ = h_ / (static_cast<double>(plotMax) - plotMin) * 0.995;
}

double GraphGeometry::x(int point) const
{
    return f_.left + (point - 2) * w_ + 10.0;
}

double GraphGeometry::y(float value) const
{
    return f_.axis - (static_cast<double>(value) - min_) * s_ - 0.0025 * h_;
}

namespace {

int pixel(double twips)
{
    return static_cast<int>(std::lrint(twips / 15.0));
}

QColor fromBgr(std::uint32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

void paintRateGraph(QImage& canvas, const RateGraph& g, const GraphFrame& f)
{
    const GraphGeometry at(f, g.PlotMin, g.PlotMax);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(fromBgr(GraphCurveColour), 0));
    // The strip lines may come in either order; a QRect with its top below its bottom would be
    // empty and fill nothing.
    const int stripTop = std::min(pixel(f.stripTop), pixel(f.stripBottom));
    const int stripBottom = std::max(pixel(f.stripTop), pixel(f.stripBottom));
    for (int i = 1; i <= GraphPoints; ++i) {
        const int x = pixel(at.x(i));
        const int xBefore = pixel(at.x(i - 1));
        p.drawLine(x, pixel(at.y(g.PlotRate[i])), xBefore, pixel(at.y(g.PlotRate[i - 1])));
        if (g.PlotRate[i] > 0.0f || g.PlotRate[i - 1] > 0.0f) {
            // Both corners belong to the box.
            const QRect box(QPoint(std::min(x, xBefore), stripTop),
                            QPoint(std::max(x, xBefore), stripBottom));
            p.fillRect(box, fromBgr(g.PointColour[i]));
        }
    }
}

} // namespace zr
