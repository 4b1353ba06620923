// The edit dialogs' rules without a window: the accepted dates, times, modes
// and bands, the keys each kind of box takes, and what is left of a pasted
// text.

#include "reports/EditRules.h"

#include <QtTest>

using namespace zr;

// The test tables store this enum in typed columns, for which Qt must know it as a metatype. The
// macro belongs outside any namespace and takes the qualified name.
Q_DECLARE_METATYPE(zr::EditBoxKind)

class TestEditRules : public QObject {
    Q_OBJECT
private slots:
    // Each text goes through both rules, so a valid date must also be refused as a time and the
    // reverse.
    void values_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("time");
        QTest::newRow("date") << "2026/09/12" << true << false;
        QTest::newRow("leap day") << "2024/02/29" << true << false;
        // 2026 is not a leap year while 2024 is, so the day is checked against the calendar and
        // not just against the pattern.
        QTest::newRow("no such day") << "2026/02/29" << false << false;
        QTest::newRow("month 13") << "2026/13/01" << false << false;
        QTest::newRow("one-digit month") << "2026/9/12" << false << false;
        QTest::newRow("dashes") << "2026-09-12" << false << false;
        QTest::newRow("time") << "23:59:59" << false << true;
        // Seconds may be left out, but hours and minutes need two digits each, as the 9:05 row
        // shows.
        QTest::newRow("short time") << "00:00" << false << true;
        QTest::newRow("hour 24") << "24:00" << false << false;
        QTest::newRow("minute 60") << "12:60:00" << false << false;
        QTest::newRow("one-digit hour") << "9:05" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void values()
    {
        QFETCH(QString, text);
        QTEST(isLogDate(text), "date");
        QTEST(isLogTime(text), "time");
    }

    void modesAndBands()
    {
        for (const char* band : {"160", "80", "40", "20", "15", "10", "6", "2", "222", "432", "902", "1.3 g"})
            QVERIFY2(isEditBand(QString::fromLatin1(band)), band);
        // Letter case does not matter, as "1.3 g" passes above, but spacing does: a missing inner
        // space or an added trailing one is refused.
        for (const char* band : {"1.3G", "2.3 G", "10 G", "", "20 "})
            QVERIFY2(!isEditBand(QString::fromLatin1(band)), band);
        for (const char* mode : {"CW", "ph", "Dg"})
            QVERIFY2(isEditMode(QString::fromLatin1(mode)), mode);
        for (const char* mode : {"XX", "SSB", ""})
            QVERIFY2(!isEditMode(QString::fromLatin1(mode)), mode);
    }

    void keys_data()
    {
        QTest::addColumn<EditBoxKind>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("done");
        // Column "after" is the key the box goes on with, where 0 means that it is swallowed.
        // Column "done" is true for Enter, code 13, which is swallowed as well. Code 8 is
        // Backspace and must pass even in the date box, or typing errors could not be removed.
        const auto plain = EditBoxKind::Plain, date = EditBoxKind::Date, time = EditBoxKind::Time,
                   county = EditBoxKind::County, country = EditBoxKind::Country;
        QTest::newRow("plain letter") << plain << int('k') << int('K') << false;
        QTest::newRow("plain quote") << plain << int('"') << 0 << false;
        QTest::newRow("plain Enter") << plain << 13 << 0 << true;
        QTest::newRow("date slash") << date << int('/') << int('/') << false;
        QTest::newRow("date colon") << date << int(':') << 0 << false;
        QTest::newRow("date letter") << date << int('a') << 0 << false;
        QTest::newRow("date Backspace") << date << 8 << 8 << false;
        QTest::newRow("date Enter") << date << 13 << 0 << true;
        QTest::newRow("time colon") << time << int(':') << int(':') << false;
        QTest::newRow("time slash") << time << int('/') << 0 << false;
        QTest::newRow("time quote") << time << int('"') << 0 << false;
        QTest::newRow("county quote") << county << int('"') << 0 << false;
        // The plain box turns k into K, but the county box leaves m as typed.
        QTest::newRow("county letter kept") << county << int('m') << int('m') << false;
        QTest::newRow("country Enter") << country << 13 << 0 << true;
    }
    void keys()
    {
        QFETCH(EditBoxKind, kind);
        QFETCH(int, key);
        QFETCH(bool, done);
        // editBoxKey changes key in place, so this call must come before the comparison with
        // "after".
        QCOMPARE(editBoxKey(kind, key), done);
        QTEST(key, "after");
    }

    void pasted_data()
    {
        QTest::addColumn<EditBoxKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("quotes and breaks") << EditBoxKind::Plain << "W1\"A'W\r\nX\t" << "W1AWX";
        // The euro sign, U+20AC, lies above the Latin-1 limit of U+00FF and is dropped; U+00F1
        // lies below it and stays.
        QTest::newRow("beyond Latin-1") << EditBoxKind::County << QString::fromUtf8("Lany\u20aco\u00f1") << QString::fromUtf8("Lanyo\u00f1");
        // U+0661 is an Arabic-Indic digit. Unicode counts it as a digit, so a filter built on
        // QChar::isDigit would let it through; only 0 to 9 and the slash may stay.
        QTest::newRow("date") << EditBoxKind::Date << "2026/09/12 \"x:\u0661" << "2026/09/12";
        QTest::newRow("time") << EditBoxKind::Time << "14:05/\u0662 z" << "14:05";
    }
    void pasted()
    {
        QFETCH(EditBoxKind, kind);
        QFETCH(QString, text);
        QTEST(cleanEditText(text, kind), "kept");
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(TestEditRules)
#include "tst_editrules.moc"
