#pragma once
// The small logs the report tests write from, and their golden files.
//
// In state (K0ZZ in Alderwick): every band of the Cabrillo frequency table
// and one beyond it, phone, CW and digital contacts, a DX country, Canadian,
// Alaskan and Hawaiian stations, a home-state mobile and an out-of-state
// mobile, both bonus counties and one bonus station, and a county the table
// does not hold.
// Out of state (K0ZZ in CT): home-state counties, one mobile, a county the
// table does not hold, and a digital contact.

#include "logstore/LogStore.h"
#include "logstore/RefTables.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace zr::fixture {

struct Row {
    const char* call; const char* spc; const char* county; const char* sent;
    const char* time; const char* mode; const char* band; const char* freq;
};

inline void add(LogStore& log, const Row& row, const char* date = "2026/09/12")
{
    LogRecord& r = log.rec[size_t(++log.LogCount)];
    r.LogCall = QString::fromLatin1(row.call);
    r.LogRstSent = QStringLiteral("59");
    r.LogRstRcvd = QStringLiteral("57");
    r.LogSpc = QString::fromLatin1(row.spc);
    r.LogCounty = QString::fromLatin1(row.county);
    r.LogCountySent = QString::fromLatin1(row.sent);
    r.LogDate = QString::fromLatin1(date);
    r.LogTime = QString::fromLatin1(row.time);
    r.LogMode = QString::fromLatin1(row.mode);
    r.LogBand = QString::fromLatin1(row.band);
    r.LogFreq = QString::fromLatin1(row.freq);
}

inline LogStore logOf(std::initializer_list<Row> rows)
{
    LogStore log;
    for (const Row& r : rows)
        add(log, r);
    return log;
}

inline LogStore inStateLog()
{
    return logOf({
        {"W1AW", "CT", "", "Alderwick", "14:05:33", "PH", "20", "14.250"},
        {"VE3ABC", "ON", "", "Alderwick", "14:10:00", "CW", "40", ""},
        {"KL7XX", "AK", "", "Alderwick", "14:12:10", "CW", "160", "1.812"},
        {"KH6YY", "HI", "", "Alderwick", "14:20", "PH", "80", ""},
        {"K0ABC/M", "ZR", "Kerrow", "Port Ellis", "15:01:00", "PH", "15", ""},
        {"DL1ABC", "Germany", "", "Port Ellis", "15:02:00", "CW", "10", ""},
        {"N0XYZ", "ZR", "Nowhere", "Port Ellis", "15:03:00", "DG", "6", ""},
        {"W0KRW", "ZR", "Port Ellis", "Port Ellis", "15:04:00", "CW", "2", ""},
        {"K0QQ", "ZR", "Alderwick", "Port Ellis", "15:05:00", "PH", "222", ""},
        {"W9AA", "IL", "", "Port Ellis", "15:06:00", "CW", "432", ""},
        {"W8BB", "OH", "", "Port Ellis", "15:07:00", "PH", "902", ""},
        {"K7CC", "AZ", "", "Port Ellis", "15:08:00", "CW", "1.3 G", ""},
        {"WA4ZZZ/M", "GA", "", "Port Ellis", "15:09:00", "PH", "2.3 G", ""},
        {"0ZZ", "ZR", "Kerrow", "Port Ellis", "15:10:00", "CW", "20", ""},
        {"ABC", "ZR", "Kerrow", "Port Ellis", "15:11:00", "CW", "20", ""},
    });
}

inline LogStore outOfStateLog()
{
    return logOf({
        {"K0AA", "", "Alderwick", "", "14:00:00", "CW", "20", "14.025"},
        {"W0KRW/M", "", "Kerrow", "", "14:30:00", "PH", "40", ""},
        {"K0BB", "", "Port Ellis", "", "15:00:00", "DG", "10", ""},
        {"N0CC", "", "Nowhere", "", "15:30:00", "PH", "80", ""},
        {"k0dd", "", "alderwick", "", "16:00:00", "cw", "160", ""},
    });
}

inline QString sourceFile(const QString& relative)
{
    return QDir(QString::fromLocal8Bit(qgetenv("ZR_SOURCE_DIR"))).filePath(relative);
}

inline CountyTable countyTable()
{
    QFile f(sourceFile(QStringLiteral("data/county2.txt")));
    CountyTable t;
    if (f.open(QIODevice::ReadOnly))
        readCountyList(f.readAll(), QStringLiteral("ZR"), t);
    return t;
}

// Compares bytes with tests/reports/golden/<name>; ZR_WRITE_GOLDEN=1 writes
// the file instead (then check it by eye before committing).
inline bool matchesGolden(const QByteArray& bytes, const QString& name)
{
    const QString path = sourceFile(QStringLiteral("tests/reports/golden/") + name);
    QFile f(path);
    if (qEnvironmentVariableIntValue("ZR_WRITE_GOLDEN") == 1) {
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("missing golden file %s", qPrintable(path));
        return false;
    }
    const QByteArray want = f.readAll();
    if (want == bytes)
        return true;
    const QList<QByteArray> a = bytes.split('\n'), b = want.split('\n');
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) {
            qWarning("%s line %d:\n got  [%s]\n want [%s]", qPrintable(name), i + 1,
                     a.value(i).constData(), b.value(i).constData());
            break;
        }
    return false;
}

} // namespace zr::fixture
