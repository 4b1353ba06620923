// The spotting window: first start, the link types and their options,
// "PackSpot.txt" saved and restored, the keys, Spot Last, the Telnet link on
// a scripted socket, a burst that ends as the same spots one at a time, and
// the idle band-map refresh.

#include "logging/SpotRules.h"
#include "spotting/SpotSettings.h"
#include "spotting/TelnetLink.h"
#include "tests/spotting/SpotFixture.h"
#include "tests/support/Grabs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTreeWidget>

using namespace zr;

namespace {

// Fourteen lines: the seventh is the link type, the eleventh says whether the spot list is chosen,
// and the last two are the Telnet port and host. The restore rows below replace pieces of this
// text, so a change here must keep their search strings matching.
const QByteArray TelnetFile =
    "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n0\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n1\r\n#FALSE#\r\n"
    "\"03\"\r\n\"7300\"\r\n\"dxc.example.org\"\r\n";

// Builds a spot as the cluster sends it. The fixed text is 26 characters and the call is padded to
// 13, so what follows starts at the same column for calls of different length.
QString spotLine(const QString& call)
{
    return QStringLiteral("DX de K1ABC:     14025.0  ") + call.leftJustified(13)
           + QStringLiteral("CQ          1830Z\r\n");
}

// Runs the event loop until the condition holds, at most the shared state
// wait.
bool waitFor(const std::function<bool()>& condition)
{
    // The condition is tested before the deadline, so one that already holds succeeds without an
    // event turn.
    QDeadlineTimer deadline(StateWaitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // This call does not wait for new events; the loop keeps turning until the condition or
        // the deadline stops it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// What the operator sees of the spots: the store, the spot list, the band
// map's labels and the terminal pane (its text and what the box shows).
struct SpotsSeen {
    QStringList store, rows, labels;
    // pane is the terminal's own text with CR LF; box is what the widget has drawn, which can lag
    // behind it until the next display turn.
    QString pane, box;
};

// Takes one snapshot of a station for comparison with another. It waits for nothing, so the caller
// has to let the window settle first; otherwise box may still hold older text.
SpotsSeen seen(SpotStation& s)
{
    SpotsSeen out;
    const SpotStore& store = s.t.owner.spots;
    for (int i = 0; i < SpotStore::Slots; ++i)
        out.store << QStringLiteral("%1 %2 %3 %4")
                         .arg(store.SpotCalls[i], QString::number(store.SpotFreqs[i]),
                              store.SpotTimes[i].toString(Qt::ISODate), store.SpotLabels[i]);
    const LoggingWindow* logging = s.t.owner.window<Infrm>();
    // Hidden labels are left out. The slot number and x position are kept, so a right text in the
    // wrong slot or place still differs.
    for (int i = 0; i < SpotStore::Slots; ++i)
        if (const QLabel* l = logging->label(QStringLiteral("lblDXSpot_%1").arg(i)); !l->isHidden())
            out.labels << QStringLiteral("%1 %2 %3 %4").arg(i).arg(l->text(), l->toolTip()).arg(l->x());
    const QTreeWidget* list = logging->findChild<QTreeWidget*>("txtDX");
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList columns;
        for (int c = 0; c < list->columnCount(); ++c)
            columns << list->topLevelItem(r)->text(c);
        out.rows << columns.join('|');
    }
    out.pane = s.pane();
    out.box = s.child<QPlainTextEdit>("txtUnProcessed")->toPlainText();
    return out;
}

} // namespace

class TestPacketSpotfrm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartWithoutFile();
    void choosingTncSetsItsDefaults();
    void choosingNoneDisablesTheLinkAndEscOpensNothing();
    void restore_data();
    void restore();
    void doneSavesTheSettingsAndLaysOutTheLoggingWindow();
    void doneReportsAWriteFailure();
    void boxesRefuseTheDoubleQuote();
    void escAndCtrlCOpenTheClosedLink_data();
    void escAndCtrlCOpenTheClosedLink();
    void spotLast_data();
    void spotLast();
    void telnetOnAScriptedSocket();
    void telnetFailureAndPeerClose();
    void tncOnAScriptedPort();
    void tncPortInUse();
    void aBurstEndsAsOneByOne_data();
    void aBurstEndsAsOneByOne();
    void oneLineBreakPerLineEnd_data();
    void oneLineBreakPerLineEnd();
    void idleBandMapRedrawnEvery361Ticks();
    void unloadedByTheLoggingWindow();
};

