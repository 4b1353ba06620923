/*
 * Turns short literal rows into a prefix table, makes a contact in which the call alone varies,
 * and picks the first column out of row lists.
 */
#include "tests/support/TableHelpers.h"

namespace zr {

PrefixTable prefixTableOf(std::initializer_list<PrefixRow> rows)
{
    PrefixTable t;
    for (const PrefixRow& r : rows) {
        // The count goes up before its use, so the first row lands at index 1 and the count is the
        // last row's index.
        const int n = ++t.PrefixCount;
        t.Prefix[n] = QString::fromLatin1(r.prefix);
        t.PrefixCountry[n] = QString::fromLatin1(r.country);
        t.PrefixContinent[n] = QString::fromLatin1(r.continent);
        t.PrefixLatitude[n] = r.lat;
        t.PrefixLongitude[n] = r.lon;
    }
    return t;
}

LogRecord homeStateContact(const QString& call)
{
    LogRecord r;
    r.LogCall = call;
    r.LogSpc = QStringLiteral("ZR");
    r.LogCounty = QStringLiteral("Alderwick");
    r.LogDate = QStringLiteral("2026/09/12");
    r.LogTime = QStringLiteral("14:00:00");
    r.LogMode = QStringLiteral("CW");
    r.LogBand = QStringLiteral("20");
    return r;
}

QStringList firstColumn(const QVector<QStringList>& rows)
{
    QStringList out;
    // A row without cells gives an empty string, so the result stays as long as rows.
    for (const auto& r : rows)
        out << r.value(0);
    return out;
}

} // namespace zr
