// The CW keyer's sending on a recording key line with the fake clock: the
// timeline of each character, the timing methods, the lines and ports, the
// faults, and the send loop with keys pressed while it sends.

#include "keying/CwSender.h"
#include "logstore/RefTables.h"
#include "platform/fake/FakePlatform.h"

#include <QtTest>

using namespace zr;

namespace {

// The spans of a key line from its first key-down to nowNs; writes that keep
// the state join.
QVector<KeySpan> keySpans(const QVector<KeyLineChange>& changes, std::int64_t nowNs,
                          KeyLineId line = KeyLineId::Rts)
{
    QVector<KeySpan> spans;
    std::int64_t since = 0;
    bool started = false, down = false;
    auto close = [&](std::int64_t at) {
        if (started && at > since)
            spans.append({down, (at - since) / 1e6});
        since = at;
    };
    for (const KeyLineChange& ch : changes) {
        if (ch.line != line)
            continue;
        const bool d = line == KeyLineId::Printer ? (ch.value & 1) : ch.value == 1;
        if (!started && !d)
            continue;
        if (started && d == down)
            continue;
        close(ch.ns);
        started = true;
        down = d;
    }
    close(nowNs);
    return spans;
}

struct Controls : CwKeyerControls {
    QMap<int, QString> messages;
    QString repeat = "0", speed = "20", space = "0", port = "1", printer = "&H378";
    QStringList nextSpeeds;   // read before speed, one per reading
    CwTiming method = CwTiming::Timer;
    bool echoOn = true;
    int repeatsArmed = 0, portChoices = 0;

    QString message(int keyCode) const override { return messages.value(keyCode); }
    QString repeatSecondsText() const override { return repeat; }
    QString speedText() const override
    {
        auto* self = const_cast<Controls*>(this);
        return self->nextSpeeds.isEmpty() ? speed : self->nextSpeeds.takeFirst();
    }
    QString wordSpaceText() const override { return space; }
    QString portText() const override { return port; }
    QString printerAddressText() const override { return printer; }
    CwTiming timing() const override { return method; }
    bool echo() const override { return echoOn; }
    void startRepeat() override { ++repeatsArmed; }
    void showForPortChoice() override { ++portChoices; }
};

// One keyer on fake lines. The call box, the logging step and the status
// line of the logging window are recorded; onYield runs at every yield.
struct Keyer {
    FakePlatform fake;
    KeyingState k;
    Controls c;
    CountyTable counties;
    CwSender s{k, c, fake.platform(), counties};
    QString call;
    QVector<int> loggedAfterChanges;   // line changes recorded when Mains ran
    QStringList statuses;
    int yields = 0;
    std::function<void(int)> onYield;

    explicit Keyer(int cwInterface = 1)
    {
        k.CwInterface = cwInterface;
        k.activeCallText = [this] { return call; };
        k.activeMains = [this] { loggedAfterChanges.append(fake.keyLines.changes.size()); };
        k.activeStatus = [this](const QString& t) { statuses.append(t); };
        s.yield = [this] {
            ++yields;
            if (onYield)
                onYield(yields);
        };
    }

    // The key line as "+60 -180 ...": milliseconds down (+) and up (-), from
    // the first key-down to now; a change that keeps the state joins.
    QString timeline(KeyLineId line = KeyLineId::Rts) const
    {
        const QVector<KeySpan> spans = keySpans(fake.keyLines.changes, fake.clock.monotonicNs(), line);
        QStringList out;
        for (int i = 0; i < spans.size(); ++i) {
            if (i > 0 && spans[i].down == spans[i - 1].down)
                continue;
            out << QString("%1%2").arg(spans[i].down ? "+" : "-").arg(QString::number(spans[i].ms, 'f', 3));
        }
        return out.join(' ');
    }
    static QString ideal(const QString& text, double wpm, int wordSpace = 0)
    {
        QStringList out;
        for (const KeySpan& s : keyTimeline(text, wpm, wordSpace))
            out << QString("%1%2").arg(s.down ? "+" : "-").arg(QString::number(s.ms, 'f', 3));
        return out.join(' ');
    }
    // As the send loop keys a message: each character, then the end of its
    // last unit.
    void send(const QString& text)
    {
        for (QChar ch : text)
            s.Transmit(ch);
        s.finishTimeline();
    }
};

// A clock that each reading moves on by tickNs: the time the "Loop"
// method's counting takes between its readings.
struct TickingClock : FakeClock {
    std::int64_t tickNs = 0;
    std::int64_t monotonicNs() const override
    {
        const_cast<TickingClock*>(this)->subNs += tickNs;
        return FakeClock::monotonicNs();
    }
};

// Key lines on a busy machine: before each write that changes a serial
// line the program is held up for lateNs(edge number from 1, key down).
struct LateLinePorts : KeyLinePorts {
    KeyLinePorts& inner;
    FakeClock& clock;
    std::function<std::int64_t(int, bool)> lateNs;
    int edges = 0;
    bool down = false;

