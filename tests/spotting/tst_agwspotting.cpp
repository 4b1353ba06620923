// The spotting window's AGW Packet Engine link on a scripted engine:
// registration, the frames of each tick shown or handed on, the ":" commands
// and typed lines, the wrap of long lines, and the ways the link ends.

#include "spotting/AgwLink.h"
#include "spotting/SpotSettings.h"
#include "tests/spotting/SpotFixture.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace zr;

namespace {

using Put = FakePacketEngines::Put;

// Settings as the window saves them, fourteen lines. The seventh names the link type; the rest are
// empty, zero or false, so loading this file selects the packet engine and reopens its link.
const QByteArray AgwFile =
    "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"AGW Packet Engine\"\r\n0\r\n0\r\n0\r\n#FALSE#\r\n"
    "\"\"\r\n\"\"\r\n\"\"\r\n";

// The call starts at character 27 of the spot line, so changing the spaces in this text moves the
// columns the tests depend on.
const QByteArray Spot = "DX de ZR1DX:     14025.0  K7ABC        cq cq                  1805Z";
// The monitoring line in front of the data. Its carriage return is where the header ends and the
// spot begins.
const QByteArray Header = " 1:Fm ZR1DX To APRS <UI pid=F0 Len=68 >[18:05:09]\r";

} // namespace

class TestAgwSpotting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registration_data();
    void registration();
    void monitoredFrames_data();
    void monitoredFrames();
    void commands_data();
    void commands();
    void connectedSession();
    void wrapAfterSeventyCharacters_data();
    void wrapAfterSeventyCharacters();
    void pastedLineWithBlanksGoesOutOnce_data();
    void pastedLineWithBlanksGoesOutOnce();
    void linkEnds_data();
    void linkEnds();
};

void TestAgwSpotting::registration_data()
{
    QTest::addColumn<QString>("ownCall");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");   // opened by the load step, window hidden
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("timer");
    QTest::newRow("accepted") << " K0ZZ " << 1 << false << "" << true << true;
    QTest::newRow("restored at load") << "K0ZZ" << 1 << true << "" << true << true;
    QTest::newRow("refused") << "K0ZZ" << 0 << false << "Unable to connect to the AGW Packet Engine."
                             << false << false;
    QTest::newRow("refused at load")
        << "K0ZZ" << 0 << true << "Unable to connect to the AGW Packet Engine." << false << false;
    // A blank own call never reaches the engine. The row expects the listening label on but the
    // timer off, and one beep with the dialog.
    QTest::newRow("no own call") << "  " << 1 << false << "Call Sign Required!" << true << false;
}

void TestAgwSpotting::registration()
{
    QFETCH(QString, ownCall);
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(QString, dialog);
    QFETCH(bool, listening);
    QFETCH(bool, timer);
    AgwStation s;
    s.t.owner.prefs.OwnCall = ownCall;
    // The engine's answer must be set before either path below, because both register at once.
    s.engine.startResult = std::int16_t(answer);
    // Two ways to the same registration: loading the window with a saved file, which must be
    // written first, or choosing the link and clicking Command1 in a shown window.
    if (restored) {
        s.t.writeStationFile(SpotSettingsFile, AgwFile);
        s.window();
    } else {
        s.open();
    }
    QCOMPARE(s.t.fake.dialogs.titles(), dialog.isEmpty() ? QStringList() : QStringList{dialog});
    QCOMPARE(s.listening(), listening);
    QCOMPARE(s.window()->timerOn(), timer);
    // The engine is started once with the trimmed call, so K0ZZ with blanks around it arrives as
    // K0ZZ.
    QCOMPARE(s.engine.starts, ownCall.trimmed().isEmpty() ? QList<QByteArray>()
                                                          : QList<QByteArray>{"K0ZZ"});
    QCOMPARE(s.t.fake.beeper.count, ownCall.trimmed().isEmpty() ? 1 : 0);
    // The row without an own call has answer 1 too; the timer flag keeps it out of this check.
    if (answer && timer)
        QCOMPARE(s.pane(), QStringLiteral("** Attempting to Open Port **\r\n\r\n\r\n"
                                          "** Successfully connected to AGW Packet Engine **\r\n\r\n"));
    if (!answer) {
        QVERIFY(s.pane().endsWith("- Click Open from this program.\r\n\r\n"));
        QVERIFY(s.t.fake.dialogs.messages().first().endsWith(
            "\n\n- Make sure the AGW Packet Engine software is running and configure it as "
            "described on the AGW Packet Engine website."));
        // Shown, not modal, when the load step could not reconnect.
        QVERIFY(s.window()->isVisible());
        QVERIFY(!s.window()->isModal());
        // The refused engine is not closed: closing is for a link that was opened.
        QCOMPARE(s.engine.closes, 0);
    }
}

