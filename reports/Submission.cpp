/*
 * Builds the texts of a contest entry from the log: the Cabrillo file, the summary sheet and the
 * duplicate sheet, each returned as Latin-1 bytes with CR LF line ends. The bonus functions return
 * text; the claimed score and the summary sheet take their bonuses from the form's texts, so what
 * the form holds at that moment counts, not a fresh look at the log. Records are read from 1 to
 * LogCount and never changed. Each printed row passes through oneLine before its line end is
 * added.
 */
#include "reports/Submission.h"

#include "reports/PrintedText.h"

#include <QDate>
#include <QSet>
#include <cmath>

namespace zr {

namespace {

// Only letter case is ignored: blanks at either end still make two texts differ.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

double boxValue(const QString& text)
{
    double v = 0;
    // A text that does not read as a number counts as 0, so an empty bonus box adds nothing to a
    // score.
    return readsAsNumber(text, &v) ? v : 0;
}

// "50" for one of the two found, "150" for both, else "0".
QString pairBonus(bool first, bool second)
{
    if (first && second)
        return QStringLiteral("150");
    return first || second ? QStringLiteral("50") : QStringLiteral("0");
}

// The county's abbreviation from the table, or the text unchanged.
QString countyAbbrev(const CountyTable& t, const QString& county)
{
    // The table counts from 1, and the first matching name wins. A text that is no county name,
    // such as one already abbreviated, passes through as it is.
    for (int i = 1; i <= t.CountyCount; ++i)
        if (sameText(t.CountyName[size_t(i)], county))
            return t.CountyAbbrev[size_t(i)];
    return county;
}

// "yyyy/mm/dd" as "yyyy-mm-dd"; any other text unchanged.
QString cabrilloDate(const QString& logDate)
{
    const QDate d = QDate::fromString(logDate.trimmed(), QStringLiteral("yyyy/MM/dd"));
    // A date the calendar rejects, such as 2024/02/30, goes out as logged instead of leaving its
    // column empty.
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : logDate;
}

} // namespace

const ContestBonusData& contestBonusData()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The bonus is counted from stations, while the sheet prints sheetStations: a changed
    // call has to be entered in both lists.
    static const ContestBonusData data{
        .counties = {QStringLiteral("Kerrow"), QStringLiteral("Port Ellis")},
        .stations = {QStringLiteral("W0KRW"), QStringLiteral("K0KRW")},
        .sheetStations = {QStringLiteral("W0KRW"), QStringLiteral("K0KRW")},
    };
    return data;
}

const QStringList& entryCategories()
{
    static const QStringList captions{
        QStringLiteral("Single Op / In State"),
        QStringLiteral("Mobile / In State"),
        QStringLiteral("Club / In State"),
        QStringLiteral("Single Op / In State / QRP"),
        QStringLiteral("Single Op / Out of State"),
        QStringLiteral("Mobile / Out of State"),
        QStringLiteral("Club / Out of State"),
        QStringLiteral("Single Op / Out of State / QRP"),
        QStringLiteral("Most ZR Multiplers"),
    };
    return captions;
}

QString mobileBonus(const LogStore& log, bool isRover)
{
    if (!isRover)
        return QStringLiteral("0");
    // Every value counts as written, an empty one too; letter case aside.
    QSet<QString> counties;
    // The set keeps one entry for each distinct sent county. Records with "ABC", "abc" and an
    // empty text make two entries, hence "200"; an empty log gives "0".
    for (int i = 1; i <= log.LogCount; ++i)
        counties.insert(log.rec[size_t(i)].LogCountySent.toCaseFolded());
    return QString::number(100 * counties.size());
}

QString countyBonus(const LogStore& log, const ContestBonusData& data)
{
    // Each flag stays true once its county is found, so repeated contacts add nothing: three with
    // the first county and none with the second give "50".
    bool first = false, second = false;
    for (int i = 1; i <= log.LogCount; ++i) {
        const QString& c = log.rec[size_t(i)].LogCounty;
        first = first || sameText(c, data.counties[0]);
        second = second || sameText(c, data.counties[1]);
    }
    return pairBonus(first, second);
}

