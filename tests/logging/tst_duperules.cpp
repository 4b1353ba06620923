/*
 * Checks the duplicate rules for stations in and out of the home state on small logs held in
 * memory, without any window. A check takes the log, a context and the entry boxes, which it may
 * fill or empty in place, and returns an outcome that the tests compare with record numbers of the
 * fixture. The same checks then run on larger logs once through the call index and once with the
 * index cleared, and both ways must agree. The last test plays scripted keys, each with its own
 * time, into the object that handles the rest of a refused contact's exchange.
 */
#include "logging/DupeRules.h"
#include "logging/RefusedRest.h"
#include "tests/support/KeyScript.h"
#include "tests/support/TableHelpers.h"

#include <QtTest>

using namespace zr;

namespace {

// Appends one record and leaves the call index alone, so a test that wants the index must rebuild
// it or add the record itself. Texts are read as Latin-1, so a byte such as \304 becomes one
// letter. The date is the same for all records.
void add(LogStore& log, const char* call, const char* spc, const char* county, const char* sent,
         const char* time, const char* mode, const char* band)
{
    // The count goes up first: the first record is number 1, and LogCount is the number of the
    // newest one.
    LogRecord& r = log.rec[++log.LogCount];
    r.LogCall = QString::fromLatin1(call);
    r.LogSpc = QString::fromLatin1(spc);
    r.LogCounty = QString::fromLatin1(county);
    r.LogCountySent = QString::fromLatin1(sent);
    r.LogDate = QStringLiteral("2024/09/21");
    r.LogTime = QString::fromLatin1(time);
    r.LogMode = QString::fromLatin1(mode);
    r.LogBand = QString::fromLatin1(band);
}

// 1 a station outside the home state, 2 and 3 one home-state station worked
// in two counties, 4 another band and mode, 5 the first again from another
// own county.
LogStore fixture()
{
    // The order of these calls fixes the record numbers that the tables below name. A record put
    // in between would shift them; a new one belongs at the end. The index stays empty here.
    LogStore log;
    add(log, "W1AW", "OH", "", "Cobham", "14:15:00", "CW", "20");
    add(log, "N8XX", "ZR", "Lanyon", "Cobham", "14:20:00", "CW", "20");
    add(log, "N8XX", "ZR", "Oakhurst", "Cobham", "14:31:00", "CW", "20");
    add(log, "K9ZZ", "ZR", "Lanyon", "Birkdale", "15:02:00", "PH", "40");
    add(log, "W1AW", "OH", "", "Birkdale", "15:10:00", "CW", "20");
    return log;
}

// The store as it stands after a load: its calls indexed.
LogStore indexed(LogStore log)
{
    // The store came in by value, so the caller's own stays without an index and the two can be
    // compared.
    log.calls.rebuild(log.rec, log.LogCount);
    return log;
}

// The defaults match records 1 to 3: 20 m, CW, sent from Cobham. The home state is "ZR"
// throughout, which makes N8XX and K9ZZ home stations and W1AW, logged with "OH", an outside one.
DupeContext context(const QString& band = "20", const QString& mode = "CW",
                    const QString& own = "Cobham", bool listPrevious = false)
{
    DupeContext c;
    c.CurrentBand = band;
    c.CurrentMode = mode;
    c.OwnCounty = own;
    c.PartyState = QStringLiteral("ZR");
    c.listPrevious = listPrevious;
    return c;
}

// Makes a status that was not set comparable with a text column, and keeps it apart from an empty
// text or a single blank, which do change the status line.
QString opt(const std::optional<QString>& s)
{
    return s ? *s : QStringLiteral("<none>");
}

} // namespace

// The tests share no members; each builds its log anew, so they can run in any order or alone.
class TestDupeRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullCheck_data();
    void fullCheck();
    void duplicateTexts();
    void emptyCountyFilledFromOldestContact();
    void leavingCallBoxInState_data();
    void leavingCallBoxInState();
    void leavingCallBoxOutOfState_data();
    void leavingCallBoxOutOfState();
    void partialList_data();
    void partialList();
    void partialListKeepsOldestMatches();
    void indexGivesTheScansList_data();
    void indexGivesTheScansList();
    void indexGivesTheScansChecks_data();
    void indexGivesTheScansChecks();
    void emptyLogShowsNoDuplicates();
    void refusedContactRest_data();
    void refusedContactRest();
};