void TestAgwSpotting::monitoredFrames_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("dxOnly");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spotted");
    const QString spotText = QString::fromLatin1(Spot) + "\r\n";
    QTest::newRow("spot after the header")
        << Header + Spot + "\r" << false << 1 << spotText << "K7ABC";
    // Sent twice, shown and stored once; the empty slot 48 checked in the test proves the second
    // copy was dropped.
    QTest::newRow("spot repeated") << Header + Spot + "\r" << false << 2 << spotText << "K7ABC";
    QTest::newRow("spot, DX only") << Header + Spot + "\r" << true << 1 << spotText << "K7ABC";
    QTest::newRow("lower-case spot")
        << Header + Spot.toLower() + "\r" << false << 1 << QString::fromLatin1(Spot.toLower()) + "\r\n"
        << "k7abc";
    // The columns still count from the first character.
    QTest::newRow("DX at the second character")
        << Header + "*" + Spot + "\r" << false << 1 << "*" + spotText << "K7ABC";
    // A frame without a spot is shown as kind, call and a blank before its data, which itself
    // begins with a blank, hence the two blanks after UZR2AB. Carriage returns become full line
    // breaks.
    QTest::newRow("no spot: shown with its header")
        << QByteArray(" 1:Fm ZR2AB To APRS <UI>\rhello\r") << false << 1
        << "UZR2AB  1:Fm ZR2AB To APRS <UI>\r\nhello\r\n" << "";
    QTest::newRow("no spot, DX only") << QByteArray(" 1:Fm ZR2AB To APRS <UI>\rhello\r") << true << 1
                                      << "" << "";
    // Text with DX in it that is no spot is neither shown nor stored, even with the DX box
    // unticked.
    QTest::newRow("mentions DX, no spot") << QByteArray(" 1:Fm ZR2AB To APRS <UI>\rwork DX today\r")
                                          << false << 1 << "" << "";
    // Here CR and LF each turn into a break of their own: CR CR LF after hdr gives three, CR LF
    // after hi gives two.
    QTest::newRow("blank lines cut") << QByteArray("hdr\r\r\nhi\r\n") << false << 1
                                     << "UZR2AB hdr\r\n\r\n\r\nhi\r\n\r\n" << "";
}

void TestAgwSpotting::monitoredFrames()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, dxOnly);
    QFETCH(int, times);
    QFETCH(QString, shown);
    QFETCH(QString, spotted);
    AgwStation s;
    s.open();
    if (dxOnly)
        QTest::mouseClick(s.child<QCheckBox>("chkDX"), Qt::LeftButton);
    // Opening the link has already written to the pane, so the frames are judged by what they add.
    const QString before = s.pane();
    for (int i = 0; i < times; ++i)
        s.tick('U', "ZR2AB", data);
    QCOMPARE(s.pane(), before + shown);
    // New spots enter at slot 49 and push older ones down, so slot 48 stays empty unless a second
    // spot was stored.
    QCOMPARE(s.t.owner.spots.SpotCalls[49], spotted);
    QCOMPARE(s.t.owner.spots.SpotCalls[48], QString());
    QCOMPARE(s.engine.gets, times);
}

void TestAgwSpotting::commands_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<Put>>("puts");
    QTest::addColumn<QString>("dialog");
    const QList<Put> none;
    // A connect puts two frames, c and then P, with the call in upper case. Their order is part of
    // the comparison.
    QTest::newRow("connect") << ":c zr2ab"
                             << QList<Put>{{u'c', "ZR2AB", {}}, {u'P', "ZR2AB", {}}} << "";
    QTest::newRow("nine characters") << ":C ZR2ABCDEF "
                                     << QList<Put>{{u'c', "ZR2ABCDEF", {}}, {u'P', "ZR2ABCDEF", {}}}
                                     << "";
    // Nine characters is the longest call accepted; a tenth brings the same dialog as no call at
    // all.
    QTest::newRow("ten characters") << ":C ZR2ABCDEFG" << none << "Call sign Required";
    QTest::newRow("no target") << ":C" << none << "Call sign Required";
    QTest::newRow("blank target") << ":C   " << none << "Call sign Required";
    QTest::newRow("other letter") << ":X ZR2AB" << none << "";
    QTest::newRow("disconnect, none connected") << ":D" << none << "";
    QTest::newRow("data, none connected") << "hello" << none << "";
}