QString stationBonus(const LogStore& log, const ContestBonusData& data)
{
    bool first = false, second = false;
    for (int i = 1; i <= log.LogCount; ++i) {
        // The whole call must match, so a bonus station logged with a suffix such as /M does not
        // count here.
        const QString& c = log.rec[size_t(i)].LogCall;
        first = first || sameText(c, data.stations[0]);
        second = second || sameText(c, data.stations[1]);
    }
    return pairBonus(first, second);
}

double claimedScore(const SubmissionStation& st, const SubmissionForm& form)
{
    // The window's score is rounded to a whole number, 1234.5 to 1235, while the bonuses are added
    // as they read. This figure does not come from the count in summarySheet, which works out its
    // final score from the log.
    return std::floor(std::round(st.windowScore)) + boxValue(form.countyBonus)
           + boxValue(form.stationBonus) + boxValue(form.mobileBonus);
}

QString cabrilloFrequency(const QString& band)
{
    struct Row { const char* band; const char* text; };
    // Each text is five characters wide, padded on the left, so the figures end in the same
    // column. A band missing from the table gives an empty text.
    static constexpr Row rows[] = {
        {"160", " 1800"}, {"80", " 3500"}, {"40", " 7000"}, {"20", "14000"},
        {"15", "21000"}, {"10", "28000"}, {"6", "   50"}, {"2", "  144"},
        {"222", "  222"}, {"432", "  432"}, {"902", "  903"}, {"1.3 G", "  1.2"},
    };
    for (const Row& r : rows)
        if (sameText(band, QLatin1String(r.band)))
            return QLatin1String(r.text);
    return QString();
}

QString cabrilloQsoLine(const LogRecord& r, const SubmissionStation& st, const CountyTable& counties)
{
    // In state the sent exchange is the county of each record, out of state the station's own
    // fixed text. The cut to ten characters comes before the trimming, so leading blanks use up
    // part of the ten.
    const QString sent = (st.inState ? countyAbbrev(counties, r.LogCountySent) : st.ownSpc)
                             .left(10)
                             .trimmed();
    QString received;
    // An out-of-state station takes the county column whatever it holds. In state the county goes
    // first; without one, a code of up to two characters is printed as logged and a longer one
    // becomes DX.
    if (!st.inState || !r.LogCounty.isEmpty())
        received = countyAbbrev(counties, r.LogCounty);
    else
        received = r.LogSpc.size() > 2 ? QStringLiteral("DX") : r.LogSpc;

    PrintedRow row;
    row.add(QStringLiteral("QSO:"))
        .tab(6).add(cabrilloFrequency(r.LogBand))
        .tab(12).add(r.LogMode.toUpper())   // a robot reads CW, PH, DG
        .tab(15).add(cabrilloDate(r.LogDate))
        .tab(26).add(r.LogTime.left(2) + r.LogTime.mid(3, 2))
        .tab(31).add(st.ownCall)
        .tab(49).add(sent)
        .tab(56).add(r.LogCall)
        .tab(74).add(received)
        .fillTo(77);
    return oneLine(row.text());
}

QByteArray cabrilloFile(const LogStore& log, const CountyTable& counties,
                        const SubmissionStation& st, const SubmissionForm& form)
{
    QString out;
    // Room for the fourteen fixed lines and the contacts at about 100 characters each. It only
    // saves reallocations; longer lines still fit.
    out.reserve(100 * (log.LogCount + 14));
    // Form texts such as the address or the soapbox go through oneLine, since a line break inside
    // one would start a line without a keyword.
    auto line = [&out](const QString& s) { out += oneLine(s) + CrLf; };
    line(QStringLiteral("START-OF-LOG: 2.0"));
    line(QStringLiteral("CREATED-BY: Corvane's ZR State QSO Party Program ") + st.appVersion);
    line(QStringLiteral("ARRL-SECTION: ") + st.arrlSection);
    line(QStringLiteral("CONTEST: Kerrowan State QSO Party"));
    line(QStringLiteral("CALLSIGN: ") + st.ownCall);
    line(QStringLiteral("NAME: ") + form.name);
    line(QStringLiteral("ADDRESS: ") + form.address1);
    line(QStringLiteral("ADDRESS: ") + form.address2);
    line(QStringLiteral("ADDRESS: (e-mail) ") + form.email);
    line(QStringLiteral("CLUB: ") + form.club);
    line(QStringLiteral("ENTRY CLASS: ") + form.category.toUpper());
    line(QStringLiteral("CLAIMED-SCORE: ") + printedNumber(claimedScore(st, form)));
    line(QStringLiteral("SOAPBOX: ") + form.soapbox);
    // Added without the line helper, because cabrilloQsoLine has already applied oneLine.
    for (int i = 1; i <= log.LogCount; ++i)
        out += cabrilloQsoLine(log.rec[size_t(i)], st, counties) + CrLf;
    line(QStringLiteral("END-OF-LOG:"));
    return latin1Bytes(out);
}