void TestDupeRules::fullCheck_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("cntry");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("own");
    // The number of the record that makes the contact a duplicate, or 0 for none. Most rows change
    // one field of a contact that would match, to show that this field alone decides.
    QTest::addColumn<int>("record");
    QTest::newRow("in: all the same") << true << "N8XX" << "ZR" << "Lanyon" << "20" << "CW" << "Cobham" << 2;
    QTest::newRow("in: letter case ignored") << true << "n8xx" << "zr" << "LANYON" << "20" << "cw" << "COBHAM" << 2;
    // Both N8XX records match in call, band and mode, so only the county received picks record 3
    // over record 2.
    QTest::newRow("in: second county worked") << true << "N8XX" << "ZR" << "Oakhurst" << "20" << "CW" << "Cobham" << 3;
    QTest::newRow("in: county received differs") << true << "N8XX" << "ZR" << "Birchmere" << "20" << "CW" << "Cobham" << 0;
    // The own county counts in the home state: the same station may be worked again after moving
    // to another county. The out-of-state row with Abernell finds record 2 all the same.
    QTest::newRow("in: county sent differs") << true << "N8XX" << "ZR" << "Lanyon" << "20" << "CW" << "Abernell" << 0;
    QTest::newRow("in: band differs") << true << "N8XX" << "ZR" << "Lanyon" << "40" << "CW" << "Cobham" << 0;
    QTest::newRow("in: mode differs") << true << "N8XX" << "ZR" << "Lanyon" << "20" << "PH" << "Cobham" << 0;
    QTest::newRow("in: call differs") << true << "N8XY" << "ZR" << "Lanyon" << "20" << "CW" << "Cobham" << 0;
    QTest::newRow("in: outside the home state") << true << "W1AW" << "OH" << "" << "20" << "CW" << "Cobham" << 1;
    // Record 1 was sent from Cobham and record 5 from Birkdale, so the own county, in any letter
    // case, leads to record 5.
    QTest::newRow("in: same station from another own county") << true << "W1AW" << "OH" << "" << "20" << "CW"
                                                               << "birkdale" << 5;
    // The empty county is first filled from the oldest contact, Lanyon in record 2, and the check
    // that follows then matches that very record.
    QTest::newRow("in: home station, empty county filled") << true << "N8XX" << "ZR" << "" << "20" << "CW"
                                                           << "Cobham" << 2;
    QTest::newRow("out: all the same") << false << "N8XX" << "" << "Lanyon" << "20" << "CW" << "" << 2;
    QTest::newRow("out: letter case ignored") << false << "n8xx" << "" << "lanyon" << "20" << "cw" << "" << 2;
    QTest::newRow("out: county sent plays no part") << false << "N8XX" << "" << "Lanyon" << "20" << "CW"
                                                    << "Abernell" << 2;
    QTest::newRow("out: county received differs") << false << "N8XX" << "" << "Birchmere" << "20" << "CW" << "" << 0;
    // K9ZZ was worked on 40 m in PH only. This row and the next each change one of the two, and
    // the last row changes neither.
    QTest::newRow("out: band differs") << false << "K9ZZ" << "" << "Lanyon" << "20" << "PH" << "" << 0;
    QTest::newRow("out: mode differs") << false << "K9ZZ" << "" << "Lanyon" << "40" << "CW" << "" << 0;
    QTest::newRow("out: same band and mode") << false << "K9ZZ" << "" << "Lanyon" << "40" << "PH" << "" << 4;
}

void TestDupeRules::fullCheck()
{
    QFETCH(bool, inState);
    QFETCH(QString, call);
    QFETCH(QString, cntry);
    QFETCH(QString, county);
    QFETCH(QString, band);
    QFETCH(QString, mode);
    QFETCH(QString, own);
    QFETCH(int, record);
    const LogStore log = fixture();
    // The checks write into these boxes, so the columns keep what was typed for the comparison
    // after the call.
    EntryBoxes boxes{call, cntry, county};
    const DupeOutcome o = inState ? instate::DupCheck(log, context(band, mode, own), boxes)
                                  : outofstate::DupCheck(log, context(band, mode, own), boxes);
    QCOMPARE(o.DupeFlag, record > 0 ? 1 : 0);
    QCOMPARE(o.record, record);
    // A refusal comes as a whole: text, one beep, the prompt and three empty boxes. A caller never
    // sees a duplicate with the entry still in place.
    if (record > 0) {
        QCOMPARE(opt(o.lblDialog), inState ? instate::duplicateText(log, record)
                                           : outofstate::duplicateText(log, record));
        QCOMPARE(o.beeps, 1);
        QVERIFY(o.dupePrompt && o.entryCleared && o.partialLabelEmptied);
        QVERIFY(boxes.txtCall.isEmpty() && boxes.txtCntry.isEmpty() && boxes.txtSec.isEmpty());
    } else {
        // Without a duplicate the boxes keep what was typed. Each such row names a county, because
        // an empty one may be filled from the log and would then differ from the column.
        QVERIFY(!o.lblDialog && o.beeps == 0 && !o.dupePrompt && !o.entryCleared);
        QCOMPARE(boxes.txtCall, call);
        QCOMPARE(boxes.txtSec, county);
    }
}

// The four texts are compared whole, runs of blanks included. For record 2 the in-state refusal
// shortens the date to 09/21, while both out-of-state texts give it in full.
void TestDupeRules::duplicateTexts()
{
    const LogStore log = fixture();
    QCOMPARE(instate::duplicateText(log, 2), QStringLiteral("Duplicate N8XX 09/21 14:20:00  Rec#  2"));
    QCOMPARE(instate::advisoryText(log, 2), QStringLiteral("Dupe if not rover!  N8XX  09/24  14:20:00   Rec#  2"));
    QCOMPARE(outofstate::duplicateText(log, 2),
             QStringLiteral("Duplicate N8XX  2024/09/21  14:20:00   Rec#  2"));
    QCOMPARE(outofstate::advisoryText(log, 2),
             QStringLiteral("Duplicate Unless Rover!  N8XX  2024/09/21  14:20:00   Rec#  2"));
}

