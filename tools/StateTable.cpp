// "states.txt": the position of each state of the section table, in that
// table's order: code, latitude (north positive), longitude (west positive).
// The real states sit at their approximate geographic centres; Kerrowan
// ("ZR") lies in the Carolina piedmont, where call area 4 has room for it.

#include "tools/DataGen.h"

#include "logstore/RefTables.h"
#include "logstore/SeqFile.h"

namespace zr::datagen {

namespace {

struct StatePosition {
    const char* code;
    float latitude;
    float longitude;
};

constexpr StatePosition statePositions[] = {
    {"CT", 41.62f, 72.73f},  {"MA", 42.26f, 71.81f},  {"ME", 45.37f, 69.24f},
    {"NH", 43.68f, 71.58f},  {"RI", 41.68f, 71.56f},  {"VT", 44.07f, 72.67f},
    {"NY", 42.95f, 75.53f},  {"NJ", 40.19f, 74.67f},  {"DE", 38.99f, 75.51f},
    {"PA", 40.90f, 77.84f},  {"MD", 39.05f, 76.79f},  {"AL", 32.79f, 86.83f},
    {"GA", 32.68f, 83.22f},  {"KY", 37.53f, 85.30f},  {"ZR", 35.56f, 79.39f},
    {"FL", 28.63f, 82.45f},  {"SC", 33.91f, 80.90f},  {"TN", 35.86f, 86.35f},
    {"VA", 37.52f, 78.85f},  {"AR", 34.90f, 92.44f},  {"LA", 31.07f, 91.99f},
    {"MS", 32.74f, 89.68f},  {"NM", 34.41f, 106.11f}, {"TX", 31.48f, 99.33f},
    {"OK", 35.59f, 97.49f},  {"CA", 37.18f, 119.47f}, {"HI", 20.29f, 156.37f},
    {"AZ", 34.29f, 111.66f}, {"WA", 47.38f, 120.45f}, {"ID", 44.35f, 114.61f},
    {"MT", 47.05f, 109.63f}, {"NV", 39.33f, 116.63f}, {"OR", 43.94f, 120.56f},
    {"UT", 39.32f, 111.68f}, {"WY", 42.99f, 107.55f}, {"AK", 64.73f, 152.47f},
    {"MI", 44.35f, 85.41f},  {"OH", 40.29f, 82.79f},  {"WV", 38.64f, 80.62f},
    {"IL", 40.06f, 89.20f},  {"IN", 39.89f, 86.28f},  {"WI", 44.62f, 89.99f},
    {"CO", 39.00f, 105.55f}, {"IA", 42.07f, 93.50f},  {"KS", 38.49f, 98.38f},
    {"MN", 46.28f, 94.31f},  {"MO", 38.36f, 92.46f},  {"NE", 41.53f, 99.81f},
    {"ND", 47.45f, 100.47f}, {"SD", 44.44f, 100.23f},
};
static_assert(std::size(statePositions) == StateRefRows);

} // namespace

QString writeStateTable(const QString& outDir)
{
    SeqWriter w;
    for (const StatePosition& s : statePositions)
        w.text(QString::fromLatin1(s.code)).single(s.latitude).single(s.longitude).endLine();
    return writeOut(outDir, QStringLiteral("states.txt"), w.bytes());
}

} // namespace zr::datagen
