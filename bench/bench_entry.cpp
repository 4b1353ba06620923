// Times contact entry in the in-state window over a full log: one key typed
// into the call box (the partial-duplicate scan and the prefix lookup), and
// one contact logged with Enter (the checks and the duplicate scan, the
// append flushed to the disk, the figures, lists and score brought up to
// date).
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "app/Owner.h"
#include "logging/InStateEntry.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "logstore/RefTables.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zr;

namespace {

// One key press delivered to the call box as the keyboard would deliver it.
void press(QLineEdit* box, char c)
{
    const QString text(QChar::fromLatin1(c));
    QKeyEvent down(QEvent::KeyPress, c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : int(c),
                   Qt::NoModifier, text);
    QApplication::sendEvent(box, &down);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchStation station;
    Owner& owner = station.owner;
    Preferences& p = owner.prefs;
    p.PartyState = QStringLiteral("ZR");
    p.OwnCounty = QStringLiteral("ZRCounty001");
    p.CurrentMode = QStringLiteral("CW");
    p.CurrentBand = QStringLiteral("20");
    p.FormSizePercent = 100;
    p.OwnLatitude = 40;
    p.OwnLongitude = 75;
    QFile prefixes(QDir(QStringLiteral(ZR_DATA_DIR)).filePath(QStringLiteral("arrlpre2.txt")));
    if (!prefixes.open(QIODevice::ReadOnly) || !readPrefixTable(prefixes.readAll(), owner.prefixes)) {
        std::fprintf(stderr, "data/arrlpre2.txt not readable\n");
        return 1;
    }

    // A log one short of full, every contact on this band and mode from the
    // own county, so every scan runs over all of it.
    constexpr int logged = 20;
    const char* spcs[] = {"ZR", "OH", "TX", "ME", "QU", "Japan", "Italy", "ZR", "CA", "ZR"};
    QByteArray bytes;
    for (int i = 1; i <= LogCapacity - logged; ++i) {
        LogRecord r;
        r.LogCall = QStringLiteral("K%1AB").arg(i);
        r.LogSpc = QString::fromLatin1(spcs[i % 10]);
        r.LogCounty = r.LogSpc == "ZR" ? owner.counties.CountyName[1 + i % 100] : QString();
        r.LogCountySent = p.OwnCounty;
        r.LogMode = QStringLiteral("CW");
        r.LogBand = QStringLiteral("20");
        r.LogDate = QStringLiteral("2026/09/12");
        r.LogTime = QStringLiteral("14:00:00");
        bytes += logRecordLine(r);
    }
    if (!station.writeLog(bytes))
        return 1;

    Infrm window(owner);
    LiveFigures& live = window.figures();
    if (!live.ReloadAndRefresh())
        return 1;
    live.cmdLogOn_Click();
    window.PartialDupesOn = 1;   // as after the load step
    InStateEntry* entry = window.inStateEntry();
    auto* call = window.findChild<QLineEdit*>(QStringLiteral("txtCall"));
    auto* cntry = window.findChild<QLineEdit*>(QStringLiteral("txtCntry"));

    // One key: "A" after "K1" (a long partial list, cut early) and after
    // "W1" (no match: the whole log is scanned).
    for (const char* typed : {"K1", "W1"}) {
        std::vector<double> times;
        for (int run = 0; run < 200; ++run) {
            call->setText(QString::fromLatin1(typed));
            call->setCursorPosition(2);
            QElapsedTimer t;
            t.start();
            press(call, 'a');
            times.push_back(t.nsecsElapsed() / 1e6);
            if (call->text() != QString::fromLatin1(typed) + QLatin1Char('A'))
                return 1;
        }
        const QByteArray what = QStringLiteral("one key in the call box after %1, %2 records")
                                    .arg(QLatin1String(typed)).arg(owner.log.LogCount).toLatin1();
        printRow(what.constData(), times);
    }
    call->clear();

    // One logged contact, up to the 11000th record.
    std::vector<double> times;
    for (int i = 0; i < logged; ++i) {
        call->setText(QStringLiteral("W9XY%1").arg(i));
        cntry->setText(QStringLiteral("CT"));
        QElapsedTimer t;
        t.start();
        entry->Mains();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    printRow("one logged contact (checks, append with flush, figures)", times);
    if (owner.log.LogCount != LogCapacity) {
        std::fprintf(stderr, "expected a full log, have %d records\n", owner.log.LogCount);
        return 1;
    }
    return 0;
}