void TestDupeRules::emptyCountyFilledFromOldestContact()
{
    // Worked on another band only: the boxes are filled, nothing is refused.
    const LogStore log = fixture();
    // K9ZZ stands in the log on 40 m in PH and the context is 20 m CW, so there is something to
    // fill in but nothing to refuse. Both filled boxes are marked selected.
    EntryBoxes in{QStringLiteral("K9ZZ"), QString(), QString()};
    QCOMPARE(instate::DupCheck(log, context(), in).DupeFlag, 0);
    QCOMPARE(in.txtSec, QStringLiteral("Lanyon"));
    QCOMPARE(in.txtCntry, QStringLiteral("ZR"));
    QVERIFY(in.secSelected && in.cntrySelected);

    // N8XX was worked in Lanyon and later in Oakhurst, so Lanyon here shows that the oldest
    // contact wins. On 40 m neither of the two is a duplicate.
    EntryBoxes out{QStringLiteral("n8xx"), QString(), QString()};
    QCOMPARE(outofstate::DupCheck(log, context("40"), out).DupeFlag, 0);
    QCOMPARE(out.txtSec, QStringLiteral("Lanyon"));
    QVERIFY(out.secSelected);
}

void TestDupeRules::leavingCallBoxInState_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("own");
    QTest::addColumn<bool>("listPrevious");
    QTest::addColumn<int>("dupe");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("cntry");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QStringList>("rows");
    // A home station may have moved to another county, so a match gives only an advisory: the flag
    // stays 0 while record and beep are set. Without listing, the search reports the first match,
    // record 2.
    QTest::newRow("home station: advisory, boxes filled") << "N8XX" << "Cobham" << false << 0 << 2 << 1
                                                          << "ZR" << "Lanyon" << QStringList();
    // Listing goes on through all contacts of the call. Records 2 and 3 both beep, and the later
    // advisory replaces the earlier one, which leaves record 3.
    QTest::newRow("listing: every contact, last advisory") << "n8xx" << "Cobham" << true << 0 << 3 << 2
                                                           << "ZR" << "Lanyon" << QStringList{"2", "3"};
    // From Abernell no earlier contact counts as a match, yet country and county are still filled
    // from the oldest one.
    QTest::newRow("home station from another own county") << "N8XX" << "Abernell" << false << 0 << 0 << 0
                                                          << "ZR" << "Lanyon" << QStringList();
    // An outside station has no county to change, so the same call, band, mode and own county are
    // enough to refuse it before the rest is typed. The boxes end empty.
    QTest::newRow("outside the home state: refused at once") << "W1AW" << "Cobham" << false << 1 << 1 << 1
                                                             << "" << "" << QStringList();
    // W1AW is also record 5, but the listing ends with the refusal at record 1.
    QTest::newRow("outside, listing stops at the duplicate") << "W1AW" << "Cobham" << true << 1 << 1 << 1
                                                             << "" << "" << QStringList{"1"};
    // The country comes from the log; the county stays empty because an outside contact was logged
    // without one.
    QTest::newRow("outside, other own county") << "W1AW" << "Abernell" << false << 0 << 0 << 0
                                               << "OH" << "" << QStringList();
    QTest::newRow("other band only") << "K9ZZ" << "Birkdale" << false << 0 << 0 << 0
                                     << "ZR" << "Lanyon" << QStringList();
}

void TestDupeRules::leavingCallBoxInState()
{
    QFETCH(QString, call);
    QFETCH(QString, own);
    QFETCH(bool, listPrevious);
    QFETCH(int, record);
    const LogStore log = fixture();
    // Only the call is given, as when the cursor has just left the call box; whatever stands in
    // the other two boxes afterwards was filled in by the check.
    EntryBoxes boxes{call, QString(), QString()};
    const DupeOutcome o = instate::CheckPreviousContacts(log, context("20", "CW", own, listPrevious), boxes);
    QTEST(o.DupeFlag, "dupe");
    QCOMPARE(o.record, record);
    QTEST(o.beeps, "beeps");
    QTEST(boxes.txtCntry, "cntry");
    QTEST(boxes.txtSec, "county");
    QTEST(firstColumn(o.listRows), "rows");
    // The list is cleared only when previous contacts are to be listed, even if none turns up;
    // otherwise what it shows is left alone.
    QCOMPARE(o.listCleared, listPrevious);
    // The status has three cases: no record leaves it unset, a refusal gives the duplicate text,
    // and a match without a refusal gives the advisory.
    if (record == 0)
        QVERIFY(!o.lblDialog);
    else if (o.DupeFlag)
        QCOMPARE(opt(o.lblDialog), instate::duplicateText(log, record));
    else
        QCOMPARE(opt(o.lblDialog), instate::advisoryText(log, record));
}

void TestDupeRules::leavingCallBoxOutOfState_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("band");
    QTest::addColumn<bool>("listPrevious");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QStringList>("rows");
    // Out of state, this check only advises. An outright refusal has to wait for the full check,
    // once the county is known, so the table has no column for the flag.
    QTest::newRow("advisory, county filled") << "N8XX" << "20" << false << 2 << 1 << "Lanyon" << QStringList();
    QTest::newRow("listing: newest advisory") << "n8xx" << "20" << true << 3 << 2 << "Lanyon" << QStringList{"2", "3"};
    // The county is filled from contacts on any band, but the advisory needs the current one: on
    // 40 m Lanyon appears and no record is named.
    QTest::newRow("other band: no advisory") << "N8XX" << "40" << false << 0 << 0 << "Lanyon" << QStringList();
    QTest::newRow("unknown call") << "N8XY" << "20" << true << 0 << 0 << "" << QStringList();
}