    LateLinePorts(KeyLinePorts& lines, FakeClock& c) : inner(lines), clock(c) {}
    std::unique_ptr<KeyLines> create() override;
};

struct LateLines : KeyLines {
    LateLinePorts& ports;
    std::unique_ptr<KeyLines> inner;

    LateLines(LateLinePorts& p, std::unique_ptr<KeyLines> lines) : ports(p), inner(std::move(lines)) {}
    bool openSerial(int comPort, QString& error) override { return inner->openSerial(comPort, error); }
    void closeSerial() override { inner->closeSerial(); }
    bool isSerialOpen() const override { return inner->isSerialOpen(); }
    bool setSerialLine(KeyLineId line, bool down) override
    {
        if (down != ports.down) {
            ports.down = down;
            ports.clock.spinUntilNs(ports.clock.monotonicNs() + ports.lateNs(++ports.edges, down));
        }
        return inner->setSerialLine(line, down);
    }
    bool writePrinterControl(std::uint16_t base, std::uint8_t value, QString& error) override
    {
        return inner->writePrinterControl(base, value, error);
    }
};

std::unique_ptr<KeyLines> LateLinePorts::create() { return std::make_unique<LateLines>(*this, inner.create()); }

} // namespace

class TestCwSender : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void characterTimeline_data();
    void characterTimeline();
    void sleepHoldsWholeMilliseconds();
    void dtrAndPrinterLines_data();
    void dtrAndPrinterLines();
    void faultDropsCharacterAndReleasesLine_data();
    void faultDropsCharacterAndReleasesLine();
    void portOpensOnDemand();
    void invalidPortReportedPerCharacter();
    void lostPortToldOncePerLoss_data();
    void lostPortToldOncePerLoss();
    void calibrationWithoutElapsedTime();
    void calibrationOnABusyMachine();

    void lateEdgesKeepKeyDownWhole_data();
    void lateEdgesKeepKeyDownWhole();
    void yieldBetweenCharacters_data();
    void yieldBetweenCharacters();
    void functionKeyWhileSending();
    void emptyBufferEndsLoop();
    void exclamationLogsAfterPrecedingCharacters();
    void exclamationWithEmptyCallLogsNothing();
    void repeatArmedByF1Only_data();
    void repeatArmedByF1Only();
    void noInterfaceSendsNothing();
    void echoOnStatusLine_data();
    void echoOnStatusLine();
    void winKeyPathLogsBeforeHandingOver();
};

void TestCwSender::characterTimeline_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wpm");
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("line");
    QTest::newRow("E at 20") << "E" << 20.0 << "0" << "+60.000 -180.000";
    QTest::newRow("T at 20") << "T" << 20.0 << "0" << "+180.000 -180.000";
    QTest::newRow("space adds 480") << "E " << 20.0 << "0" << "+60.000 -660.000";
    QTest::newRow("word space 2") << "E " << 20.0 << "2" << "+60.000 -780.000";
    QTest::newRow("word space -8") << "E E" << 20.0 << "-8" << "+60.000 -180.000 +60.000 -180.000";
    QTest::newRow("lower case, no Morse") << "e+" << 20.0 << "0" << "+60.000 -180.000";
    QTest::newRow("- keys as =") << "-" << 20.0 << "0" << Keyer::ideal("=", 20);
    QTest::newRow("A at 13") << "A" << 13.0 << "0" << "+92.308 -92.308 +276.923 -276.923";
    QTest::newRow("CQ TEST DE W1AW at 20") << "CQ TEST DE W1AW" << 20.0 << "0"
                                           << Keyer::ideal("CQ TEST DE W1AW", 20);
}