// A missing settings file is no error: no dialog appears, no type is selected and the connection
// type reads as None.
void TestPacketSpotfrm::firstStartWithoutFile()
{
    SpotStation s;
    s.shown();
    QCOMPARE(s.window()->windowTitle(), QStringLiteral(" DX Spotting Setup"));
    QCOMPARE(s.child<QListWidget>("List1")->count(), 4);
    QCOMPARE(s.window()->listText(), QString());
    for (const char* name : {"Frame2", "fraPort", "fraBaud", "fraParity", "fraData", "fraStop",
                             "Frame1", "fraPower", "txtSent", "txtHex", "txtTelnetHost",
                             "txtTelnetPort", "chkDX", "Command1", "Command2"})
        QVERIFY2(!s.child<QWidget>(name)->isEnabled(), name);
    for (const char* name : {"optComm_0", "optBaud192", "optParityNone", "optData8", "optStop1",
                             "Option1", "optPowerNone", "OptBand"})
        QVERIFY2(s.child<QRadioButton>(name)->isChecked(), name);
    QCOMPARE(s.pane(), QString());
    QVERIFY(!s.listening());
    QVERIFY(s.t.fake.dialogs.shown.isEmpty());
    QCOMPARE(s.t.owner.spotConnectionType(), SpotNone);
}

void TestPacketSpotfrm::choosingTncSetsItsDefaults()
{
    SpotStation s;
    s.shown();
    // Set before the type is chosen: the port and power choices must survive, while the speed
    // moves from optBaud192 to optBaud96.
    s.child<QRadioButton>("optComm_2")->setChecked(true);
    s.child<QRadioButton>("optPowerDTR")->setChecked(true);
    s.choose(SpotTnc);
    for (const char* name : {"optBaud96", "optParityNone", "optData8", "optStop1", "Option3",
                             "optComm_2", "optPowerDTR"})
        QVERIFY2(s.child<QRadioButton>(name)->isChecked(), name);
    QCOMPARE(s.child<QLineEdit>("txtHex")->text(), QStringLiteral("03"));
    QCOMPARE(s.child<QLabel>("Label6")->text(),
             QStringLiteral("Send text  (Ctrl C or Esc for TNC Command mode):"));
    QVERIFY(s.pane().startsWith("To use a Packet TNC"));
    QVERIFY(s.pane().endsWith("with different hardware.\r\n\r\n"));
    for (const char* name : {"fraPort", "fraBaud", "Frame1", "fraPower", "txtHex", "Command1"})
        QVERIFY2(s.child<QWidget>(name)->isEnabled(), name);
    QVERIFY(!s.child<QWidget>("txtTelnetHost")->isEnabled());
    QVERIFY(!s.child<QWidget>("chkConvToHex")->isEnabled());
}

void TestPacketSpotfrm::choosingNoneDisablesTheLinkAndEscOpensNothing()
{
    SpotStation s;
    s.shown();
    // Telnet first, so that None has something to disable; on first start these controls are
    // disabled anyway.
    s.choose(SpotTelnet);
    s.choose(SpotNone);
    for (const char* name : {"Frame2", "txtSent", "Command1", "Command2"})
        QVERIFY2(!s.child<QWidget>(name)->isEnabled(), name);
    QVERIFY(s.pane().startsWith("Use this form to configure"));
    // The send line is disabled, so Esc goes to the list. The attempt is announced in the pane,
    // but no socket connects.
    QTest::keyClick(s.child<QListWidget>("List1"), Qt::Key_Escape);
    QCOMPARE(s.pane(), QStringLiteral("** Attempting to Open Port **\r\n\r\n"));
    QVERIFY(!s.listening());
    QVERIFY(s.t.fake.sockets.last()->calls.filter("connect").isEmpty());
}

