// The country of a typed call, looked up in the shipped prefix table.
#include "logstore/RefTables.h"
#include "tests/fuzz/FuzzInput.h"

#include <QFile>
#include <cstdlib>

// Reads the prefix table on the first input and keeps it for later ones; a file that cannot be
// opened or read aborts, so no input runs without it.
static const zr::PrefixTable& shippedTable()
{
    static const zr::PrefixTable table = [] {
        zr::PrefixTable t;
        QFile f(QStringLiteral(ZR_DATA_DIR "/arrlpre2.txt"));
        if (!f.open(QIODevice::ReadOnly) || !zr::readPrefixTable(f.readAll(), t))
            std::abort();
        return t;
    }();
    return table;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString call = QString::fromLatin1(zr::fuzz::bytes(data, size));
    zr::CountryFromCall(shippedTable(), call);
    // The same call against a table nothing was read into; both results are dropped, so only a
    // crash or sanitizer report counts.
    zr::CountryFromCall(zr::PrefixTable{}, call);
    return 0;
}
