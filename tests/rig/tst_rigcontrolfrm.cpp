/*
 * Drives the rig setup window through its widgets, on a station with fake ports, dialogs and
 * beeper. Each test builds its own RigStation, optionally with a saved settings file, then chooses
 * an entry, clicks options and checks the labels, the polling state and what the fake port
 * received. Command1 starts a test of the port, Command2 ends it and cmdDone saves and hides the
 * window. The later tests follow the results into the logging window's data and check that closing
 * or unloading releases the port.
 */
#include "tests/rig/RigStation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

using namespace zr;

namespace {

// A settings file of the fourteen values in order.
QByteArray settingsFile(const char* type, int port = 1, const char* baud = "4800 ")
{
    // The baud is five characters wide, so "4800 " keeps its trailing blank. The port is the
    // eighth line and is written without quotes; the rig type is the eleventh.
    return QByteArray("\"") + baud + "\"\r\n\"N\"\r\n\"8\"\r\n\"2\"\r\n\"MD;\"\r\n\"FA;\"\r\n"
        "\"4800,N,8,2\"\r\n" + QByteArray::number(port) + "\r\n\"N\"\r\n\"F\"\r\n\"" + type
        + "\"\r\n0\r\n1\r\n1\r\n";
}

} // namespace

// Widgets are found by object name, so renaming one in the window breaks these tests at run time
// and not at compile time.
class TestRigControlfrm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choosingEntriesAppliesTheirDefaults();
    void optionClickOrRequestBoxStopsPolling();
    void doneWritesTheSettingsFile_data();
    void doneWritesTheSettingsFile();
    void loadRestoresTheSettings_data();
    void loadRestoresTheSettings();
    void portThatDoesNotOpen();
    void pollReachesTheLoggingWindow();
    void unloadSendsTheFinalCommand_data();
    void unloadSendsTheFinalCommand();
    void loggingWindowStartsAndShowsIt();
};

// Starts without a settings file, so the first checks describe the window's own defaults. The
// entries are then chosen in an order where values left over from the one before would show.
void TestRigControlfrm::choosingEntriesAppliesTheirDefaults()
{
    RigStation s;
    RigControlfrm* w = s.shown();
    QCOMPARE(w->windowTitle(), QStringLiteral(" Rig Interface Setup"));
    QCOMPARE(s.child<QListWidget>("List1")->count(), RigEntryCount);
    // No entry is selected until the user picks one, although the option groups already have
    // defaults.
    QCOMPARE(s.child<QListWidget>("List1")->currentRow(), -1);
    for (const char* on : {"optComm_0", "optBaud560", "optParityNone", "optData8", "optStop1",
                           "optPowerNone", "optPollMed", "OptRig", "chkFrequency"})
        QVERIFY2(s.checked(on), on);
    QVERIFY(!s.child<QAbstractButton>("chkConvToHex")->isEnabled());
    QVERIFY(s.child<QLabel>("Label2")->isHidden());
    QVERIFY(!s.child<QAbstractButton>("Command2")->isEnabled());

    s.choose("Icom");
    // The preference changes on the choice itself, before Done is clicked.
    QCOMPARE(s.t.owner.prefs.RigType, QStringLiteral("Icom"));
    QVERIFY(s.checked("optBaud12") && s.checked("optStop1") && s.checked("optData8"));
    QCOMPARE(s.child<QLineEdit>("txtFreq")->text(), QStringLiteral("FE FE 64 E0 03 FD"));
    QCOMPARE(s.child<QLineEdit>("txtMode")->text(), QStringLiteral("FE FE 64 E0 04 FD"));
    QVERIFY(s.checked("chkConvToHex") && s.checked("ChkConvHex"));
    // Icom fixes the hex conversion: the box is ticked but locked. "Other" unlocks it again
    // further down.
    QVERIFY(!s.child<QAbstractButton>("chkConvToHex")->isEnabled());
    QVERIFY(s.child<QLabel>("Label10")->isVisible());

    // The FTdx9000 sets only the baud rate of the port settings.
    s.click("optParityEven");
    s.choose("Yaesu FTdx9000");
    // One stop bit is still there from Icom and even parity from the click above; only the baud
    // moved, from 1200 to 4800.
    QVERIFY(s.checked("optBaud48") && s.checked("optStop1") && s.checked("optParityEven"));
    QCOMPARE(s.child<QLineEdit>("txtMode")->text(), QStringLiteral("MD0;"));
    QVERIFY(!s.checked("chkConvToHex"));
    QVERIFY(s.child<QLabel>("Label10")->isHidden());

    s.choose("Other");
    QCOMPARE(s.child<QLineEdit>("txtFreq")->text(), QString());
    QVERIFY(s.child<QAbstractButton>("chkConvToHex")->isEnabled());
    // The two hex boxes follow each other: ticking this one ticks ChkConvHex as well.
    s.click("chkConvToHex");
    QVERIFY(s.checked("ChkConvHex"));
}

