#pragma once
// A station folder with small reference tables and a logging window shown and
// active, for the entry tests: TestStation for the in-state window, OutStation for
// the out-of-state window. Keys go to whichever control has the focus, as the
// operator's keyboard would send them.

#include "app/Owner.h"
#include "logging/InStateEntry.h"
#include "logging/LiveFigures.h"
#include "logging/OutStateEntry.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "logstore/RefTables.h"
#include "ui/KeyHold.h"
#include "tests/support/TestOwner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace zr::entrytest {

// Counties in file order: "La Cresta" comes after "Lanyon", so "La" offers it.
inline const QByteArray kCounties = "\"ZRAbernell\",\"ABER\"\r\n"
                                    "\"ZRLanyon\",\"LANY\"\r\n"
                                    "\"ZRLa Cresta\",\"LACR\"\r\n"
                                    "\"ZRMarrow\",\"MARR\"\r\n"
                                    "\"ZRMarrowdale\",\"MRDL\"\r\n"
                                    "\"QQOther\",\"OTHR\"\r\n";

// prefix, country, continent, longitude (west +), latitude, ...
inline const QByteArray kPrefixes = "\"DL\",\"Germany\",\"EU\",-10,51,14,28,-1\r\n"
                                    "\"G\",\"England\",\"EU\",0,51.5,14,27,0\r\n"
                                    "\"JA\",\"Japan\",\"AS\",-139,35,25,45,-9\r\n"
                                    "\"K\",\"USA\",\"NA\",75,40,5,8,5\r\n"
                                    "\"KH6\",\"Hawaii\",\"OC\",157,21,31,61,10\r\n"
                                    "\"KL7\",\"Alaska\",\"NA\",150,61,1,1,9\r\n"
                                    "\"VE\",\"Canada\",\"NA\",75,45,5,9,5\r\n"
                                    "\"W\",\"USA\",\"NA\",75,40,5,8,5\r\n";

inline LogRecord record(const char* call, const char* spc, const char* county, const char* sent,
                        const char* band = "20", const char* mode = "CW")
{
    LogRecord r;
    r.LogCall = QString::fromLatin1(call);
    r.LogSpc = QString::fromLatin1(spc);
    r.LogCounty = QString::fromLatin1(county);
    r.LogCountySent = QString::fromLatin1(sent);
    r.LogDate = QStringLiteral("2026/09/12");
    r.LogTime = QStringLiteral("13:00:00");
    r.LogMode = QString::fromLatin1(mode);
    r.LogBand = QString::fromLatin1(band);
    return r;
}

inline QByteArray logBytes(const QVector<LogRecord>& records)
{
    QByteArray out;
    for (const LogRecord& r : records)
        out += logRecordLine(r);
    return out;
}

// What both stations share: the folder, the log, the settings of every
// station, the window shown and active with the clock running or not, and
// the helpers that read the window and type into it.
struct EntryStation {
    TestOwner t;
    LoggingWindow* w = nullptr;
    QByteArray initialLog;

    // The folder with the county table and the log; the settings common to
    // both windows.
    void prepare(const QVector<LogRecord>& records)
    {
        t.makeUserFolders();
        t.writeStationFile(QStringLiteral("county2.txt"), kCounties);
        initialLog = logBytes(records);
        t.writeStationFile(QStringLiteral("log.txt"), initialLog);
        Preferences& p = t.owner.prefs;
        p.CurrentMode = QStringLiteral("CW");
        p.CurrentBand = QStringLiteral("20");
        p.UtcOffsetHours = 5;   // the fake local clock runs 5 hours behind UTC
        p.FormSizePercent = 100;
        p.PartyState = QStringLiteral("ZR");
        p.RigType = QStringLiteral("None");
    }