QString summarySheetPath(const QString& cabrilloPath)
{
    // Without a slash lastIndexOf gives -1, so the start becomes 0 and the whole path is taken as
    // the name.
    const int slash = int(cabrilloPath.lastIndexOf(QLatin1Char('/'))) + 1;
    const QString name = cabrilloPath.mid(slash);
    // The sheet must not get the Cabrillo file's own path, or it would replace that file.
    // "logs/entry.log" gives "logs/entry.sum", but "logs/entry.sum" gives "logs/entry.sum.sum". A
    // name of three characters or fewer is kept and extended, so "log" becomes "log.sum".
    if (name.size() <= 3 || name.endsWith(QLatin1String("sum"), Qt::CaseInsensitive))
        return cabrilloPath + QStringLiteral(".sum");
    return cabrilloPath.left(cabrilloPath.size() - 3) + QStringLiteral("sum");
}

QByteArray summarySheet(const LogStore& log, const SubmissionStation& st,
                        const SubmissionForm& form, int year)
{
    // Mobile, phone and CW contacts, and the band breakdown.
    long long mobile = 0, phone = 0, cw = 0;
    static const char* const breakdownBands[] = {"80", "40", "20", "15", "10"};
    long long byBand[5][2] = {};
    for (int i = 1; i <= log.LogCount; ++i) {
        const LogRecord& r = log.rec[size_t(i)];
        const bool isPhone = sameText(r.LogMode, QStringLiteral("PH"));
        const bool isCw = sameText(r.LogMode, QStringLiteral("CW"));
        // The mobile test comes first, so such a contact scores once, as mobile and not as phone
        // or CW. In state it also needs ZR as its state code: a /M call from elsewhere on PH
        // counts as phone for 2 points.
        if (r.LogCall.contains(QLatin1String("/M"), Qt::CaseInsensitive)
            && (!st.inState || sameText(r.LogSpc, QStringLiteral("ZR"))))
            ++mobile;
        else if (isPhone)
            ++phone;
        else if (isCw)
            ++cw;
        // Mobile contacts are counted here too, under their own mode, so the breakdown can add up
        // to more than the phone and CW totals. Contacts on bands outside the list still score but
        // show in no column.
        for (int b = 0; b < 5; ++b)
            if (sameText(r.LogBand, QLatin1String(breakdownBands[b])) && (isPhone || isCw))
                ++byBand[b][isPhone ? 0 : 1];
    }
    // Ten phone, five CW and two mobile contacts give 20 + 15 + 6 = 41 points.
    const long long points = 2 * phone + 3 * cw + 3 * mobile;
    const int k = st.countiesWorked;
    // Sections and DX multiply only for a station in state; out of state the counties alone do.
    const int s = st.inState ? st.sectionsAndDx : 0;
    const double mobileValue = boxValue(form.mobileBonus);
    // The bonus line adds the whole part of each box, while the final score below uses the values
    // as they read.
    const double bonusWhole = std::floor(boxValue(form.stationBonus))
                              + std::floor(boxValue(form.countyBonus)) + std::floor(mobileValue);
    // With 41 points, 20 counties, 5 sections and bonuses of 50 and 150, this is 41 * 25 + 200 =
    // 1225.
    const double finalScore = double(points) * double(k + s) + boxValue(form.countyBonus)
                              + boxValue(form.stationBonus) + mobileValue;
    const ContestBonusData& bonus = contestBonusData();
    auto n = [](long long v) { return QString::number(v); };

    QStringList rows;
    rows << QStringLiteral("SUMMARY SHEET - %1 ZR QSO PARTY").arg(year, 4, 10, QLatin1Char('0'))
         << QString()
         << QStringLiteral("CALL: ") + st.ownCall
         << QString()
         << QStringLiteral("NAME:           ") + form.name
         << QStringLiteral("ADDRESS LINE 1: ") + form.address1
         << QStringLiteral("ADDRESS LINE 2: ") + form.address2
         << QString();
    if (st.inState)
        rows << QStringLiteral("ZR COUNTY: ") + (st.isRover ? QStringLiteral("MOBILE") : st.ownCounty)
             << QString();
    rows << QStringLiteral("ENTRY CATEGORY: ") + form.category.toUpper()
         << QString()
         << QStringLiteral("QSO POINTS:")
         << QString()
         << QStringLiteral("NUMBER OF PHONE QSOs:  ") + n(phone) + QStringLiteral(" X 2 POINTS = ") + n(2 * phone)
         << QStringLiteral("NUMBER OF CW QSOs:     ") + n(cw) + QStringLiteral(" X 3 POINTS = ") + n(3 * cw)
         << QStringLiteral("NUMBER OF MOBILE QSOs: ") + n(mobile) + QStringLiteral(" X 3 POINTS = ") + n(3 * mobile)
         << QString()
         << QStringLiteral("NOTE: Do not claim credit for both a phone/cw AND mobile if working a mobile.")
         << QStringLiteral("All mobiles are worth 3 points.")
         << QString()
         << QStringLiteral("          TOTAL QSO POINTS = ") + n(points)
         << QString()
         << QStringLiteral("QSO BY BAND BREAKDOWN: 80P: %1 80C: %2 40P: %3 40C: %4 20P: %5 20C: %6")
                .arg(n(byBand[0][0]), n(byBand[0][1]), n(byBand[1][0]), n(byBand[1][1]),
                     n(byBand[2][0]), n(byBand[2][1]))
         << QStringLiteral("                       15P: %1 15C: %2 10P: %3 10C: %4")
                .arg(n(byBand[3][0]), n(byBand[3][1]), n(byBand[4][0]), n(byBand[4][1]))
         << QString()
         << QStringLiteral("MULTIPLIER TOTALS:")
         << QString()
         << QStringLiteral("TOTAL NUMBER OF COUNTIES WORKED: ") + n(k)
         << QString()
         << QStringLiteral("TOTAL NUMBER OF STATES/CAN PROVINCES/COUNTRY WORKED: ") + n(s)
         << QStringLiteral("(ZR STATIONS ONLY)")
         << QString()
         << QStringLiteral("                      TOTAL MULTIPLIERS: ") + n(k + s)
         << QString()
         << QStringLiteral("BONUS POINTS:");
    // The names come from the data countyBonus searches for, so the wording follows a change
    // there. The amount printed below them is the form's own text.
    for (const QString& county : bonus.counties)
        rows << QStringLiteral("ADD 50 POINTS FOR WORKING ") + county.toUpper() + QStringLiteral(" COUNTY;");
    rows << QStringLiteral("OR ADD 150 POINTS FOR WORKING BOTH:         ") + form.countyBonus
         << QString();
    for (const QString& call : bonus.sheetStations)
        rows << QStringLiteral("ADD 50 POINTS FOR WORKING ") + call + QStringLiteral(";");
    // The number of counties is worked back from the bonus: a box holding "300" prints as 3 X 100
    // = 300.
    rows << QStringLiteral("OR ADD 150 POINTS FOR WORKING BOTH:         ") + form.stationBonus
         << QString()
         << QStringLiteral("TOTAL ZR COUNTIES WORKED FROM MOBILE: ") + generalNumber(mobileValue / 100)
                + QStringLiteral(" X 100 = ") + form.mobileBonus
         << QString()
         << QStringLiteral("                      TOTAL BONUS POINTS: ") + generalNumber(bonusWhole)
         << QString()
         << QStringLiteral("FINAL SCORE: ") + generalNumber(finalScore)
         << QString()
         << QString()
         << QStringLiteral("I certify that I have followed the rules of the Kerrowan QSO party")
         << QStringLiteral("and have obeyed all governing rules applicable to my class of license and")
         << QStringLiteral("that this report is true and correct.  Further, I agree to be bound by")
         << QStringLiteral("the decisions of the contest committee.")
         << QString()
         << QString(35, QLatin1Char(' ')) + QString(23, QLatin1Char('_'))
         << QString(43, QLatin1Char(' ')) + QStringLiteral("Signature");
    QString out;
    for (const QString& r : rows)
        out += oneLine(r) + CrLf;
    return latin1Bytes(out);
}

