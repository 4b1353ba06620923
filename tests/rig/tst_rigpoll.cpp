/*
 * Steps PollTick by hand against a scripted serial peer and checks what is sent, what is read and
 * what is handed on. Rig holds the port, the peer, the poll inputs and the PollState that carries
 * over between ticks, and turns the writes of a run of ticks into one string to compare. A tick
 * that sends is followed by one that reads, so each test counts its ticks in pairs. The Pegasus
 * test passes no port, since its values come from a file.
 */
#include "platform/fake/FakeSerialPort.h"
#include "rig/RigPoll.h"
#include "tests/rig/ShownBytes.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zr;

namespace {

// Printable requests show as text with a carriage return as \r, others as hex pairs, so the bytes
// 3F 41 0D appear as ?A\r in the tables.
QString shown(const QByteArray& bytes) { return shownBytes(bytes); }

// One rig on a fake port that answers each request from a table.
struct Rig {
    // Members are initialised in the order they are declared. The port and the peer both come from
    // ports, so it has to stand first.
    FakeSerialPorts ports;
    std::unique_ptr<SerialPort> port = ports.create();
    std::shared_ptr<FakeSerialPeer> peer = ports.peer(1);
    PollInputs in;
    // Lives as long as the Rig, so ticks(2) called twice goes on where the first call stopped.
    PollState state;
    // Holds an item only for ticks that gave a reading, so its size tells how many did.
    QList<PollReading> readings;

    Rig(const char* entry, const QString& freq, const QString& mode, bool toHex = false)
    {
        in.entry = rigEntryByName(QString::fromLatin1(entry));
        in.freqRequest = freq;
        in.modeRequest = mode;
        in.convertToHex = toHex;
        // The number has to match the one peer(1) was asked for, and is set before the port opens;
        // otherwise the peer would not see the writes.
        port->setPortNumber(1);
        port->open();
    }
    void answer(QMap<QByteArray, QByteArray> replies)
    {
        // The lambda keeps its own copy of the table. A request that is not in it gets an empty
        // array, which stands for a rig that stays silent.
        peer->reply = [replies](const QByteArray& request) { return replies.value(request); };
    }
    // The writes of each tick: "+" between writes, "|" between ticks, "-"
    // for a tick that wrote nothing.
    QString ticks(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            // The peer's list grows over the whole test, so the count taken before the tick
            // separates this tick's writes from the earlier ones.
            const qsizetype before = peer->writes.size();
            if (auto r = PollTick(port.get(), in, state))
                readings << *r;
            QStringList writes;
            for (qsizetype w = before; w < peer->writes.size(); ++w)
                writes << shown(peer->writes[w]);
            out << (writes.isEmpty() ? QStringLiteral("-") : writes.join(QLatin1Char('+')));
        }
        return out.join(QLatin1Char('|'));
    }
};

const QByteArray kIcomFreq = QByteArray::fromHex("FEFE64E003FD");
const QByteArray kIcomMode = QByteArray::fromHex("FEFE64E004FD");

} // namespace

class TestRigPoll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestsPerTick_data();
    void requestsPerTick();
    void civPollReadsBoth();
    void badHexPairRetriesTheSend();
    void busyOutputSkipsTheSend();
    void handOff_data();
    void handOff();
    void pegasusReadsTheFile();
};