void TestPacketSpotfrm::restore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("list");
    QTest::addColumn<QString>("connect");
    QTest::newRow("Telnet reconnects") << TelnetFile << "Telnet" << "dxc.example.org" << false
                                       << "connect dxc.example.org:7300";
    QByteArray list = TelnetFile;
    list.replace("#FALSE#", "#TRUE#");
    QTest::newRow("spot list chosen") << list << "Telnet" << "dxc.example.org" << true
                                      << "connect dxc.example.org:7300";
    QByteArray none = TelnetFile;
    none.replace("\"Telnet\"", "\"None\"");
    QTest::newRow("None opens nothing") << none << "None" << "dxc.example.org" << false << "";
    // Lines 8 and 10 are converted where they are used: a value that is no
    // check box value is ignored, and the restore goes on.
    const QByteArray lines7To10 = "\"Telnet\"\r\n0\r\n3\r\n1\r\n";
    for (const char* lines8To10 : {"#TRUE#\r\n3\r\n1", "2\r\n3\r\n1", "0\r\n3\r\n#TRUE#",
                                   "0\r\n3\r\n2", "0\r\n3\r\n\"on\""}) {
        QByteArray odd = TelnetFile;
        odd.replace(lines7To10, "\"Telnet\"\r\n" + QByteArray(lines8To10) + "\r\n");
        QTest::newRow(QByteArray("lines 8 to 10: ") + lines8To10)
            << odd << "Telnet" << "dxc.example.org" << false << "connect dxc.example.org:7300";
    }
    QTest::newRow("short file") << TelnetFile.left(60) << "" << "" << false << "";
    QByteArray badPort = TelnetFile;
    badPort.replace("\"1\"\r\n0\r\n", "\"1\"\r\n99\r\n");
    QTest::newRow("port out of range") << badPort << "" << "" << false << "";
    QTest::newRow("garbled") << QByteArray("\"\xff\x01\x02", 4) << "" << "" << false << "";
}

void TestPacketSpotfrm::restore()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, type);
    QFETCH(QString, host);
    QFETCH(bool, list);
    QFETCH(QString, connect);
    SpotStation s;
    s.t.writeStationFile(SpotSettingsFile, file);
    // Loading is enough: the window is never shown here, yet it restores the file and connects.
    s.window();
    QCOMPARE(s.window()->listText(), type);
    QCOMPARE(s.child<QLineEdit>("txtTelnetHost")->text(), host);
    QCOMPARE(s.window()->listChosen(), list);
    // Line 10 is kept, never restored.
    QVERIFY(!s.child<QCheckBox>("chkDX")->isChecked());
    const QStringList calls = s.t.fake.sockets.last()->calls.filter("connect");
    QCOMPARE(calls.join(""), connect);
    // listening() asks isHidden(), which reflects the label's own state, so it also works in a
    // window not yet shown.
    QCOMPARE(s.listening(), !connect.isEmpty());
    if (!connect.isEmpty())
        QCOMPARE(s.pane(), QStringLiteral("Attempting connection to: dxc.example.org:7300\r\n\r\n"));
}

void TestPacketSpotfrm::doneSavesTheSettingsAndLaysOutTheLoggingWindow()
{
    SpotStation s;
    s.shown();
    s.choose(SpotTelnet);
    QTest::keyClicks(s.child<QLineEdit>("txtTelnetHost"), "dxc.example.org");
    QTest::keyClicks(s.child<QLineEdit>("txtTelnetPort"), "7300");
    // Ticked here, and saved as the 1 in the tenth line below.
    QTest::mouseClick(s.child<QCheckBox>("chkDX"), Qt::LeftButton);
    s.click("cmdDone");
    QTRY_VERIFY(s.window()->isHidden());
    // Done opened the link, which keeps running while the window is hidden.
    QVERIFY(s.listening());
    QCOMPARE(s.t.fake.sockets.last()->calls.filter("connect"),
             QStringList{"connect dxc.example.org:7300"});
    // Serial settings never chosen are saved as empty strings or 0; the values typed here end up
    // in the last two lines, port before host.
    QCOMPARE(s.t.readStationFile(SpotSettingsFile),
             QByteArray("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n1\r\n"
                        "#FALSE#\r\n\"\"\r\n\"7300\"\r\n\"dxc.example.org\"\r\n"));
    QVERIFY(QFile::exists(s.t.stationFile("QSOpref.txt")));
    // The logging window shows its band map.
    QVERIFY(s.t.owner.window<Form1>()->bandMapFlag());
}

