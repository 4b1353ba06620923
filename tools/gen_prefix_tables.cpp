// Writes the shipped data files of one family into a folder.
#include "tools/DataGen.h"

int main(int argc, char** argv)
{
    return zr::datagen::runGenerator(argc, argv, 2, "OUTDIR CTY.CSV", [](const QStringList& a) {
        return zr::datagen::writePrefixTables(a[0], a[1]);
    });
}
