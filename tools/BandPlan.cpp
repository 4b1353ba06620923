// "BandPlan.txt": the frequency privileges of the US licence classes. The
// first item is the date from which the plan holds; then one record per
// segment: band, class, mode, lower and upper edge in MHz. Each band starts
// with its whole extent (class "O"), followed directly by its classes'
// segments: "N" Novice, "T" Technician, "P" Technician Plus, "G" General,
// "A" Advanced, "E" Extra. "CW" segments are CW and data only; "PH"
// segments allow phone as well.

#include "tools/DataGen.h"

#include "logstore/SeqFile.h"

namespace zr::datagen {

namespace {

struct Segment {
    const char* band;
    const char* classes;   // one record per class letter
    const char* mode;
    float lower;
    float upper;
};

constexpr Segment segments[] = {
    {"160", "O", "PH", 1.8f, 2.0f},
    {"160", "GAE", "PH", 1.8f, 2.0f},
    {"80", "O", "PH", 3.5f, 4.0f},
    {"80", "NTP", "CW", 3.525f, 3.6f},
    {"80", "G", "CW", 3.525f, 3.6f},
    {"80", "G", "PH", 3.8f, 4.0f},
    {"80", "A", "CW", 3.525f, 3.6f},
    {"80", "A", "PH", 3.7f, 4.0f},
    {"80", "E", "CW", 3.5f, 3.6f},
    {"80", "E", "PH", 3.6f, 4.0f},
    {"40", "O", "PH", 7.0f, 7.3f},
    {"40", "NTP", "CW", 7.025f, 7.125f},
    {"40", "G", "CW", 7.025f, 7.125f},
    {"40", "G", "PH", 7.175f, 7.3f},
    {"40", "A", "CW", 7.025f, 7.125f},
    {"40", "A", "PH", 7.125f, 7.3f},
    {"40", "E", "CW", 7.0f, 7.125f},
    {"40", "E", "PH", 7.125f, 7.3f},
    {"30", "O", "CW", 10.1f, 10.15f},
    {"30", "GAE", "CW", 10.1f, 10.15f},
    {"20", "O", "PH", 14.0f, 14.35f},
    {"20", "G", "CW", 14.025f, 14.15f},
    {"20", "G", "PH", 14.225f, 14.35f},
    {"20", "A", "CW", 14.025f, 14.15f},
    {"20", "A", "PH", 14.175f, 14.35f},
    {"20", "E", "CW", 14.0f, 14.15f},
    {"20", "E", "PH", 14.15f, 14.35f},
    {"17", "O", "PH", 18.068f, 18.168f},
    {"17", "GAE", "CW", 18.068f, 18.11f},
    {"17", "GAE", "PH", 18.11f, 18.168f},
    {"15", "O", "PH", 21.0f, 21.45f},
    {"15", "NTP", "CW", 21.025f, 21.2f},
    {"15", "G", "CW", 21.025f, 21.2f},
    {"15", "G", "PH", 21.275f, 21.45f},
    {"15", "A", "CW", 21.025f, 21.2f},
    {"15", "A", "PH", 21.225f, 21.45f},
    {"15", "E", "CW", 21.0f, 21.2f},
    {"15", "E", "PH", 21.2f, 21.45f},
    {"12", "O", "PH", 24.89f, 24.99f},
    {"12", "GAE", "CW", 24.89f, 24.93f},
    {"12", "GAE", "PH", 24.93f, 24.99f},
    {"10", "O", "PH", 28.0f, 29.7f},
    {"10", "NTP", "CW", 28.0f, 28.3f},
    {"10", "NTP", "PH", 28.3f, 28.5f},
    {"10", "GAE", "CW", 28.0f, 28.3f},
    {"10", "GAE", "PH", 28.3f, 29.7f},
    {"6", "O", "PH", 50.0f, 54.0f},
    {"6", "TPGAE", "CW", 50.0f, 50.1f},
    {"6", "TPGAE", "PH", 50.1f, 54.0f},
    {"2", "O", "PH", 144.0f, 148.0f},
    {"2", "TPGAE", "CW", 144.0f, 144.1f},
    {"2", "TPGAE", "PH", 144.1f, 148.0f},
    {"222", "O", "PH", 222.0f, 225.0f},
    {"222", "NTPGAE", "PH", 222.0f, 225.0f},
    {"432", "O", "PH", 420.0f, 450.0f},
    {"432", "TPGAE", "PH", 420.0f, 450.0f},
    {"1.3 G", "O", "PH", 1240.0f, 1300.0f},
    {"1.3 G", "N", "PH", 1270.0f, 1295.0f},
    {"1.3 G", "TPGAE", "PH", 1240.0f, 1300.0f},
};

} // namespace

QString writeBandPlan(const QString& outDir)
{
    SeqWriter w;
    w.textLine(QStringLiteral("February 23, 2007"));
    int rows = 0;
    // Records of a band in class order: the whole band, then N, T, P, G, A, E.
    const QString order = QStringLiteral("ONTPGAE");
    for (size_t first = 0; first < std::size(segments);) {
        size_t end = first;
        while (end < std::size(segments) && qstrcmp(segments[end].band, segments[first].band) == 0)
            ++end;
        for (QChar cls : order) {
            for (size_t i = first; i < end; ++i) {
                if (!QString::fromLatin1(segments[i].classes).contains(cls))
                    continue;
                w.text(QString::fromLatin1(segments[i].band)).text(QString(cls))
                    .text(QString::fromLatin1(segments[i].mode))
                    .single(segments[i].lower).single(segments[i].upper).endLine();
                ++rows;
            }
        }
        first = end;
    }
    if (rows > 200)
        return QStringLiteral("%1 band plan rows; the chart holds 200").arg(rows);
    return writeOut(outDir, QStringLiteral("BandPlan.txt"), w.bytes());
}

} // namespace zr::datagen
