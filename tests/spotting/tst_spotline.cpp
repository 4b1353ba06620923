// The spot line's columns, the terminal pane, the cutting of the TNC and
// Telnet streams into lines a few lines a turn, and the settings file
// "PackSpot.txt".

#include "spotting/SpotLine.h"
#include "spotting/SpotSettings.h"

#include <QtTest>

using namespace zr;

namespace {

// A spot line laid out in its columns: frequency in 16-24, call in 27-39.
QString spot(const QString& call, const QString& khz = QStringLiteral("14025.0"),
             const QString& tail = QStringLiteral("CQ up 2      1830Z\r\n"))
{
    // The prefix takes 15 characters, the frequency nine, then two blanks and 13 for the call, so
    // "14025.0" sits in 18-24 and the tail starts at 40. Neither justify call cuts its text: a
    // frequency over nine characters or a call over 13 would push everything after it out of its
    // column.
    return QStringLiteral("DX de K1ABC:   ") + khz.rightJustified(9) + QStringLiteral("  ")
           + call.leftJustified(13) + tail;
}

// Records what a link hands on. One call of the sink adds one entry to each list, so equal indexes
// belong to the same spot.
struct Forwarded {
    QStringList calls, freqs, lines;
    // The returned function keeps a pointer to this object, so the object must outlive every
    // handle() call that uses it. The arguments come as frequency, call, line.
    SpotForward sink()
    {
        return [this](const QString& f, const QString& c, const QString& line) {
            calls << c;
            freqs << f;
            lines << line;
        };
    }
};

// Each chunk as one read of the link delivers it, handled in turns until
// nothing more waits; the Telnet link then shows the start of an unfinished
// line.
void feed(TncLines& lines, const QStringList& chunks, TerminalPane& pane, bool dxOnly,
          Forwarded& fwd)
{
    for (const QString& c : chunks) {
        lines.add(c);
        // A true result means lines still wait, so the loop ends with the first turn that leaves
        // none. The next chunk is added only then, which keeps the chunks as separate as reads of
        // the link.
        while (lines.handle(LinesPerTurn, pane, dxOnly, fwd.sink())) {}
    }
}
void feed(TelnetLines& lines, const QStringList& chunks, TerminalPane& pane, bool dxOnly,
          Forwarded& fwd)
{
    for (const QString& c : chunks) {
        lines.add(c);
        while (lines.handle(LinesPerTurn, pane, dxOnly, fwd.sink())) {}
        // Comes after the loop so that the finished lines are in the pane before the unfinished
        // text that follows them. The TNC feed has no such step: its unfinished lines stay out of
        // the pane.
        lines.showRest(pane, dxOnly);
    }
}

} // namespace

// Qt Test runs each private slot, and a slot whose name ends in _data supplies the rows for its
// namesake. The class has no members and each test builds its own links and panes, so a test can
// be run alone.
class TestSpotLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columns_data();
    void columns();
    void paneKeepsItsEnd();
    void tncLines_data();
    void tncLines();
    void tncLineWaitsForItsEnd();
    void telnetLines_data();
    void telnetLines();
    void lineEnds_data();
    void lineEnds();
    void oneLineBreakPerLineEnd_data();
    void oneLineBreakPerLineEnd();
    void fewLinesATurn_data();
    void fewLinesATurn();
    void settingsFile_data();
    void settingsFile();
    void settingsWrittenExactly();
    void boxRules();
};

void TestSpotLine::columns_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isSpot");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("record");
    const QString full = spot("Q2XYZ");
    QTest::newRow("spot") << full << true << "14025.0" << "Q2XYZ"
                          << "de K1ABC:     14025.0  Q2XYZ        CQ up 2      1830Z\r\n";
    QTest::newRow("lower case dx") << spot("q2xyz").toLower() << true << "14025.0" << "q2xyz"
                                   << spot("q2xyz").toLower().mid(3);
    // The line is 20 characters long and ends inside the frequency column, which starts at 16: the
    // frequency is what there is of it, "14025", and the call, starting at 27, is empty rather
    // than an error.
    QTest::newRow("short, no call") << "DX de K1ABC:   14025" << true << "14025" << ""
                                    << "de K1ABC:   14025";
    QTest::newRow("short, nothing") << "DX de" << true << "" << "" << "de";
    QTest::newRow("DX alone") << "DX" << true << "" << "" << "";
    // The record starts at the fourth character. Here the CR is the third, so it goes with the
    // "DX" and the LF alone is left.
    QTest::newRow("DX and CR LF") << "DX\r\n" << true << "" << "" << "\n";
    // A blank before the DX is enough to make the line no spot. Its record is still compared,
    // because the test parses every row whatever isSpot() says.
    QTest::newRow("no spot") << " DX de K1ABC" << false << "" << "" << "de K1ABC";
    QTest::newRow("empty") << "" << false << "" << "" << "";
}