void TestCwSender::characterTimeline()
{
    QFETCH(QString, text);
    QFETCH(double, wpm);
    QFETCH(QString, space);
    QFETCH(QString, line);
    Keyer t;
    t.c.speed = QString::number(wpm);
    t.c.space = space;
    t.send(text);
    QCOMPARE(t.timeline(), line);
    QCOMPARE(t.fake.keyLines.opened, QVector<int>{1});   // opened at the first character
}

void TestCwSender::sleepHoldsWholeMilliseconds()
{
    Keyer t;
    t.c.speed = "13";
    t.c.method = CwTiming::Sleep;
    t.send("E");
    QCOMPARE(t.fake.clock.holds, (QVector<int>{92, 92, 92, 92}));
    QCOMPARE(t.timeline(), QString("+92.000 -276.000"));
}

void TestCwSender::dtrAndPrinterLines_data()
{
    QTest::addColumn<int>("cwInterface");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("line");
    QTest::newRow("DTR") << 2 << "&H378" << int(KeyLineId::Dtr);
    QTest::newRow("printer, hex") << 3 << "&H378" << int(KeyLineId::Printer);
    QTest::newRow("printer, decimal") << 3 << "888" << int(KeyLineId::Printer);
}

void TestCwSender::dtrAndPrinterLines()
{
    QFETCH(int, cwInterface);
    QFETCH(QString, printer);
    QFETCH(int, line);
    Keyer t(cwInterface);
    t.c.printer = printer;
    t.send("E");
    QCOMPARE(t.timeline(KeyLineId(line)), QString("+60.000 -180.000"));
    for (const KeyLineChange& ch : t.fake.keyLines.changes) {
        if (ch.line == KeyLineId::Printer) {
            QCOMPARE(ch.address, 890);
            QVERIFY(ch.value == 3 || ch.value == 2);
        } else if (line == int(KeyLineId::Dtr)) {
            QVERIFY(ch.line == KeyLineId::Dtr || ch.value == 0);   // RTS only set off on opening
        }
    }
    QCOMPARE(t.fake.keyLines.opened.isEmpty(), cwInterface == 3);   // the printer opens no serial port
}

void TestCwSender::faultDropsCharacterAndReleasesLine_data()
{
    QTest::addColumn<int>("cwInterface");
    QTest::addColumn<QStringList>("speeds");
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("line");
    QTest::newRow("speed 0") << 1 << QStringList{"0"} << "0" << "&H378" << "";
    QTest::newRow("speed negative") << 1 << QStringList{"-1"} << "0" << "&H378" << "";
    QTest::newRow("speed not a number mid-character") << 1 << QStringList{"20", "x"} << "0" << "&H378"
                                                      << "+60.000";
    QTest::newRow("word space not a number") << 1 << QStringList{} << "x" << "&H378" << "";
    QTest::newRow("printer address not a number") << 3 << QStringList{} << "0" << "LPT" << "";
    QTest::newRow("no printer port there") << 3 << QStringList{} << "0" << "&H278" << "";
}

void TestCwSender::faultDropsCharacterAndReleasesLine()
{
    QFETCH(int, cwInterface);
    QFETCH(QStringList, speeds);
    QFETCH(QString, space);
    QFETCH(QString, printer);
    QFETCH(QString, line);
    Keyer t(cwInterface);
    t.c.nextSpeeds = speeds;
    t.c.space = space;
    t.c.printer = printer;
    t.s.Transmit('T');
    const KeyLineId id = cwInterface == 3 ? KeyLineId::Printer : KeyLineId::Rts;
    QCOMPARE(t.timeline(id), line);
    if (!t.fake.keyLines.changes.isEmpty())
        QCOMPARE(t.fake.keyLines.changes.last().value & 1, 0);   // never left keyed
    // The next character is keyed as usual.
    t.c.space = "0";
    t.c.printer = "&H378";
    t.send("E");
    QVERIFY(t.timeline(id).endsWith("+60.000 -180.000"));
}