void TestPacketSpotfrm::doneReportsAWriteFailure()
{
    SpotStation s;
    QDir(s.t.stationFile(QString())).mkdir(SpotSettingsFile);   // no file can replace a folder
    s.shown();
    s.click("cmdDone");
    QTRY_VERIFY(s.window()->isHidden());
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList{"Unable to write file."});
}

void TestPacketSpotfrm::boxesRefuseTheDoubleQuote()
{
    SpotStation s;
    s.shown();
    s.choose(SpotTelnet);
    QLineEdit* host = s.child<QLineEdit>("txtTelnetHost");
    // The settings file wraps its strings in double quotes, so a quote inside a value would break
    // the line; the box drops it and keeps the rest.
    QTest::keyClicks(host, "a\"b");
    QCOMPARE(host->text(), QStringLiteral("ab"));
}

void TestPacketSpotfrm::escAndCtrlCOpenTheClosedLink_data()
{
    QTest::addColumn<bool>("ctrlC");
    QTest::newRow("Esc") << false;
    QTest::newRow("Ctrl+C") << true;
}

void TestPacketSpotfrm::escAndCtrlCOpenTheClosedLink()
{
    QFETCH(bool, ctrlC);
    SpotStation s;
    s.t.writeStationFile(SpotSettingsFile, TelnetFile);
    s.shown();
    // The restored link opened at load, so it has to be closed before the keys can open it.
    s.click("Command2");
    QVERIFY(!s.listening());
    QTest::mouseClick(s.child<QCheckBox>("chkDX"), Qt::LeftButton);
    QLineEdit* sent = s.child<QLineEdit>("txtSent");
    sent->setFocus();
    if (ctrlC)
        QTest::keyClick(sent, Qt::Key_C, Qt::ControlModifier);
    else
        QTest::keyClick(sent, Qt::Key_Escape);
    QVERIFY(s.listening());
    QVERIFY(!s.child<QCheckBox>("chkDX")->isChecked());
    // One connect from the load and one from the key.
    QCOMPARE(s.t.fake.sockets.last()->calls.filter("connect").size(), 2);
    // The key is used up by opening the link and leaves no character behind.
    QCOMPARE(sent->text(), QString());
}

void TestPacketSpotfrm::spotLast_data()
{
    QTest::addColumn<QString>("lastCall");
    QTest::addColumn<QString>("line");
    QTest::newRow("last contact") << "W1AW" << "DX 14025.0 W1AW";
    QTest::newRow("empty log") << "" << "DX 14025.0 ";
}

void TestPacketSpotfrm::spotLast()
{
    QFETCH(QString, lastCall);
    QFETCH(QString, line);
    SpotStation s;
    if (!lastCall.isEmpty()) {
        // The log counts from 1: with LogCount 1 the last contact is rec[1].
        s.t.owner.log.rec[1].LogCall = lastCall;
        s.t.owner.log.LogCount = 1;
    }
    s.shown();
    s.choose(SpotTelnet);
    s.click("Command3");
    QLineEdit* sent = s.child<QLineEdit>("txtSent");
    QCOMPARE(sent->text(), "DX Frequency in kHz " + lastCall);
    // The placeholder is left selected, so typing the frequency replaces it and the call after it
    // stays.
    QCOMPARE(sent->selectedText(), QStringLiteral("Frequency in kHz"));
    QTest::keyClicks(sent, "14025.0");
    QCOMPARE(sent->text(), line);
}

