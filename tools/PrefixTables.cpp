// The call-sign prefix table "arrlpre2.txt" and the country-to-DXCC table
// "ADIFCnt.txt", made from the public country file cty.csv.
//
// cty.csv holds one row per entity: primary prefix, entity name, DXCC entity
// number, continent, CQ zone, ITU zone, latitude (north positive), longitude
// (west positive), UTC offset, then the entity's prefixes separated by blanks
// and ended by ";". In that list "=CALL" is a single call, not a prefix, and
// "(n)", "[n]", "<lat/lon>", "{XX}" and "~n~" are overrides of one prefix; we
// keep the entity's own values. A "*" before the primary prefix marks an
// entity that counts only for some awards: its prefixes go to the DXCC
// entity of the same number, under that entity's name, keeping their own
// position.

#include "tools/DataGen.h"

#include "logstore/RefTables.h"
#include "logstore/SafeFile.h"
#include "logstore/SeqFile.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <map>

namespace zr::datagen {

namespace {

// Entity names as the logger shows and logs them. The names "USA",
// "Canada", "Alaska" and "Hawaii" are the ones the program itself tests.
// Every country name fits the logging window's 30-character state box.
const QHash<QString, QString>& renamedCountries()
{
    static const QHash<QString, QString> names = {
        {"United States", "USA"},
        {"Fed. Rep. of Germany", "Germany"},
        {"Asiatic Turkey", "Turkey"},
        {"Cote d'Ivoire", "Ivory Coast"},
        {"Tristan da Cunha & Gough Islands", "Tristan da Cunha & Gough Is."},
    };
    return names;
}

struct Entity {
    QString name;
    int dxcc = 0;
    QString continent;
    float latitude = 0;
    float longitude = 0;
    int cqZone = 0;
    int ituZone = 0;
    double utcOffset = 0;
    bool awardOnly = false;
    QStringList prefixes;
};

struct PrefixRow {
    QString country;
    QString continent;
    float longitude = 0;
    float latitude = 0;
    int cqZone = 0;
    int ituZone = 0;
    double utcOffset = 0;
};

QString parseCty(const QByteArray& data, std::vector<Entity>& out)
{
    static const QRegularExpression overrides(QStringLiteral(R"(\(\d+\)|\[\d+\]|<[^>]*>|\{[^}]*\}|~[^~]*~)"));
    static const QRegularExpression prefixChars(QStringLiteral("^[0-9A-Z]+$"));
    const QLocale c = QLocale::c();
    int lineNo = 0;
    for (const QByteArray& rawLine : data.split('\n')) {
        ++lineNo;
        const QString line = QString::fromLatin1(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(u',');
        if (f.size() != 10)
            return QStringLiteral("cty.csv line %1: %2 fields, 10 expected").arg(lineNo).arg(f.size());
        Entity e;
        bool ok[7];
        e.awardOnly = f[0].startsWith(u'*');
        e.name = f[1].trimmed();
        e.dxcc = f[2].toInt(&ok[0]);
        e.continent = f[3].trimmed();
        e.cqZone = f[4].toInt(&ok[1]);
        e.ituZone = f[5].toInt(&ok[2]);
        e.latitude = c.toFloat(f[6], &ok[3]);
        e.longitude = c.toFloat(f[7], &ok[4]);
        e.utcOffset = c.toDouble(f[8], &ok[5]);
        ok[6] = f[9].endsWith(u';');
        for (bool b : ok)
            if (!b)
                return QStringLiteral("cty.csv line %1: unreadable field").arg(lineNo);
        const QString list = f[9].chopped(1);
        for (const QString& token : list.split(u' ', Qt::SkipEmptyParts)) {
            if (token.startsWith(u'='))
                continue;   // a single call
            QString p = token;
            p.remove(overrides);
            if (!prefixChars.match(p).hasMatch())
                return QStringLiteral("cty.csv line %1: odd prefix %2").arg(lineNo).arg(token);
            e.prefixes << p;
        }
        out.push_back(e);
    }
    return {};
}

} // namespace

QString writePrefixTables(const QString& outDir, const QString& ctyCsvPath)
{
    QByteArray csv;
    if (const FileResult r = readWholeFile(ctyCsvPath, csv); !r)
        return ctyCsvPath + QStringLiteral(": ") + r.error;
    std::vector<Entity> entities;
    if (QString error = parseCty(csv, entities); !error.isEmpty())
        return error;

    // Names of the DXCC entities, by entity number.
    QHash<int, QString> dxccName;
    for (const Entity& e : entities) {
        if (e.awardOnly)
            continue;
        if (dxccName.contains(e.dxcc))
            return QStringLiteral("cty.csv: entity number %1 twice").arg(e.dxcc);
        dxccName.insert(e.dxcc, renamedCountries().value(e.name, e.name));
    }

    // Prefix rows, in ascending character-code order of the prefix.
    std::map<QByteArray, PrefixRow> rows;
    for (const Entity& e : entities) {
        if (!dxccName.contains(e.dxcc))
            return QStringLiteral("cty.csv: %1 belongs to no DXCC entity").arg(e.name);
        const PrefixRow row{dxccName.value(e.dxcc), e.continent, e.longitude, e.latitude,
                            e.cqZone, e.ituZone, e.utcOffset};
        for (const QString& p : e.prefixes) {
            if (!rows.emplace(p.toLatin1(), row).second)
                return QStringLiteral("cty.csv: prefix %1 twice").arg(p);
        }
    }
    if (rows.size() > size_t(PrefixCapacity))
        return QStringLiteral("%1 prefixes; the table holds %2").arg(rows.size()).arg(PrefixCapacity);

    SeqWriter prefixes;
    for (const auto& [prefix, r] : rows) {
        prefixes.text(QString::fromLatin1(prefix)).text(r.country).text(r.continent)
            .single(r.longitude).single(r.latitude)
            .integer(r.cqZone).integer(r.ituZone).number(r.utcOffset).endLine();
    }

    // One row per country name, sorted by name.
    QMap<QString, int> countries;
    for (auto it = dxccName.cbegin(); it != dxccName.cend(); ++it) {
        if (it.value().size() > 30 || it.value().size() < 3 || it.value().contains(u'"'))
            return QStringLiteral("country name unfit for the state box: %1").arg(it.value());
        if (countries.contains(it.value()))
            return QStringLiteral("country name twice: %1").arg(it.value());
        countries.insert(it.value(), it.key());
    }
    if (countries.size() > 1000)
        return QStringLiteral("%1 countries; the ADIF table holds 1000").arg(countries.size());
    SeqWriter adif;
    for (auto it = countries.cbegin(); it != countries.cend(); ++it)
        adif.text(it.key()).integer(it.value()).endLine();

    const QByteArray notice =
        "Call-sign prefixes and countries\r\n"
        "================================\r\n"
        "\r\n"
        "The files \"arrlpre2.txt\" (call-sign prefixes with their countries,\r\n"
        "continents and positions) and \"ADIFCnt.txt\" (country names with their\r\n"
        "DXCC entity numbers) are made from the amateur-radio country file\r\n"
        "cty.csv, maintained by Jim Reisert AD1C, https://www.country-files.com/.\r\n"
        "The country files are freely redistributable with credit to their\r\n"
        "maintainer; Debian ships them in the package hamradio-files under the\r\n"
        "MIT licence.\r\n"
        "\r\n"
        "Thank you, Jim, for keeping the country files up to date.\r\n"
        "\r\n"
        "Changes made here: single calls and per-prefix overrides are left out;\r\n"
        "a few entity names are shortened or given their common form (\"USA\",\r\n"
        "\"Germany\", \"Turkey\", \"Ivory Coast\", \"Tristan da Cunha & Gough Is.\");\r\n"
        "the prefixes of entities that count only for some awards are listed\r\n"
        "under the DXCC entity they belong to.\r\n";

    for (const auto& [name, bytes] : {std::pair<QString, QByteArray>{"arrlpre2.txt", prefixes.bytes()},
                                      {"ADIFCnt.txt", adif.bytes()},
                                      {"cty-NOTICE.txt", notice}}) {
        if (QString error = writeOut(outDir, name, bytes); !error.isEmpty())
            return error;
    }
    return {};
}

} // namespace zr::datagen