// Covers the ways polling ends while the window stays open: a click on an option, a click into a
// request box, and End Test.
void TestRigControlfrm::optionClickOrRequestBoxStopsPolling()
{
    RigStation s;
    s.shown();
    s.choose("Kenwood");
    s.click("Command1");
    QVERIFY(s.polling());
    // The default port option is optComm_0, which is port 1, so the fake peer numbered 1 must be
    // the one opened.
    QVERIFY(s.peer(1)->open);
    QCOMPARE(s.peer(1)->settings, QStringLiteral("4800,N,8,2"));
    QCOMPARE(s.peer(1)->written, QByteArray("FA;MD;"));   // Test's own first tick
    QVERIFY(s.child<QLabel>("Label2")->isVisible());
    QCOMPARE(s.text("lblFreq"), QStringLiteral("No Response"));

    // Changing an option must close the port as well as stop the timer, since the open port still
    // has the old settings. The result labels are emptied, not set back to "No Response".
    s.click("optBaud96");
    QVERIFY(!s.polling());
    QVERIFY(!s.peer(1)->open);
    QVERIFY(s.child<QLabel>("Label2")->isHidden());
    QVERIFY(!s.child<QAbstractButton>("Command2")->isEnabled());
    QCOMPARE(s.text("lblFreq"), QString());

    s.click("Command1");
    // The settings text is built anew at each start: the baud is the new one, and the rest still
    // comes from the Kenwood defaults.
    QCOMPARE(s.peer(1)->settings, QStringLiteral("9600,N,8,2"));
    QVERIFY(s.polling());
    QTest::mouseClick(s.child<QLineEdit>("txtMode"), Qt::LeftButton);
    // Waits through the event loop, so the stop may come shortly after the mouse click and not
    // only within it.
    QTRY_VERIFY(!s.polling());

    s.click("Command1");
    s.click("Command2");   // End Test
    QVERIFY(!s.polling());
}

// Each row gives the whole file, byte for byte, so the order of the lines and the quotes around
// text but not numbers are checked too.
void TestRigControlfrm::doneWritesTheSettingsFile_data()
{
    QTest::addColumn<bool>("kenwood");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("kenwood on com 3")
        << true
        << QByteArray("\"4800 \"\r\n\"N\"\r\n\"8\"\r\n\"2\"\r\n\"MD;\"\r\n\"FA;\"\r\n\"4800,N,8,2\"\r\n"
                      "3\r\n\"N\"\r\n\"F\"\r\n\"Kenwood\"\r\n0\r\n1\r\n2\r\n");
    // No Test ran: the port values are still empty and the port 0.
    QTest::newRow("none before any test")
        << false
        << QByteArray("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"\"\r\n"
                      "\"None\"\r\n0\r\n1\r\n1\r\n");
}

// Done writes the settings and the preferences, hides the window and, for Kenwood, starts polling
// although no Test was clicked.
void TestRigControlfrm::doneWritesTheSettingsFile()
{
    QFETCH(bool, kenwood);
    QFETCH(QByteArray, bytes);
    RigStation s;
    RigControlfrm* w = s.shown();
    if (kenwood) {
        s.choose("Kenwood");
        auto* box = s.child<QLineEdit>("txtFreq");
        QTest::mouseClick(box, Qt::LeftButton);
        // Selecting everything makes the typing replace the default FA; so the result FA; can only
        // come from the keys typed, without the quote.
        box->selectAll();
        QTest::keyClicks(box, "F\"A;");   // a quote never gets in
        // The option names count from 0 and the ports from 1: optComm_2 gives the 3 in the file
        // and opens peer 3.
        s.click("optComm_2");
        s.click("optPollFast");
        s.click("OptFreq");
    } else {
        s.choose("None");
    }
    s.click("cmdDone");
    QCOMPARE(s.t.readStationFile("RigCntrl.txt"), bytes);
    QVERIFY(w->isHidden());
    QCOMPARE(s.polling(), kenwood);   // polling goes on while hidden
    QCOMPARE(s.peer(3)->open, kenwood);
    // The rig type is the 23rd line of the preferences file, index 22 here. Splitting at the line
    // feed leaves a carriage return, which trimmed() removes.
    const QList<QByteArray> prefs = s.t.readStationFile("QSOpref.txt").split('\n');
    QCOMPARE(prefs.value(22).trimmed(), kenwood ? QByteArray("\"Kenwood\"") : QByteArray("\"None\""));
}