void TestAgwSpotting::commands()
{
    QFETCH(QString, line);
    QFETCH(QList<Put>, puts);
    QFETCH(QString, dialog);
    AgwStation s;
    s.open();
    s.sendLine(line);
    QCOMPARE(s.engine.puts, puts);
    QCOMPARE(s.t.fake.dialogs.titles(), dialog.isEmpty() ? QStringList() : QStringList{dialog});
    if (!dialog.isEmpty())
        QCOMPARE(s.t.fake.dialogs.messages(),
                 QStringList{"You must enter a call sign to connect to such as :C Corvane"});
    // The send line is emptied in refused and ignored cases too.
    QCOMPARE(s.child<QLineEdit>("txtSent")->text(), QString());
}

void TestAgwSpotting::connectedSession()
{
    AgwStation s;
    s.open();
    // Esc types the colon.
    QLineEdit* sent = s.child<QLineEdit>("txtSent");
    sent->setFocus();
    QTest::keyClick(sent, Qt::Key_Escape);
    QTest::keyClicks(sent, "c zr2ab");
    QTest::keyClick(sent, Qt::Key_Return);
    s.connectStation();
    QCOMPARE(s.caption(), QStringLiteral("DX Spotting Setup - Connected to ZR2AB"));
    QVERIFY(s.pane().endsWith("cZR2AB *** CONNECTED With Station ZR2AB\r\n** Connected to ZR2AB **"));
    QCOMPARE(s.t.fake.beeper.count, 1);
    QCOMPARE(s.window()->agwLink().connectedCall(), QStringLiteral("ZR2AB"));

    // A second station changes nothing; monitored traffic is no longer shown.
    QString before = s.pane();
    s.tick('c', "ZR3CD", "*** CONNECTED With Station ZR3CD\r");
    s.tick('U', "ZR4EF", " 1:Fm ZR4EF To APRS <UI>\rhello\r");
    QCOMPARE(s.pane(), before);
    QCOMPARE(s.window()->agwLink().connectedCall(), QStringLiteral("ZR2AB"));
    QCOMPARE(s.t.fake.beeper.count, 1);

    // The station's data is shown as it comes, its spots handed on once.
    s.tick('D', "zr2ab", "Hello K0ZZ\r\r");
    // zr2ab in lower case still counts as the connected station, and the two carriage returns at
    // the end show as one line break.
    QCOMPARE(s.pane(), before + "Hello K0ZZ\r\n");
    s.tick('D', "ZR2AB", Spot + "\r");
    s.tick('D', "ZR2AB", Spot + "\r");
    QCOMPARE(s.pane(), before + "Hello K0ZZ\r\n" + Spot + "\r\n");
    QCOMPARE(s.t.owner.spots.SpotCalls[49], QStringLiteral("K7ABC"));
    QCOMPARE(s.t.owner.spots.SpotCalls[48], QString());

    s.engine.puts.clear();
    s.sendLine("sh/dx");
    s.sendLine(":d");
    // A typed line goes to the connected station with a carriage return added, while :d puts a
    // frame with no data.
    QCOMPARE(s.engine.puts, (QList<Put>{{u'D', "ZR2AB", "sh/dx\r"}, {u'd', "ZR2AB", {}}}));
    // Connected until the engine says otherwise.
    QCOMPARE(s.window()->agwLink().connectedCall(), QStringLiteral("ZR2AB"));

    s.tick('d', "ZR2AB", "*** DISCONNECTED From Station ZR2AB\r");
    QVERIFY(s.pane().endsWith("\r\n** Disconnected from ZR2AB **\r\n"));
    QCOMPARE(s.t.fake.beeper.count, 3);
    QCOMPARE(s.caption(), QStringLiteral("DX Spotting Setup"));
    s.engine.puts.clear();
    s.sendLine("anyone?");
    QVERIFY(s.engine.puts.isEmpty());
}

void TestAgwSpotting::wrapAfterSeventyCharacters_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("connected") << true;
    QTest::newRow("none connected") << false;
}

