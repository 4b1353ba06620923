// Times the export files on a full log of 11000 contacts: the Cabrillo file
// with its summary sheet, the ADIF export, and the dupe sheet of one group of
// 11000 contacts (one band and mode, so the sort sees all of them at once).
// Only the building of the bytes is timed; writing them is the log store's
// rewrite, timed by bench_logstore.
#include "bench/BenchData.h"
#include "reports/LogExports.h"
#include "reports/Submission.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace zr;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CountyTable counties;
    fillBenchCounties(counties);
    LogStore log;
    for (int i = 1; i <= LogCapacity; ++i) {
        log.rec[size_t(i)] = benchContact(i, counties);
        log.rec[size_t(i)].LogCountySent = counties.CountyName[1];
    }
    log.LogCount = LogCapacity;

    SubmissionStation st;
    st.ownCall = QStringLiteral("K0ZZ");
    st.countiesWorked = 100;
    st.sectionsAndDx = 60;
    st.windowScore = 5000000;
    SubmissionForm form;
    form.category = entryCategories().first();
    form.mobileBonus = form.countyBonus = form.stationBonus = QStringLiteral("0");

    auto time = [](const char* what, auto&& build) {
        QElapsedTimer t;
        t.start();
        const qsizetype bytes = build();
        std::printf("%-32s %8.1f ms  (%lld bytes)\n", what, double(t.nsecsElapsed()) / 1e6,
                    static_cast<long long>(bytes));
    };
    time("Cabrillo file and summary sheet", [&] {
        return cabrilloFile(log, counties, st, form).size() + summarySheet(log, st, form, 2026).size();
    });
    DxccTable dxcc;
    for (int i = 0; i < DxccCapacity - 1; ++i)   // USA last: the longest search
        dxcc.push_back({QStringLiteral("Country %1").arg(i), qint16(i + 1)});
    dxcc.push_back({QStringLiteral("USA"), 291});
    time("ADIF export", [&] {
        const AdifRun run{QStringLiteral("100"), QStringLiteral("ZR State QSO Party Contest"),
                          QStringLiteral("ZR"), &dxcc};
        QByteArray out = adifHeader(QStringLiteral("ZR"), QStringLiteral("1.6"), QString());
        for (int i = 1; i <= log.LogCount; ++i)
            out += adifRecord(log.rec[size_t(i)], run);
        return out.size();
    });
    for (int i = 1; i <= log.LogCount; ++i) {
        log.rec[size_t(i)].LogBand = QStringLiteral("20");
        log.rec[size_t(i)].LogMode = QStringLiteral("CW");
    }
    time("dupe sheet, one group of 11000", [&] { return dupeSheet(log, true).size(); });
    return 0;
}