// The row column is the index in rigEntries(), with -1 for no selection. The hint depends on the
// entry: Icom shows it after a load, while Icom 735 does not.
void TestRigControlfrm::loadRestoresTheSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<QString>("baud");   // the baud option then selected

    QTest::newRow("icom shows the hint") << settingsFile("Icom", 2, "1200 ") << 2 << true
                                         << "optBaud12";
    QTest::newRow("icom 735 does not") << settingsFile("Icom 735", 2, "1200 ") << 3 << false
                                       << "optBaud12";
    // A port outside 1 to 10 stops the read before the option groups.
    QTest::newRow("port 0") << settingsFile("Kenwood", 0) << 4 << false << "optBaud560";
    // 40 bytes end two characters into the seventh line, before the rig type, so no entry can be
    // selected and the baud stays at its default.
    QTest::newRow("short file") << settingsFile("Kenwood").left(40) << -1 << false << "optBaud560";
    // A baud with no matching option leaves the group with nothing selected, instead of falling
    // back to the default.
    QTest::newRow("unknown baud") << settingsFile("Kenwood", 1, "300  ") << 4 << false << "";
}

void TestRigControlfrm::loadRestoresTheSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(int, row);
    QFETCH(bool, hint);
    QFETCH(QString, baud);
    RigStation s(file);
    s.shown();
    QCOMPARE(s.child<QListWidget>("List1")->currentRow(), row);
    QCOMPARE(s.child<QLabel>("Label10")->isVisible(), hint);
    // Collects all checked buttons in the frame, so two selected at once would fail as well as
    // none.
    QStringList selected;
    for (QAbstractButton* b : s.child<QWidget>("Frame2")->findChildren<QAbstractButton*>())
        if (b->isChecked())
            selected << b->objectName();
    QCOMPARE(selected.join(QLatin1Char(',')), baud);
    if (row >= 0) {
        QCOMPARE(s.t.owner.prefs.RigType, QString::fromLatin1(rigEntries()[row].name));
        // The request comes from the file, not from the entry: the Icom rows also show FA; where
        // choosing Icom would fill in its hex request.
        QCOMPARE(s.child<QLineEdit>("txtFreq")->text(), QStringLiteral("FA;"));
        QVERIFY(!s.polling());
    }
}

// Each failed open must beep and leave polling off, whether it was off or on before. The fake
// port's error text is set before the click, because the open happens inside it.
void TestRigControlfrm::portThatDoesNotOpen()
{
    RigStation s;
    s.shown();
    s.choose("Kenwood");
    s.peer(1)->openError = QStringLiteral("No such file or directory");
    s.click("Command1");
    QCOMPARE(s.t.fake.beeper.count, 1);
    QCOMPARE(s.t.fake.dialogs.titles().last(), QStringLiteral("Invalid Comm Settings."));
    QCOMPARE(s.t.fake.dialogs.messages().last(),
             QStringLiteral("The comm port that you selected for rig interface is either in use, "
                            "invalid or the settings that you have selected are invalid.  Please "
                            "select another combination or choose None for your rig selection."));
    QVERIFY(!s.polling());
    QVERIFY(s.child<QLabel>("Label2")->isHidden());
    QCOMPARE(s.text("lblFreq"), QStringLiteral("No Response"));

    // Test while polling, with a port that no longer opens, stops polling.
    s.peer(1)->openError.clear();
    s.click("Command1");
    QVERIFY(s.polling());
    s.peer(1)->openError = QStringLiteral("Device busy");
    s.click("Command1");
    QVERIFY(!s.polling());
    QVERIFY(!s.child<QAbstractButton>("Command2")->isEnabled());

    // A power line the device refuses fails the open; lines off alone do not.
    s.peer(1)->openError.clear();
    s.peer(1)->refuseLines = true;
    s.click("Command1");
    QVERIFY(s.polling());
    s.click("optPowerRTS");
    s.click("Command1");
    QVERIFY(!s.polling());
    // One beep for each failed open: the missing device, the busy one and the refused RTS line.
    // The count also proves that the last click really tried to open the port.
    QCOMPARE(s.t.fake.beeper.count, 3);
}

