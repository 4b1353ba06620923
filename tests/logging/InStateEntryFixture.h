/*
 * Builds an in-state station on disk and in memory, opens its logging window and lets a test drive
 * it by keystrokes. A test passes in log records, which become the starting bytes of "log.txt".
 * The Station constructor writes the files, preferences and tables first and only then asks for
 * the window. After that the test calls type(), reads boxes and labels back by object name, and
 * compares what was added to the log. EntryFixture.h defines some of the same names in the same
 * namespace, so one source file can include only one of the two.
 */
#pragma once
// A station folder with small reference tables and an in-state logging window
// shown and active, for the entry tests. Keys go to whichever control has the
// focus, as the operator's keyboard would send them.

#include "app/Owner.h"
#include "logging/InStateEntry.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "logstore/RefTables.h"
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

// Date and time are fixed, so records made here differ only in the arguments; fields not set here
// keep the defaults of LogRecord.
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

// Joins the records in the order given; with none the result is empty and the station starts on an
// empty log.
inline QByteArray logBytes(const QVector<LogRecord>& records)
{
    QByteArray out;
    for (const LogRecord& r : records)
        out += logRecordLine(r);
    return out;
}

// The window and entry pointers come from the owner inside t and are not deleted here, so they
// must not be used once the Station is gone.
struct Station {
    TestOwner t;
    LoggingWindow* w = nullptr;
    InStateEntry* entry = nullptr;
    // Only its length matters to appended(): with 120 bytes written here, the log is returned from
    // byte 120 on. A change inside those first 120 bytes would not show there.
    QByteArray initialLog;

    explicit Station(const QVector<LogRecord>& records = {}, bool clockOn = true)
    {
        t.makeUserFolders();
        t.copyData({QStringLiteral("states.txt")});
        t.writeStationFile(QStringLiteral("county2.txt"), kCounties);
        initialLog = logBytes(records);
        t.writeStationFile(QStringLiteral("log.txt"), initialLog);
        Preferences& p = t.owner.prefs;
        p.OwnCall = QStringLiteral("N4ZR");
        p.OwnCounty = QStringLiteral("Lanyon");
        p.CurrentMode = QStringLiteral("CW");
        p.CurrentBand = QStringLiteral("20");
        p.UtcOffsetHours = 5;   // the fake local clock runs 5 hours behind UTC
        // Longitude counts west as positive, as in kPrefixes, so 40 and 75 are the same point as
        // the "K" and "W" rows.
        p.OwnLatitude = 40;
        p.OwnLongitude = 75;
        p.FormSizePercent = 100;
        p.WorkedColor = 0x808080;
        p.RemainingColor = 0x0000FF;
        // Matches the first two letters of every county row except "QQOther".
        p.PartyState = QStringLiteral("ZR");
        p.RigType = QStringLiteral("None");
        readPrefixTable(kPrefixes, t.owner.prefixes);
        LoadStateRefTable(t.owner);
        w = t.owner.infrm();
        // A fixed area in place of the real screen, set before show(), keeps the machine's display
        // size out of the tests.
        w->screenArea = [] { return QRect(0, 0, 640, 480); };
        w->workArea = [] { return QRect(0, 0, 640, 480); };
        w->show();
        // Qt reports a focus widget only within the active window, and type() and focusName() both
        // rely on it.
        QApplication::setActiveWindow(w);
        entry = w->inStateEntry();
        if (clockOn)
            w->figures().cmdLogOn_Click();
        // Comes after the clock button's handler, so the cursor starts in the call box whatever
        // that handler did to the focus.
        call()->setFocus();
        QCoreApplication::processEvents();
        // Cleared last, once pending events have run, so a test counts only the beeps and sounds
        // it causes itself.
        t.fake.beeper.count = 0;
        t.fake.audio.played.clear();
    }

    QLineEdit* box(const char* name) const { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QLineEdit* call() const { return box("txtCall"); }
    QLineEdit* cntry() const { return box("txtCntry"); }
    QLineEdit* sec() const { return box("txtSec"); }
    // The label must exist: the lookup gives null for an unknown name, and it is used unchecked.
    QString text(const char* label) const { return w->findChild<QLabel*>(QString::fromLatin1(label))->text(); }
    QString status() const { return text("lblDialog"); }
    QString focusName() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // Types keys into the focused control: "\r" is Enter, "\x1b" Esc.
    void type(const QString& keys) const
    {
        for (QChar c : keys) {
            // Looked up again for each key, because the key before may have moved the focus; with
            // no focus the window itself gets the key.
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

} // namespace zr::entrytest
