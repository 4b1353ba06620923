/*
 * Checks the figures worked out from logged times: contact rates for the last 60 and 20 minutes,
 * the running operating time, and the clock and log-off texts. The rate tests fill a LogStore with
 * UTC date and time text and pass it to countQsoRates() with a chosen present moment, so no result
 * depends on the machine's clock. The operating time tests drive start(), tick() and stop() from a
 * FakeClock moved by hand, and hand the saved total back in on each tick.
 */
#include "logging/OperatingTime.h"
#include "logging/Rates.h"
#include "logging/RecordTimes.h"
#include "platform/fake/FakePlatform.h"

#include <QLocale>
#include <QtTest>

using namespace zr;

namespace {

// A log of contacts made the given numbers of seconds before utcNow.
LogStore logAged(const QDateTime& utcNow, const QList<int>& agesOldestFirst)
{
    LogStore log;
    for (int age : agesOldestFirst) {
        const QDateTime t = utcNow.addSecs(-age);
        // Records count from 1: LogCount is raised before it is used as the index, so it is both
        // the number of contacts and the index of the newest one.
        LogRecord& r = log.rec[++log.LogCount];
        r.LogDate = t.date().toString("yyyy/MM/dd");
        r.LogTime = t.time().toString("hh:mm:ss");
    }
    return log;
}

} // namespace

class TestFigureTimes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The log-off text contains a date in the default locale's short format, so the locale is
    // fixed before the first test instead of being taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void countsRates_data();
    void countsRates();
    void ratesAcrossTheYearAndTheSecond();
    void storedTimesReadAsTheGeneralParser_data();
    void storedTimesReadAsTheGeneralParser();
    void ratesUseTheOwnersClockAndOffset();
    void unreadableRecordLeavesRates();
    void operatingTimeText_data();
    void operatingTimeText();
    void clockRunsFromTheSavedTotal();
    void clockSetBackShowsAbsoluteTotal();
    void clockTexts_data();
    void clockTexts();
    void loggedOffUsesTheOffset();
};

void TestFigureTimes::countsRates_data()
{
    QTest::addColumn<QList<int>>("ages");   // seconds, oldest first
    QTest::addColumn<QString>("last60");
    QTest::addColumn<QString>("last20");
    QTest::newRow("empty log") << QList<int>{} << "0" << "0";
    // The 20-minute figure is an hourly rate, three times the count. Here 900, 540 and 120 s fall
    // inside the window, giving 3 x 3 = 9, while all five fall inside the hour.
    QTest::newRow("2, 9, 15, 30, 50 min") << QList<int>{3000, 1800, 900, 540, 120} << "5" << "9";
    QTest::newRow("one more 61 min ago") << QList<int>{3660, 3000, 1800, 900, 540, 120} << "5" << "9";
    // Both limits are exclusive: 1199 s counts and 1200 s does not, so one contact gives 3.
    QTest::newRow("20 min exactly is not in the last 20") << QList<int>{1200, 1199} << "2" << "3";
    QTest::newRow("60 min exactly ends the scan") << QList<int>{3600, 3599} << "1" << "0";
    QTest::newRow("future contact counts in both") << QList<int>{-300} << "1" << "3";
    // The scan runs from the newest record back and ends at the first one 3600 s old or more. The
    // 30 s contact counts, 4000 s stops the scan, and the 60 s contact stored before it is not
    // reached.
    QTest::newRow("an old record stops the scan") << QList<int>{60, 4000, 30} << "1" << "3";
    QTest::newRow("ten in 15 min, five 40 min ago")
        << QList<int>{2400, 2400, 2400, 2400, 2400, 900, 800, 700, 600, 500, 400, 300, 200, 100, 0}
        << "15" << "30";
}

void TestFigureTimes::countsRates()
{
    QFETCH(QList<int>, ages);
    // At ten past midnight a contact more than ten minutes old carries the previous day's date, so
    // the rows also test ages that span two dates.
    const QDateTime now(QDate(2026, 9, 12), QTime(0, 10, 0), Qt::UTC);   // just after midnight
    const auto rates = countQsoRates(logAged(now, ages), now);
    QVERIFY(rates);
    QTEST(rates->lblAQSO60(), "last60");
    QTEST(rates->lblAQSO20(), "last20");
}

// Ages are whole seconds cut toward zero, across the end of a day, a month
// and a year.
void TestFigureTimes::ratesAcrossTheYearAndTheSecond()
{
    // The 999 ms make rounding visible: 23:00:01 is 3599.999 s old and counts as 3599, where
    // rounding up would give 3600 and drop it.
    const QDateTime now(QDate(2027, 1, 1), QTime(0, 0, 0, 999), Qt::UTC);
    LogStore log;
    for (const char* t : {"22:59:59", "23:00:00", "23:00:01", "23:40:00", "23:40:01"}) {
        LogRecord& r = log.rec[++log.LogCount];
        r.LogDate = "2026/12/31";
        r.LogTime = t;
    }
    auto rates = countQsoRates(log, now);
    QVERIFY(rates);
    QCOMPARE(rates->last60, 3);   // 23:00:00 is 3600 s old and ends the scan
    QCOMPARE(rates->last20, 1);   // 23:40:00 is 1200 s old
    log.rec[1].LogTime = "23:00:01";
    log.rec[2].LogTime = "23:40:01";
    // With the new date this record lies about 23 hours in the future, so it counts in both
    // windows. Records 2 and 5, each 1199 s old, bring the 20-minute count to three. The date
    // without leading zeros must be read as well.
    log.rec[3].LogDate = "2027/1/1";
    rates = countQsoRates(log, now);
    QCOMPARE(rates->last60, 5);
    QCOMPARE(rates->last20, 3);
}