void TestDupeRules::leavingCallBoxOutOfState()
{
    QFETCH(QString, call);
    QFETCH(QString, band);
    QFETCH(bool, listPrevious);
    QFETCH(int, record);
    const LogStore log = fixture();
    EntryBoxes boxes{call, QString(), QString()};
    // The own county is passed empty, because it plays no part in the out-of-state rules.
    const DupeOutcome o = outofstate::DupCheck2(log, context(band, "CW", "", listPrevious), boxes);
    QCOMPARE(o.DupeFlag, 0);
    QCOMPARE(o.record, record);
    QTEST(o.beeps, "beeps");
    QTEST(boxes.txtSec, "county");
    QTEST(firstColumn(o.listRows), "rows");
    QCOMPARE(opt(o.lblDialog), record ? outofstate::advisoryText(log, record) : QStringLiteral("<none>"));
    // The label of partial matches changes its look with an advisory but keeps its text; only a
    // refusal by the full check empties it.
    QCOMPARE(o.partialLabelPlain, record > 0);
    QVERIFY(!o.partialLabelEmptied);
    // The width of each listed row is checked here because the comparison above looks at the first
    // column alone.
    for (const QStringList& row : o.listRows)
        QCOMPARE(row.size(), 6);
}

// The key has not reached the box yet: callText is what stands there before it, and the check
// joins the two. "N8" with 'X' is thus a third character, and "N8X" with 'X' a fourth.
void TestDupeRules::partialList_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("callText");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("clock");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("beep");
    QTest::newRow("third character: list, digit passes") << true << "N8" << int('X') << true << true
                                                        << "N8XX N8XX " << " " << false;
    // Records 2 and 3 are both listed, so the call appears twice, each followed by a blank. From
    // the fourth character on the status also warns.
    QTest::newRow("fourth character: possible duplicate") << true << "N8X" << int('X') << true << true
                                                          << "N8XX N8XX " << PossibleDuplicateText << false;
    QTest::newRow("letter case ignored") << true << "n8x" << int('X') << true << false
                                         << "N8XX N8XX " << PossibleDuplicateText << false;
    // In the home state only record 1, sent from Cobham, is listed. Out of state record 5, sent
    // from Birkdale, joins it, and W1AW appears twice.
    QTest::newRow("in-state: own county only") << true << "W1A" << int('W') << true << true
                                               << "W1AW " << PossibleDuplicateText << false;
    QTest::newRow("out-of-state: every own county") << false << "W1A" << int('W') << true << true
                                                    << "W1AW W1AW " << PossibleDuplicateText << false;
    QTest::newRow("other band not listed") << true << "K9Z" << int('Z') << true << true << "" << " " << false;
    // With nothing to report the status becomes a single blank if either the list or the clock is
    // on. In the next row both are off, and the status is left untouched.
    QTest::newRow("switched off") << true << "N8X" << int('X') << false << true << "" << " " << false;
    QTest::newRow("switched off, clock off") << true << "N8X" << int('X') << false << false << "" << "<none>" << false;
    QTest::newRow("Backspace lists nothing") << true << "N8X" << 8 << true << true << "" << " " << false;
    // A call needs a digit as second or third character: "KA" followed by 'B' has none and beeps.
    // The rows further down show that a slash in second place or a digit in third is enough.
    QTest::newRow("letters second and third") << true << "KA" << int('B') << true << true << "" << NotNumericText << true;
    QTest::newRow("not numeric even when off") << false << "KA" << int('B') << false << false << "" << NotNumericText << true;
    QTest::newRow("slash passes") << true << "K/" << int('B') << true << false << "" << " " << false;
    QTest::newRow("digit third passes") << true << "KA" << int('1') << true << false << "" << " " << false;
}

void TestDupeRules::partialList()
{
    QFETCH(bool, inState);
    QFETCH(QString, callText);
    QFETCH(int, key);
    QFETCH(bool, on);
    QFETCH(bool, clock);
    QFETCH(QString, list);
    // Each row runs on the plain log and on the indexed one, so the two ways of finding calls are
    // held to the same result.
    for (const LogStore& log : {fixture(), indexed(fixture())}) {
        const PartialDupes p = PartialDupCheck(log, context(), key, callText, on, clock, inState);
        QCOMPARE(p.lblDupe, list);
        QCOMPARE(p.listShown, !list.isEmpty());
        QTEST(opt(p.lblDialog), "status");
        QTEST(p.beep, "beep");
    }
}