void TestPacketSpotfrm::telnetOnAScriptedSocket()
{
    SpotStation s;
    s.t.writeStationFile(SpotSettingsFile, TelnetFile);
    s.shown();
    FakeTcpSocket* sock = s.t.fake.sockets.last();
    // Before the cluster answers, a typed line is refused and not kept.
    s.sendLine("K0ZZ");
    QVERIFY(s.pane().endsWith("**  Connection not yet established.  Please wait a moment and try "
                              "again.\r\n\r\n"));
    QVERIFY(sock->calls.filter("send").isEmpty());
    QCOMPARE(s.child<QLineEdit>("txtSent")->text(), QString());

    // The flag comes first: a line typed while it is false is refused, as above.
    sock->connected = true;
    sock->deliver("login: ");
    QTRY_VERIFY(s.pane().endsWith("login: "));
    s.sendLine("K0ZZ");
    // Telnet ends a line with CR LF, where the TNC link below sends CR alone.
    QCOMPARE(sock->calls.filter("send"), QStringList{"send K0ZZ\r\n"});
    sock->deliver("\r\nHello K0ZZ\r\n");

    sock->deliver((spotLine("Q2XYZ") + spotLine("K9AAA")).toLatin1());
    // Received data is handled in a later event turn, hence the waiting compare. Both spots came
    // in one delivery; the later one takes slot 49, and 14025.0 kHz is stored as 14.025 MHz.
    QTRY_COMPARE(s.t.owner.spots.SpotCalls[49], QStringLiteral("K9AAA"));
    QCOMPARE(s.t.owner.spots.SpotCalls[48], QStringLiteral("Q2XYZ"));
    QCOMPARE(s.t.owner.spots.SpotFreqs[49], 14.025f);
    // Bytes above 127 are characters of their own.
    sock->deliver("\xe9\xff\r\n");
    QTRY_VERIFY(s.pane().endsWith(QString::fromLatin1("\xe9\xff\r\n")));
}

void TestPacketSpotfrm::telnetFailureAndPeerClose()
{
    SpotStation s;
    s.t.writeStationFile(SpotSettingsFile, TelnetFile);
    s.shown();
    FakeTcpSocket* sock = s.t.fake.sockets.last();
    // The failure shows in the pane without an event turn, while the close by the cluster further
    // down is waited for.
    sock->fail(10054);
    QVERIFY(s.pane().endsWith("\r\n\r\nERROR: The connection is reset by remote side.!\r\n\r\n"
                              "** Port Closed **"));
    QVERIFY(!s.listening());
    QCOMPARE(s.t.fake.beeper.count, 1);

    // A close by the cluster closes the link: the next Enter opens it again.
    s.click("Command1");
    QVERIFY(s.listening());
    sock->connected = true;
    sock->peerCloses();
    QTRY_VERIFY(!s.listening());
    QVERIFY(s.pane().endsWith("** Port Closed **"));
    s.sendLine("K0ZZ");
    QVERIFY(s.listening());
    // Three connects: the restore at load, the Command1 click and the Enter on the closed link.
    QCOMPARE(sock->calls.filter("connect").size(), 3);
}