void TestCwSender::portOpensOnDemand()
{
    Keyer t;
    int phoneClosed = 0;
    t.k.closePhonePort = [&] { ++phoneClosed; };
    t.c.port = "2.5";   // a whole number, halves to the even one
    QVERIFY(t.s.CWSetup());
    QCOMPARE(t.fake.keyLines.opened, QVector<int>{2});
    QCOMPARE(phoneClosed, 1);
    QCOMPARE(t.fake.keyLines.changes.size(), 2);   // both lines off on opening
    for (const KeyLineChange& ch : t.fake.keyLines.changes)
        QCOMPARE(ch.value, 0);
    t.send("EE");   // open: not opened again
    QCOMPARE(t.fake.keyLines.opened, QVector<int>{2});

    t.c.port = "0";   // none: closed, nothing opened, nothing said
    QVERIFY(t.s.CWSetup());
    QVERIFY(!t.s.isPortOpen());
    QCOMPARE(t.fake.keyLines.closes, 1);
    QVERIFY(t.fake.dialogs.shown.isEmpty());
}

void TestCwSender::invalidPortReportedPerCharacter()
{
    Keyer t;
    t.c.port = "7";
    t.fake.keyLines.missingPorts = {7};
    t.send("EE");
    QCOMPARE(t.fake.dialogs.messages(), (QStringList{InvalidCwPortText, InvalidCwPortText}));
    QCOMPARE(t.fake.dialogs.titles().value(0), InvalidCwPortTitle);
    QVERIFY(t.fake.dialogs.shown.first().byItself);   // a message opened the port, not the operator
    QCOMPARE(t.fake.beeper.count, 2);
    QCOMPARE(t.c.portChoices, 2);
    QCOMPARE(t.timeline(), QString());
}

void TestCwSender::lostPortToldOncePerLoss_data()
{
    QTest::addColumn<bool>("whileSending");
    QTest::newRow("idle") << false;
    QTest::newRow("while sending") << true;
}

// The keying port's device goes away: the operator is told once, naming it;
// later messages (keyboard CW: each typed character) try it again, say on
// the status line that nothing was sent, and pile up no boxes; once it is
// back the next message keys; a second loss is told again.
void TestCwSender::lostPortToldOncePerLoss()
{
    QFETCH(bool, whileSending);
    Keyer t;
    t.fake.settings.save("Corvane_Software", "Ports", "COM3", "/dev/ttyUSB0");
    t.c.port = "3";
    t.c.messages = {{112, "TEST"}, {113, "TU"}};
    t.s.FKeyCW(113);
    QCOMPARE(t.timeline(), Keyer::ideal("TU", 20));
    const QString lost = "The port you have selected for CW keying is invalid.  Please select another or "
                         "enter 0 for none.\n/dev/ttyUSB0: Input/output error";
    if (whileSending) {
        t.onYield = [&, first = t.yields + 1](int n) {
            if (n == first)   // after the T of "TEST"
                t.fake.keyLines.unplug(3);
        };
        t.s.FKeyCW(112);
        t.onYield = nullptr;
        QCOMPARE(t.timeline(), Keyer::ideal("TU", 20) + " " + Keyer::ideal("T", 20));
    } else {
        t.fake.keyLines.unplug(3);
    }
    QTRY_COMPARE(t.fake.dialogs.messages(), QStringList{lost});
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Invalid port."});
    QVERIFY(t.fake.dialogs.shown.first().byItself);
    QCOMPARE(t.fake.beeper.count, 1);
    QVERIFY(t.k.CwSendBuffer.isEmpty());
    QCOMPARE(t.k.CwSending, 0);
    const QString keyed = t.timeline();

    // Keyboard CW and a message key with the device still gone.
    for (QChar typed : QString("CQ")) {
        t.k.CwSendBuffer += typed;
        t.s.LoopThroughCWBuffer();
    }
    t.s.FKeyCW(112);
    QTest::qWait(0);
    QCOMPARE(t.fake.dialogs.messages(), QStringList{lost});
    QCOMPARE(t.fake.beeper.count, 1);
    QCOMPARE(t.c.portChoices, 0);
    QVERIFY(t.k.CwSendBuffer.isEmpty());
    QCOMPARE(t.statuses.last(),
             QString("CW not sent: the keying port /dev/ttyUSB0 does not open (No such port: COM3)."));
    QCOMPARE(t.timeline(), keyed);

    t.fake.keyLines.plugIn(3);
    t.s.FKeyCW(113);
    QVERIFY(t.timeline().endsWith(Keyer::ideal("TU", 20)));
    QCOMPARE(t.statuses.last(), QString());
    QCOMPARE(t.fake.dialogs.messages(), QStringList{lost});

    t.fake.keyLines.unplug(3);   // a new loss is told again
    QTRY_COMPARE(t.fake.dialogs.messages(), (QStringList{lost, lost}));
}