void TestFigureTimes::storedTimesReadAsTheGeneralParser_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    const QStringList dates{"2026/09/12", "2026/9/2", " 2026-09-12 ", "2026.09.12", "2024/02/29", "2025/02/29",
                            "2026/13/01", "2026/09/12x", "2026/09-12", "26/09/12", "2026/009/12", "2026//12",
                            "", "garbled", "2026/09/1 2", "+026/09/12"};
    const QStringList times{"14:05:09", "9:5:9", " 14:05 ", "0:0:0", "23:59:59", "24:00:00", "14:60:00",
                            "14:05:", "14", "14:005", "14:05:09.5", "", "x", "1:2:3:4", "-1:05"};
    // The shorter list starts again from its beginning when it runs out, so 16 dates and 15 times
    // make 16 rows. Date and time are checked separately, so the pairing has no meaning.
    for (int i = 0; i < std::max(dates.size(), times.size()); ++i)
        QTest::addRow("%d", i) << dates.value(i % dates.size()) << times.value(i % times.size());
}

// The direct reading of the stored shapes gives what Qt's general parser
// gives with the same formats, and nothing where it reads nothing.
void TestFigureTimes::storedTimesReadAsTheGeneralParser()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    // The formats are tried in order on the trimmed text and the first valid result wins.
    auto general = [](const QString& text, auto parse, std::initializer_list<const char*> formats) {
        for (const char* f : formats)
            if (const auto v = parse(text.trimmed(), QLatin1String(f)); v.isValid())
                return std::optional(v);
        // The empty result is spelled with decltype because all returns of a lambda with a deduced
        // return type must have the same type.
        return std::optional<decltype(parse(text, QLatin1String("")))>();
    };
    QCOMPARE(recordDate(date),
             general(date, [](const QString& t, QLatin1String f) { return QDate::fromString(t, f); },
                     {"yyyy/M/d", "yyyy-M-d", "yyyy.M.d"}));
    QCOMPARE(recordTime(time),
             general(time, [](const QString& t, QLatin1String f) { return QTime::fromString(t, f); },
                     {"H:m:s", "H:m"}));
}

void TestFigureTimes::ratesUseTheOwnersClockAndOffset()
{
    FakeClock clock;   // local time is UTC - 5 h
    const QDateTime utc = clock.utcNow();
    LogStore log = logAged(utc, {2000, 600});
    // With the offset the station uses, both contacts are recent.
    auto rates = countQsoRates(log, utcFromLocal(clock.localNow(), 5));
    QCOMPARE(rates->lblAQSO60(), QString("2"));
    QCOMPARE(rates->lblAQSO20(), QString("3"));
    // A half-hour error in the offset moves the 20-minute window.
    rates = countQsoRates(log, utcFromLocal(clock.localNow(), 5.5));
    QCOMPARE(rates->lblAQSO60(), QString("1"));
    QCOMPARE(rates->lblAQSO20(), QString("0"));
    // One hour later the ages are 5600 and 4200 s, both past the limit.
    clock.advanceMs(3600 * 1000);
    rates = countQsoRates(log, utcFromLocal(clock.localNow(), 5));
    QCOMPARE(rates->lblAQSO60(), QString("0"));
}

void TestFigureTimes::unreadableRecordLeavesRates()
{
    const QDateTime now(QDate(2026, 9, 12), QTime(14, 0, 0), Qt::UTC);
    LogStore log = logAged(now, {100, 50});
    log.rec[1].LogTime = "25:99";
    // The newer record is readable and recent, so the scan goes on to the bad one. The result is
    // then no rates at all, not a count of the contacts read so far.
    QVERIFY(!countQsoRates(log, now));
    // Post-contest times without seconds read as moments.
    log.rec[1].LogTime = "13:59";
    QCOMPARE(countQsoRates(log, now)->lblAQSO60(), QString("2"));
}

void TestFigureTimes::operatingTimeText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "00:00:00";
    QTest::newRow("59 s") << 59.0 << "00:00:59";
    QTest::newRow("3600 s") << 3600.0 << "01:00:00";
    QTest::newRow("3725 s") << 3725.0 << "01:02:05";
    QTest::newRow("36000 s") << 36000.0 << "10:00:00";
    QTest::newRow("99:59:59") << 359999.0 << "99:59:59";
    // The hours keep only their last two digits, so 100 hours shows as 00 and 123 hours as 23.
    QTest::newRow("100 hours") << 360000.0 << "00:00:00";
    QTest::newRow("123:04:05") << 123.0 * 3600 + 245 << "23:04:05";
    QTest::newRow("fractions drop") << 75.6 << "00:01:15";
}