void TestPacketSpotfrm::tncOnAScriptedPort()
{
    SpotStation s;
    s.shown();
    s.choose(SpotTnc);
    QTest::mouseClick(s.child<QRadioButton>("optComm_2"), Qt::LeftButton);
    QTest::mouseClick(s.child<QRadioButton>("optPowerDTR"), Qt::LeftButton);
    QTest::mouseClick(s.child<QRadioButton>("Option4"), Qt::LeftButton);
    s.click("Command1");
    // The option buttons count from 0 and the ports from 1, so optComm_2 is port 3.
    const auto peer = s.t.fake.serialPorts.peer(3);
    QVERIFY(peer->open);
    QCOMPARE(peer->settings, QStringLiteral("9600,N,8,1"));
    QCOMPARE(peer->handshake, SerialHandshake::RtsCtsXonXoff);
    QVERIFY(peer->dtr);
    QCOMPARE(s.pane(), QStringLiteral("** Attempting to Open Port **\r\n\r\n"
                                      "** TNC Serial Port Open **\r\n\r\n"));
    QVERIFY(s.listening());

    // A line in two pieces is shown once, complete, on the second tick.
    const QString line = spotLine("Q2XYZ");
    // Thirty characters end inside the call, after Q2XY. Without a line end the piece must wait,
    // so the call may not appear yet.
    peer->input = line.left(30).toLatin1();
    s.window()->Timer1_Timer();
    QVERIFY(!s.pane().contains("Q2XYZ"));
    // Close and reopen keep the unfinished line.
    s.click("Command2");
    QVERIFY(!peer->open);
    s.click("Command1");
    peer->input = line.mid(30).toLatin1();
    s.window()->Timer1_Timer();
    QTRY_VERIFY(s.pane().endsWith(line));
    QCOMPARE(s.pane().count("Q2XYZ"), 1);
    QCOMPARE(s.t.owner.spots.SpotCalls[49], QStringLiteral("Q2XYZ"));

    s.sendLine("CONNECT KB1XX");
    QTest::keyClick(s.child<QLineEdit>("txtSent"), Qt::Key_Escape);
    // Esc on an open TNC link sends the byte 03, the value the hex box got when TNC was chosen.
    QCOMPARE(peer->written, QByteArray("CONNECT KB1XX\r\x03"));

    // The cable pulled: the link shows closed, no box; Open Port reopens it
    // once the device is back.
    s.t.fake.serialPorts.unplug(3);
    QTRY_VERIFY(!s.listening());
    QVERIFY(s.pane().endsWith("** Port Closed **"));
    QVERIFY(s.t.fake.dialogs.titles().isEmpty());
    s.t.fake.serialPorts.plugIn(3);
    s.click("Command1");
    QVERIFY(peer->open);
    QVERIFY(s.listening());
}

void TestPacketSpotfrm::tncPortInUse()
{
    SpotStation s;
    s.shown();
    s.choose(SpotTnc);
    // Port 1 is the one to block because optComm_0 is the default.
    s.t.fake.serialPorts.peer(1)->openError = QStringLiteral("Permission error while locking the device");
    s.click("Command1");
    QCOMPARE(s.pane(), QStringLiteral("** Attempting to Open Port **\r\n\r\n"
                                      "** Unable to open TNC Serial Port **\r\n\r\n\r\n\r\n"
                                      "** Port Closed **"));
    // One dialog and one beep, and the link ends up closed rather than half open.
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList{"Invalid Comm Settings."});
    QCOMPARE(s.t.fake.beeper.count, 1);
    QVERIFY(!s.listening());
}

void TestPacketSpotfrm::aBurstEndsAsOneByOne_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("Telnet") << SpotTelnet;
    QTest::newRow("TNC") << SpotTnc;
}