void TestCwSender::calibrationWithoutElapsedTime()
{
    Keyer t;
    t.s.CalibrateCwLoop();   // the fake clock stands still
    QCOMPARE(t.k.CwLoopCount, 5000000.0);
}

// The counting loop's time: each slice of it takes 1 ms, and the system
// holds the third up for 40 ms more.
struct BusyClock : FakeClock {
    mutable std::int64_t now = 0;
    mutable int reads = 0;
    std::int64_t monotonicNs() const override
    {
        if (reads++ % 2 == 1)
            now += reads == 6 ? 41000000 : 1000000;
        return now;
    }
};

void TestCwSender::calibrationOnABusyMachine()
{
    Keyer t;
    BusyClock clock;
    Platform platform = t.fake.platform();
    platform.clock = &clock;
    CwSender s{t.k, t.c, platform, t.counties};
    s.CalibrateCwLoop();
    // 5,000,000 passes in 20 ms at the loop's own speed: 15,000,000 per 60 ms.
    QCOMPARE(t.k.CwLoopCount, 15000000.0);
}

// "PARIS" at 20 WPM keyed while the machine holds the program up before
// line writes. Whatever is late, every key-down span lasts its full length
// from its own edge and no gap is cut below half its length; lateness of
// less than a unit is caught up in the gaps, and a longer hold-up starts the
// timeline again so that nothing after it is squeezed.
void TestCwSender::lateEdgesKeepKeyDownWhole_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("heldEdge");      // the edge held up by holdMs; 0: none
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("downLateMs");    // every key-down edge late by
    QTest::addColumn<int>("upLateMs");      // every key-up edge late by
    QTest::addColumn<double>("textMs");     // the whole text's length; 0: not checked
    const double ideal = 2760;   // "PARIS" at 20 WPM: 46 units of 60 ms
    for (CwTiming m : {CwTiming::Timer, CwTiming::Sleep, CwTiming::Loop}) {
        const char* name = m == CwTiming::Timer ? "Timer" : m == CwTiming::Sleep ? "Sleep" : "Loop";
        QTest::addRow("%s, key-down edges half a unit late", name) << int(m) << 0 << 0 << 30 << 0 << ideal;
        QTest::addRow("%s, every edge 0.9 unit late", name) << int(m) << 0 << 0 << 54 << 54 << 0.0;
        QTest::addRow("%s, key-up edges 0.9 unit late", name) << int(m) << 0 << 0 << 0 << 54 << 0.0;
        // The 3rd edge keys the first dash of the P.
        QTest::addRow("%s, held up 3 units", name) << int(m) << 3 << 180 << 0 << 0 << ideal + 180;
    }
}

