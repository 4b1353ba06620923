/*
 * Fills the county, prefix and state tables from their text files and answers call-sign and county
 * lookups. The Load functions find the file and pass its bytes to the matching read function,
 * which works on bytes alone. County and prefix rows count only once whole, and the lookups go no
 * further than that count; the state table has no count, just its fixed rows.
 */
#include "logstore/RefTables.h"

#include "logstore/Station.h"
#include "logstore/SafeFile.h"
#include "logstore/SeqFile.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace zr {

namespace {

// Items of a table row: a missing item or a number item that is not a number
// is a fault. An empty number item reads as 0.
bool readText(SeqReader& in, QString& out)
{
    auto i = in.next();
    if (!i)
        return false;
    out = std::move(i->text);
    return true;
}

bool readSingle(SeqReader& in, float& out)
{
    auto i = in.next();
    if (!i)
        return false;
    const QString t = i->text.trimmed();
    if (t.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = float(d);
    return true;
}

bool skipItem(SeqReader& in) { return bool(in.next()); }

} // namespace

bool readCountyList(const QByteArray& data, const QString& partyState, CountyTable& t)
{
    // Clears the rows of the former load, so that no old county stays behind a shorter list.
    // CountyCount must still hold the old count here.
    for (int i = 1; i <= std::min(t.CountyCount, CountyCapacity); ++i) {
        t.CountyName[i].clear();
        t.CountyAbbrev[i].clear();
    }
    t.CountyCount = 0;
    SeqReader in(data);
    while (!in.atEnd()) {
        QString a, b;
        if (!readText(in, a) || !readText(in, b))
            return false;
        // With partyState "OH", the item "OHAdams" gives the county "Adams". Both items are read
        // before this test, so a skipped row leaves the reader at the start of the next.
        if (a.left(2) != partyState)
            continue;
        if (t.CountyCount == CountyCapacity)
            return false;   // more counties than the table holds
        ++t.CountyCount;
        t.CountyName[t.CountyCount] = a.mid(2);
        t.CountyAbbrev[t.CountyCount] = b;
    }
    return true;
}

bool readPrefixTable(const QByteArray& data, PrefixTable& t)
{
    t.PrefixCount = 0;
    SeqReader in(data);
    // A country or continent named by many prefixes is held once.
    QHash<QString, QString> names;
    const auto shared = [&names](QString& text) {
        const auto it = names.constFind(text);
        if (it != names.constEnd())
            text = *it;
        else
            names.insert(text, text);
    };
    while (!in.atEnd()) {
        if (t.PrefixCount == PrefixCapacity)
            return false;   // more prefixes than the table holds
        // The row is filled beyond PrefixCount and counted last, so a fault partway leaves it
        // outside the table. Longitude comes before latitude here, the other way round from the
        // states file.
        const int row = t.PrefixCount + 1;
        if (!readText(in, t.Prefix[row]) || !readText(in, t.PrefixCountry[row])
            || !readText(in, t.PrefixContinent[row]) || !readSingle(in, t.PrefixLongitude[row])
            || !readSingle(in, t.PrefixLatitude[row]) || !skipItem(in) || !skipItem(in)
            || !skipItem(in))
            return false;
        shared(t.PrefixCountry[row]);
        shared(t.PrefixContinent[row]);
        t.PrefixCount = row;
    }
    return true;
}

bool readStateRefTable(const QByteArray& data, StateRefTable& t)
{
    SeqReader in(data);
    // All 50 rows are needed: fewer is a fault, and anything after them is not read.
    for (int row = 1; row <= StateRefRows; ++row)
        if (!readText(in, t.StateRefCodes[row]) || !readSingle(in, t.StateRefLatitude[row])
            || !readSingle(in, t.StateRefLongitude[row]))
            return false;
    return true;
}

bool LoadCountyList(Station& station)
{
    station.makeWorkDirCurrent();
    CountyTable& t = station.counties;
    QByteArray data;
    if (!readWholeFile(station.workFile(QStringLiteral("county2.txt")), data)) {
        readCountyList(QByteArray(), station.prefs.PartyState, t);   // starts empty
        return false;
    }
    return readCountyList(data, station.prefs.PartyState, t);
}

bool LoadPrefixTable(Station& station)
{
    station.makeWorkDirCurrent();
    const QString name = QStringLiteral("arrlpre2.txt");
    // The first file found decides: if it cannot be read, the later folders are not tried.
    for (const QString& dir : {station.SharedDir, station.DataDir, station.WorkDir}) {
        if (dir.isEmpty())
            continue;
        const QString path = QDir(dir).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        QByteArray data;
        if (!readWholeFile(path, data))
            return false;
        return readPrefixTable(data, station.prefixes);
    }
    return true;
}

bool LoadStateRefTable(Station& station)
{
    station.makeWorkDirCurrent();
    QByteArray data;
    if (!readWholeFile(station.workFile(QStringLiteral("states.txt")), data))
        return false;
    return readStateRefTable(data, station.states);
}

// The first character of a text as a text ("" for an empty one), so that
// comparisons put an empty prefix before every character.
static QStringView first(const QString& s) { return QStringView(s).left(1); }

QString CountryFromCall(const PrefixTable& t, const QString& call)
{
    QString LookupCall = call;

    // A portable suffix of 2 or more characters, fewer than half the call.
    const qsizetype slash = LookupCall.indexOf(u'/');
    if (slash >= 0) {
        const qsizetype after = LookupCall.size() - (slash + 1);
        // Of "W1AW/KH6", 3 characters follow the slash, fewer than 4, so "KH6" is looked up.
        // "KH6/W1AW" has 4 there and stays whole, as does "W1AW/4" with 1.
        if (after > 1 && double(after) < double(LookupCall.size()) / 2.0)
            LookupCall = LookupCall.right(after);
    }
    if (LookupCall.isEmpty())
        return QString();

    const int count = std::min(t.PrefixCount, PrefixCapacity);
    // Start from the first character's place in the alphabet.
    const int c = std::max(int(LookupCall.at(0).unicode()), int('A'));
    // With 2600 rows, "K", the 11th letter, starts near row 1100. Digits were raised to "A" and
    // start near row 100; lower-case letters land beyond the last row and find nothing.
    int start = int(std::floor(double(c - 64) / 26.0 * double(count)));
    if (start > count)
        return QString();   // after "Z": no block of prefixes there

    const QStringView callFirst = first(LookupCall);
    // Back off to the start of the character's block.
    while (start > 1 && first(t.Prefix[start]) == callFirst) {
        // A step may overshoot into the block before by a few rows, which the upward scan passes
        // over.
        start -= 5;
        if (start < 1)
            start = 1;
    }

    // The guess can fall before or after the call's block, as prefixes are not spread evenly over
    // the alphabet. The scan runs towards the block and stops once past it, which needs rows
    // sorted by prefix.
    const bool downwards = first(t.Prefix[start]).compare(callFirst) > 0;
    QString result;
    int bestRow = 0;
    qsizetype bestLength = 0;
    for (int row = start; downwards ? row >= 1 : row <= count; row += downwards ? -1 : 1) {
        const QString& prefix = t.Prefix[row];
        // The longest match wins, "KH6" over "K"; of equal ones the first met stays.
        if (prefix.size() > bestLength && LookupCall.startsWith(prefix)) {
            bestRow = row;
            bestLength = prefix.size();
            result = t.PrefixCountry[row];
        }
        const int order = first(prefix).compare(callFirst);
        if (downwards ? order < 0 : order > 0)
            break;
    }

    // "KG4AB" has 5 characters and keeps the table's country; "KG4ABC" has 6 and becomes "USA".
    if (bestRow > 0 && LookupCall.startsWith(QLatin1String("KG4")) && LookupCall.size() > 5)
        result = QStringLiteral("USA");
    return result;
}

QString CountyNameFromAbbrev(const CountyTable& t, const QString& abbrev)
{
    const QString wanted = abbrev.toUpper();
    const int count = std::min(t.CountyCount, CountyCapacity);
    // Only the argument is upper-cased, so an abbreviation with small letters in the table is not
    // found.
    for (int i = 1; i <= count; ++i)
        if (t.CountyAbbrev[i] == wanted)
            return t.CountyName[i];
    return QString();
}

QString ShortCountyForCw(const CountyTable& t, const QString& county)
{
    if (county.isEmpty())
        return county;
    const int count = std::min(t.CountyCount, CountyCapacity);
    for (int i = 1; i <= count; ++i) {
        if (t.CountyName[i].compare(county, Qt::CaseInsensitive) != 0)
            continue;
        const QString& abbrev = t.CountyAbbrev[i];
        // A name of 5 letters gives way to an abbreviation of 4 but not to one of 5. A blank
        // abbreviation is ruled out first, as it would count as shorter.
        return (!abbrev.isEmpty() && abbrev.size() < county.size()) ? abbrev : county;
    }
    return county;
}

} // namespace zr