QString dupeSheetFileName(const QString& ownCall)
{
    const QString call = ownCall.trimmed();
    // Only one to ten plain letters and digits may go into a file name. "W0ABC" gives
    // "W0ABCdup.txt"; "W0ABC/M" gets the fixed name, since its slash would be read as a folder
    // separator.
    bool plain = !call.isEmpty() && call.size() <= 10;
    for (const QChar c : call) {
        const QChar u = c.toUpper();
        plain = plain && ((u >= QLatin1Char('0') && u <= QLatin1Char('9'))
                          || (u >= QLatin1Char('A') && u <= QLatin1Char('Z')));
    }
    return plain ? call + QStringLiteral("dup.txt") : QStringLiteral("ASCIIDup.txt");
}

// Puts the call's first digit in front so that calls sort by that digit and then by the call:
// "W0ABC" becomes "0W0ABC". A call without a digit gets a blank and sorts before the others. The
// prefix is always one character, which dupeSheet relies on when it prints.
QString dupeSortKey(const QString& call)
{
    for (const QChar c : call)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return c + call;
    return QLatin1Char(' ') + call;
}

QByteArray dupeSheet(const LogStore& log, bool inState)
{
    static const char* const bands[] = {"160", "80", "40", "20", "15", "10",
                                        "6", "2", "222", "432", "902", "1.3 G"};
    static const char* const modes[] = {"CW", "PH"};
    QString out = inState ? QStringLiteral("Call               County Received               County Sent")
                          : QStringLiteral("Call               County Received");
    out += CrLf + CrLf;
    struct Entry { QString key, folded, county, countySent; };
    std::vector<Entry> group;
    group.reserve(size_t(log.LogCount));
    // The log is read once for each band and mode, which sets the order of the sections. A contact
    // whose band or mode is not in these lists appears nowhere on the sheet.
    for (const char* band : bands) {
        for (const char* mode : modes) {
            group.clear();
            for (int i = 1; i <= log.LogCount; ++i) {
                const LogRecord& r = log.rec[size_t(i)];
                if (sameText(r.LogBand, QLatin1String(band)) && sameText(r.LogMode, QLatin1String(mode)))
                    {
                    const QString key = dupeSortKey(r.LogCall);
                    group.push_back({key, key.toCaseFolded(), r.LogCounty, r.LogCountySent});
                }
            }
            // A band and mode without contacts gets no title and no total.
            if (group.empty())
                continue;
            // Selection sort: its exchanges decide the order of equal keys.
            for (size_t pos = 0; pos < group.size(); ++pos) {
                // The strict comparison picks the first of equal keys, yet an exchange can still
                // move one behind another: B1, B2, A ends as A, B2, B1. A stable sort would print
                // B1 before B2.
                size_t least = pos;
                for (size_t j = pos + 1; j < group.size(); ++j)
                    if (group[j].folded < group[least].folded)   // letter case ignored
                        least = j;
                if (least != pos)
                    std::swap(group[pos], group[least]);
            }
            const QString title = QLatin1String(band) + QStringLiteral("  ") + QLatin1String(mode);
            out += title + CrLf;
            for (const Entry& e : group) {
                PrintedRow row;
                // mid(1) drops the sort prefix to give back the call as logged. Columns 20 and 50
                // are where the heading's county texts start, so heading and tabs must change
                // together.
                row.add(e.key.mid(1)).tab(20).add(e.county);
                if (inState)
                    row.tab(50).add(e.countySent);
                out += oneLine(row.text()) + CrLf;
            }
            out += CrLf + title + QStringLiteral(" Total Contacts ") + printedNumber(double(group.size()))
                   + CrLf + CrLf + CrLf;
        }
    }
    return latin1Bytes(out);
}

} // namespace zr