void TestSpotLine::columns()
{
    QFETCH(QString, line);
    QFETCH(bool, isSpot);
    QFETCH(QString, freq);
    QFETCH(QString, call);
    QFETCH(QString, record);
    QCOMPARE(DxSpotLine::isSpot(line), isSpot);
    const DxSpotLine s = DxSpotLine::parse(line);
    QCOMPARE(s.freq, freq);
    QCOMPARE(s.call, call);
    QCOMPARE(s.record, record);
}

void TestSpotLine::paneKeepsItsEnd()
{
    TerminalPane pane;
    int resets = 0;
    pane.changed = [&](TerminalPane::Change change, const QString&) {
        // The comparison adds 1 for a trim and 0 for other changes, so the appends do not disturb
        // the count.
        resets += change == TerminalPane::Change::Trimmed;
    };
    const QString head(9999, QLatin1Char('a'));
    pane.append(head);
    pane.trim();
    // Calling trim() on a pane of 9999 characters leaves it whole, and the single reset counted
    // below shows that it reports nothing either.
    QCOMPARE(pane.text().size(), 9999);
    pane.append(QStringLiteral("bc"));   // 10001 characters
    pane.trim();
    // A trim cuts well below the length that sets it off, so the pane does not have to be trimmed
    // again at the next line. What stays is the end: 8998 times "a", then "bc".
    QCOMPARE(pane.text().size(), 9000);
    QVERIFY(pane.text().endsWith(QLatin1String("abc")));
    QCOMPARE(resets, 1);

    // A line is found from the character 800 before the length on, and only
    // there; letter case does not count.
    pane.replace(QStringLiteral("xyz") + QString(798, QLatin1Char('.')));   // 801 characters
    // With 801 characters the search starts at character 801 - 800 = 1, the "x", so the whole text
    // is still in reach.
    QVERIFY(pane.showsRecently(QStringLiteral("XYZ")));
    // One more character makes 802 and moves the start to character 2, the "y". "xyz" now begins
    // too early to be found, while "yz" still fits.
    pane.append(QStringLiteral("."));
    QVERIFY(!pane.showsRecently(QStringLiteral("xyz")));
    QVERIFY(pane.showsRecently(QStringLiteral("yz")));
}

void TestSpotLine::tncLines_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<bool>("dxOnly");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QStringList>("calls");

    const QString a = spot("Q2XYZ");
    const QString b = spot("K9XYZ", "7012.5");
    // The cut after 30 characters falls inside the call, which fills 27-31: "Q2XY" comes in the
    // first read and "Z" in the second. A call taken before the line's end would be one letter
    // short.
    QTest::newRow("a line in two pieces")
        << QStringList{a.left(30), a.mid(30)} << false << a << QStringList{"Q2XYZ"};
    // The first line begins with "cmd:DX" and so is only shown, though a spot follows the prompt.
    // The next line starts afresh and goes on, even though it came in the same read as the first
    // one's end.
    QTest::newRow("a prompt before a line makes it no spot")
        << QStringList{"cmd:" + a.left(10), a.mid(10) + b} << false << "cmd:" + a + b
        << QStringList{"K9XYZ"};
    QTest::newRow("lower-case dx is a spot")
        << QStringList{a.toLower()} << false << a.toLower() << QStringList{"q2xyz"};
    // One entry with an empty call is expected, which is not the same as an empty list: the line
    // was handed on, but it is too short to have a call.
    QTest::newRow("an echoed DX command goes on too")
        << QStringList{"DX\r\n"} << false << "DX\r\n" << QStringList{""};
    // The third read differs from the first only in letter case. It is neither shown again nor
    // handed on again.
    QTest::newRow("a repeat in the pane's end is dropped")
        << QStringList{a, b, a.toLower()} << false << a + b << QStringList{"Q2XYZ", "K9XYZ"};
    const QString filler = QString(70, QLatin1Char('-')) + "\r\n";
    QStringList far{a};
    QString shown = a;
    for (int i = 0; i < 12; ++i) {   // 864 characters after the first copy
        // The number in front makes each filler line different. Identical ones would be dropped as
        // repeats themselves, and the first spot would never be pushed out of reach.
        const QString line = QString::number(i) + filler;
        far << line;
        shown += line;
    }
    far << a;
    QTest::newRow("a repeat pushed out of the end goes on again")
        << far << false << shown + a << QStringList{"Q2XYZ", "Q2XYZ"};
    // With DX only set, lines that are no spots leave no trace in the pane, not even an empty
    // line.
    QTest::newRow("DX only: prompt and connect report dropped")
        << QStringList{"*** CONNECTED to KB1XX\r\n", a, "cmd:\r\n"} << true << a
        << QStringList{"Q2XYZ"};
    // The first 4096 characters are handled without a line end, and the other 904 wait for the CR
    // LF. The pane is expected to show all 5000 in one run, so the cut itself puts in no line
    // break.
    const QString endless(5000, QLatin1Char('z'));
    QTest::newRow("an endless line is cut at 4096 characters")
        << QStringList{endless, "\r\n"} << false << endless + "\r\n" << QStringList{};
}

