/*
 * Keeps the running contest totals and builds the window's texts from them. countRecord() works
 * out what a record is worth without touching any state; add() then applies that to the totals and
 * reports which lists changed. recount() clears everything and replays the log through add().
 * Multipliers and score are computed from the totals at each call. inState must be set before
 * records are added, since it decides what each one counts for; after a change of it the log has
 * to be recounted.
 */
#include "logging/Score.h"

#include <QLocale>
#include <cmath>

namespace zr {

int contactPoints(const QString& mode)
{
    return mode.compare(QLatin1String("PH"), Qt::CaseInsensitive) == 0 ? 2 : 3;
}

ModeTally modeTally(const QString& mode)
{
    if (mode.compare(QLatin1String("PH"), Qt::CaseInsensitive) == 0)
        return ModeTally::Phone;
    if (mode.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0)
        return ModeTally::Cw;
    return ModeTally::Digital;
}

RecordCount countRecord(const LogRecord& r, bool inState)
{
    RecordCount c;
    c.mode = modeTally(r.LogMode);
    c.points = c.mode == ModeTally::Phone ? 2 : 3;   // as contactPoints() counts them
    c.county = r.LogCounty;
    // Out of state, the section and DX fields keep their "none" defaults, so add() passes over
    // them.
    if (!inState)
        return c;
    const QString& spc = r.LogSpc;
    // A two-character entry is tried only as a section, never as DX. The home section and unknown
    // codes leave sectionRow at 0.
    if (spc.size() == 2) {
        if (spc.compare(QLatin1String(HomeSectionCode), Qt::CaseInsensitive) != 0)
            c.sectionRow = sectionRowOf(spc);
    } else if (isDxEntry(spc)) {
        c.dxCountry = spc;
        c.dxBand = dxBandIndex(r.LogBand);
    }
    return c;
}

void ContestFigures::reset(const CountyTable& counties)
{
    QsoPoints = PhoneQsoCount = CwQsoCount = DigitalQsoCount = 0;
    SectionWorked.fill(false);
    SectionsWorkedCount = 0;
    CountiesWorked.clear();
    CountiesToGo.clear();
    DxCountries.clear();
    BandDx.clear();
    // Names start at index 1, hence the size less one; an empty vector gives -1 and the loop does
    // not run.
    const int n = std::min(counties.CountyCount, int(counties.CountyName.size()) - 1);
    for (int i = 1; i <= n; ++i)
        CountiesToGo.insert(counties.CountyName[i]);
}

FigureChanges ContestFigures::add(const LogRecord& record)
{
    const RecordCount c = countRecord(record, inState);
    FigureChanges ch;
    QsoPoints += float(c.points);
    switch (c.mode) {
    case ModeTally::Phone: PhoneQsoCount += 1; break;
    case ModeTally::Cw: CwQsoCount += 1; break;
    case ModeTally::Digital: DigitalQsoCount += 1; break;
    }
    if (!c.county.isEmpty()) {
        ch.workedInsertedAt = CountiesWorked.insertUnique(c.county);
        // The county leaves the still-to-work list only when it was new to the worked list, so a
        // repeat contact alters neither.
        if (ch.workedInsertedAt >= 0)
            ch.toGoRemovedAt = CountiesToGo.removeFirst(c.county);
    }
    // The flag keeps a section worked again from raising the count twice.
    if (c.sectionRow > 0 && !SectionWorked[c.sectionRow]) {
        SectionWorked[c.sectionRow] = true;
        ++SectionsWorkedCount;
        ch.sectionMarked = c.sectionRow;
    }
    if (!c.dxCountry.isEmpty()) {
        if (BandDx.add(c.dxBand, c.dxCountry))
            ch.dxBandAdded = c.dxBand;
        // Done whether or not the band list grew, because a country known from one band can still
        // be new on another.
        ch.dxInsertedAt = DxCountries.insertUnique(c.dxCountry);
    }
    return ch;
}

void ContestFigures::recount(const LogStore& log, const CountyTable& counties)
{
    reset(counties);
    const int n = std::min(log.LogCount, int(log.rec.size()) - 1);
    for (int i = 1; i <= n; ++i)
        add(log.rec[i]);
}

int ContestFigures::multipliers() const
{
    if (!inState)
        return CountiesWorked.count();
    // DX adds at most one: 3 DX countries, 10 counties and 5 sections give 1 + 10 + 5 = 16.
    return std::min(DxCountries.count(), 1) + CountiesWorked.count() + SectionsWorkedCount;
}

double ContestFigures::score() const
{
    // The product is rounded to a float before it is widened, so above 16,777,216 it may differ
    // from the exact whole number.
    if (!inState)
        return double(float(CountiesWorked.count()) * QsoPoints);   // single precision
    return double(multipliers()) * double(QsoPoints);
}

QString groupedNumber(double value)
{
    const long long whole = std::llround(value);
    // The sign is set aside so that only digits are counted for grouping; it is put back at the
    // end.
    const QString digits = QString::number(whole < 0 ? -whole : whole);
    QString sep = QLocale().groupSeparator();
    if (sep.isEmpty())
        sep = QStringLiteral(",");
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits is left: 1234567 gets one before
        // the 2 (six left) and one before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return whole < 0 ? QStringLiteral("-") + out : out;
}

ScoreTexts scoreTexts(const ContestFigures& f)
{
    ScoreTexts t;
    t.lblTotCon = groupedNumber(f.PhoneQsoCount);
    t.lblSectogo = groupedNumber(f.CwQsoCount);
    t.lblTotSec = groupedNumber(f.multipliers());
    t.lblTotScore = groupedNumber(f.score());
    // Out of state Label15 stays empty.
    if (f.inState)
        t.Label15 = QStringLiteral("States and Provinces Worked: ") + QString::number(f.SectionsWorkedCount);
    return t;
}

QString workedHeading(const ContestFigures& f)
{
    return (f.inState ? QStringLiteral("Cnty Wkd - ") : QStringLiteral("Counties Worked - "))
           + QString::number(f.CountiesWorked.count());
}

QString toGoHeading(const ContestFigures& f)
{
    return (f.inState ? QStringLiteral("Cnty Rem - ") : QStringLiteral("Counties To Go - "))
           + QString::number(f.CountiesToGo.count());
}

QString dxHeading(const ContestFigures& f)
{
    return QStringLiteral("DX All - ") + QString::number(f.DxCountries.count());
}

QString sectionHoverText(int row, const LogStore& log)
{
    const QString code = sectionCode(row);
    int total = 0;
    // The log is scanned at each call because the totals only hold whether a section was worked,
    // not how often.
    const int n = std::min(log.LogCount, int(log.rec.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if (log.rec[i].LogSpc.compare(code, Qt::CaseInsensitive) == 0)
            ++total;
    return sectionName(row) + QStringLiteral("  ") + QStringLiteral("    Total =") + QLatin1Char(' ')
           + QString::number(total);
}

} // namespace zr
