// The file as found brought together with the store, in memory: what the log
// becomes and which versions it no longer holds, from the file as last read
// or written, the store's changes and the file's records.
#include "logstore/LogMerge.h"

#include <QtTest>

using namespace zr;

namespace {

// A record written "K1A@1401" (its call and time) or "K1A@1401/Sorrel" (and
// the county received); band, mode and date are the same for all.
LogRecord rec(const QString& text)
{
    LogRecord r;
    const QStringList parts = text.split(QLatin1Char('/'));
    const QStringList callTime = parts[0].split(QLatin1Char('@'));
    r.LogCall = callTime[0];
    r.LogTime = callTime[1].left(2) + QLatin1Char(':') + callTime[1].mid(2) + QStringLiteral(":00");
    r.LogCounty = parts.size() > 1 ? parts[1] : QStringLiteral("Lanyon");
    r.LogDate = QStringLiteral("2026/09/12");
    r.LogMode = QStringLiteral("CW");
    r.LogBand = QStringLiteral("20");
    return r;
}

std::vector<LogRecord> recs(const QString& text)
{
    std::vector<LogRecord> out;
    for (const QString& t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back(rec(t));
    return out;
}

QString notation(const std::vector<LogRecord>& records)
{
    QStringList out;
    for (const LogRecord& r : records) {
        QString t = r.LogCall + QLatin1Char('@') + r.LogTime.left(2) + r.LogTime.mid(3, 2);
        if (r.LogCounty != QStringLiteral("Lanyon"))
            t += QLatin1Char('/') + r.LogCounty;
        out << t;
    }
    return out.join(QLatin1Char(' '));
}

// The store as its records stand in the file's order; "-K1A@1401" is a
// record deleted here, where it stood among the base records.
struct Store {
    std::vector<LogRecord> records;
    std::vector<DeletedRecord> deletions;
    explicit Store(const QString& text)
    {
        int line = 0;
        for (const QString& t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (t.startsWith(QLatin1Char('-')))
                deletions.push_back({line, rec(t.mid(1))});
            else
                records.push_back(rec(t));
            ++line;
        }
    }
};

std::vector<quint64> hashes(const std::vector<LogRecord>& records)
{
    std::vector<quint64> out;
    for (const LogRecord& r : records)
        out.push_back(recordHash(r));
    return out;
}

} // namespace

class TestLogMerge : public QObject {
    Q_OBJECT
private slots:
    // base: the file as last read or written; store: the store now; file:
    // the file as found, written so by another copy or not.
    void merged_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("byCopy");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("replaced");

        QTest::newRow("appended there")
            << "A1A@1401 B2B@1402" << "A1A@1401 B2B@1402" << "A1A@1401 B2B@1402 C3C@1403" << false
            << "A1A@1401 B2B@1402 C3C@1403" << "";
        QTest::newRow("deleted there by a copy")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 C3C@1403" << true
            << "A1A@1401 C3C@1403" << "B2B@1402";
        QTest::newRow("lost there, not by a copy: it comes back")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 C3C@1403" << false
            << "A1A@1401 B2B@1402 C3C@1403" << "";
        QTest::newRow("deleted here, appended there")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 -B2B@1402 C3C@1403"
            << "A1A@1401 B2B@1402 C3C@1403 D4D@1404" << false << "A1A@1401 C3C@1403 D4D@1404" << "";
        QTest::newRow("deleted here, changed there")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 -B2B@1402 C3C@1403"
            << "A1A@1401 B2B@1402/Sorrel C3C@1403" << true << "A1A@1401 C3C@1403" << "B2B@1402/Sorrel";
        // A county changed here, a call corrected by hand there.
        QTest::newRow("edited here and there, other contacts")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401/Sorrel B2B@1402 C3C@1403"
            << "A1A@1401 B2B@1402 C3X@1403" << false << "A1A@1401/Sorrel B2B@1402 C3X@1403" << "C3C@1403";
        // One copy corrected the call, the other the time: one contact, the
        // store's version kept, the file's replaced.
        QTest::newRow("one contact, its call there and its time here")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 B2B@1412 C3C@1403"
            << "A1A@1401 B2X@1402 C3C@1403" << true << "A1A@1401 B2B@1412 C3C@1403" << "B2X@1402";
        QTest::newRow("one contact, both fields changed here")
            << "A1A@1401 B2B@1402" << "A1A@1401 B2X@1412" << "A1A@1401 B2B@1402" << true
            << "A1A@1401 B2X@1412" << "";
        QTest::newRow("a line moved")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 C3C@1403 B2B@1402" << false
            << "A1A@1401 C3C@1403 B2B@1402" << "";
        QTest::newRow("a time corrected by hand")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 B2B@1452 C3C@1403" << false
            << "A1A@1401 B2B@1452 C3C@1403" << "B2B@1402";
        QTest::newRow("a contact put in the place of another")
            << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 B2B@1402 C3C@1403" << "A1A@1401 Q9Q@1459 C3C@1403" << false
            << "A1A@1401 B2B@1402 Q9Q@1459 C3C@1403" << "";
    }
    void merged()
    {
        QFETCH(QString, base);
        QFETCH(QString, store);
        QFETCH(QString, file);
        QFETCH(bool, byCopy);
        QFETCH(QString, after);
        QFETCH(QString, replaced);
        const std::vector<quint64> lines = hashes(recs(base));
        const Store mine(store);
        const StoreSide side{lines, int(mine.records.size()),
                             [&](int m) -> const LogRecord& { return mine.records[size_t(m)]; }, mine.deletions};
        const std::vector<LogRecord> found = recs(file);
        const Merged m = mergeWithFile(side, found, byCopy, true);
        QCOMPARE(notation(m.records), after);
        QCOMPARE(notation(m.replaced), replaced);
        QCOMPARE(m.rewrite, after != file);
        QVERIFY(!m.leftAlone);
        // Records come back only from a file that lost them not by a copy;
        // a look that may not write leaves that file alone.
        const bool comesBack = !byCopy && fileLosesHeld(side, found);
        QCOMPARE(m.restored, comesBack);
        QCOMPARE(mergeWithFile(side, found, byCopy, false).leftAlone, comesBack);
    }
};

QTEST_GUILESS_MAIN(TestLogMerge)
#include "tst_logmerge.moc"