void TestSpotLine::tncLines()
{
    QFETCH(QStringList, chunks);
    QFETCH(bool, dxOnly);
    QFETCH(QString, pane);
    QFETCH(QStringList, calls);
    TncLines lines;
    TerminalPane p;
    Forwarded fwd;
    for (const QString& c : chunks) {
        feed(lines, {c}, p, dxOnly, fwd);
        // Checked after each read, hence the feeding of one chunk at a time. The limit itself is
        // excluded: a piece that reaches full length is handled, not kept, so input without line
        // ends cannot pile up.
        QVERIFY(lines.waiting() < MaxLineChars);
    }
    QCOMPARE(p.text(), pane);
    QCOMPARE(fwd.calls, calls);
}

void TestSpotLine::tncLineWaitsForItsEnd()
{
    TncLines lines;
    TerminalPane p;
    Forwarded fwd;
    const QString a = spot("Q2XYZ");
    feed(lines, {a.left(40)}, p, false, fwd);
    QCOMPARE(p.text(), QString());
    // The 40 characters already hold the whole call column, 27-39, yet nothing is shown or handed
    // on: the TNC link waits for the line end and not for enough columns.
    QCOMPARE(lines.waiting(), 40);
    feed(lines, {a.mid(40)}, p, false, fwd);
    QCOMPARE(p.text(), a);
    QCOMPARE(lines.waiting(), 0);
    // The frequency comes without the two blanks that pad it to nine characters in the line.
    QCOMPARE(fwd.freqs, QStringList{"14025.0"});
}

void TestSpotLine::telnetLines_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<bool>("dxOnly");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QStringList>("calls");
    const QString a = spot("Q2XYZ");
    const QString b = spot("K9XYZ", "7012.5");
    QTest::newRow("two spots in one block") << QStringList{a + b} << false << a + b
                                            << QStringList{"Q2XYZ", "K9XYZ"};
    // The call starts at index 26, so the cut is at 29: the first read ends in "Q2X" and the
    // second starts with "YZ". The first part is already in the pane when the line is completed,
    // and the line must still appear just once.
    const int cut = a.indexOf("Q2X") + 3;
    QTest::newRow("a spot cut inside the call") << QStringList{a.left(cut), a.mid(cut)} << false
                                                << a << QStringList{"Q2XYZ"};
    QTest::newRow("a login prompt is shown at once")
        << QStringList{"Please enter your call: "} << false << "Please enter your call: "
        << QStringList{};
    // The prompt has no line end, so it and "Hello" make one line, which is no spot and stays
    // hidden. The next one begins with DX and is completed by the third read.
    QTest::newRow("DX only shows the spot lines")
        << QStringList{"Please enter your call: ", "Hello\r\n" + a.left(20), a.mid(20) + b}
        << true << a + b << QStringList{"Q2XYZ", "K9XYZ"};
    // Unlike the TNC link, the Telnet link does not look for a repeat in the pane: the same spot
    // twice is shown twice and handed on twice.
    QTest::newRow("repeats go on") << QStringList{a, a} << false << a + a
                                   << QStringList{"Q2XYZ", "Q2XYZ"};
    const QString endless(5000, QLatin1Char('D'));
    // The cut piece starts with "DX" and counts as a spot, its call being the 13 characters of the
    // call column. What follows the cut starts with "DD", so it is shown but not handed on as a
    // second spot.
    QTest::newRow("an endless line is cut") << QStringList{"DX" + endless} << false
                                            << "DX" + endless << QStringList{QString(13, 'D')};
}