    // Shows the window, active, the cursor in the call box; no beep or
    // prompt counted yet.
    void open(LoggingWindow* window, bool clockOn)
    {
        w = window;
        w->screenArea = [] { return QRect(0, 0, 640, 480); };
        w->workArea = [] { return QRect(0, 0, 640, 480); };
        w->show();
        QApplication::setActiveWindow(w);
        if (clockOn)
            w->figures().cmdLogOn_Click();
        call()->setFocus();
        QCoreApplication::processEvents();
        t.fake.beeper.count = 0;
        t.fake.audio.played.clear();
    }

    QLineEdit* box(const char* name) const { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QLineEdit* call() const { return box("txtCall"); }
    QLineEdit* cntry() const { return box("txtCntry"); }
    QLineEdit* sec() const { return box("txtSec"); }
    QLabel* label(const char* name) const { return w->findChild<QLabel*>(QString::fromLatin1(name)); }
    QString text(const char* name) const { return label(name)->text(); }
    QString status() const { return text("lblDialog"); }
    QColor statusBack() const { return label("lblDialog")->palette().color(QPalette::Window); }
    QString focusName() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // Types keys into the focused control: "\r" is Enter, "\x1b" Esc.
    void type(const QString& keys) const
    {
        for (QChar c : keys) {
            QWidget* f = QApplication::focusWidget();
            if (!f)
                f = w;
            if (c == QLatin1Char('\r'))
                QTest::keyClick(f, Qt::Key_Return);
            else if (c == QChar(0x1b))
                QTest::keyClick(f, Qt::Key_Escape);
            else
                QTest::keyClick(f, c.toLatin1());
            QCoreApplication::processEvents();   // a queued Tab arrives
        }
    }

    // What the window appended to "log.txt".
    QByteArray appended() const { return t.readStationFile(QStringLiteral("log.txt")).mid(initialLog.size()); }
};

// An in-state station in Lanyon over a log.
struct TestStation : EntryStation {
    InStateEntry* entry = nullptr;

    explicit TestStation(const QVector<LogRecord>& records = {}, bool clockOn = true)
    {
        prepare(records);
        t.copyData({QStringLiteral("states.txt")});
        Preferences& p = t.owner.prefs;
        p.OwnCall = QStringLiteral("N4ZR");
        p.OwnCounty = QStringLiteral("Lanyon");
        p.OwnLatitude = 40;
        p.OwnLongitude = 75;
        p.WorkedColor = 0x808080;
        p.RemainingColor = 0x0000FF;
        readPrefixTable(kPrefixes, t.owner.prefixes);
        LoadStateRefTable(t.owner);
        open(t.owner.window<Infrm>(), clockOn);
        entry = w->inStateEntry();
    }
};

// An out-of-state station over a log.
struct OutStation : EntryStation {
    OutStateEntry* entry = nullptr;

    explicit OutStation(const QVector<LogRecord>& records = {}, bool clockOn = true)
    {
        prepare(records);
        Preferences& p = t.owner.prefs;
        p.OwnCall = QStringLiteral("W1XX");
        p.OwnSpc = QStringLiteral("CT");
        p.IsOutOfState = 1;
        open(t.owner.window<Outfrm>(), clockOn);
        entry = w->outStateEntry();
    }
};

// What is due by now on the hold's clock has happened: a hold that is over
// has seen so and handed its keys on (one of them may have begun another),
// and no key is still on its way.
inline bool holdSettled(const TestStation& s)
{
    const KeyHold& hold = s.entry->keyHold();
    return QTest::qWaitFor([&] { return hold.holding() ? hold.remainingMs() > 0 : hold.idle(); }, StateWaitMs);
}

// Lets every hold run out, each as its time passes, and its keys go on.
inline bool runOutHolds(TestStation& s)
{
    const KeyHold& hold = s.entry->keyHold();
    while (holdSettled(s)) {
        if (!hold.holding())
            return true;
        s.t.fake.clock.mono += hold.remainingMs();
    }
    return false;
}

} // namespace zr::entrytest
