/*
 * Feeds pairs of typed date and time text to checkPostContest and compares the verdict, both texts
 * as they come back, and the message. Qt Test calls check_data to build the table, then runs check
 * once for each row. The two are tied together by column names alone, so renaming a column means
 * changing its QFETCH or QTEST too.
 */
#include "logging/PostContest.h"

#include <QtTest>

using namespace zr;

class TestPostContest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void check_data();
    void check();
};

void TestPostContest::check_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("dateAfter");
    QTest::addColumn<QString>("timeAfter");
    QTest::addColumn<QString>("message");
    const QString none;
    QTest::newRow("log forms") << "2024/09/21" << "14:15" << true << "2024/09/21" << "14:15" << none;
    // Three digits count as one hour digit and two minute digits: 930 becomes 9:30 and is then
    // padded to 09:30.
    QTest::newRow("930 gets colon and zero") << "2024/09/21" << "930" << true << "2024/09/21" << "09:30" << none;
    QTest::newRow("1415 gets colon") << "2024/09/21" << "1415" << true << "2024/09/21" << "14:15" << none;
    QTest::newRow("9:30 gets zero") << "2024/09/21" << "9:30" << true << "2024/09/21" << "09:30" << none;
    QTest::newRow("midnight") << "2024/09/21" << "0000" << true << "2024/09/21" << "00:00" << none;
    QTest::newRow("last minute") << "2024/09/21" << "2359" << true << "2024/09/21" << "23:59" << none;
    QTest::newRow("short date parts padded") << "2024/9/7" << "1200" << true << "2024/09/07" << "12:00" << none;
    QTest::newRow("leap day") << "2024/02/29" << "12:00" << true << "2024/02/29" << "12:00" << none;
    // The colon goes in before the range is judged, so a refused 2400 comes back as 24:00 and 1260
    // as 12:60. Two or five digits get no colon and come back as typed.
    QTest::newRow("2400 refused") << "2024/09/21" << "2400" << false << "2024/09/21" << "24:00" << InvalidTimeText;
    QTest::newRow("minute 60 refused") << "2024/09/21" << "1260" << false << "2024/09/21" << "12:60" << InvalidTimeText;
    QTest::newRow("two digits refused") << "2024/09/21" << "12" << false << "2024/09/21" << "12" << InvalidTimeText;
    QTest::newRow("five digits refused") << "2024/09/21" << "12345" << false << "2024/09/21" << "12345" << InvalidTimeText;
    QTest::newRow("empty time refused") << "2024/09/21" << "" << false << "2024/09/21" << "" << InvalidTimeText;
    QTest::newRow("no leap day") << "2023/02/29" << "12:00" << false << "2023/02/29" << "12:00" << InvalidDateText;
    QTest::newRow("month 13") << "2024/13/01" << "12:00" << false << "2024/13/01" << "12:00" << InvalidDateText;
    QTest::newRow("two-digit year") << "24/09/21" << "12:00" << false << "24/09/21" << "12:00" << InvalidDateText;
    QTest::newRow("day first") << "21/09/2024" << "12:00" << false << "21/09/2024" << "12:00" << InvalidDateText;
    QTest::newRow("empty date") << "" << "12:00" << false << "" << "12:00" << InvalidDateText;
    // The date is judged first and a bad one ends the check. After a good date 930 would turn into
    // 09:30; here it stays 930, and the message is the one for the date.
    QTest::newRow("bad date leaves bad time untouched") << "2024/02/30" << "930" << false << "2024/02/30" << "930"
                                                        << InvalidDateText;
}

void TestPostContest::check()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    const PostContestCheck c = checkPostContest(date, time);
    // QTEST looks up the expected value by column name and leaves the function on a mismatch, so a
    // wrong verdict hides the comparisons after it.
    QTEST(c.ok, "ok");
    QTEST(c.date, "dateAfter");
    QTEST(c.time, "timeAfter");
    QTEST(c.message, "message");
}

// Runs without an application object, so the checked code must not need one. The moc include that
// follows is required because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestPostContest)
#include "tst_postcontest.moc"