void TestSpotLine::telnetLines()
{
    QFETCH(QStringList, chunks);
    QFETCH(bool, dxOnly);
    QFETCH(QString, pane);
    QFETCH(QStringList, calls);
    TelnetLines lines;
    TerminalPane p;
    Forwarded fwd;
    feed(lines, chunks, p, dxOnly, fwd);
    QCOMPARE(p.text(), pane);
    QCOMPARE(fwd.calls, calls);
}

void TestSpotLine::lineEnds_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("calls");
    QStringList six;
    // No CR is directly followed by an LF here, even when the six lines are joined, so each end
    // stands for itself. CR LF has rows of its own below.
    const char* ends[] = {"\r", "\r", "\n", "\n", "\n\r", "\n\r"};
    QStringList calls;
    for (int i = 0; i < 6; ++i) {
        // The calls differ so that the TNC link does not drop a line as a repeat of an earlier
        // one.
        calls << QStringLiteral("K%1AB").arg(i);
        six << spot(calls.last(), "14025.0", "CQ") + QString::fromLatin1(ends[i]);
    }
    QTest::newRow("CR, CR, LF, LF, LF CR, LF CR, each its own write") << six << calls;
    QTest::newRow("the same in one write") << QStringList{six.join(QString())} << calls;
    const QString a = spot("Q2XYZ", "14025.0", "CQ");
    const QString b = spot("K9XYZ", "7012.5", "CQ");
    // The second write starts with the LF that belongs to the CR before it. It must not count as
    // an empty line or become part of the next spot, which would then no longer start with DX.
    QTest::newRow("CR LF split between writes")
        << QStringList{a + "\r", "\n" + b + "\r", "\n"} << QStringList{"Q2XYZ", "K9XYZ"};
    QTest::newRow("empty lines between line ends are no lines")
        << QStringList{"\r\n\r\n" + a + "\n\r\n\r\r\r" + b + "\r\n\r\n"}
        << QStringList{"Q2XYZ", "K9XYZ"};
    QTest::newRow("a stream of CRs alone") << QStringList{a + "\r" + b + "\r"}
                                           << QStringList{"Q2XYZ", "K9XYZ"};
}

void TestSpotLine::lineEnds()
{
    // Whatever its line ends, every spot reaches the logging window, with
    // CR LF as its end, on either link.
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, calls);
    TerminalPane tncPane, telnetPane;
    Forwarded tnc, telnet;
    TncLines tncLines;
    TelnetLines telnetLines;
    for (const QString& c : chunks) {
        // Both links get the same writes but have their own pane and record, so the TNC's search
        // for repeats never sees what the Telnet link showed.
        feed(tncLines, {c}, tncPane, false, tnc);
        feed(telnetLines, {c}, telnetPane, false, telnet);
    }
    QCOMPARE(tnc.calls, calls);
    QCOMPARE(telnet.calls, calls);
    for (const QString& line : tnc.lines + telnet.lines)
        QVERIFY(line.startsWith("DX") && line.endsWith("CQ\r\n"));
    // The TNC shows each line with CR LF; the Telnet link what came.
    QCOMPARE(tncPane.text().count("\r\n"), calls.size());
    QCOMPARE(telnetPane.text(), chunks.join(QString()));
}

