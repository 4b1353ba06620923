/*
 * Checks, filters and writes back the texts of a contact being edited, without touching a window.
 * editFieldsOf copies a record into EditFields and writeEdit copies the fields back; between the
 * two, the predicates judge single texts, editBoxKey and cleanEditText limit what enters a box,
 * and editDuplicates compares the fields with the rest of the log. writeEdit tests nothing itself,
 * so a caller that wants only valid values has to run the checks first.
 */
#include "reports/EditRules.h"

#include "logging/SectionTable.h"
#include "ui/KeyFilters.h"

#include <QDate>
#include <QRegularExpression>

namespace zr {

EditFields editFieldsOf(const LogRecord& r)
{
    return {r.LogCall, r.LogRstSent, r.LogSpc,  r.LogRstRcvd, r.LogCounty,
            r.LogDate, r.LogTime,    r.LogMode, r.LogBand,    r.LogCountySent};
}

bool isLogDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    // The pattern fixes the digit counts and the date conversion rejects impossible days:
    // 2023/02/30 fits the form but fails the second test.
    return form.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy/MM/dd")).isValid();
}

bool isLogTime(const QString& text)
{
    // 09:05 and 23:59:59 match; 9:05 and 24:00 do not.
    static const QRegularExpression form(
        QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?$"));
    return form.match(text).hasMatch();
}

bool isEditBand(const QString& text)
{
    for (const char* band : {"160", "80", "40", "20", "15", "10", "6", "2", "222", "432", "902", "1.3 G"})
        if (text.compare(QLatin1String(band), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isEditMode(const QString& text)
{
    for (const char* mode : {"DG", "PH", "CW"})
        if (text.compare(QLatin1String(mode), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isCountyName(const CountyTable& table, const QString& text)
{
    // Counties are numbered from 1, so the last usable index is the size less one; the smaller
    // bound keeps the loop inside the list if the count is larger.
    const int count = std::min(table.CountyCount, int(table.CountyName.size()) - 1);
    for (int i = 1; i <= count; ++i)
        if (table.CountyName[size_t(i)].compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool editBoxKey(EditBoxKind kind, int& KeyAscii)
{
    const bool quoteDropped = kind == EditBoxKind::Plain || kind == EditBoxKind::County
                              || kind == EditBoxKind::Country;
    if (quoteDropped && KeyAscii == KeyDoubleQuote)
        KeyAscii = 0;
    // Enter is taken before the switch, so the date and time filters cannot swallow it.
    if (KeyAscii == KeyEnter) {
        KeyAscii = 0;
        return true;
    }
    switch (kind) {
    case EditBoxKind::Plain:
        UpperCaseKey(KeyAscii);
        break;
    case EditBoxKind::Date:
        // In ASCII the slash comes directly before 0 and the colon directly after 9, so one range
        // covers the digits and the separator here and in the time case.
        if (KeyAscii != KeyBackspace && (KeyAscii < '/' || KeyAscii > '9'))
            KeyAscii = 0;
        break;
    case EditBoxKind::Time:
        if (KeyAscii != KeyBackspace && (KeyAscii < '0' || KeyAscii > ':'))
            KeyAscii = 0;
        break;
    case EditBoxKind::County:
    case EditBoxKind::Country:
        break;
    }
    return false;
}

QString cleanEditText(const QString& text, EditBoxKind kind)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        bool keep = u >= 32 && u <= 255 && u != 127 && c != QLatin1Char('"') && c != QLatin1Char('\'');
        // Date and time boxes replace the general verdict altogether. The limit of 128 is needed
        // because isDigit also accepts digits of other scripts.
        if (kind == EditBoxKind::Date)
            keep = c.isDigit() && u < 128 ? true : c == QLatin1Char('/');
        else if (kind == EditBoxKind::Time)
            keep = c.isDigit() && u < 128 ? true : c == QLatin1Char(':');
        if (keep)
            out += c;
    }
    return out;
}

int editDuplicates(const LogStore& log, int editRecord, const EditFields& f, bool inState)
{
    auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // Records count from 1 like the counties, and the bound keeps j within the vector.
    const int count = std::min(log.LogCount, int(log.rec.size()) - 1);
    int found = 0;
    for (int j = 1; j <= count; ++j) {
        // The record being edited would otherwise be reported as a duplicate of itself.
        if (j == editRecord)
            continue;
        const LogRecord& r = log.rec[size_t(j)];
        if (same(f.band, r.LogBand) && (!inState || same(f.countySent, r.LogCountySent))
            && same(f.mode, r.LogMode) && same(f.county, r.LogCounty) && same(f.call, r.LogCall))
            ++found;
    }
    return found;
}

namespace {
// Leading and trailing spaces removed (other characters stay).
QString trimSpaces(const QString& text)
{
    // Both loops stop when the ends meet, so a text of nothing but spaces gives an empty result.
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}
} // namespace

bool sectionCodePasses(const QString& spc)
{
    // An empty text or one of three characters passes without a lookup; row 0 stands for a code
    // that was not found.
    return spc.size() != 2 || sectionRowOf(spc) != 0;
}

void writeEdit(LogRecord& r, const EditFields& f, bool inState)
{
    if (inState) {
        r.LogCall = f.call;
        r.LogRstSent = f.rstSent;
        r.LogSpc = f.spc;
        r.LogRstRcvd = f.rstRcvd;
        r.LogCounty = f.county;
        r.LogCountySent = f.countySent;
    } else {
        // The state and county sent are left out here because their fields are empty out of state,
        // and copying them would wipe what the record holds.
        r.LogCall = trimSpaces(f.call);
        r.LogRstSent = trimSpaces(f.rstSent);
        r.LogCounty = trimSpaces(f.county);
        r.LogRstRcvd = trimSpaces(f.rstRcvd);
    }
    r.LogDate = f.date;
    r.LogTime = f.time;
    r.LogMode = f.mode;
    r.LogBand = f.band;
}

} // namespace zr