void TestPacketSpotfrm::aBurstEndsAsOneByOne()
{
    // A cluster dumping its backlog: 260 spots of 60 calls between other
    // lines, enough to pass the store's 50 slots, the list's 200 rows and
    // the pane's trim. Sent as one burst, what the operator finally sees is
    // what the same lines one at a time show.
    QFETCH(QString, type);
    QStringList lines;
    for (int i = 0; i < 260; ++i) {
        // 60 calls repeat over 260 spots, but the frequency rises by 1 kHz each time, so a
        // returning call comes with a new frequency: K0AB at 14000.0 is next at 14060.0.
        lines << spotLine(QStringLiteral("K%1AB").arg(i % 60))
                     .replace("14025.0", QString::number(14000 + i) + ".0");
        // 29 greeting lines are mixed in. Spot 259 gets none, so the last line of the burst is a
        // spot.
        if (i % 9 == 0)
            lines << QStringLiteral("Hello %1\r\n").arg(i);
    }
    const QString last = QStringLiteral("K%1AB").arg(259 % 60);
    // Plays the lines on a fresh station and returns what it shows. A check that fails midway
    // gives an empty result, so the caller asks currentTestFailed() before comparing.
    auto run = [&](bool burst) {
        SpotStation s;
        std::function<void(const QString&)> send;
        if (type == SpotTelnet) {
            s.t.writeStationFile(SpotSettingsFile, TelnetFile);
            s.shown();
            FakeTcpSocket* sock = s.t.fake.sockets.last();
            sock->connected = true;
            send = [sock](const QString& text) { sock->deliver(text.toLatin1()); };
        } else {
            s.shown();
            s.choose(SpotTnc);
            s.click("Command1");
            const auto peer = s.t.fake.serialPorts.peer(1);
            // The serial link is read on a timer tick, so this sends by adding input and ticking
            // once; the Telnet socket delivers by itself.
            send = [&s, peer](const QString& text) {
                peer->input += text.toLatin1();
                s.window()->Timer1_Timer();
            };
        }
        s.click("cmdDone");   // the logging window shows its band map
        if (burst) {
            send(lines.join(QString()));
        } else {
            for (const QString& line : lines) {
                send(line);
                // QVERIFY returns from its function without a value, which run cannot do as it
                // returns SpotsSeen, so the check sits in a lambda of its own.
                [&] { QVERIFY(waitFor([&] { return s.pane().endsWith(line); })); }();
                if (QTest::currentTestFailed())
                    return SpotsSeen();
            }
        }
        // Settled means the list is full, its top row is the newest call, K19AB, and the pane ends
        // with the last line.
        const QTreeWidget* list = s.t.owner.window<Infrm>()->findChild<QTreeWidget*>("txtDX");
        [&] {
            QVERIFY(waitFor([&] {
                return list->topLevelItemCount() == SpotListMaxRows
                       && list->topLevelItem(0)->text(0) == last && s.pane().endsWith(lines.last());
            }));
            // The box shows the pane once its display turn has come.
            QTRY_COMPARE(s.child<QPlainTextEdit>("txtUnProcessed")->toPlainText(),
                         QString(s.pane()).replace("\r\n", "\n"));
        }();
        if (burst) {
            keepGrab(s.window(), "spotting-after-burst-" + type);
            keepGrab(s.t.owner.window<Infrm>(), "bandmap-after-burst-" + type);
        }
        return seen(s);
    };
    // The slow run comes first and is the reference; if it fails there is nothing to compare the
    // burst with.
    const SpotsSeen oneByOne = run(false);
    if (QTest::currentTestFailed())
        return;
    const SpotsSeen burst = run(true);
    QCOMPARE(burst.store, oneByOne.store);
    QCOMPARE(burst.rows, oneByOne.rows);
    QCOMPARE(burst.labels, oneByOne.labels);
    QCOMPARE(burst.pane, oneByOne.pane);
    QCOMPARE(burst.box, oneByOne.box);
    // These keep the comparison from passing on two empty screens. Spot 259 went out at 14259.0
    // kHz, hence 14.259 in the last slot.
    QVERIFY(burst.store.last().startsWith(last + " 14.259"));
    QVERIFY(burst.pane.size() > TerminalPane::KeepChars);
    QVERIFY(!burst.labels.isEmpty());
}

void TestPacketSpotfrm::oneLineBreakPerLineEnd_data()
{
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QString>("shown");   // what the box shows after the connection line
    // The line ends are cut off so that the rows can put in their own.
    const QString a = spotLine("Q2XYZ").chopped(2);
    const QString b = spotLine("K9XYZ").chopped(2);
    const QString ab = a + "\n" + b + "\n";
    // LF CR is one line end, as CR LF is; the box shows a single line feed for it.
    QTest::newRow("LF CR") << QStringList{a + "\n\r" + b + "\n\r"} << ab;
    // What came last has to be remembered across reads, or the LF opening the next read would add
    // an empty line.
    QTest::newRow("CR ends a read, its LF starts the next")
        << QStringList{a + "\r", "\n" + b + "\r", "\n"} << ab;
    QTest::newRow("LF ends a read, its CR starts the next")
        << QStringList{a + "\n", "\r" + b + "\n", "\r"} << ab;
    // Trace: CR LF ends the first line, then CR and the LF of the next read make one more end, so
    // one empty line stands between the spots.
    QTest::newRow("CR LF CR LF split inside: an empty line")
        << QStringList{a + "\r\n\r", "\n" + b + "\r\n"} << a + "\n\n" + b + "\n";
    // Two LFs do not pair, so they are two line ends even when split between reads.
    QTest::newRow("LF LF: an empty line") << QStringList{a + "\n", "\n" + b + "\n"}
                                          << a + "\n\n" + b + "\n";
}