void TestSpotLine::oneLineBreakPerLineEnd_data()
{
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QString>("shown");   // the Telnet pane as the box shows it
    QTest::addColumn<QStringList>("calls");
    const QString a = spot("Q2XYZ", "14025.0", "CQ");
    const QString b = spot("K9XYZ", "7012.5", "CQ");
    const QStringList ab{"Q2XYZ", "K9XYZ"};
    // The spots are built without a line end, so the rows can add their own. Whatever they add,
    // the box is to show a single LF for it.
    const QString shown = a + "\n" + b + "\n";
    QTest::newRow("CR LF") << QStringList{a + "\r\n" + b + "\r\n"} << shown << ab;
    QTest::newRow("LF CR") << QStringList{a + "\n\r" + b + "\n\r"} << shown << ab;
    QTest::newRow("CR alone") << QStringList{a + "\r" + b + "\r"} << shown << ab;
    QTest::newRow("LF alone") << QStringList{a + "\n" + b + "\n"} << shown << ab;
    QTest::newRow("CR ends a read, its LF starts the next")
        << QStringList{a + "\r", "\n" + b + "\r", "\n"} << shown << ab;
    QTest::newRow("LF ends a read, its CR starts the next")
        << QStringList{a + "\n", "\r" + b + "\n", "\r"} << shown << ab;
    QTest::newRow("the line's text and its ends in reads of their own")
        << QStringList{a, "\r", "\n", b, "\n", "\r"} << shown << ab;
    // Only two different characters make a pair. The same one twice is two line ends, and the
    // second ends an empty line.
    QTest::newRow("LF LF: an empty line")
        << QStringList{a + "\n\n" + b + "\n"} << a + "\n\n" + b + "\n" << ab;
    QTest::newRow("CR CR: an empty line")
        << QStringList{a + "\r", "\r" + b + "\r"} << a + "\n\n" + b + "\n" << ab;
    // The characters pair up from the left, CR LF and then CR LF, which gives two breaks. Starting
    // afresh at the second read would make the LF there a third.
    QTest::newRow("CR LF CR LF split inside: an empty line")
        << QStringList{a + "\r\n\r", "\n" + b + "\r\n"} << a + "\n\n" + b + "\n" << ab;
    QTest::newRow("LF CR LF CR split inside: an empty line")
        << QStringList{a + "\n", "\r\n\r" + b + "\n\r"} << a + "\n\n" + b + "\n" << ab;
    QTest::newRow("a prompt, then the typed call's echo ending in CR | LF")
        << QStringList{"login: ", "K0ZZ\r", "\n" + a + "\r\n"} << "login: K0ZZ\n" + a + "\n"
        << QStringList{"Q2XYZ"};
}

void TestSpotLine::oneLineBreakPerLineEnd()
{
    // The Telnet pane keeps what came; the box shows one line break per line
    // end, however the ends fall between reads and whether each append is
    // shown by itself, several together or the whole pane at once. Each
    // spot goes on once.
    QFETCH(QStringList, reads);
    QFETCH(QString, shown);
    QFETCH(QStringList, calls);
    TelnetLines lines;
    TerminalPane pane;
    QStringList appends;
    // A failed comparison leaves only this function, not the test, but the failure is still
    // recorded. Appends alone are allowed because the pieces are joined below and must make up the
    // whole pane.
    pane.changed = [&](TerminalPane::Change change, const QString& appended) {
        QCOMPARE(change, TerminalPane::Change::Appended);
        appends << appended;
    };
    Forwarded fwd;
    feed(lines, reads, pane, false, fwd);
    QCOMPARE(pane.text(), reads.join(QString()));
    QCOMPARE(fwd.calls, calls);

    // One object serves all the pieces because it has to remember how the last one ended: an LF at
    // the start of a piece shows nothing if the piece before ended in the CR of its pair.
    PaneLineBreaks oneByOne;
    QString box;
    for (const QString& piece : appends)
        box += oneByOne.shown(piece);
    QCOMPARE(box, shown);
    QCOMPARE(PaneLineBreaks().shown(appends.join(QString())), shown);
    PaneLineBreaks eachChar;
    QString chars;
    for (const QChar c : pane.text())
        chars += eachChar.shown(QStringView(&c, 1));
    QCOMPARE(chars, shown);
    // A text shown afresh owes nothing to the end of the one before.
    oneByOne.reset();
    // LF CR is one break and the last LF another, so two are expected. In the row of CRs alone the
    // text before ended in a CR. Without the reset the first LF would complete that pair and leave
    // CR LF, a single break.
    QCOMPARE(oneByOne.shown(u"\n\r\n"), QStringLiteral("\n\n"));
}

void TestSpotLine::fewLinesATurn_data()
{
    QTest::addColumn<bool>("telnet");
    QTest::addColumn<bool>("dxOnly");
    QTest::newRow("TNC") << false << false;
    QTest::newRow("Telnet") << true << false;
    QTest::newRow("Telnet, DX only") << true << true;
}