void TestRigPoll::requestsPerTick_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("toHex");
    QTest::addColumn<QString>("ticks");

    // Read as four ticks: both requests go out together, the reply is read, and the same again.
    // The Icom row instead sends one request per pair of ticks, frequency and mode in turn.
    QTest::newRow("kenwood") << "Kenwood" << "FA;" << "MD;" << false << "FA;+MD;|-|FA;+MD;|-";
    QTest::newRow("kenwood 2 empty mode request") << "Kenwood 2" << "IF;" << "" << false
                                                  << "IF;|-|IF;|-";
    QTest::newRow("icom alternates") << "Icom" << "FE FE 64 E0 03 FD" << "FE FE 64 E0 04 FD"
                                     << true
                                     << "FE FE 64 E0 03 FD|-|FE FE 64 E0 04 FD|-|FE FE 64 E0 03 FD";
    // The frequency request lacks its last digit and is not sent, yet its turn passes: the mode
    // request goes out on the third tick.
    QTest::newRow("icom short frequency request") << "Icom" << "FE FE 64 E0 03 F"
                                                  << "FE FE 64 E0 04 FD" << true
                                                  << "-|-|FE FE 64 E0 04 FD|-|-";
    QTest::newRow("yaesu 990 status only") << "Yaesu 990" << "00 00 00 02 10" << "" << true
                                           << "00 00 00 02 10|-|00 00 00 02 10";
    QTest::newRow("ftdx9000 alternates text") << "Yaesu FTdx9000" << "FA;" << "MD0;" << false
                                              << "FA;|-|MD0;|-";
    QTest::newRow("orion with carriage returns") << "Ten Tec Orion" << "?AF" << "?RMM" << false
                                                 << "?AF\\r+?RMM\\r|-";
    QTest::newRow("front panel three bytes") << "Ten Tec Fnt Pnl" << "3F 41 0D" << "3F 4D 0D"
                                             << true << "?A\\r|-|?M\\r|-";
    QTest::newRow("other as typed") << "Other" << "FE FE 64 E0 03 FD" << "" << false
                                    << "FE FE 64 E0 03 FD|-";
    // The bytes show just like the typed text in the row above, so this row alone cannot tell
    // whether the conversion took place; the test compares the raw bytes as well. The mode request
    // is not sent for this entry.
    QTest::newRow("other converted") << "Other" << "FE FE 64 E0 03 FD" << "ZZ" << true
                                     << "FE FE 64 E0 03 FD|-";
}

void TestRigPoll::requestsPerTick()
{
    QFETCH(QString, entry);
    QFETCH(QString, freq);
    QFETCH(QString, mode);
    QFETCH(bool, toHex);
    QFETCH(QString, ticks);
    Rig rig(entry.toLatin1().constData(), freq, mode, toHex);
    // One tick more than there are bars: "IF;|-|IF;|-" has three bars and runs four ticks.
    const int n = int(ticks.count(QLatin1Char('|'))) + 1;
    QCOMPARE(rig.ticks(n), ticks);
    if (entry == QLatin1String("Other") && toHex)   // six bytes, not the typed text
        QCOMPARE(rig.peer->written, kIcomFreq);
}

// The rig echoes each request on the bus before it answers; the frequency
// and the mode are each read every fourth tick.
void TestRigPoll::civPollReadsBoth()
{
    Rig rig("Icom", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true);
    rig.answer({{kIcomFreq, kIcomFreq + QByteArray::fromHex("FEFEE064030050021400FD")},
                {kIcomMode, kIcomMode + QByteArray::fromHex("FEFEE064040301FD")}});
    // The first pair of ticks asks for and reads the frequency, so the mode is still empty. The
    // second pair reads the mode.
    rig.ticks(2);
    QCOMPARE(rig.state.RigFrequency, 14.025f);
    QCOMPARE(rig.state.RigMode, QString());
    rig.ticks(2);
    QCOMPARE(rig.state.RigMode, QStringLiteral("CW"));
    QCOMPARE(rig.readings.size(), 2);
    // The second reading comes from a mode reply, yet it shows the frequency kept from the first.
    QCOMPARE(*rig.readings[1].frequencyText, QStringLiteral("14.02500"));
}

void TestRigPoll::badHexPairRetriesTheSend()
{
    // The pair 0X is no hex number, so nothing is sent. Unlike a request that is too short, this
    // one keeps its turn: the phase stays 0 and no reply is awaited.
    Rig rig("Icom", "FE FE 64 E0 0X FD", "FE FE 64 E0 04 FD", true);
    QCOMPARE(rig.ticks(3), QStringLiteral("-|-|-"));
    QCOMPARE(rig.state.AwaitingReply, false);
    QCOMPARE(rig.state.RigPollPhase, 0);
}

void TestRigPoll::busyOutputSkipsTheSend()
{
    Rig rig("Kenwood", "FA;", "MD;");
    // Bytes still waiting to go out hold back the send but not the alternation of ticks. The first
    // tick skips its send, the second is spent as a read tick, and the third sends as soon as the
    // output is empty.
    rig.peer->pendingOut = 3;
    QCOMPARE(rig.ticks(2), QStringLiteral("-|-"));
    QCOMPARE(rig.state.AwaitingReply, false);   // the second tick was a read tick
    rig.peer->pendingOut = 0;
    QCOMPARE(rig.ticks(1), QStringLiteral("FA;+MD;"));
}

