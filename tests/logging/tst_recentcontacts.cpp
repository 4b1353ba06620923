/*
 * Checks how logged contacts turn into table rows, sorted lists and clipboard text, and how clicks
 * on the band and mode labels step to the next value. The list tests share numberedLog, whose
 * records differ only in their call, so an expected row follows from its record number. Rows are
 * plain string lists: recentContactRows builds them, sortRowsByColumn reorders them in place and
 * listAsText joins them.
 */
#include "logging/BandMode.h"
#include "logging/RecentContacts.h"
#include "tests/support/TableHelpers.h"

#include <QtTest>

using namespace zr;

namespace {

// Builds a log of n records with calls W1X, W2X and so on; n = 0 gives an empty log.
LogStore numberedLog(int n)
{
    LogStore log;
    for (int i = 1; i <= n; ++i) {
        // The count is raised before it is used as an index, so records start at 1 and LogCount is
        // also the index of the newest one. The record number shown in the list depends on this.
        LogRecord& r = log.rec[++log.LogCount];
        r.LogCall = QStringLiteral("W%1X").arg(i);
        r.LogSpc = "OH";
        r.LogCounty = "ZRAlder";
        r.LogCountySent = "ZRBirch";
        r.LogDate = "2024/09/07";
        r.LogTime = "14:22:11";
        r.LogMode = "CW";
        r.LogBand = "20";
    }
    return log;
}

} // namespace

class TestRecentContacts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsNewestFirst_data();
    void showsNewestFirst();
    void rowColumnsPerVariant();
    void dateTimeColumn_data();
    void dateTimeColumn();
    void sortsByColumnAsText();
    void copiesAsTabSeparatedText();
    void bandLabelRing_data();
    void bandLabelRing();
    void modeLabelAndReportLength();
};

void TestRecentContacts::showsNewestFirst_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // A first of 0 marks the case where no rows are expected, since real record numbers start at
    // 1.
    QTest::newRow("empty") << 0 << false << 0 << 0;
    QTest::newRow("5 records") << 5 << false << 5 << 1;
    QTest::newRow("19 records") << 19 << false << 19 << 1;
    // Without the all flag the list stops at 20 rows: records 25 down to 6 are 25 - 6 + 1 = 20.
    QTest::newRow("25 records, last 20") << 25 << false << 25 << 6;
    QTest::newRow("25 records, all") << 25 << true << 25 << 1;
}

void TestRecentContacts::showsNewestFirst()
{
    QFETCH(int, records);
    QFETCH(bool, all);
    QFETCH(int, first);
    QFETCH(int, last);
    const auto rows = recentContactRows(numberedLog(records), all, true);
    QCOMPARE(rows.size(), first == 0 ? 0 : first - last + 1);
    // An empty list has no first or last row to read, so the end checks are skipped for it.
    if (!rows.isEmpty()) {
        QCOMPARE(rows.first().value(0), QString::number(first));
        QCOMPARE(rows.last().value(0), QString::number(last));
    }
}

void TestRecentContacts::rowColumnsPerVariant()
{
    const LogStore log = numberedLog(3);
    // The flag picks the variant: true gives eight columns, false drops SPC and County Sent and
    // leaves six. Headers and rows must be given the same flag, or the cells no longer stand under
    // their titles.
    QCOMPARE(recentContactHeaders(true),
             QStringList({"Rec#", "Call", "SPC", "County", "Date/Time", "Mo", "Bnd", "County Sent"}));
    QCOMPARE(recentContactRow(log, 2, true),
             QStringList({"2", "W2X", "OH", "ZRAlder", "09/07 14:22", "CW", "20", "ZRBirch"}));
    QCOMPARE(recentContactHeaders(false), QStringList({"Rec#", "Call", "County", "Date/Time", "Mo", "Bnd"}));
    QCOMPARE(recentContactRow(log, 2, false), QStringList({"2", "W2X", "ZRAlder", "09/07 14:22", "CW", "20"}));
}