void TestSpotLine::fewLinesATurn()
{
    // A burst is handled at most LinesPerTurn lines a turn, and ends as the
    // same lines one write at a time would: the same spots in the same
    // order and the same pane, trims included.
    QFETCH(bool, telnet);
    QFETCH(bool, dxOnly);
    QStringList lines;
    // Makes 400 spots and 58 other lines, one for each multiple of 7 from 0 to 399. At 59
    // characters a spot this is far more than the pane holds, so trims take place on both ways
    // through.
    for (int i = 0; i < 400; ++i) {
        lines << spot(QStringLiteral("K%1XY").arg(i), QString::number(14000 + i % 300));
        if (i % 7 == 0)
            lines << QStringLiteral("Hello %1\r\n").arg(i);
    }
    TerminalPane oneByOne, burst;
    Forwarded single, turns;
    TncLines tncSingle, tncBurst;
    TelnetLines telnetSingle, telnetBurst;
    if (telnet)
        feed(telnetSingle, lines, oneByOne, dxOnly, single);
    else
        feed(tncSingle, lines, oneByOne, dxOnly, single);

    const QString all = lines.join(QString());
    telnet ? telnetBurst.add(all) : tncBurst.add(all);
    int turnCount = 0;
    // The turn that returns false has handled lines too, so it is counted with the others.
    for (bool more = true; more; ++turnCount) {
        const qsizetype before = turns.calls.size();
        more = telnet ? telnetBurst.handle(LinesPerTurn, burst, dxOnly, turns.sink())
                      : tncBurst.handle(LinesPerTurn, burst, dxOnly, turns.sink());
        QVERIFY(turns.calls.size() - before <= LinesPerTurn);
    }
    // The check inside the loop sees only spots. This one covers the other lines as well: all 458
    // lines in fewer turns would mean that some turn took more than its share.
    QVERIFY(turnCount >= int(lines.size()) / LinesPerTurn);
    QCOMPARE(turns.calls, single.calls);
    QCOMPARE(turns.freqs, single.freqs);
    // The burst never calls showRest(), while the Telnet feed does after each line. The panes can
    // still agree because every line here is complete.
    QCOMPARE(burst.text(), oneByOne.text());
    // Comparing the two ways with each other would not notice a spot that both lose, so the number
    // is checked against what was put in.
    QCOMPARE(single.calls.size(), 400);
}

void TestSpotLine::settingsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("convToHex");
    const QByteArray head = "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n";
    const QByteArray tail = "\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n1\r\n#TRUE#\r\n\"03\"\r\n\"7300\"\r\n"
                            "\"dxc.example.org\"\r\n";
    const QByteArray whole = head + "0\r\n" + tail;
    QTest::newRow("whole") << whole << 14 << "Telnet" << 0 << "dxc.example.org" << 0;
    QTest::newRow("port 10") << head + "10\r\n" + tail << 14 << "Telnet" << 10
                             << "dxc.example.org" << 0;
    // Reading stops at the first value it refuses. The four lines before it count as read, and the
    // source and host keep their defaults though the file has them further down.
    QTest::newRow("port out of range") << head + "11\r\n" + tail << 4 << "" << 0 << "" << 0;
    QTest::newRow("port no number") << head + "COM1\r\n" + tail << 4 << "" << 0 << "" << 0;
    QByteArray badHandshake = head + "2\r\n" + tail;
    badHandshake.replace("0\r\n3\r\n", "0\r\n9\r\n");
    QTest::newRow("handshaking out of range") << badHandshake << 8 << "Telnet" << 2 << "" << 0;
    // Lines 8 and 10 take any value; only 0 and 1 are check box values.
    const struct { const char* name; const char* lines8To10; int convToHex; } untyped[] = {
        {"line 8 is 1", "1\r\n3\r\n1", 1},
        {"line 8 is #FALSE#", "#FALSE#\r\n3\r\n1", 0},
        {"line 8 is #TRUE#", "#TRUE#\r\n3\r\n1", 0},
        {"line 8 is 2", "2\r\n3\r\n1", 0},
        {"line 8 is text", "\"yes\"\r\n3\r\n1", 0},
        {"line 10 is #TRUE#", "0\r\n3\r\n#TRUE#", 0},
        {"line 10 is 2", "0\r\n3\r\n2", 0},
        {"line 10 is text", "0\r\n3\r\n\"on\"", 0},
    };
    for (const auto& u : untyped) {
        QByteArray file = whole;
        file.replace("0\r\n3\r\n1\r\n", QByteArray(u.lines8To10) + "\r\n");
        QTest::newRow(u.name) << file << 14 << "Telnet" << 0 << "dxc.example.org" << u.convToHex;
    }
    QTest::newRow("short") << head + "2\r\n\"N\"\r\n" << 6 << "" << 2 << "" << 0;
    QTest::newRow("empty") << QByteArray() << 0 << "" << 0 << "" << 0;
    // The length is given so that exactly these three bytes are used. Without a line end or a
    // closing quote they still count as one value read.
    QTest::newRow("garbled") << QByteArray("\x01\xff\"", 3) << 1 << "" << 0 << "" << 0;
}