void TestAgwSpotting::wrapAfterSeventyCharacters()
{
    QFETCH(bool, connected);
    AgwStation s;
    s.open();
    if (connected)
        s.connectStation();
    QLineEdit* sent = s.child<QLineEdit>("txtSent");
    sent->setFocus();
    // Trace: 69 letters and a blank fill 70 characters and stay. The b is the 71st and also stays;
    // the blank after it sends the line, without that last blank but with a carriage return.
    const QString seventy = QString(69, QLatin1Char('a')) + QLatin1Char(' ');
    QTest::keyClicks(sent, seventy);
    QCOMPARE(sent->text(), seventy);   // 70 characters: not yet
    QTest::keyClicks(sent, "b ");
    QCOMPARE(sent->text(), QString());
    // Without a station the box is still emptied, but no frame is put.
    const QList<Put> puts{{u'D', "ZR2AB", (seventy + "b\r").toLatin1()}};
    QCOMPARE(s.engine.puts, connected ? puts : QList<Put>());
    // A closed link leaves long lines alone.
    s.click("Command2");
    QTest::keyClicks(sent, seventy + "b ");
    QCOMPARE(sent->text(), seventy + "b ");
}

void TestAgwSpotting::pastedLineWithBlanksGoesOutOnce_data()
{
    QTest::addColumn<int>("blanks");
    // Both rows expect the same result: hello and 65 blanks make 70 characters, and the blanks
    // beyond them must cause no further send.
    QTest::newRow("blanks past seventy") << 100;
    QTest::newRow("a long run of blanks") << 20000;
}

void TestAgwSpotting::pastedLineWithBlanksGoesOutOnce()
{
    QFETCH(int, blanks);
    AgwStation s;
    s.open();
    s.connectStation();
    s.engine.puts.clear();
    QLineEdit* sent = s.child<QLineEdit>("txtSent");
    sent->setFocus();
    // Pasting changes the text in one step, so the wrap meets the whole run of blanks at once
    // instead of one by one.
    QGuiApplication::clipboard()->setText("hello" + QString(blanks, QLatin1Char(' ')));
    QTest::keyClick(sent, Qt::Key_V, Qt::ControlModifier);
    // The blanks go down to the seventieth character; the line goes out once.
    const QByteArray line = "hello" + QByteArray(65, ' ') + "\r";
    QCOMPARE(s.engine.puts, (QList<Put>{{u'D', "ZR2AB", line}}));
    QCOMPARE(sent->text(), QString());
}

void TestAgwSpotting::linkEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("connected");
    QTest::newRow("Close Port") << "close" << false;
    QTest::newRow("Close Port, connected") << "close" << true;
    QTest::newRow("engine lost, connected") << "lost" << true;
    QTest::newRow("type changed, connected") << "type" << true;
    QTest::newRow("unload, connected") << "unload" << true;
    QTest::newRow("unload") << "unload" << false;
}

void TestAgwSpotting::linkEnds()
{
    QFETCH(QString, how);
    QFETCH(bool, connected);
    AgwStation s;
    s.open();
    if (connected)
        s.connectStation();
    // Frames from setting up the session are dropped so that only those put by ending the link
    // remain.
    s.engine.puts.clear();
    if (how == "close") {
        s.click("Command2");
    } else if (how == "lost") {
        // Frames received before the end are still taken first.
        s.engine.lost = true;
        s.window()->Timer1_Timer();
    } else if (how == "type") {
        // Choosing another type is enough to close the packet engine's link; Command2 is not
        // clicked first.
        s.choose(SpotTelnet);
    } else {
        // Closing the logging window unloads the spotting window. Running the deferred deletes
        // destroys it now, so a second close during destruction would show in the count below.
        s.t.owner.window<Infrm>()->close();
        QVERIFY(!s.t.owner.isLoaded<PacketSpotfrm>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QList<Put> disconnect{{u'd', "ZR2AB", {}}};
    // A connected station is sent d on the way out in each of these cases, a lost engine included;
    // with no station nothing is put.
    QCOMPARE(s.engine.puts, connected ? disconnect : QList<Put>());
    QCOMPARE(s.engine.closes, 1);
    // window() would load the spotting window again, so the checks below are not for an unloaded
    // one.
    if (how == "unload")
        return;
    // The caption names no station; without one it was never changed.
    QCOMPARE(s.caption(), connected ? QStringLiteral("DX Spotting Setup")
                                    : QStringLiteral(" DX Spotting Setup"));
    QCOMPARE(s.window()->agwLink().connectedCall(), QString());
    QVERIFY(!s.listening());
    QVERIFY(!s.window()->timerOn());
    if (how != "type")
        QVERIFY(s.pane().endsWith("\r\n\r\n** Port Closed **"));
    // Closed stays closed: a second Close Port and later ticks do nothing.
    s.click("Command2");
    s.window()->Timer1_Timer();
    QCOMPARE(s.engine.closes, 1);
}

QTEST_MAIN(TestAgwSpotting)
#include "tst_agwspotting.moc"
