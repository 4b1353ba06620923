// The 100 counties of Kerrowan, the home state, with their abbreviations.

#include "tools/DataGen.h"

#include <QSet>

namespace zr::datagen {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. It is const and shared by all callers.
const std::vector<County>& counties()
{
    // Most abbreviations are the first four letters of the name in capitals. The exceptions have
    // names of two words: "La Fosse" skips its blank, and "Port Ellis" becomes PTEL.
    static const std::vector<County> list = {
        {"Abernell", "ABER"},
        {"Alderwick", "ALDE"},
        {"Ambrose", "AMBR"},
        {"Ardmoor", "ARDM"},
        {"Ashcombe", "ASHC"},
        {"Avonmere", "AVON"},
        {"Ballantine", "BALL"},
        {"Barrowfield", "BARR"},
        {"Beckett", "BECK"},
        {"Belhaven", "BELH"},
        {"Blackwater", "BLAC"},
        {"Bodrean", "BODR"},
        {"Bracken", "BRAC"},
        {"Brannock", "BRAN"},
        {"Bristow", "BRIS"},
        {"Caddington", "CADD"},
        {"Carnbrea", "CARN"},
        {"Chalcombe", "CHAL"},
        {"Chesterlin", "CHES"},
        {"Clavering", "CLAV"},
        {"Colquist", "COLQ"},
        {"Corrigan", "CORR"},
        {"Craddock", "CRAD"},
        {"Crestmoor", "CRES"},
        {"Dalwhinn", "DALW"},
        {"Davenant", "DAVE"},
        {"Delacorte", "DELA"},
        {"Dunmarrow", "DUNM"},
        {"Eastbury", "EAST"},
        {"Elderwood", "ELDE"},
        {"Emberly", "EMBE"},
        {"Fallowfield", "FALL"},
        {"Farrowdale", "FARR"},
        {"Fenwick", "FENW"},
        {"Fernleigh", "FERN"},
        {"Galbraith", "GALB"},
        {"Glenarden", "GLEN"},
        {"Gorran", "GORR"},
        {"Greymoor", "GREY"},
        {"Halloran", "HALL"},
        {"Harrowgate", "HARR"},
        {"Hawkridge", "HAWK"},
        {"Heathcote", "HEAT"},
        {"Hollins", "HOLL"},
        {"Inverlay", "INVE"},
        {"Ivywell", "IVYW"},
        {"Jorvale", "JORV"},
        {"Kellan", "KELL"},
        {"Kerrow", "KERR"},
        {"Kilbride", "KILB"},
        {"La Fosse", "LAFO"},
        {"Lanyon", "LANY"},
        {"Larkspur", "LARK"},
        {"Lindenhall", "LIND"},
        {"Lowther", "LOWT"},
        {"Maddox", "MADD"},
        {"Marrowby", "MARR"},
        {"Meadow", "MEAD"},
        {"Merriam", "MERR"},
        {"Millbrook", "MILL"},
        {"Morwenna", "MORW"},
        {"Mt Carrick", "MTCA"},
        {"Nansen", "NANS"},
        {"Netherby", "NETH"},
        {"Northam", "NORT"},
        {"Oakhurst", "OAKH"},
        {"Orrisdale", "ORRI"},
        {"Oxbow", "OXBO"},
        {"Pendarves", "PEND"},
        {"Penhallow", "PENH"},
        {"Port Ellis", "PTEL"},
        {"Quarrybank", "QUAR"},
        {"Quillan", "QUIL"},
        {"Rathmore", "RATH"},
        {"Redvale", "REDV"},
        {"Rosewarne", "ROSE"},
        {"Saint Elwyn", "STEL"},
        {"Salterton", "SALT"},
        {"Seaforth", "SEAF"},
        {"Sheldrake", "SHEL"},
        {"Silverdale", "SILV"},
        {"Stannary", "STAN"},
        {"Stonham", "STON"},
        {"Sutterfield", "SUTT"},
        {"Tamsin", "TAMS"},
        {"Thornbury", "THOR"},
        {"Tolgarth", "TOLG"},
        {"Trelawny", "TREL"},
        {"Tremayne", "TREM"},
        {"Upshire", "UPSH"},
        {"Valmont", "VALM"},
        {"Varley", "VARL"},
        {"Wadeford", "WADE"},
        {"Wenlock", "WENL"},
        {"Westerly", "WEST"},
        {"Whitcombe", "WHIT"},
        {"Wickham", "WICK"},
        {"Winterton", "WINT"},
        {"Yarrow", "YARR"},
        {"Zelah", "ZELA"},    };
    return list;
}

// Returns an empty string for a usable list, otherwise a message about the first fault found. The
// first pass looks at entries singly and for repeats; the second compares entries in pairs.
QString checkCounties(const std::vector<County>& list)
{
    // Names are stored in capitals, so two spellings that differ only in case count as the same
    // county.
    QSet<QString> names;
    QSet<QString> abbrevs;
    for (const County& c : list) {
        // Five characters is one more than the longest abbreviation allowed, so a name can never
        // equal an abbreviation. "Oxbow" and "Zelah" just reach it.
        if (c.name.size() < 5 || c.name.contains(u'"') || c.name.contains(u','))
            return QStringLiteral("unfit county name: %1").arg(c.name);
        // Comparing with the upper-case form rejects small letters. It also lets the set below
        // hold abbreviations as they are, without folding case.
        if (c.abbrev.isEmpty() || c.abbrev.size() > 4 || c.abbrev != c.abbrev.toUpper()
            || c.abbrev.contains(u'"'))
            return QStringLiteral("unfit abbreviation: %1").arg(c.abbrev);
        if (names.contains(c.name.toUpper()))
            return QStringLiteral("county name twice: %1").arg(c.name);
        if (abbrevs.contains(c.abbrev))
            return QStringLiteral("abbreviation twice: %1").arg(c.abbrev);
        // Entries are added only after both lookups; added earlier, each county would be reported
        // as its own duplicate.
        names.insert(c.name.toUpper());
        abbrevs.insert(c.abbrev);
    }
    // The county boxes complete a typed text to a county name. An
    // abbreviation that began another county's name would be completed to
    // that county; a name that began another name could not be typed whole.
    for (const County& c : list) {
        // Both orders of a pair are visited, because beginning with a text works one way only.
        for (const County& other : list) {
            // Entries are told apart by address, which works because both loops refer to the same
            // vector. Without this skip "Kerrow" would fail at once, since KERR begins it.
            if (&c == &other)
                continue;
            // Adding "Kerrigan" would fail here, because KERR already belongs to "Kerrow". Case
            // must be ignored, as abbreviations are in capitals and names are not.
            if (other.name.startsWith(c.abbrev, Qt::CaseInsensitive))
                return QStringLiteral("abbreviation %1 begins %2").arg(c.abbrev, other.name);
            // This catches what the abbreviation test lets through: PTEL does not begin "Port
            // Ellison", but "Port Ellis" does.
            if (other.name.startsWith(c.name, Qt::CaseInsensitive))
                return QStringLiteral("county name %1 begins %2").arg(c.name, other.name);
        }
    }
    return {};
}

} // namespace zr::datagen