void TestDupeRules::partialListKeepsOldestMatches()
{
    LogStore log;
    // The number is padded to two digits, so the calls run from W9AA01 to W9AA40, all of one
    // length, and all of them match the typed "W9AA".
    for (int i = 1; i <= 40; ++i) {
        const QByteArray call = QStringLiteral("W9AA%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
        add(log, call.constData(), "OH", "", "Cobham", "14:00:00", "CW", "20");
    }
    for (const LogStore& l : {log, indexed(log)}) {
        const PartialDupes p = PartialDupCheck(l, context(), 'A', QStringLiteral("W9A"), true, true, true);
        // The list holds 15 calls and keeps the oldest ones, each later match placed in front: it
        // starts with number 15 and ends with number 1. W9AA16 to W9AA40 are left out.
        QVERIFY(p.lblDupe.startsWith(QStringLiteral("W9AA15 W9AA14 ")));
        QVERIFY(p.lblDupe.endsWith(QStringLiteral("W9AA01 ")));
        // Six characters and a blank for each of the 15 calls, 105 in all.
        QCOMPARE(p.lblDupe.size(), 15 * 7);
    }
}

// A log mixing letter case, portable and mobile calls, Latin-1 letters,
// every band and mode, and two own counties; enough records on one slot that
// a short prefix fills the list.
static LogStore mixedLog()
{
    // \304 and \344 are one accented letter in upper and lower case, so case folding beyond plain
    // ASCII is covered. The octal form ends after three digits; a hex escape would take in the B
    // that follows.
    const char* calls[] = {"W1AW", "w1aw", "W1AW/M", "w1Aw/m", "K9ZZ", "k9zz/r", "N8XX",
                           "VE3ABC", "ve3abd", "DL1\304B", "dl1\344b", "W1", "W1AX"};
    const char* bands[] = {"160", "80", "40", "20", "15", "10", "6", "2", "1.3 G", "1.3 g"};
    const char* modes[] = {"CW", "cw", "PH", "DG"};
    const char* sent[] = {"Cobham", "COBHAM", "Birkdale"};
    LogStore log;
    // Steps of 7 through 13 calls reach every call, since the numbers have no common factor: the
    // first records take calls 0, 7, 1, 8. The other fields change at different paces, so the
    // combinations are well mixed.
    for (int i = 0; i < 400; ++i) {
        const bool home = i % 4 != 1;   // every fourth a station outside the home state
        // A record whose number i ends in 9 goes to 20 m, on top of the usual turn of the bands.
        // That puts 80 of the 400 records on 20 m, enough for a short prefix to overfill the list.
        add(log, calls[(i * 7) % 13], home ? "ZR" : "OH", home ? (i % 3 ? "Lanyon" : "Oakhurst") : "",
            sent[(i / 5) % 3], "14:00:00", modes[(i / 3) % 4], bands[i % 10 == 9 ? 3 : (i / 2) % 10]);
    }
    return log;
}

void TestDupeRules::indexGivesTheScansList_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("as loaded") << "";
    QTest::newRow("after appends") << "append";
    QTest::newRow("after an edit") << "edit";
    QTest::newRow("after a delete") << "delete";
    QTest::newRow("calls beyond Latin-1") << "wide";
}

// The mixed log, indexed, after a change that the store's own functions
// make this way and keep the index in step with: appends add one record, a
// save rebuilds it.
static LogStore changedLog(const QString& change)
{
    LogStore log = indexed(mixedLog());
    // Here the index grows by one record at a time. Each call comes after the record is stored,
    // because it passes the new LogCount as the record's number.
    if (change == "append") {
        add(log, "W1AW/M", "ZR", "Lanyon", "cobham", "15:00:00", "cw", "20");
        log.calls.add(log.rec[log.LogCount], log.LogCount);
        add(log, "DL1\304", "OH", "", "Birkdale", "15:01:00", "DG", "1.3 G");
        log.calls.add(log.rec[log.LogCount], log.LogCount);
    } else if (change == "edit") {
        // Call, band and own county each change in one record. An index built before the edit
        // would still describe the old values, hence the rebuild.
        log.rec[3].LogCall = QStringLiteral("w1ay");
        log.rec[8].LogBand = QStringLiteral("20");
        log.rec[9].LogCountySent = QStringLiteral("birkdale");
        log.calls.rebuild(log.rec, log.LogCount);
    } else if (change == "wide") {
        // Letters from the surrogates up, and a NUL, among calls sharing
        // their first letters with others.
        log.rec[2].LogCall = QStringLiteral("W1A\uFF37");
        log.rec[4].LogCall = QStringLiteral("W1A\U0001F600");
        log.rec[6].LogCall = QStringLiteral("w1a\uD7FFX");
        log.rec[9].LogCall = QStringLiteral("W1\uE000");
        // The length is given because a NUL sits inside the call. Taken from the terminator, the
        // text would end after "W1".
        log.rec[11].LogCall = QStringView(u"W1\0AW", 5).toString();
        log.rec[12].LogCall = QStringLiteral("W1\uFFFD\U0001F600");
        log.rec[5].LogCall = QStringLiteral("\u212A9ZZ");   // the kelvin sign folds to k
        log.calls.rebuild(log.rec, log.LogCount);
    } else if (change == "delete") {
        // Takes out record 2: each later record moves down by one, so all numbers above it change
        // and the index has to be built again. The slot left over at the end is emptied as the
        // count drops to 399.
        for (int i = 2; i < log.LogCount; ++i)
            log.rec[i] = log.rec[i + 1];
        log.rec[log.LogCount--] = LogRecord{};
        log.calls.rebuild(log.rec, log.LogCount);
    }
    return log;
}