// What a read tick shows and hands to the logging window.
void TestRigPoll::handOff_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("useFrequency");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("fromHex");
    QTest::addColumn<QString>("outcome");   // shown frequency, mode, reply; handed on

    QTest::newRow("rig mode") << "Kenwood" << QByteArray("FA00014025000;MD3;") << true << 1
                              << false << "14.02500|CW|FA00014025000;MD3;|14.025 CW";
    // The rig reports CW, but with source 2 the mode follows from 14.2 MHz, so PH is both shown
    // and handed on. With source 3 and useFrequency off, the reading is still shown but nothing is
    // passed to the log.
    QTest::newRow("mode by frequency") << "Kenwood" << QByteArray("FA00014200000;MD3;") << true
                                       << 2 << false << "14.20000|PH|FA00014200000;MD3;|14.2 PH";
    QTest::newRow("nothing handed on") << "Kenwood" << QByteArray("FA00014025000;MD3;") << false
                                       << 3 << false << "14.02500|CW|FA00014025000;MD3;|- -";
    QTest::newRow("no frequency yet") << "Kenwood" << QByteArray("MD2;") << true << 1 << false
                                      << "-|PH|MD2;|- PH";
    QTest::newRow("other reads nothing") << "Other" << QByteArray("\x01\xFE", 2) << true << 1
                                         << true << "-||01 FE |- ";
}

void TestRigPoll::handOff()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, reply);
    QFETCH(bool, useFrequency);
    QFETCH(int, source);
    QFETCH(bool, fromHex);
    QFETCH(QString, outcome);
    Rig rig(entry.toLatin1().constData(), QStringLiteral("FA;"), QStringLiteral("MD;"));
    rig.in.useFrequency = useFrequency;
    rig.in.modeSource = ModeSource(source);
    rig.in.convertFromHex = fromHex;
    rig.ticks(1);
    // The reply is put in between the tick that sends and the tick that reads, where a real rig
    // would answer.
    rig.peer->input = reply;
    rig.ticks(1);
    QCOMPARE(rig.readings.size(), 1);
    const PollReading& r = rig.readings[0];
    // The handed frequency is printed with default precision, hence 14.025 and 14.2, while the
    // shown text has five decimals.
    const QString got = QStringLiteral("%1|%2|%3|%4 %5")
                            .arg(r.frequencyText.value_or(QStringLiteral("-")), r.mode, r.reply,
                                 r.handFrequency ? QString::number(*r.handFrequency)
                                                 : QStringLiteral("-"),
                                 r.handMode.value_or(QStringLiteral("-")));
    QCOMPARE(got, outcome);
    // A silent rig: nothing read, shown or handed on.
    rig.ticks(2);
    QCOMPARE(rig.readings.size(), 1);
}

void TestRigPoll::pegasusReadsTheFile()
{
    QTemporaryDir dir;
    PollInputs in;
    in.entry = rigEntryByName(QStringLiteral("Ten Tec Pegasus"));
    in.pegasusFile = dir.filePath(QStringLiteral("PEGASUS.OUT"));
    PollState s;
    QFile f(in.pegasusFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("7.025,\"CW\"\r\n");
    f.close();
    // The file is read only on the second tick of a pair, so the first gives nothing. No port is
    // needed for this entry.
    QVERIFY(!PollTick(nullptr, in, s));
    const auto r = PollTick(nullptr, in, s);
    QVERIFY(r);
    QCOMPARE(*r->frequencyText, QStringLiteral("7.02500"));
    QCOMPARE(*r->handMode, QStringLiteral("CW"));
    QFile::remove(in.pegasusFile);
    QVERIFY(!PollTick(nullptr, in, s));
    // The file is gone, but the frequency held in the state is handed on again.
    QCOMPARE(PollTick(nullptr, in, s)->handFrequency, std::optional<float>(7.025f));
}

QTEST_GUILESS_MAIN(TestRigPoll)
#include "tst_rigpoll.moc"