void TestRigControlfrm::pollReachesTheLoggingWindow()
{
    RigStation s;
    s.shown();
    // The fake rig answers by request, so a mode request gets MD3; which is CW. It must be set
    // before Command1, whose click already sends the first requests.
    s.peer(1)->reply = [](const QByteArray& request) {
        return request == "FA;" ? QByteArray("FA00007025000;") : QByteArray("MD3;");
    };
    s.choose("Kenwood");
    s.click("optPollFast");
    s.click("Command1");
    QCOMPARE(s.rig()->tmrGetData->interval(), 50);
    // The reply is handled in the event loop, so the first checks wait. The same reading is kept
    // in two forms: 7.02500 on the label and 7.025 for the logging window.
    QTRY_COMPARE(s.text("lblFreq"), QStringLiteral("7.02500"));
    QTRY_COMPARE(s.t.owner.prefs.CurrentBand, QStringLiteral("40"));
    QCOMPARE(s.text("lblMode"), QStringLiteral("CW"));
    QCOMPARE(s.t.owner.prefs.CurrentMode, QStringLiteral("CW"));
    QCOMPARE(s.t.owner.RigFrequencyText, QStringLiteral("7.025"));

    // "Mode by" switched while polling: polling goes on.
    s.click("OptDont");
    // The old mode is cleared at once, and the next reply fills it in again.
    QCOMPARE(s.text("lblMode"), QStringLiteral("No Response"));
    QVERIFY(s.polling());
    QTRY_COMPARE(s.text("lblMode"), QStringLiteral("CW"));

    s.click("Command4");
    QCOMPARE(QGuiApplication::clipboard()->text(), s.text("lblUnProcess"));
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QLatin1String("FA00007025000;")));
}

void TestRigControlfrm::unloadSendsTheFinalCommand_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("written");
    // The expected bytes are in sending order: five zero bytes on opening, the frequency request
    // ending in 03, then the final command ending in 80. fromHex skips the blanks. The FTdx9000
    // has no final command, and only one of its two requests has gone out by then.
    QTest::newRow("yaesu") << "Yaesu" << QByteArray::fromHex("0000000000 0000000003 0000000080");
    QTest::newRow("ftdx9000") << "Yaesu FTdx9000" << QByteArray("FA;");
}

void TestRigControlfrm::unloadSendsTheFinalCommand()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, written);
    RigStation s;
    s.shown();
    s.choose(entry.toLatin1().constData());
    s.click("Command1");
    QVERIFY(s.polling());
    s.t.owner.unload(s.rig());
    // No event loop is running here, so the deferred delete has to be delivered by hand before the
    // window counts as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s.t.owner.isLoaded<RigControlfrm>());
    QCOMPARE(s.peer(1)->written, written);
    QVERIFY(!s.peer(1)->open);
}

// Building the station is enough to load the rig window hidden and start polling from the saved
// file; nothing here clicks Command1.
void TestRigControlfrm::loggingWindowStartsAndShowsIt()
{
    // The settings file's entry wins over the preferences'.
    RigStation s(settingsFile("Kenwood", 2), QStringLiteral("Elecraft"));
    QVERIFY(s.t.owner.isLoaded<RigControlfrm>());
    QVERIFY(s.rig()->isHidden());
    QCOMPARE(s.t.owner.prefs.RigType, QStringLiteral("Kenwood"));
    QVERIFY(s.polling());
    QVERIFY(s.peer(2)->open);

    // A key goes to the widget with the focus, as it would for a user; the window itself is the
    // fallback when nothing has it.
    QWidget* focused = s.logging->focusWidget();
    QTest::keyClick(focused ? focused : s.logging, Qt::Key_R, Qt::ControlModifier);
    QTRY_VERIFY(s.rig()->isVisible());
    // Hidden again so that the menu action is tested by itself and not by what the shortcut left
    // visible.
    s.rig()->hide();
    s.logging->findChild<QAction*>(QStringLiteral("mnuRigInterface"))->trigger();
    QVERIFY(s.rig()->isVisible());

    // Closing the logging window must take the rig window with it and release port 2.
    s.logging->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s.t.owner.isLoaded<RigControlfrm>());
    QVERIFY(!s.peer(2)->open);
}

// Needs the full GUI application, because the tests use widgets and the clipboard.
QTEST_MAIN(TestRigControlfrm)
#include "tst_rigcontrolfrm.moc"