void TestDupeRules::indexGivesTheScansList()
{
    QFETCH(QString, change);
    LogStore log = changedLog(change);
    QCOMPARE(log.calls.count(), log.LogCount);
    // A copy of the same records with its index cleared, so that the lookups have to read the
    // records themselves. The count checked above shows that the first store's index covers them
    // all.
    LogStore scanned = log;
    scanned.calls.clear();

    const char* typed[] = {"W", "w1", "W1A", "W1AW/", "w1aw/M", "K9ZZ/R", "dl1\344B", "V", "X", "W1"};
    const char* bands[] = {"20", "1.3 G", "1.3 g", "6", "160"};
    // The loops make 800 lookups for each change of the log. Two empty lists would agree as well,
    // so those that found something are counted.
    int listed = 0;
    for (const char* band : bands)
        for (const char* mode : {"CW", "cw", "PH", "DG"})
            for (const char* own : {"Cobham", "birkdale"})
                for (bool inState : {true, false})
                    for (const char* t : typed) {
                        const QString text = QString::fromLatin1(t);
                        const DupeContext ctx = context(QString::fromLatin1(band), QString::fromLatin1(mode),
                                                        QString::fromLatin1(own));
                        // The last character is passed as the key and the rest as the box's text,
                        // just as in typing; "W" alone gives an empty box.
                        const int key = text.back().unicode();
                        const QString before = text.chopped(1);
                        const QString fromIndex =
                            PartialDupCheck(log, ctx, key, before, true, true, inState).lblDupe;
                        QCOMPARE(fromIndex, PartialDupCheck(scanned, ctx, key, before, true, true, inState).lblDupe);
                        listed += fromIndex.isEmpty() ? 0 : 1;
                    }
    QVERIFY(listed > 100);   // most lookups found something to compare
}

// The rows are shared, so the checks of whole calls meet the same changes of the log as the
// partial lists do.
void TestDupeRules::indexGivesTheScansChecks_data() { indexGivesTheScansList_data(); }

// The checks of a call, with the records of that call found through the
// index, give what they give reading every record: the outcome, the boxes
// filled and the rows listed.
void TestDupeRules::indexGivesTheScansChecks()
{
    QFETCH(QString, change);
    const LogStore log = changedLog(change);
    QCOMPARE(log.calls.count(), log.LogCount);
    LogStore scanned = log;
    scanned.calls.clear();

    // Turns an outcome and its boxes into one line, so that a single comparison covers every value
    // and a failure shows where they part. A field added to either type must be added here too, or
    // a difference in it goes unnoticed.
    auto described = [](const DupeOutcome& o, const EntryBoxes& b) {
        QStringList rows;
        for (const QStringList& r : o.listRows)
            rows << r.join(',');
        return QStringList{QString::number(o.DupeFlag), QString::number(o.record), opt(o.lblDialog),
                           QString::number(o.beeps), QString::number(o.dupePrompt),
                           QString::number(o.partialLabelPlain), QString::number(o.partialLabelEmptied),
                           QString::number(o.entryCleared), QString::number(o.listCleared), rows.join(';'),
                           b.txtCall, b.txtCntry, b.txtSec, QString::number(b.cntrySelected),
                           QString::number(b.secSelected)}
            .join('|');
    };
    using Check = DupeOutcome (*)(const LogStore&, const DupeContext&, EntryBoxes&);
    // All four checks have the same signature, which lets one loop run them over the same input.
    const Check checks[] = {instate::DupCheck, instate::CheckPreviousContacts, outofstate::DupCheck,
                            outofstate::DupCheck2};
    // Some calls are in the log as written, some only in another letter case, and some only after
    // a certain change: W1AY after the edit, the last three after "wide". XX1X is in none of the
    // logs.
    const QStringList calls{"W1AW", "w1aw/m", "K9ZZ", "k9zz/r", "VE3ABD", "dl1\u00e4b", "W1", "W1AY", "XX1X",
                            "\u212a9zz", "w1a\uff57", "w1a\U0001F600"};
    int refused = 0, filled = 0;
    for (const char* band : {"20", "1.3 g", "6"})
        for (const char* mode : {"cw", "PH"})
            for (const char* own : {"Cobham", "birkdale"})
                for (bool listPrevious : {false, true})
                    for (const QString& call : calls)
                        for (const char* county : {"", "Lanyon", "oakhurst"})
                            for (Check check : checks) {
                                const DupeContext ctx = context(QString::fromLatin1(band), QString::fromLatin1(mode),
                                                                QString::fromLatin1(own), listPrevious);
                                const EntryBoxes before{call, QString(),
                                                        QString::fromLatin1(county)};
                                // Each check gets boxes of its own, since it changes them. With
                                // shared boxes the second run would start from what the first had
                                // filled or emptied.
                                EntryBoxes viaIndex = before, viaScan = before;
                                const DupeOutcome o = check(log, ctx, viaIndex);
                                QCOMPARE(described(o, viaIndex), described(check(scanned, ctx, viaScan), viaScan));
                                // The flag is 0 or 1, so the sum counts refusals. The country box
                                // starts empty in every call, so one that is not empty afterwards
                                // was filled from the log.
                                refused += o.DupeFlag;
                                filled += viaIndex.txtCntry.isEmpty() ? 0 : 1;
                            }
    QVERIFY(refused > 50 && filled > 500);   // most checks found records to compare
}

void TestDupeRules::emptyLogShowsNoDuplicates()
{
    // A store as constructed, without records or index: none of the checks may read a record, and
    // none gives a text.
    const LogStore log;
    EntryBoxes boxes{QStringLiteral("N8XX"), QStringLiteral("ZR"), QStringLiteral("Lanyon")};
    QCOMPARE(instate::DupCheck(log, context(), boxes).DupeFlag, 0);
    QVERIFY(!instate::CheckPreviousContacts(log, context(), boxes).lblDialog);
    QVERIFY(!outofstate::DupCheck2(log, context(), boxes).lblDialog);
    QCOMPARE(PartialDupCheck(log, context(), 'X', QStringLiteral("N8X"), true, true, true).lblDupe, QString());
    // This refusal depends on the typed characters alone and therefore comes on an empty log too.
    QCOMPARE(opt(PartialDupCheck(log, context(), 'B', QStringLiteral("KA"), true, true, true).lblDialog),
             NotNumericText);
}

