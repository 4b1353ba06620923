// The three reference tables: "county2.txt", "arrlpre2.txt" and "states.txt",
// the first byte choosing which.
#include "logstore/RefTables.h"
#include "tests/fuzz/FuzzInput.h"

// Hands the rest of the input to one of three table parsers, then for two of them looks up fixed
// keys, so the lookups run over whatever rows the parser left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray input = zr::fuzz::bytes(data, size);
    switch (zr::fuzz::choice(input, 3)) {
    case 0: {
        // The table is static and outlives a run, so its count is zeroed to start each read from
        // no rows.
        static zr::CountyTable t;
        t.CountyCount = 0;
        zr::readCountyList(input, QStringLiteral("ZR"), t);
        zr::CountyNameFromAbbrev(t, QStringLiteral("LANY"));
        zr::ShortCountyForCw(t, QStringLiteral("Lanyon"));
        break;
    }
    case 1: {
        static zr::PrefixTable t;
        t.PrefixCount = 0;
        zr::readPrefixTable(input, t);
        for (const char* call : {"W1AW", "KG4ABCD", "VE3ABC/W1", "DL1ABC/P", "K"})
            zr::CountryFromCall(t, QString::fromLatin1(call));
        break;
    }
    default: {
        zr::StateRefTable t;
        zr::readStateRefTable(input, t);
        break;
    }
    }
    return 0;
}