void TestFigureTimes::operatingTimeText()
{
    QFETCH(double, seconds);
    // The zr:: is needed because this test method has the same name as the function and would hide
    // it.
    QTEST(zr::operatingTimeText(seconds), "text");
}

void TestFigureTimes::clockRunsFromTheSavedTotal()
{
    FakeClock clock;
    OperatingClock op;
    // Before start() a tick reports false and leaves the total at zero.
    QVERIFY(!op.tick(clock.localNow(), 0));
    QCOMPARE(op.LiveOperatingSeconds, 0.0f);

    op.start(clock.localNow());
    clock.advanceMs(75 * 1000);
    QVERIFY(op.tick(clock.localNow(), 0));
    QCOMPARE(zr::operatingTimeText(op.LiveOperatingSeconds), QString("00:01:15"));
    // stop() returns the session's total, and the caller has to keep it and pass it to later
    // ticks.
    const float saved = op.stop();
    QCOMPARE(saved, 75.0f);

    clock.advanceMs(600 * 1000);   // time off the air does not count
    op.start(clock.localNow());
    clock.advanceMs(10 * 1000);
    // The second session is measured from its own start() and added to the saved total: 75 + 10 =
    // 85 s, with the 600 s pause left out.
    op.tick(clock.localNow(), saved);
    QCOMPARE(zr::operatingTimeText(op.LiveOperatingSeconds), QString("00:01:25"));

    OperatingClock again;
    again.start(clock.localNow());
    clock.advanceMs(90 * 1000);
    // A new clock continues from a total it never measured itself: 7200 + 90 = 7290 s, or
    // 02:01:30.
    again.tick(clock.localNow(), 7200);
    QCOMPARE(zr::operatingTimeText(again.LiveOperatingSeconds), QString("02:01:30"));
}

void TestFigureTimes::clockSetBackShowsAbsoluteTotal()
{
    FakeClock clock;
    OperatingClock op;
    op.start(clock.localNow());
    clock.advanceMs(-300 * 1000);
    // The session length is -300 s, so the total is 100 - 300 = -200. The sign is dropped and 200
    // s reads 00:03:20.
    op.tick(clock.localNow(), 100);
    QCOMPARE(zr::operatingTimeText(op.LiveOperatingSeconds), QString("00:03:20"));
}

void TestFigureTimes::clockTexts_data()
{
    QTest::addColumn<QTime>("local");
    QTest::addColumn<float>("offset");
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QString>("localText");
    QTest::addColumn<QString>("ampm");
    QTest::newRow("offset 0") << QTime(9, 5, 7) << 0.0f << "09:05:07" << "9:05:07" << "AM";
    // The offset is the number of hours added to local time to get UTC: 22:30:10 plus 5 hours
    // passes midnight to 03:30:10. UTC text is 24-hour with a leading zero, local text 12-hour
    // without one.
    QTest::newRow("offset 5 wraps midnight") << QTime(22, 30, 10) << 5.0f << "03:30:10" << "10:30:10" << "PM";
    QTest::newRow("offset 5.5") << QTime(10, 0, 0) << 5.5f << "15:30:00" << "10:00:00" << "AM";
    QTest::newRow("noon") << QTime(12, 0, 1) << -2.0f << "10:00:01" << "12:00:01" << "PM";
    QTest::newRow("midnight") << QTime(0, 0, 0) << 0.0f << "00:00:00" << "12:00:00" << "AM";
}

void TestFigureTimes::clockTexts()
{
    QFETCH(QTime, local);
    QFETCH(float, offset);
    const QDateTime now(QDate(2026, 9, 12), local);
    QTEST(utcClockText(now, offset), "utc");
    QTEST(localClockText(now), "localText");
    QTEST(amPmText(now), "ampm");
}

void TestFigureTimes::loggedOffUsesTheOffset()
{
    const QDateTime local(QDate(2026, 9, 12), QTime(22, 10, 0));
    // The offset moves the date as well as the time: 22:10 plus 5:30 is 03:40 on the 13th, while
    // minus 5:30 gives 16:40 on the 12th.
    QCOMPARE(loggedOffText(local, 5.5f),
             "Logged Off at " + QLocale().toString(QDate(2026, 9, 13), QLocale::ShortFormat) + " 03:40:00");
    QCOMPARE(loggedOffText(local, -5.5f),
             "Logged Off at " + QLocale().toString(QDate(2026, 9, 12), QLocale::ShortFormat) + " 16:40:00");
    QCOMPARE(timeOnButtonCaption(false), QString("&Log \"Time On\""));
    QCOMPARE(timeOnButtonCaption(true), QString("&Log \"Time Off\""));
}

QTEST_MAIN(TestFigureTimes)
#include "tst_figuretimes.moc"