void TestDupeRules::refusedContactRest_data()
{
    // Keys typed into the emptied call box after the refusal, in the tests'
    // key notation (tests/support/KeyScript.h), 50 ms apart by their own
    // times unless a pause says otherwise, on a 32-bit clock that wraps a
    // quarter of a second in. Besides keys: "{click}" a click elsewhere (the
    // call box loses the cursor); Alt+L is a command that changes nothing
    // here, Ctrl+V a paste of "X". Steps, one a key or click: . it goes on,
    // x it goes no further, r the call box's text is replaced first, R
    // replaced and it goes no further. went: the call box's text each time
    // an Enter, a blank or a click went on, followed by that key as written.
    QTest::addColumn<QStringList>("exchange");
    // A number in brackets is the time in milliseconds before the next key, in place of the usual
    // 50.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("went");
    // True in the rows where no Enter, blank or click has gone on yet: the handling waits for the
    // next call until one does.
    QTest::addColumn<bool>("open");   // after the last key
    const QStringList va{"VA"};
    // The box holds "VA", the refused contact's exchange, when Enter comes: the text is taken out
    // and the Enter dropped, hence R. The next call then starts in an empty box.
    QTest::newRow("its exchange and Enter, then the next call")
        << va << "va\rn4gry " << "..R......" << "N4GRY " << false;
    QTest::newRow("a pause, its exchange and Enter") << va << "[1000]va\rn4grz " << "..R......" << "N4GRZ " << false;
    // Nothing marks the end of the exchange but the pause, so the box runs on to "VAN4GRZ". Only
    // the blank settles it: the part before the pause is cut off and "N4GRZ" goes on.
    QTest::newRow("its exchange, a pause, the next call") << va << "va[1000]n4grz " << ".......r" << "N4GRZ " << false;
    QTest::newRow("its exchange, then the next call in pieces")
        << va << "va[1000]n[1000]4grz " << ".......r" << "N4GRZ " << false;
    QTest::newRow("its exchange twice") << va << "va[1000]va[1000]n4 " << "......r" << "N4 " << false;
    // A pause alone cuts nothing. "W5A" is not the exchange, so the call stays whole.
    QTest::newRow("a pause inside the next call") << va << "w5a[1000]bc " << "......" << "W5ABC " << false;
    QTest::newRow("a call copied in three pieces") << va << "kd[1000]3n[1000]xu " << "......." << "KD3NXU " << false;
    QTest::newRow("one letter, then the rest") << va << "k[1000]d3nxu " << "......." << "KD3NXU " << false;
    // Each piece is compared by itself: neither "V" nor "A" is the exchange, so the two letters
    // are not joined into one.
    QTest::newRow("its exchange's letters apart are a call") << va << "v[1000]a[1000]n4 " << "....." << "VAN4 " << false;
    QTest::newRow("a call and Enter at once") << va << "dl2ab\r" << "......" << "DL2AB\r" << false;
    // One millisecond less than the 1000 that count as a pause, and "VAN4" is taken as one piece.
    QTest::newRow("just short of a pause") << va << "va[999]n4 " << "....." << "VAN4 " << false;
    // An Enter right after the refusal still belongs to the refused contact and is dropped. After
    // a second, as in the next row, it is meant anew and goes on.
    QTest::newRow("Enter at once on the empty box") << va << "\r" << "x" << "" << true;
    QTest::newRow("Enter after a pause on the empty box") << va << "[1000]\r" << "." << "\r" << false;
    QTest::newRow("Enter again at once after its Enter") << va << "va\r\r" << "..Rx" << "" << true;
    QTest::newRow("Enter again after a pause") << va << "va\r[1000]\r" << "..R." << "\r" << false;
    QTest::newRow("a blank after its exchange stays") << va << "va n4 " << "..R..." << "N4 " << false;
    QTest::newRow("a click elsewhere after the next call")
        << va << "va[1000]n4grz{click}" << ".......r" << "N4GRZ{click}" << false;
    // A click can't be held back, so the exchange is only taken out of the box: what goes on is an
    // empty text.
    QTest::newRow("a click elsewhere after its exchange") << va << "va{click}" << "..r" << "{click}" << false;
    QTest::newRow("Backspace is typing on") << va << "vx\ba\rn4 " << "....R..." << "N4 " << false;
    // Once the cursor has moved or a text was pasted, the pieces no longer follow from the order
    // of the keys, so the box is left as it stands.
    QTest::newRow("the cursor moved: a call as it stands")
        << va << "va<Left>[1000]n4 " << "......" << "VAN4 " << false;
    QTest::newRow("a paste: a call as it stands") << va << "va<Ctrl+V>[1000]n4 " << "......" << "VAXN4 " << false;
    QTest::newRow("commands go on inside it") << va << "v<Alt+L>a\r" << "...R" << "" << true;
    // The literal is split because a hex escape would take in the "a" after it. Esc empties the
    // box and ends the handling, so the later Enter passes with "A".
    QTest::newRow("Esc ends it and goes on") << va << "v\x1b" "a\r" << "...." << "A\r" << false;
    // Each form of the county is a piece to drop, in any order and letter case. 4 + 10 + 5 letters
    // make the 19 dots before the blank that cuts both off.
    QTest::newRow("a county or its abbreviation")
        << QStringList{"ZR", "Marrowdale", "MRDL", ""} << "mrdl[1000]marrowdale[1000]k1abc "
        << QString(19, u'.') + u'r' << "K1ABC " << false;
    QTest::newRow("a country") << QStringList{"Germany"} << "germany\r" << ".......R" << "" << true;
    // Many prefixes are also states: a piece is the exchange only where what
    // is left is a call on its own.
    const QStringList nh{"NH"};
    // After the pause "2YYU" is no call by itself while "NH2YYU" is one, so nothing is cut. Two
    // rows down "N2YYU" is a call on its own, and "NH" goes.
    QTest::newRow("a prefix that is its state, a pause, the rest of the call")
        << nh << "nh[1300]2yyu " << "......." << "NH2YYU " << false;
    QTest::newRow("its state and Enter, then a call") << nh << "nh\rn2yyu " << "..R......" << "N2YYU " << false;
    QTest::newRow("its state, a pause, a call") << nh << "nh[1300]n2yyu " << ".......r" << "N2YYU " << false;
    // The first "NH" is dropped, but the second belongs to what follows: "2YYU" needs it to be a
    // call.
    QTest::newRow("its state twice, then the rest of a call")
        << nh << "nh[1300]nh[1300]2yyu " << "........r" << "NH2YYU " << false;
    // If neither reading gives a call, the piece counts as the exchange and is cut.
    QTest::newRow("neither the rest nor the whole a call") << va << "va[1000]ab " << "....r" << "AB " << false;
}