void TestSpotLine::settingsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, read);
    QFETCH(QString, source);
    QFETCH(int, port);
    QFETCH(QString, host);
    QFETCH(int, convToHex);
    SpotSettings s;
    QCOMPARE(readSpotSettings(file, s), read);
    QCOMPARE(s.convToHex, convToHex);
    QCOMPARE(s.SpotSource, source);
    QCOMPARE(s.TncPort, port);
    QCOMPARE(s.telnetHost, host);
}

void TestSpotLine::settingsWrittenExactly()
{
    SpotSettings s;
    s.TncBaud = "9600";
    s.TncParity = "N";
    s.TncDataBits = "8";
    s.TncStopBits = "1";
    s.TncPort = 3;
    s.TncPower = "D";
    s.SpotSource = "TNC";
    s.TncHandshake = 4;
    s.dxOnly = 1;
    s.hex = "03";
    const QByteArray bytes = writeSpotSettings(s);
    // Texts are in quotes and numbers are not. Fields left unset still get their lines, an empty
    // text as a pair of quotes, since a value is known only by its place in the file.
    QCOMPARE(bytes, QByteArray("\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n3\r\n\"D\"\r\n\"TNC\"\r\n0\r\n4\r\n"
                               "1\r\n#FALSE#\r\n\"03\"\r\n\"\"\r\n\"\"\r\n"));
    SpotSettings back;
    QCOMPARE(readSpotSettings(bytes, back), SpotSettingsValues);
    // Writing the values read back and comparing the bytes covers every field that is in the file,
    // without naming them one by one.
    QCOMPARE(writeSpotSettings(back), bytes);
}

void TestSpotLine::boxRules()
{
    // The port box: whole numbers 1 to 65535 only, never wrapped round.
    const struct { const char* text; int port; } ports[] = {
        {"23", 23}, {" 7300 ", 7300}, {"65535", 65535}, {"0", 0}, {"65536", 0},
        {"70000", 0}, {"1.5", 0}, {"-1", 0}, {"", 0}, {"abc", 0},
    };
    // A refused text has no value and becomes 0 here, which is no port the box accepts. "70000"
    // would show a number wrapped to 16 bits: 70000 - 65536 = 4464.
    for (const auto& p : ports)
        QCOMPARE(int(telnetPortNumber(QString::fromLatin1(p.text)).value_or(0)), p.port);

    QCOMPARE(commandModeChar("03"), std::optional<char>(3));
    // The text is read as hexadecimal, 1 * 16 + 11 = 27, and small letters will do.
    QCOMPARE(commandModeChar("1b"), std::optional<char>(27));
    QCOMPARE(commandModeChar("zz"), std::nullopt);
    QCOMPARE(commandModeChar(""), std::nullopt);

    QCOMPARE(socketErrorText(10061), QStringLiteral("ERROR: Connection is forcefully rejected."));
    // The two codes share one text, and 10059 between them has none of its own: it gets the
    // general form with its number.
    QCOMPARE(socketErrorText(10060), socketErrorText(10058));
    QCOMPARE(socketErrorText(10059), QStringLiteral("Error number 10059"));

    QVERIFY(spotHelpText("tnc").startsWith("To use a Packet TNC"));
    QCOMPARE(spotHelpText("Other"), QString());
    QVERIFY(isSpotType("", SpotNone));
    QVERIFY(isSpotType("telnet", SpotTelnet));
}

// Runs the tests with a QCoreApplication and no display, so a test added here cannot create
// widgets.
QTEST_GUILESS_MAIN(TestSpotLine)
#include "tst_spotline.moc"