void TestPacketSpotfrm::oneLineBreakPerLineEnd()
{
    // The cluster's reads, each taken by the link by itself. The box shows
    // one line break per line end, whether each read is drawn by itself or
    // several are drawn in one display turn; each spot is stored once.
    QFETCH(QStringList, reads);
    QFETCH(QString, shown);
    auto run = [&](bool drawEach) {
        SpotStation s;
        s.t.writeStationFile(SpotSettingsFile, TelnetFile);
        s.shown();
        FakeTcpSocket* sock = s.t.fake.sockets.last();
        sock->connected = true;
        QPlainTextEdit* box = s.child<QPlainTextEdit>("txtUnProcessed");
        const QString start = s.pane();
        QString came;
        [&] {
            for (const QString& read : reads) {
                sock->deliver(read.toLatin1());
                came += read;
                // The pane keeps the characters as received; pairing line ends is left to what the
                // box draws.
                QTRY_COMPARE(s.pane(), start + came);
                // Waiting for the box after each read forces a separate drawing; without it
                // several reads may be drawn together.
                if (drawEach)
                    QTRY_COMPARE(box->toPlainText(), PaneLineBreaks().shown(s.pane()));
            }
            QTRY_COMPARE(box->toPlainText(), QString(start).replace("\r\n", "\n") + shown);
        }();
        QStringList stored;
        for (const QString& call : s.t.owner.spots.SpotCalls)
            if (!call.isEmpty())
                stored << call;
        QCOMPARE(stored, (QStringList{"Q2XYZ", "K9XYZ"}));
    };
    run(true);
    if (!QTest::currentTestFailed())
        run(false);
}

void TestPacketSpotfrm::idleBandMapRedrawnEvery361Ticks()
{
    SpotStation s;
    s.t.writeStationFile(SpotSettingsFile, TelnetFile);
    s.shown();
    s.click("cmdDone");   // the logging window shows its band map
    QVERIFY(s.t.owner.window<Form1>()->bandMapFlag());
    FakeTcpSocket* sock = s.t.fake.sockets.last();
    // The window's timer ticks on its own meanwhile: the count only grows,
    // so a spot handed on shows as a count below where it stood.
    s.window()->LabelUpdateTimeCounter = 200;
    sock->deliver(spotLine("Q2XYZ").toLatin1());
    QLabel* label = s.t.owner.window<Infrm>()->label("lblDXSpot_49");
    // Once the label shows, the spot has been handed on, and the count must have dropped below
    // 200.
    QTRY_VERIFY(!label->isHidden());
    QVERIFY(s.window()->LabelUpdateTimeCounter < 200);
    // The spot is removed from the store behind the band map's back: only a
    // redraw hides its label. The ticks below come from here, from a count
    // of 0, with no turn of the event loop for the timer in between.
    s.t.owner.spots.SpotFreqs[49] = 0;
    s.window()->LabelUpdateTimeCounter = 0;
    // 360 ticks from 0 leave the label alone; the next one redraws the band map, hides the label
    // and sets the count back to 0.
    for (int i = 0; i < 360; ++i)
        s.window()->Timer1_Timer();
    QVERIFY(!label->isHidden());
    s.window()->Timer1_Timer();
    QVERIFY(label->isHidden());
    QCOMPARE(s.window()->LabelUpdateTimeCounter, 0.0f);
}

void TestPacketSpotfrm::unloadedByTheLoggingWindow()
{
    SpotStation s;
    s.t.writeStationFile(SpotSettingsFile, TelnetFile);
    s.shown();
    s.click("cmdDone");
    // Closing the logging window unloads this one. Done has already written the settings by now,
    // and the check below compares the file's size, not its contents.
    s.t.owner.window<Infrm>()->close();
    QVERIFY(!s.t.owner.isLoaded<PacketSpotfrm>());
    // Unloading saves nothing.
    QCOMPARE(s.t.readStationFile(SpotSettingsFile).size(), TelnetFile.size());
}

QTEST_MAIN(TestPacketSpotfrm)
#include "tst_packetspotfrm.moc"