void TestCwSender::lateEdgesKeepKeyDownWhole()
{
    QFETCH(int, method);
    QFETCH(int, heldEdge);
    QFETCH(int, holdMs);
    QFETCH(int, downLateMs);
    QFETCH(int, upLateMs);
    QFETCH(double, textMs);
    FakePlatform fake;
    TickingClock clock;
    FakeKeyLinePorts lines{clock};
    LateLinePorts late{lines, clock};
    late.lateNs = [&](int edge, bool down) {
        const int ms = edge == heldEdge ? holdMs : down ? downLateMs : upLateMs;
        return std::int64_t(ms) * 1000000;
    };
    Platform platform = fake.platform();
    platform.clock = &clock;
    platform.keyLines = &late;
    KeyingState k;
    k.CwInterface = 1;
    Controls c;
    c.method = CwTiming(method);
    CountyTable counties;
    CwSender s{k, c, platform, counties};
    s.yield = [] {};
    if (c.method == CwTiming::Loop) {
        clock.tickNs = 100000;
        s.CalibrateCwLoop();
    }
    k.CwSendBuffer = "PARIS";
    s.LoopThroughCWBuffer();

    const QVector<KeySpan> ideal = keyTimeline("PARIS", 20);
    const QVector<KeySpan> keyed = keySpans(lines.changes, clock.monotonicNs());
    QCOMPARE(keyed.size(), ideal.size());
    constexpr double tolerance = 0.001;   // a microsecond
    double total = 0;
    for (int i = 0; i < keyed.size(); ++i) {
        const double shortest = ideal[i].down ? ideal[i].ms : ideal[i].ms / 2;
        QVERIFY2(keyed[i].ms >= shortest - tolerance,
                 qPrintable(QString("span %1 (%2): %3 ms of %4").arg(i).arg(ideal[i].down ? "down" : "up")
                                .arg(keyed[i].ms).arg(ideal[i].ms)));
        total += keyed[i].ms;
    }
    // The counting loop's clock runs on a little with each reading.
    if (textMs > 0)
        QVERIFY2(total >= textMs - tolerance && total < textMs + 1, qPrintable(QString::number(total)));
}

void TestCwSender::yieldBetweenCharacters_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("yieldMs");
    QTest::addColumn<QString>("line");
    for (CwTiming m : {CwTiming::Timer, CwTiming::Sleep}) {
        const char* name = m == CwTiming::Timer ? "Timer" : "Sleep";
        // Within the last unit of the T: the text is keyed exactly.
        QTest::addRow("%s, 40 ms", name) << int(m) << 40 << Keyer::ideal("TE", 20);
        // 20 ms past it: the dot that follows is whole, the gap after it
        // catches up.
        QTest::addRow("%s, 80 ms", name) << int(m) << 80 << "+180.000 -200.000 +60.000 -160.000";
        // A hold-up: the E starts a new timeline, keyed whole.
        QTest::addRow("%s, 500 ms", name) << int(m) << 500 << "+180.000 -620.000 +60.000 -180.000";
    }
}

void TestCwSender::yieldBetweenCharacters()
{
    QFETCH(int, method);
    QFETCH(int, yieldMs);
    QFETCH(QString, line);
    Keyer t;
    t.c.method = CwTiming(method);
    t.c.messages = {{113, "TE"}};
    t.onYield = [&](int n) {
        if (n == 1)
            t.fake.clock.advanceMs(yieldMs);
    };
    t.s.FKeyCW(113);
    QCOMPARE(t.timeline(), line);
}

void TestCwSender::functionKeyWhileSending()
{
    Keyer t;
    t.c.messages = {{112, "TEST"}, {113, "E"}};
    int sendingInside = -1;
    t.onYield = [&](int n) {
        if (n == 1)   // after the T of F1
            t.s.FKeyCW(113);
        if (n == 2)
            sendingInside = t.k.CwSending;
    };
    t.s.FKeyCW(112);
    QCOMPARE(t.timeline(), Keyer::ideal("TE", 20));
    QCOMPARE(sendingInside, 1);
    QCOMPARE(t.k.CwSending, 0);
    QVERIFY(t.k.CwSendBuffer.isEmpty());
}

void TestCwSender::emptyBufferEndsLoop()
{
    Keyer esc;
    esc.c.messages = {{112, "TEST"}};
    esc.onYield = [&](int n) {
        if (n == 2)   // Esc after "TE"
            esc.k.CwSendBuffer.clear();
    };
    esc.s.FKeyCW(112);
    QCOMPARE(esc.timeline(), Keyer::ideal("TE", 20));
    QCOMPARE(esc.k.CwSending, 0);

    Keyer typed;   // keyboard CW while sending: two typed, one taken back
    typed.c.messages = {{112, "TE"}};
    typed.onYield = [&](int n) {
        if (n == 1) {
            typed.k.CwSendBuffer += "MI";
            typed.k.CwSendBuffer.chop(1);
        }
    };
    typed.s.FKeyCW(112);
    QCOMPARE(typed.timeline(), Keyer::ideal("TEM", 20));
}

