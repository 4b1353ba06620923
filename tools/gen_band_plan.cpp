// Writes the shipped data files of one family into a folder.
#include "tools/DataGen.h"

int main(int argc, char** argv)
{
    return zr::datagen::runGenerator(argc, argv, 1, "OUTDIR", [](const QStringList& a) {
        return zr::datagen::writeBandPlan(a[0]);
    });
}