void TestDupeRules::refusedContactRest()
{
    QFETCH(QStringList, exchange);
    QFETCH(QString, keys);
    using Key = RefusedContactRest::Key;
    RefusedContactRest rest;
    // Before start() the object must stay out of the way: a key gets a step that neither drops it
    // nor replaces the text, and leaving the box gives no text.
    QCOMPARE(rest.next(Key::Enter, QChar(), 0, true, QString()), RefusedContactRest::Step{});   // nothing refused
    QCOMPARE(rest.left(QStringLiteral("VA")), std::nullopt);
    // Key event times come from a 32-bit clock: the refusal just before it wraps.
    std::int64_t now = 0xFFFFFF00;
    rest.start(now, exchange);
    // The usual time between keys. A pause in the script replaces it, not adds to it, for one key
    // only, so [999] means exactly 999 ms.
    std::int64_t gap = 50;
    bool inCallBox = true;
    QString box;
    QString steps;
    QString went;
    for (const test::ScriptStep& k : test::keyScript(keys)) {
        if (k.kind == test::ScriptStep::Kind::Gap) {
            gap = k.ms;
            continue;
        }
        // The mask makes the time wrap as on a 32-bit clock. It starts 256 ms before the wrap, so
        // with usual gaps the sixth key, 300 ms on, arrives at time 44. A pause measured without
        // regard to the wrap would come out negative.
        now = (now + gap) & 0xFFFFFFFF;
        gap = 50;
        if (k.kind == test::ScriptStep::Kind::Action) {
            QCOMPARE(k.action, QStringLiteral("click"));
            // Leaving gives back a text only when the box has to change; otherwise the box goes on
            // as it stands.
            const std::optional<QString> call = rest.left(box);
            steps += call ? u'r' : u'.';
            went += call.value_or(box) + QStringLiteral("{click}");
            inCallBox = false;
            continue;
        }
        // Modifiers are tested first, so that Ctrl+V and Alt+L count as commands and not as the
        // letters V and L.
        const Key key = k.modifiers != Qt::NoModifier   ? Key::Command
                        : k.is(Qt::Key_Return)          ? Key::Enter
                        : k.is(Qt::Key_Space)           ? Key::Leave
                        : k.is(Qt::Key_Escape)          ? Key::Esc
                        : k.is(Qt::Key_Backspace)       ? Key::Backspace
                        : k.is(Qt::Key_Left)            ? Key::Edit
                                                        : Key::Character;
        const QChar typed = k.text.isEmpty() ? QChar() : k.text.at(0);
        // The object sees the box as it is before the key. The loop then plays the window's part
        // and applies the key, which keeps the object free of any widget.
        const RefusedContactRest::Step step = rest.next(key, typed, now, inCallBox, box);
        // The replacement comes before the key takes effect, so the Enter or blank that follows
        // carries the shortened call on.
        if (step.callText)
            box = *step.callText;
        steps += step.drop ? (step.callText ? u'R' : u'x') : (step.callText ? u'r' : u'.');
        // A dropped key must not change the box, or its Enter would show up in went.
        if (step.drop)
            continue;
        if (key == Key::Character) {
            box += typed.toUpper();
        } else if (key == Key::Backspace) {
            box.chop(1);
        } else if (k.is(Qt::Key_V, Qt::ControlModifier)) {
            box += u'X';
        } else if (key == Key::Esc) {
            box.clear();
        } else if (key == Key::Enter || key == Key::Leave) {
            went += box + k.text;
            box.clear();
            // Enter leaves the cursor in the call box while a blank moves it on; the next key is
            // told which of the two holds.
            inCallBox = key == Key::Enter;
        }
    }
    QTEST(steps, "steps");
    QTEST(went, "went");
    QTEST(rest.open(), "open");
}

// No application object is needed: keys and boxes are plain values here, and no window or event
// loop takes part.
QTEST_APPLESS_MAIN(TestDupeRules)
#include "tst_duperules.moc"