void TestRecentContacts::dateTimeColumn_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("logged") << "2024/09/07" << "14:22:11" << "09/07 14:22";
    QTest::newRow("post-contest time") << "2024/12/31" << "09:30" << "12/31 09:30";
    QTest::newRow("short forms") << "2024/1/2" << "9:05:00" << "01/02 09:05";
    // Text that cannot be read as a date and time is not dropped: both parts are shown as they
    // are, joined by one blank.
    QTest::newRow("not a date") << "garbled" << "x" << "garbled x";
    // Blanks around the parts are ignored, and dashes or dots may stand in for slashes. The year
    // and the seconds are left out of the result.
    QTest::newRow("dashes, blanks around") << " 2024-09-07 " << " 14:22 " << "09/07 14:22";
    QTest::newRow("dots") << "2024.9.7" << "0:0:0" << "09/07 00:00";
    QTest::newRow("no such day") << "2024/02/30" << "24:00:00" << "2024/02/30 24:00:00";
    QTest::newRow("leap day") << "2024/02/29" << "23:59:59" << "02/29 23:59";
    // One date may not mix separators, and a trailing colon also spoils the time. The next two
    // rows refuse parts with too many or too few digits and a time without minutes.
    QTest::newRow("mixed separators") << "2024/09-07" << "14:22:" << "2024/09-07 14:22:";
    QTest::newRow("three-digit month") << "2024/009/07" << "14:022" << "2024/009/07 14:022";
    QTest::newRow("short year") << "24/09/07" << "14" << "24/09/07 14";
}

void TestRecentContacts::dateTimeColumn()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QTEST(recentDateTime(date, time), "shown");
}

void TestRecentContacts::sortsByColumnAsText()
{
    auto rows = recentContactRows(numberedLog(12), false, false);
    sortRowsByColumn(rows, 0);
    // Record numbers are compared as text, so 10, 11 and 12 come before 2. Row 3 is therefore
    // record 12, which the next steps rely on.
    QCOMPARE(firstColumn(rows).mid(0, 5), QStringList({"1", "10", "11", "12", "2"}));
    // A lower-case call shows that letter case is ignored: by character code "aa1x" would come
    // after the calls starting with W, yet it must come first.
    rows[3][1] = "aa1x";
    sortRowsByColumn(rows, 1);
    QCOMPARE(rows.first().value(1), QString("aa1x"));
    // The whole row moves with its sort key, so the record number can still be read back from a
    // sorted row.
    QCOMPARE(recordNumberOfRow(rows.first()), 12);
}

void TestRecentContacts::copiesAsTabSeparatedText()
{
    const QStringList headers = recentContactHeaders(false);
    // The header line is written even when there are no rows, and each line, the last one
    // included, ends in CR LF.
    QCOMPARE(listAsText(headers, {}), QString("Rec#\tCall\tCounty\tDate/Time\tMo\tBnd\r\n"));
    const auto rows = recentContactRows(numberedLog(2), false, false);
    QCOMPARE(listAsText(headers, rows),
             QString("Rec#\tCall\tCounty\tDate/Time\tMo\tBnd\r\n"
                     "2\tW2X\tZRAlder\t09/07 14:22\tCW\t20\r\n"
                     "1\tW1X\tZRAlder\t09/07 14:22\tCW\t20\r\n"));
}

void TestRecentContacts::bandLabelRing_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    // Each pair is a band and the one that follows it. The first round closes from 2 back to 80,
    // not to 160. The higher bands run from 222 to 1.3 G and then on to 160, while 2.3 G and 10 G
    // have no successor and give an empty text.
    const char* ring[][2] = {{"160", "80"}, {"80", "40"}, {"40", "20"}, {"20", "15"}, {"15", "10"},
                             {"10", "6"}, {"6", "2"}, {"2", "80"}, {"222", "432"}, {"432", "902"},
                             {"902", "1.3 G"}, {"1.3 g", "160"}, {"2.3 G", ""}, {"10 G", ""}};
    for (auto& r : ring)
        QTest::newRow(r[0]) << QString(r[0]) << QString(r[1]);
}

void TestRecentContacts::bandLabelRing()
{
    QFETCH(QString, current);
    QTEST(bandAfterLabelClick(current), "next");
}

void TestRecentContacts::modeLabelAndReportLength()
{
    // The current mode is matched without regard to case. CW leads to PH, and both PH and DG lead
    // to CW, so a click never leads to DG from these modes.
    QCOMPARE(modeAfterLabelClick("cw"), QString("PH"));
    QCOMPARE(modeAfterLabelClick("PH"), QString("CW"));
    QCOMPARE(modeAfterLabelClick("DG"), QString("CW"));
    // PH reports are limited to two characters; CW and DG reports may have three.
    QCOMPARE(reportMaxLength("PH"), 2);
    QCOMPARE(reportMaxLength("CW"), 3);
    QCOMPARE(reportMaxLength("DG"), 3);
    // The out-of-state window has no items beyond 1.3 G.
    int outItems = 0;
    for (const BandItem& b : bandItems())
        outItems += b.outStateItem ? 1 : 0;
    // The twelve are 160, 80, 40, 20, 15, 10, 6, 2, 222, 432, 902 and 1.3 G, the same bands that
    // have a successor in bandLabelRing_data.
    QCOMPARE(outItems, 12);
}

QTEST_MAIN(TestRecentContacts)
#include "tst_recentcontacts.moc"