void TestCwSender::exclamationLogsAfterPrecedingCharacters()
{
    Keyer t;
    t.call = "W1AW";
    t.c.messages = {{113, "TU!E"}};
    t.s.FKeyCW(113);
    QCOMPARE(t.loggedAfterChanges.size(), 1);
    Keyer tu;
    tu.send("TU");
    QCOMPARE(t.loggedAfterChanges[0], tu.fake.keyLines.changes.size());
    QCOMPARE(t.timeline(), Keyer::ideal("TUE", 20));
}

void TestCwSender::exclamationWithEmptyCallLogsNothing()
{
    Keyer t;
    t.c.messages = {{113, "TU!"}};
    t.s.FKeyCW(113);
    QVERIFY(t.loggedAfterChanges.isEmpty());
    QCOMPARE(t.timeline(), Keyer::ideal("TU", 20));
}

void TestCwSender::repeatArmedByF1Only_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<int>("armed");
    QTest::addColumn<bool>("sent");
    QTest::newRow("F1, 3 s") << 112 << "3" << 1 << true;
    QTest::newRow("F1, 0 s") << 112 << "0" << 0 << true;
    QTest::newRow("F1, not a number: nothing sent") << 112 << "x" << 0 << false;
    QTest::newRow("F2, 3 s") << 113 << "3" << 0 << true;
}

void TestCwSender::repeatArmedByF1Only()
{
    QFETCH(int, keyCode);
    QFETCH(QString, repeat);
    QFETCH(int, armed);
    QFETCH(bool, sent);
    Keyer t;
    t.c.repeat = repeat;
    t.c.messages = {{112, "E"}, {113, "E"}};
    t.s.FKeyCW(keyCode);
    QCOMPARE(t.c.repeatsArmed, armed);
    QCOMPARE(t.k.CwRepeatOn, armed);
    QCOMPARE(t.timeline().isEmpty(), !sent);
}

void TestCwSender::noInterfaceSendsNothing()
{
    Keyer t(0);
    t.c.messages = {{112, "TEST"}};
    t.k.CwSendBuffer = "OLD";
    t.s.FKeyCW(112);
    QVERIFY(t.k.CwSendBuffer.isEmpty());
    t.send("TEST");
    QVERIFY(t.fake.keyLines.changes.isEmpty());
    QCOMPARE(t.fake.clock.monotonicNs(), 0);
    QCOMPARE(t.yields, 1);
}

void TestCwSender::echoOnStatusLine_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<int>("keyboardCw");
    QTest::addColumn<QStringList>("statuses");
    QTest::newRow("echo") << true << 0 << QStringList{"ST", "T", "", ""};
    QTest::newRow("echo, keyboard CW") << true << 1 << QStringList{"ST", "T", "", KeyboardCwEchoText};
    QTest::newRow("no echo") << false << 0 << QStringList{};
}

void TestCwSender::echoOnStatusLine()
{
    QFETCH(bool, echo);
    QFETCH(int, keyboardCw);
    QFETCH(QStringList, statuses);
    Keyer t;
    t.c.echoOn = echo;
    t.k.KeyboardCwMode = keyboardCw;
    t.k.CwSendBuffer = "EST";
    t.s.LoopThroughCWBuffer();
    QCOMPARE(t.statuses, statuses);
}

void TestCwSender::winKeyPathLogsBeforeHandingOver()
{
    Keyer t(5);
    t.call = "W1AW";
    t.k.KeyingCall = "W1AW";
    QString handed;
    t.k.WKTransmit = [&] {
        QCOMPARE(t.loggedAfterChanges.size(), 1);
        handed = t.k.CwSendBuffer;
        t.k.CwSendBuffer.clear();
    };
    t.c.repeat = "2";
    t.c.messages = {{112, "TU ! $"}};
    t.s.FKeyCW(112);
    QCOMPARE(handed, QString("TU ! W1AW"));
    QCOMPARE(t.k.CwSending, 0);
    QCOMPARE(t.c.repeatsArmed, 1);
    QVERIFY(t.statuses.isEmpty());
    QVERIFY(t.fake.keyLines.changes.isEmpty());
}

QTEST_GUILESS_MAIN(TestCwSender)
#include "tst_cwsender.moc"
