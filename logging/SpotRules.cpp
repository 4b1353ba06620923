/*
 * Takes a spot from the texts handed over to what the spot list and the band map show. acceptSpot
 * turns the kHz text into MHz and cuts the record, which spotListRow then slices into columns. For
 * the band map, bandMapRange picks a range from the band and the stored spots, and bandMapMarks
 * places spots on a range with axisFraction and colours them with spotAgeColour. The store is only
 * read here.
 */
#include "logging/SpotRules.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace zr {

namespace spots {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Length of the number at the start of s (sign, digits, one point, exponent),
// 0 when s does not start with one.
qsizetype numberPrefixLength(const QString& s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is no number, while ".5" and "5." both count.
    if (digits == 0)
        return 0;
    // The exponent belongs to the number only when a digit follows: "7e" has length 1, "7e+2"
    // length 4.
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && isDigit(s[j]))
            ++j;
        if (j > expStart)
            i = j;
    }
    return i;
}

std::optional<double> toFinite(const QString& s)
{
    bool ok = false;
    // The C locale keeps the point as decimal sign whatever the machine's settings.
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> numericValue(const QString& text)
{
    const QString s = text.trimmed();
    const qsizetype len = numberPrefixLength(s);
    // The prefix must cover the whole text, which also keeps out "inf", "nan" and grouped digits
    // such as "1,000" that QLocale could accept.
    if (len == 0 || len != s.size())
        return std::nullopt;
    return toFinite(s);
}

double leadingValue(const QString& text)
{
    const QString s = text.trimmed();
    const qsizetype len = numberPrefixLength(s);
    if (len == 0)
        return 0;
    return toFinite(s.left(len)).value_or(0);
}

QString mid(const QString& text, int start, int count)
{
    // The count is checked too, because QString::mid takes a length of -1 as everything to the
    // end.
    if (start < 1 || count <= 0 || start > text.size())
        return QString();
    return text.mid(start - 1, count);
}

QString trimSpaces(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

QString threeDecimals(double value)
{
    QString s = QString::number(value, 'f', 3);
    if (s.startsWith(u"0."))
        s.remove(0, 1);
    else if (s.startsWith(u"-0."))
        s.remove(1, 1);
    return s;
}

double roundHalfEven3(double value)
{
    const double x = value * 1000.0;
    const double down = std::floor(x);
    const double rest = x - down;
    double r;
    // The tolerance catches halves that binary fractions miss slightly: 2.0005 gives 2000.5 and
    // goes to 2.000, 2.0015 gives 2001.5 and goes to 2.002.
    if (std::fabs(rest - 0.5) < 1e-7)
        r = std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
    else
        r = std::round(x);
    return r / 1000.0;
}

} // namespace spots

QString SpotLabelText(const QString& call)
{
    const int n = int(call.size());
    if (n < 3)
        return QString();

    int lastSlash = 0;   // positions count from 1; 0 = none
    int lastDigit = 0;
    int firstDigit = 0;
    for (int i = 1; i <= n; ++i) {
        const QChar c = call[i - 1];
        if (c == u'/')
            lastSlash = i;
        if (c >= u'0' && c <= u'9') {
            lastDigit = i;
            if (firstDigit == 0)
                firstDigit = i;
        }
    }
    // A call without a digit is kept whole.
    const int end = lastDigit > 0 ? lastDigit : n;

    if (lastSlash == 0)
        return call.left(end);
    // True when the part before the last slash is no longer than the part after it; two parts of
    // four letters have the slash at 5, below 5.5.
    if (lastSlash < n / 2.0 + 1)
        return call.left(lastSlash - 1);   // a prefix in front of the call

    const QString suffix = spots::mid(call, lastSlash + 1, end);
    // The number replaces everything from the first digit on, so "XX12X/4" becomes "XX4".
    if (spots::numericValue(suffix) && firstDigit > 0)
        return call.left(firstDigit - 1) + suffix;   // a new call area
    return suffix;
}

std::optional<IncomingSpot> acceptSpot(const QString& call, const QString& freqKhz,
                                       const QString& record)
{
    const auto khz = spots::numericValue(freqKhz);
    if (!khz)
        return std::nullopt;
    // The store keeps single-precision MHz: a value beyond that range is no
    // frequency either.
    if (std::fabs(*khz / 1000.0) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    IncomingSpot spot;
    spot.call = call;
    spot.mhz = *khz / 1000.0;
    const qsizetype cr = record.indexOf(u'\r');
    spot.record = cr < 0 ? record : record.left(cr);
    return spot;
}

SpotListRow spotListRow(const IncomingSpot& spot, const QString& country)
{
    using spots::mid;
    using spots::trimSpaces;
    // The record has fixed columns. One that is too short gives shorter or empty fields, and
    // status is left empty here.
    const QString& r = spot.record;
    SpotListRow row;
    row.call = spot.call;
    // Fifteen significant digits hide the binary remainder of the division and drop trailing
    // zeros: 14025 kHz shows as "14.025".
    row.frequency = QString::number(spot.mhz, 'G', 15);
    row.qth = country;
    // Columns 1 to 11 and 35 to 59 are trimmed separately; the two spaces between them stay even
    // when both are blank.
    row.comments = trimSpaces(r.left(11)) + QStringLiteral("  ") + trimSpaces(mid(r, 35, 25));
    row.prefix = trimSpaces(mid(r, 62, 5));
    row.time = mid(r, 68, 4);
    row.from = trimSpaces(mid(r, 73, 4));
    return row;
}

BandEdges bandMapEdges(const QString& band)
{
    struct Row { const char* band; double lower, upper; };
    static constexpr Row rows[] = {
        {"160", 1.8, 2},  {"80", 3.5, 4},     {"40", 7, 7.3},  {"20", 14, 14.35},
        {"15", 21, 21.45}, {"10", 28, 29.7},  {"6", 50, 54},   {"2", 144, 148},
        {"222", 219, 225}, {"432", 420, 450},
    };
    for (const Row& r : rows)
        if (band.compare(QLatin1String(r.band), Qt::CaseInsensitive) == 0)
            return {r.lower, r.upper};
    return {};
}

BandMapRange bandMapRange(const QString& band, const SpotStore& store)
{
    const BandEdges edges = bandMapEdges(band);
    BandMapRange range{edges.lower, edges.upper, {}};

    // The extremes start crossed over, so no spot, or a single frequency, leaves largest at or
    // below smallest and the whole band is shown. An unknown band has both edges 0, and no spot
    // fits it.
    double smallest = edges.upper;
    double largest = edges.lower;
    for (int i = 1; i < SpotStore::Slots; ++i) {
        const double f = store.SpotFreqs[i];
        if (edges.lower < f && f < edges.upper) {
            smallest = std::min(smallest, f);
            largest = std::max(largest, f);
        }
    }
    if (largest > smallest) {
        // The margin keeps the outermost spots strictly inside the range, as axisFraction demands.
        // Rounding a scale text moves an end by at most 0.0005, so they remain inside when the
        // range is read back.
        range.lower = smallest - 0.001;
        range.upper = largest + 0.001;
    }
    for (int j = 0; j < 5; ++j) {
        // The whole 20 band gives 14.000, 14.088, 14.175, 14.262 and 14.350; the second and fourth
        // are halves, 14.0875 and 14.2625, going to the even digit.
        const double v = range.lower + j * 0.25 * (range.upper - range.lower);
        range.scale[j] = spots::threeDecimals(spots::roundHalfEven3(v));
    }
    return range;
}

std::optional<QColor> spotAgeColour(qint64 ageSeconds)
{
    // A negative age, from an arrival later than the present time, counts as new.
    if (ageSeconds < 600)
        return QColor(0xFF, 0xFF, 0x80);   // light yellow
    if (ageSeconds < 1800)
        return QColor(0xFF, 0xFF, 0xFF);   // white
    if (ageSeconds < 3600)
        return QColor(0xC0, 0xC0, 0xC0);   // silver
    return std::nullopt;
}

std::optional<double> axisFraction(float mhz, double low, double high)
{
    if (!(high > low))
        return std::nullopt;
    // The ends are narrowed to float like the stored frequency; otherwise a spot exactly on an end
    // could seem to lie inside through rounding alone.
    if (!(float(low) < mhz && mhz < float(high)))
        return std::nullopt;
    return (double(mhz) - low) / (high - low);
}

std::vector<SpotMark> bandMapMarks(const SpotStore& store, double low, double high,
                                   const QDateTime& localNow, float utcOffsetHours)
{
    std::vector<SpotMark> marks;
    // The offset is rounded to whole minutes and is added to local time to give UTC: 5.5 hours
    // become 330 minutes, or 19800 seconds.
    const qint64 offsetSecs = qint64(std::lround(double(utcOffsetHours) * 60.0)) * 60;
    for (int i = SpotStore::Newest; i >= 0; --i) {
        // The place is tested before the age. An empty or removed slot has frequency 0, so a range
        // starting at 0 or above skips it before its time is read, and an old spot outside the
        // range does not end the list.
        const auto fraction = axisFraction(store.SpotFreqs[i], low, high);
        if (!fraction)
            continue;
        const QDateTime& arrival = store.SpotTimes[i];
        const auto colour = spotAgeColour(arrival.secsTo(localNow));
        if (!colour)
            break;   // this spot and every older one have aged out
        SpotMark m;
        m.slot = i;
        m.text = store.SpotLabels[i];
        m.toolTip = store.SpotCalls[i] + QStringLiteral("  ")
                    + spots::threeDecimals(store.SpotFreqs[i]) + QStringLiteral("  ")
                    + arrival.addSecs(offsetSecs).toString(QStringLiteral("hh:mm:ss"));
        m.fraction = *fraction;
        m.colour = *colour;
        marks.push_back(m);
    }
    return marks;
}

} // namespace zr
