// Times the start of the program on a full log: from the process start to the
// logging window ready for the first key, with 11000 contacts in "log.txt".
// The real windows run (logo, splash, setup, logging window) with the
// program's own font set-up; the logo is closed as soon as it has been
// painted, as a click would close it, and its time on screen is left out; "Open existing
// log?" is answered Yes at once.
//
// Then, in the same process, what the operator waits for in the running
// window, each timed until the window has painted it: one key in the call
// box, a contact logged with Enter (beside its floor: one line appended to a
// file and flushed to the disk, open to close, in the same folder), a band
// change from the Band menu (preferences rewritten, log reloaded, figures
// recounted) and the same steps one by one, the figures recounted in full as
// after a change of the log, "All" clicked, and a band change while All 11000
// contacts are listed; and the resident memory when ready and with All listed.
//
// Beside the start, in fresh processes started the same way: an empty window
// of a program that links Qt Widgets alone (bench_emptywindow), from the
// process start until it is painted, and its resident memory then (the floor
// of the first window and of the memory); and the same window showing one
// line of text in a label, which loads the fonts as any window with a caption
// does (the floor of a first window with text, and what of the gap is the
// font set-up).
//
//   bench_startup [runs]     runs the start that many times (default 10),
//                            each in a fresh process, and prints the figures
//
// The platform is offscreen unless QT_QPA_PLATFORM says otherwise (run it
// under Xvfb with QT_QPA_PLATFORM=xcb for a real window system). The rows
// marked "in-process" count paint events inside the process: they leave out
// the flush to the X server and the key filters the program installs at
// start; bench_onscreen times the same steps from outside, as the operator
// sees them. With
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and an accessibility bus (as
// scripts/bench.sh sets up) the memory rows are those with the bridge on.
#include "app/Owner.h"
#include "app/frmSplash.h"
#include "app/frmStationID.h"
#include "bench/BenchData.h"
#include "bench/BenchPaint.h"
#include "bench/BenchStats.h"
#include "logging/BandMode.h"
#include "logging/LiveFigures.h"
#include "ui/FontSubstitutes.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "logstore/Preferences.h"
#include "platform/RealPlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace zr;

namespace {

// The real dialogs, but the log question is answered Yes at once; any other
// message means the start went wrong and is counted.
class AnsweringDialogs : public RealDialogs {
public:
    int others = 0;
    MsgResult message(QWidget*, const QString& text, const QString& title, MsgButtons, MsgIcon,
                      MsgOpens) override
    {
        if (title == QLatin1String("Open existing log?"))
            return MsgResult::Yes;
        ++others;
        std::fprintf(stderr, "unexpected message: %s: %s\n", qPrintable(title), qPrintable(text));
        return MsgResult::Ok;
    }
};

bool writeFixture(const QString& station)
{
    QDir data(QStringLiteral(ZR_DATA_DIR));
    for (const QString& name : data.entryList(QDir::Files)) {
        if (name.startsWith(QLatin1String("README")) || name == QLatin1String("log.txt"))
            continue;
        if (!QFile::copy(data.filePath(name), station + QLatin1Char('/') + name))
            return false;
    }
    const QStringList counties = shippedCounties(data.path());
    if (counties.isEmpty())
        return false;
    const QByteArray bytes = stationLog(LogCapacity, counties);
    QFile f(station + QStringLiteral("/log.txt"));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Prints "<what> <ms> <ms> ..." on one line.
void printTimes(const char* what, const std::vector<double>& ms)
{
    std::printf("%s", what);
    for (double v : ms)
        std::printf(" %.4f", v);
    std::printf("\n");
}

bool failed(const char* why)
{
    std::fprintf(stderr, "running window: %s\n", why);
    return false;
}

// Milliseconds from the timer's start until every widget counted has painted
// once more than before (events processed as the program's loop does:
// posted events, then a view's deferred layout); -1 after 5 s without.
double untilPainted(const QElapsedTimer& t, std::initializer_list<std::pair<PaintCount*, int>> before)
{
    for (;;) {
        QCoreApplication::sendPostedEvents();
        bool all = true;
        for (const auto& [count, paints] : before)
            all = all && count->paints > paints;
        if (all)
            return t.nsecsElapsed() / 1e6;
        if (t.elapsed() > 5000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Counts the changes a model announces, so that a step waits for the paint
// of a view whose rows changed, and not for one that shows what it showed.
struct ModelChanges : QObject {
    int changes = 0;
    explicit ModelChanges(QAbstractItemModel* m)
    {
        auto count = [this] { ++changes; };
        connect(m, &QAbstractItemModel::modelReset, this, count);
        connect(m, &QAbstractItemModel::rowsInserted, this, count);
        connect(m, &QAbstractItemModel::rowsRemoved, this, count);
        connect(m, &QAbstractItemModel::dataChanged, this, count);
        connect(m, &QAbstractItemModel::layoutChanged, this, count);
    }
};

// Milliseconds from the timer's start until the band label has painted once
// more than before, and the list too when its rows changed since before.
double untilBandPainted(const QElapsedTimer& t, PaintCount& bandPaints, int bandBefore, PaintCount& listPaints,
                        int listBefore, const ModelChanges& rows, int rowsBefore)
{
    if (rows.changes == rowsBefore)
        return untilPainted(t, {{&bandPaints, bandBefore}});
    return untilPainted(t, {{&bandPaints, bandBefore}, {&listPaints, listBefore}});
}

// Lets everything waiting be done and painted.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}


// The widgets of a window painted while it records, each with the region it
// painted.
struct PaintRecorder : QObject {
    QWidget* window;
    bool recording = false;
    std::vector<std::pair<QPointer<QWidget>, QRegion>> painted;
    explicit PaintRecorder(QWidget* w) : window(w) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (recording && e->type() == QEvent::Paint && o->isWidgetType()
            && static_cast<QWidget*>(o)->window() == window)
            painted.emplace_back(static_cast<QWidget*>(o), static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// Contacts logged with Enter, each until the window has painted the emptied
// call box and the recent contacts, beside the floor. The last records of
// the full log make room for them first; the log is full again after.
// Then the paint alone: the widgets the last contact repainted, with the
// same regions, repainted with nothing logged; and beside it the least a
// paint of the window costs, one label repainted.
bool logContacts(Owner& owner, LoggingWindow* w, PaintCount& callPaints, PaintCount& listPaints)
{
    constexpr int contacts = 20;
    owner.log.LogCount = LogCapacity - contacts;
    if (!SaveLog(owner) || !w->figures().ReloadAndRefresh())
        return failed("the log could not be shortened");
    auto* call = w->control<QLineEdit>(QStringLiteral("txtCall"));
    auto* cntry = w->control<QLineEdit>(QStringLiteral("txtCntry"));
    if (!cntry)
        return failed("no state box");
    std::vector<double> handled, logged, floor;
    PaintRecorder recorder(w);
    for (int i = 0; i < contacts; ++i) {
        call->setFocus();
        call->setText(QStringLiteral("W9XY%1").arg(i));
        cntry->setText(QStringLiteral("CT"));
        settle();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        const int callBefore = callPaints.paints, listBefore = listPaints.paints;
        QElapsedTimer t;
        recorder.painted.clear();
        recorder.recording = true;
        t.start();
        QApplication::sendEvent(call, &enter);
        handled.push_back(t.nsecsElapsed() / 1e6);
        logged.push_back(untilPainted(t, {{&callPaints, callBefore}, {&listPaints, listBefore}}));
        recorder.recording = false;
        if (logged.back() < 0 || owner.log.LogCount != LogCapacity - contacts + i + 1 || !call->text().isEmpty())
            return failed("the contact was not logged or not painted");
        floor.push_back(appendFlushed(owner.workFile(QStringLiteral("floor.txt")),
                                      logRecordLine(owner.log.rec[size_t(owner.log.LogCount)])));
        if (floor.back() < 0)
            return failed("the floor's file could not be written");
    }
    QFile::remove(owner.workFile(QStringLiteral("floor.txt")));

    auto* label = w->control<QLabel>(QStringLiteral("lblDialog"));
    if (!label)
        return failed("no status label");
    PaintCount labelPaints(label);
    std::vector<double> repainted, labelFloor;
    for (int i = 0; i < contacts; ++i) {
        settle();
        const int callBefore = callPaints.paints, listBefore = listPaints.paints;
        QElapsedTimer t;
        t.start();
        for (const auto& [widget, region] : recorder.painted)
            if (widget)
                widget->update(region);
        repainted.push_back(untilPainted(t, {{&callPaints, callBefore}, {&listPaints, listBefore}}));
        settle();
        const int labelBefore = labelPaints.paints;
        t.restart();
        label->update();
        labelFloor.push_back(untilPainted(t, {{&labelPaints, labelBefore}}));
        if (repainted.back() < 0 || labelFloor.back() < 0)
            return failed("the repaint was not painted");
    }
    printTimes("logged", logged);
    printTimes("loggedhandled", handled);
    printTimes("appendfloor", floor);
    printTimes("loggedrepaint", repainted);
    printTimes("repaintfloor", labelFloor);
    return true;
}

// A band change's steps one by one, as the band handler runs them: the
// preferences rewritten, the log reloaded (as last read), the figures
// recounted and shown, and the painting of the band label (and of the list
// when its rows changed).
bool bandSteps(Owner& owner, LoggingWindow* w, QLabel* bandLabel, PaintCount& bandPaints,
               PaintCount& listPaints, const ModelChanges& rows)
{
    std::vector<double> prefs, reload, recount, paint, full, fullPaint;
    for (int run = 0; run < 20; ++run) {
        settle();
        const QString band = run % 2 ? QStringLiteral("20") : QStringLiteral("40");
        const int bandBefore = bandPaints.paints, listBefore = listPaints.paints, rowsBefore = rows.changes;
        owner.prefs.CurrentBand = band;
        bandLabel->setText(band);
        QElapsedTimer t;
        t.start();
        if (!SavePreferences(owner))
            return failed("the preferences could not be written");
        prefs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        if (!LoadLog(owner))
            return failed("the log could not be read");
        reload.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        w->figures().refreshFromLog();
        recount.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        paint.push_back(untilBandPainted(t, bandPaints, bandBefore, listPaints, listBefore, rows, rowsBefore));
        if (paint.back() < 0)
            return failed("the band's steps were not painted");

        // The same figures after a change of the log (an edit, a delete, a
        // restore): counted in full, the lists made again and painted.
        settle();
        const int listBeforeFull = listPaints.paints;
        ++owner.log.changes;
        t.restart();
        w->figures().refreshFromLog();
        full.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        fullPaint.push_back(untilPainted(t, {{&listPaints, listBeforeFull}}));
        if (fullPaint.back() < 0)
            return failed("the recounted figures were not painted");
    }
    printTimes("bandprefs", prefs);
    printTimes("bandreload", reload);
    printTimes("bandrecount", recount);
    printTimes("bandpaint", paint);
    printTimes("fullrecount", full);
    printTimes("fullpaint", fullPaint);
    return true;
}

// What the operator waits for in the running window (see the top). Every
// timed step lasts until what it changed is painted.
bool runWindow(Owner& owner, LoggingWindow* w, AnsweringDialogs& dialogs)
{
    auto* call = w->control<QLineEdit>(QStringLiteral("txtCall"));
    auto* list = w->control<QPushButton>(QStringLiteral("cmdList"));
    auto* timeOn = w->control<QPushButton>(QStringLiteral("cmdLogOn"));
    auto* bandLabel = w->control<QLabel>(QStringLiteral("Label24"));
    auto* recent = w->findChild<QAbstractItemView*>(QStringLiteral("ListView1"));
    if (!call || !list || !timeOn || !bandLabel || !recent)
        return failed("a control is missing");
    PaintCount callPaints(call), bandPaints(bandLabel), listPaints(recent->viewport());
    timeOn->click();   // no "Click Log Time On" reminder with every key
    call->setFocus();
    settle();

    // One key: "A" after "K1", a long list of partial duplicates.
    std::vector<double> handled, painted;
    for (int run = 0; run < 50; ++run) {
        call->setText(QStringLiteral("K1"));
        settle();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        const int before = callPaints.paints;
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(call, &down);
        QApplication::sendEvent(call, &up);
        handled.push_back(t.nsecsElapsed() / 1e6);
        painted.push_back(untilPainted(t, {{&callPaints, before}}));
        if (call->text() != QLatin1String("K1A") || painted.back() < 0)
            return failed("the key was not typed or not painted");
    }
    call->clear();
    printTimes("key", handled);
    printTimes("keypainted", painted);
    if (!logContacts(owner, w, callPaints, listPaints))
        return false;

    // The band from the Band menu, between 40 and 20: until the band label
    // is repainted, and the list when its rows changed.
    auto band = [w](const char* b) {
        const BandItem& item = bandItems()[size_t(bandItemIndex(QString::fromLatin1(b)))];
        return w->findChild<QAction*>(QLatin1String(w->isInState() ? item.inStateItem : item.outStateItem));
    };
    QAction* b40 = band("40");
    QAction* b20 = band("20");
    if (!b40 || !b20)
        return failed("no band menu items");
    ModelChanges rows(recent->model());
    auto bandChanges = [&](const char* what) {
        std::vector<double> ms;
        for (int run = 0; run < 20; ++run) {
            settle();
            const int bandBefore = bandPaints.paints, listBefore = listPaints.paints, rowsBefore = rows.changes;
            QElapsedTimer t;
            t.start();
            (run % 2 ? b20 : b40)->trigger();
            ms.push_back(untilBandPainted(t, bandPaints, bandBefore, listPaints, listBefore, rows, rowsBefore));
            if (ms.back() < 0)
                return failed("the band change was not painted");
        }
        printTimes(what, ms);
        return true;
    };
    if (!bandChanges("band") || !bandSteps(owner, w, bandLabel, bandPaints, listPaints, rows))
        return false;

    // "All", then band changes with every contact listed.
    settle();
    const int listBefore = listPaints.paints;
    QElapsedTimer t;
    t.start();
    list->click();
    const double all = untilPainted(t, {{&listPaints, listBefore}});
    if (w->figures().ListAllContacts != 1 || all < 0 || recent->model()->rowCount() != LogCapacity)
        return failed("All was not listed or not painted");
    printTimes("all", {all});
    if (!bandChanges("bandall"))
        return false;
    settle();
    std::printf("rssall %.1f\n", residentMb());
    return dialogs.others == 0;
}

// An estimate of the log store's own memory in MB: its slots and every text
// its records hold (a text shared by several fields once), as the allocator
// rounds them.
double logStoreMb(const LogStore& log)
{
    double bytes = double(log.rec.made()) * sizeof(LogRecord);
    QSet<const void*> seen;
    auto text = [&](const QString& s) {
        if (s.isNull())
            return;
        const void* d = s.constData();
        if (seen.contains(d))
            return;
        seen.insert(d);
        const double block = 16 + 2 * double(s.capacity() + 1);   // header, characters
        bytes += std::max(32.0, std::ceil((block + 8) / 16) * 16);
    };
    for (size_t i = 0; i < log.rec.made(); ++i) {
        const LogRecord& r = log.rec[i];
        for (const QString* f : {&r.LogCall, &r.LogRstSent, &r.LogRstRcvd, &r.LogSpc, &r.LogCounty,
                                 &r.LogStateOverride, &r.LogCountySent, &r.LogSpare8, &r.LogSpare9,
                                 &r.LogSpare10, &r.LogSpare11, &r.LogDate, &r.LogTime, &r.LogMode,
                                 &r.LogBand, &r.LogSpare17, &r.LogSpare18, &r.LogFreq})
            text(*f);
    }
    return bytes / (1024.0 * 1024.0);
}

// One start, in this process, in the station folder and home that the parent
// prepared. Prints one line of figures (microseconds): "ready <monotonic>
// logo <logo on screen> setup <main to setup painted, less logo> done <Done
// to logging window painted> focus <0/1> cpu <processor time of the
// process, user and system>".
int runOnce(int argc, char** argv, long long mainStart)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZR State QSO Party"));
    installFontSubstitutes();
    RealPlatform real;
    AnsweringDialogs dialogs;
    Platform platform = real.platform();
    platform.dialogs = &dialogs;
    Owner owner(platform);

    // The logo, the first window, closes as soon as it has been painted, as
    // on a click.
    long long firstWindow = 0, logoShown = 0, logoClosed = 0;
    QTimer::singleShot(0, &app, [&] {
        if (QWidget* logo = QApplication::activeModalWidget()) {
            if (waitPainted(logo))
                firstWindow = monotonicUs();
            logoShown = monotonicUs();
            logo->close();
            logoClosed = monotonicUs();
        }
    });
    auto* splash = new frmSplash(owner);
    splash->Form_Load();
    frmStationID* setup = owner.window<frmStationID>();
    if (!firstWindow || !setup || !waitPainted(setup))
        return 3;
    const long long setupReady = monotonicUs();

    auto* done = setup->findChild<QPushButton*>(QStringLiteral("Command1"));
    const long long doneAt = monotonicUs();
    done->click();
    LoggingWindow* w = owner.prefs.IsOutOfState ? static_cast<LoggingWindow*>(owner.window<Outfrm>())
                                                : static_cast<LoggingWindow*>(owner.window<Infrm>());
    if (!w->isVisible() || !w->isLogLoaded() || !waitPainted(w))
        return 4;
    const long long ready = monotonicUs();
    if (owner.log.LogCount != LogCapacity || dialogs.others != 0)
        return 5;
    auto* call = w->control<QLineEdit>(QStringLiteral("txtCall"));
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const long long cpu = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000000LL
                          + use.ru_utime.tv_usec + use.ru_stime.tv_usec;
    std::printf("ready %lld logo %lld setup %lld done %lld focus %d cpu %lld\n", ready,
                logoClosed - logoShown, setupReady - mainStart - (logoClosed - logoShown),
                ready - doneAt, int(QApplication::focusWidget() == call), cpu);
    std::printf("first %lld\n", firstWindow);
    std::printf("rssready %.1f\n", residentMb());
    const ResidentSplit split = residentSplitMb();
    std::printf("rssfile %.1f\nrssshared %.1f\nrssanon %.1f\nlogstore %.1f\n", split.file, split.shared,
                split.anon, logStoreMb(owner.log));
    std::printf("bridge %d\n", int(QAccessible::isActive()));
    if (!runWindow(owner, w, dialogs))
        return 6;
    std::fflush(stdout);
    std::_Exit(0);   // as the program's own exit, no unload steps
}

struct Figures {
    std::vector<double> total, first, emptyWindow, textWindow, fonts, emptyPre, emptyRss, emptyFile, pre, setup,
        done, cpu;
    // From the running window: name -> every run's values.
    std::map<std::string, std::vector<double>> window;
};

} // namespace

int main(int argc, char** argv)
{
    const long long mainStart = monotonicUs();
    if (argc > 1 && QByteArray(argv[1]) == "--once")
        return runOnce(argc, argv, mainStart);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir base;
    const QString fixture = base.path() + QStringLiteral("/fixture");
    if (!QDir().mkpath(fixture) || !writeFixture(fixture)) {
        std::fprintf(stderr, "cannot write the station files\n");
        return 1;
    }
    Figures f;
    int focused = 0;
    for (int i = 0; i < runs; ++i) {
        // A fresh station folder and home for every start.
        const QString root = base.path() + QStringLiteral("/run%1").arg(i);
        const QString station = root + QStringLiteral("/station");
        const QString runtime = root + QStringLiteral("/runtime");
        QDir().mkpath(station);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString& name : QDir(fixture).entryList(QDir::Files))
            QFile::copy(fixture + QLatin1Char('/') + name, station + QLatin1Char('/') + name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(v));
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        // A fresh process in the station folder: its output, and when it
        // was started.
        long long started = 0;
        auto spawn = [&](const QString& program, const QStringList& arguments, QByteArray& out) {
            QProcess child;
            child.setProcessEnvironment(env);
            child.setWorkingDirectory(station);
            started = monotonicUs();
            child.start(program, arguments);
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::fprintf(stderr, "run %d of %s failed (exit %d)\n%s", i + 1, qPrintable(program), child.exitCode(),
                             child.readAllStandardError().constData());
                return false;
            }
            out = child.readAllStandardOutput();
            return true;
        };

        // The floor first: an empty window.
        QByteArray out;
        long long emptyReady = 0, emptyMain = 0;
        double emptyRss = 0, emptyFile = 0;
        if (!spawn(QStringLiteral(ZR_EMPTY_WINDOW), {}, out)
            || std::sscanf(out.constData(), "ready %lld main %lld rss %lf file %lf", &emptyReady, &emptyMain,
                           &emptyRss, &emptyFile)
                   != 4) {
            std::fprintf(stderr, "run %d: no figures of the empty window\n", i + 1);
            return 1;
        }
        f.emptyWindow.push_back((emptyReady - started) / 1000.0);
        f.emptyPre.push_back((emptyMain - started) / 1000.0);
        f.emptyRss.push_back(emptyRss);
        f.emptyFile.push_back(emptyFile);
        // The same with one line of text.
        if (!spawn(QStringLiteral(ZR_EMPTY_WINDOW), {QStringLiteral("--text")}, out)
            || std::sscanf(out.constData(), "ready %lld", &emptyReady) != 1) {
            std::fprintf(stderr, "run %d: no figures of the window with text\n", i + 1);
            return 1;
        }
        f.textWindow.push_back((emptyReady - started) / 1000.0);
        f.fonts.push_back(f.textWindow.back() - f.emptyWindow.back());

        long long ready = 0, logo = 0, setup = 0, done = 0, cpu = 0, first = 0;
        int focus = 0;
        if (!spawn(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")}, out))
            return 1;
        if (std::sscanf(out.constData(), "ready %lld logo %lld setup %lld done %lld focus %d cpu %lld",
                        &ready, &logo, &setup, &done, &focus, &cpu) != 6) {
            std::fprintf(stderr, "run %d: no figures\n", i + 1);
            return 1;
        }
        for (const QByteArray& line : out.split('\n').mid(1)) {
            const QList<QByteArray> items = line.simplified().split(' ');
            if (items[0] == "first" && items.size() == 2)
                first = items[1].toLongLong();
            else
                for (qsizetype k = 1; k < items.size(); ++k)
                    f.window[items[0].toStdString()].push_back(items[k].toDouble());
        }
        f.first.push_back((first - started) / 1000.0);
        const double total = (ready - started - logo) / 1000.0;
        f.total.push_back(total);
        f.setup.push_back(setup / 1000.0);
        f.done.push_back(done / 1000.0);
        f.pre.push_back(total - setup / 1000.0 - done / 1000.0);
        f.cpu.push_back(cpu / 1000.0);
        focused += focus;
    }
    std::printf("Start-up with %d contacts in log.txt, %d runs, platform %s (logo time left out)\n",
                LogCapacity, runs,
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "offscreen"
                                                               : qgetenv("QT_QPA_PLATFORM").constData());
    const bool bridge = qgetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") == "1";
    const auto& on = f.window["bridge"];
    if (bridge && std::count(on.begin(), on.end(), 1.0) != long(on.size())) {
        std::fprintf(stderr, "the accessibility bridge did not come on\n");
        return 1;
    }
    if (!bridge) {
        printRow("in-process: start to first window (logo) painted", f.first);
        printRow("in-process floor: start to an empty Qt window painted", f.emptyWindow);
        printRow("in-process floor: the same with one line of text, painted", f.textWindow);
        printRow("  of the difference: the font set-up, text less empty", f.fonts);
        printRow("in-process: start to logging window painted, ready", f.total);
        printRow("start-up: process start to main (exec, libraries)", f.pre);
        printRow("floor: process start to main of the empty window", f.emptyPre);
        printRow("in-process: main to setup window painted", f.setup);
        printRow("in-process: Done to logging window painted", f.done);
        printRow("start-up: processor time of the process until ready", f.cpu);
    }
    std::printf("  call box has the focus when ready: %d of %d runs\n", focused, runs);
    auto row = [&](const char* key, const char* what, const char* unit = "ms") {
        const QByteArray label = QByteArray(what) + (bridge ? ", accessibility bridge on" : "");
        printRow(label.constData(), f.window[key], unit);
    };
    if (!bridge) {
        row("key", "one key in the call box, handled (window shown)");
        row("keypainted", "in-process: one key in the call box, until painted");
        row("loggedhandled", "contact logged with Enter, handled (before the paint)");
        row("logged", "in-process: contact logged with Enter, until painted");
        row("appendfloor", "floor: one line appended and flushed, open to close");
        row("loggedrepaint", "in-process: what a contact changed, repainted alone");
        row("repaintfloor", "in-process floor: one label repainted, until painted");
        row("band", "in-process: band change from the menu, until painted");
        row("bandprefs", "band change steps: preferences rewritten");
        row("bandreload", "band change steps: log reloaded (as last read)");
        row("bandrecount", "band change steps: figures recounted and shown");
        row("bandpaint", "in-process: band change steps: until painted");
        row("fullrecount", "after a change of the log: figures recounted and shown");
        row("fullpaint", "in-process: after a change of the log: until painted");
        row("all", "in-process: \"All\" clicked, 11000 listed, until painted");
        row("bandall", "in-process: band change with All listed, until painted");
    }
    if (!bridge) {
        printRow("floor: resident memory of an empty Qt Widgets window", f.emptyRss, "MB");
        printRow("  of it: Qt Widgets and its libraries (read from their files)", f.emptyFile, "MB");
    }
    row("rssready", "resident memory when ready", "MB");
    if (!bridge) {
        row("rssfile", "  of it: program and libraries (read from their files)", "MB");
        row("rssshared", "  of it: window images shared with the X server", "MB");
        row("rssanon", "  of it: the program's own data", "MB");
        row("logstore", "  of the data: the log store, 11000 contacts (estimate)", "MB");
    }
    row("rssall", "resident memory with All listed", "MB");
    return 0;
}
