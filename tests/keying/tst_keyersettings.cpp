// The keyers' settings files and their settings boxes: the CW keyer
// ("cw.txt"), the voice keyer ("wave2.txt") and the WinKey window ("WK.txt").

#include "keying/CWFrm.h"
#include "keying/KeyerSettings.h"
#include "keying/PhoneFrm.h"
#include "keying/frmWinKey.h"
#include "tests/support/Controls.h"
#include "tests/support/TestOwner.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace zr;

// Returns an empty array when the file cannot be opened, which also happens if the name is wrong.
// Callers that must not compare empty with empty check for that first, as
// shippedFilesReadAndWriteBackExactly does.
static QByteArray shipped(const QString& name)
{
    QFile f(QDir(shippedDataDir()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A keyer window by its row name in the tables: "cw", "phone" or "winkey".
static QWidget* keyerWindow(TestOwner& t, const QString& window)
{
    // Any name other than "cw" and "phone" ends at the WinKey window, so a mistyped row name would
    // quietly test the wrong box set. The window is built on first request and belongs to the
    // owner, so the pointer is good only while the TestOwner lives.
    if (window == "cw")
        return t.owner.window<CWFrm>();
    if (window == "phone")
        return t.owner.window<PhoneFrm>();
    return t.owner.window<frmWinKey>();
}

// A cw.txt with every value distinct, interface 5 and the echo off.
static const QByteArray CwWinKey =
    "\"F1 $\"\r\n\"F2\"\r\n\"F3\"\r\n\"F4\"\r\n\"F5\"\r\n\"F6\"\r\n\"F7\"\r\n\"F8\"\r\n"
    "\"F9 TEST\"\r\n\"3\"\r\n\"22\"\r\n\"F10\"\r\n\"F11\"\r\n\"-2\"\r\n5\r\n\"&H278\"\r\n0\r\n"
    "\"2.5\"\r\n";

// Eight values: port 4, speed 20, weight 55, then 3 and 7, ratio 48, pin configuration 8 and mode
// 32. The first and the last two stand without quotes, and the writer must reproduce that exactly.
// Other tests cut this text before "8\r\n32" to get the six-value form, so changing the last two
// lines breaks those cuts.
static const QByteArray WkFull =
    "4\r\n\"20\"\r\n\"55\"\r\n\"3\"\r\n\"7\"\r\n\"48\"\r\n8\r\n32\r\n";

// Slots ending in _data fill the table for the slot of the same name, which then runs once for
// each row. Tests that need windows build their own TestOwner, so they do not depend on settings
// or dialogs left by an earlier test.
class TestKeyerSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedFilesReadAndWriteBackExactly_data();
    void shippedFilesReadAndWriteBackExactly();
    void damagedCwFileStopsAtTheFault_data();
    void damagedCwFileStopsAtTheFault();
    void winKeyFileOfSixOrEightValues();
    void boxRules();
    void winKeyBoxRules();

    void cwWindowFilledAndSavedExactly();
    void cwWinKeyInterfaceShowsConfigureAndLoadsWinKey();
    void missingCwFileReportedAndDefaultsStay();
    void optionButtonsSetInterface_data();
    void optionButtonsSetInterface();
    void cwDoneReportsWriteFailure();
    void configureWinkeyShowsWinKeyModally();
    void timingMethodFromSettingsStore();
    void cwRepeatPauseAndWordSpaceBoxes();
    void phoneWindowFilledAndSavedExactly();
    void missingWaveFileReported();
    void winKeyWindowFilledAndSavedExactly();
    void winKeySixLineFileAndUnknownMode();
    void winKeyBoxesCheckedOnLeaving();
    void quotesNeverEnterASettingsBox_data();
    void quotesNeverEnterASettingsBox();
    void keyFiltersOfNumberBoxes_data();
    void keyFiltersOfNumberBoxes();
    void boxCheckedOnlyWhenLeft_data();
    void boxCheckedOnlyWhenLeft();
};

void TestKeyerSettings::shippedFilesReadAndWriteBackExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("cw.txt") << "cw.txt";
    QTest::newRow("wave2.txt") << "wave2.txt";
}

void TestKeyerSettings::shippedFilesReadAndWriteBackExactly()
{
    QFETCH(QString, name);
    const QByteArray data = shipped(name);
    QVERIFY(!data.isEmpty());
    if (name == "cw.txt") {
        // The struct starts from its defaults, so the count returned by the reader is what proves
        // that the whole file was taken in. Writing it back must then give the same bytes, quotes
        // and line ends included.
        CwKeyerSettings s;
        QCOMPARE(readCwSettings(data, s), CwSettingsValues);
        QCOMPARE(writeCwSettings(s), data);
    } else {
        VoiceKeyerSettings s;
        QCOMPARE(readVoiceSettings(data, s), VoiceSettingsValues);
        QCOMPARE(writeVoiceSettings(s), data);
    }
}

void TestKeyerSettings::damagedCwFileStopsAtTheFault_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("f9");
    QTest::addColumn<int>("cwInterface");
    // Eight filled lines and an empty ninth: reading stops after 9 values, and the interface keeps
    // its default 0 because its line is never reached.
    QByteArray empty9;
    for (int i = 0; i < 8; ++i)
        empty9 += "\"x\"\r\n";
    empty9 += "\"\"\r\n";
    QTest::newRow("empty F9 reads VVV DE") << empty9 << 9 << "VVV DE " << 0;
    // The cut falls just before the 13th value: nine messages, "3", "22" and "F10" remain, which
    // makes 12.
    QTest::newRow("ends after 12") << CwWinKey.left(CwWinKey.indexOf("\"F11\"")) << 12 << "F9 TEST" << 0;
    QByteArray badInterface = CwWinKey;
    // The interface is the 15th value, so refusing 300 leaves a count of 14 and the default 0. The
    // line ends around the 5 keep the replacement from touching a 5 inside another value such as
    // "2.5".
    badInterface.replace("\r\n5\r\n", "\r\n300\r\n");
    QTest::newRow("interface out of range") << badInterface << 14 << "F9 TEST" << 0;
    QTest::newRow("complete") << CwWinKey << 18 << "F9 TEST" << 5;
    // With no ninth line at all F9 stays empty. The "VVV DE " text replaces only a ninth value
    // that was read and found empty, as in the first row.
    QTest::newRow("empty file") << QByteArray() << 0 << "" << 0;
}

void TestKeyerSettings::damagedCwFileStopsAtTheFault()
{
    QFETCH(QByteArray, data);
    QFETCH(int, read);
    QFETCH(QString, f9);
    QFETCH(int, cwInterface);
    CwKeyerSettings s;
    QCOMPARE(readCwSettings(data, s), read);
    // The messages count from 0, so index 8 is F9.
    QCOMPARE(s.messages[8], f9);
    QCOMPARE(s.cwInterface, cwInterface);
}

void TestKeyerSettings::winKeyFileOfSixOrEightValues()
{
    WinKeySettings s;
    QCOMPARE(readWinKeySettings(WkFull, s), 8);
    QCOMPARE(s.comPort, 4);
    QCOMPARE(s.ratio, QString("48"));
    QCOMPARE(s.pinConfig, 8);
    QCOMPARE(s.mode, 32);
    QCOMPARE(writeWinKeySettings(s), WkFull);

    WinKeySettings six;
    // The search text begins at the seventh line. The 8 in "48" does not match, because a quote
    // follows it, so exactly six complete lines are left.
    const QByteArray sixLines = WkFull.left(WkFull.indexOf("8\r\n32"));
    QCOMPARE(readWinKeySettings(sixLines, six), 6);
    // 6 and 0 are the defaults that stand in for the two absent values; the return value 6 tells
    // the caller which form was read.
    QCOMPARE(six.pinConfig, 6);
    QCOMPARE(six.mode, 0);
}

void TestKeyerSettings::boxRules()
{
    // The box holds seconds and the timer takes milliseconds: 2.5 becomes 2500. 59.9 is still
    // accepted, while 60 falls outside the range and resets both the text and the interval to 0,
    // as the next lines show.
    QCOMPARE(checkRepeatPause("2.5").intervalMs, 2500);
    QCOMPARE(checkRepeatPause("59.9").intervalMs, 59900);
    QCOMPARE(checkRepeatPause("60").text, QString("0"));
    QCOMPARE(checkRepeatPause("60").intervalMs, 0);
    QCOMPARE(checkRepeatPause("").text, QString("0"));
    // Word space has a floor of -8. Clamping brings -12 up to it, and a step down from -8 stays
    // there instead of going to -9.
    QCOMPARE(clampWordSpace("-12"), QString("-8"));
    QCOMPARE(stepWordSpace("-8", -1), QString("-8"));
    QCOMPARE(stepWordSpace("3", +1), QString("4"));
    // Text that is not a number becomes 0, without the step being added.
    QCOMPARE(stepWordSpace("x", +1), QString("0"));
    // Unlike word space, speed may step below zero: 1 goes to 0 and 0 to -1. Text that is no
    // number yields no value, so the caller can tell "nothing to change" from a result.
    QCOMPARE(stepSpeed("1", -1), std::optional<QString>("0"));
    QCOMPARE(stepSpeed("0", -1), std::optional<QString>("-1"));
    QCOMPARE(stepSpeed("fast", +1), std::nullopt);
    // The &H prefix marks hexadecimal: 3 x 256 + 7 x 16 + 8 = 888. Blanks around a number are
    // ignored, but a trailing letter, as in "12a", makes the text no number.
    QCOMPARE(numericValue("&H378"), std::optional<double>(888));
    QCOMPARE(numericValue(" 12 "), std::optional<double>(12));
    QVERIFY(!isKeyerNumber("12a"));
}

void TestKeyerSettings::winKeyBoxRules()
{
    // An entry outside 32 to 67 keeps its text but gives no value, so the operator sees what was
    // typed while nothing is stored. The upper limit 67 itself is valid. Only an empty box is
    // filled with the default, here 50.
    QCOMPARE(checkWinKeyRange("31", 32, 67, "50").text, QString("31"));
    QVERIFY(!checkWinKeyRange("31", 32, 67, "50").value);
    QCOMPARE(checkWinKeyRange("67", 32, 67, "50").value, std::optional<int>(67));
    QCOMPARE(checkWinKeyRange("", 32, 67, "50").text, QString("50"));
    // The first argument is the box just left, the second its partner, and the flag says whether
    // the box left is the lead-in. An empty partner or a number out of range, such as 300, turns
    // the box just left into 0.
    QCOMPARE(checkLeadTail("5", "", true).leftText, QString("0"));
    QCOMPARE(checkLeadTail("300", "2", true).leftText, QString("0"));
    // With the flag false the first text is the tail: 7 goes to the tail and 3 to the lead-in.
    // Mixing up the two roles would swap these results.
    const LeadTailResult both = checkLeadTail("7", "3", false);
    QCOMPARE(both.leadIn, std::optional<int>(3));
    QCOMPARE(both.tail, std::optional<int>(7));
    QCOMPARE(checkWinKeyPort("").text, QString("0"));
    // A port out of range counts as 0 although the box keeps showing 300, so the text alone does
    // not tell which port is in use. An empty box, by contrast, is rewritten to "0".
    QCOMPARE(checkWinKeyPort("300").port, 0);
    QCOMPARE(checkWinKeyPort("300").text, QString("300"));
}

void TestKeyerSettings::cwWindowFilledAndSavedExactly()
{
    TestOwner t;
    t.copyData({"cw.txt"});
    QVERIFY(LoadCwSettings(t.owner));
    CWFrm* cw = t.owner.window<CWFrm>();
    // Loading builds and fills the window without showing it.
    QVERIFY(!cw->isVisible());
    QCOMPARE(child<QLineEdit>(cw, "Text1")->text(), QString("CQ ZR TEST N0CALL N0CALL TEST"));
    QCOMPARE(child<QLineEdit>(cw, "Text9")->text(), QString("VVV DE N0CALL"));
    QCOMPARE(child<QLineEdit>(cw, "Text11")->text(), QString("25"));
    QCOMPARE(child<QLineEdit>(cw, "Text13")->text(), QString("CNTY?"));
    QCOMPARE(child<QLineEdit>(cw, "Text14")->text(), QString("&H378"));
    QVERIFY(child<QCheckBox>(cw, "Check1")->isChecked());
    QVERIFY(child<QRadioButton>(cw, "Option4")->isChecked());
    QCOMPARE(t.owner.keying.CwInterface, 0);
    QVERIFY(t.fake.dialogs.shown.isEmpty());

    cw->show();
    // The copied file is removed first, so the comparison below can only succeed if the button
    // really wrote a new one.
    QFile::remove(t.stationFile("cw.txt"));
    child<QPushButton>(cw, "Command1")->click();
    QVERIFY(!cw->isVisible());
    // The button hides the window but leaves it loaded, so its boxes and timers live on.
    QVERIFY(t.owner.isLoaded<CWFrm>());
    QCOMPARE(t.readStationFile("cw.txt"), shipped("cw.txt"));
    QCOMPARE(t.fake.settings.get("Corvane_Software", "Settings", "UserCWSelection", ""),
             QString("Timer"));
}

void TestKeyerSettings::cwWinKeyInterfaceShowsConfigureAndLoadsWinKey()
{
    TestOwner t;
    t.makeUserFolders();
    t.writeStationFile("cw.txt", CwWinKey);
    QVERIFY(LoadCwSettings(t.owner));
    CWFrm* cw = t.owner.window<CWFrm>();
    QCOMPARE(t.owner.keying.CwInterface, 5);
    QVERIFY(child<QRadioButton>(cw, "Option5")->isChecked());
    // isHidden is asked instead of isVisible because the window itself is not shown: isVisible
    // would be false for any child, whatever its own state.
    QVERIFY(!child<QPushButton>(cw, "cmdConfWinkey")->isHidden());
    // Interface 5 brings the WinKey window into being along with the CW settings, but does not put
    // it on the screen.
    QVERIFY(t.owner.isLoaded<frmWinKey>());
    QVERIFY(!t.owner.window<frmWinKey>()->isVisible());
    // The last value of the file, "2.5" seconds, has already reached the timer as 2500 ms, without
    // anyone leaving the repeat box.
    QCOMPARE(cw->tmrRepeat->interval(), 2500);
    QVERIFY(!child<QCheckBox>(cw, "Check1")->isChecked());
    QCOMPARE(t.owner.keying.WinKeyOpen, 0);

    // RTS afterwards leaves the button shown.
    child<QRadioButton>(cw, "Option1")->click();
    QCOMPARE(t.owner.keying.CwInterface, 1);
    QVERIFY(!child<QPushButton>(cw, "cmdConfWinkey")->isHidden());

    // The settings go back as they came, the new interface included.
    child<QRadioButton>(cw, "Option5")->click();
    child<QPushButton>(cw, "Command1")->click();
    QCOMPARE(t.readStationFile("cw.txt"), CwWinKey);
}

void TestKeyerSettings::missingCwFileReportedAndDefaultsStay()
{
    TestOwner t;
    // Nothing was copied into this owner's folders, so the load fails for want of a file. It
    // returns false and shows one dialog, yet the window can still be used with its defaults.
    QVERIFY(!LoadCwSettings(t.owner));
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Error opening file"});
    QVERIFY(t.fake.dialogs.messages().first().contains("cw.txt"));
    CWFrm* cw = t.owner.window<CWFrm>();
    QCOMPARE(child<QLineEdit>(cw, "Text11")->text(), QString("13"));
    QCOMPARE(child<QLineEdit>(cw, "Text14")->text(), QString("&H378"));
    QCOMPARE(child<QLineEdit>(cw, "Text9")->text(), QString());
    QVERIFY(child<QRadioButton>(cw, "Option4")->isChecked());
    QCOMPARE(t.owner.keying.CwInterface, 0);

    // A damaged file: the values before the fault are kept, the rest are defaults.
    TestOwner d;
    // Ten values remain before the cut. The tenth, "3", reaches Text10, while the speed in Text11
    // keeps its default 13 and the interface stays 0.
    d.writeStationFile("cw.txt", CwWinKey.left(CwWinKey.indexOf("\"22\"")));
    QVERIFY(!LoadCwSettings(d.owner));
    QCOMPARE(d.fake.dialogs.shown.size(), 1);
    QCOMPARE(child<QLineEdit>(d.owner.window<CWFrm>(), "Text10")->text(), QString("3"));
    QCOMPARE(child<QLineEdit>(d.owner.window<CWFrm>(), "Text11")->text(), QString("13"));
    QCOMPARE(d.owner.keying.CwInterface, 0);
}

void TestKeyerSettings::optionButtonsSetInterface_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("cwInterface");
    // Option4 has no row because it stands for interface 0, the state the shipped file starts in;
    // the test clicks it last to show the way back.
    QTest::newRow("RTS") << "Option1" << 1;
    QTest::newRow("DTR") << "Option2" << 2;
    QTest::newRow("Printer") << "Option3" << 3;
    QTest::newRow("WinKey") << "Option5" << 5;
}

void TestKeyerSettings::optionButtonsSetInterface()
{
    QFETCH(QString, option);
    QFETCH(int, cwInterface);
    TestOwner t;
    t.copyData({"cw.txt"});
    t.makeUserFolders();
    QVERIFY(LoadCwSettings(t.owner));
    CWFrm* cw = t.owner.window<CWFrm>();
    cw->findChild<QRadioButton*>(option)->click();
    QCOMPARE(t.owner.keying.CwInterface, cwInterface);
    // The WinKey window is loaded by choosing Option5 and by none of the other rows, so the
    // comparison checks both directions.
    QCOMPARE(t.owner.isLoaded<frmWinKey>(), cwInterface == 5);
    child<QRadioButton>(cw, "Option4")->click();
    QCOMPARE(t.owner.keying.CwInterface, 0);
}

void TestKeyerSettings::cwDoneReportsWriteFailure()
{
    TestOwner t;
    t.copyData({"cw.txt"});
    QVERIFY(LoadCwSettings(t.owner));
    // The file has to go before the folder can be made, since the two share one path. Opening a
    // folder for writing then fails whatever rights the user has.
    QFile::remove(t.stationFile("cw.txt"));
    QVERIFY(QDir().mkpath(t.stationFile("cw.txt")));   // a folder where the file goes
    CWFrm* cw = t.owner.window<CWFrm>();
    cw->show();
    child<QPushButton>(cw, "Command1")->click();
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"File Error"});
    QVERIFY(t.fake.dialogs.messages().first().contains("cw.txt"));
    // A failed write is reported once and the window still closes. The timing method is not put
    // into the settings store in that case, as the next check shows.
    QVERIFY(!cw->isVisible());
    QVERIFY(!t.fake.settings.values.contains("Corvane_Software/Settings/UserCWSelection"));
}

void TestKeyerSettings::configureWinkeyShowsWinKeyModally()
{
    TestOwner t;
    t.makeUserFolders();
    t.writeStationFile("cw.txt", CwWinKey);
    QVERIFY(LoadCwSettings(t.owner));
    CWFrm* cw = t.owner.window<CWFrm>();
    cw->show();
    bool wasModal = false;
    // The timer must be set before the click. The click does not return until the modal window
    // closes, so this function runs inside that window's own event loop; without it the test would
    // hang there.
    QTimer::singleShot(0, this, [&] {
        frmWinKey* w = t.owner.window<frmWinKey>();
        // The result is noted here and checked after the click, because QVERIFY inside the lambda
        // would only leave the lambda, not the test.
        wasModal = w->isVisible() && w->isModal();
        w->findChild<QPushButton*>("cmdDone")->click();
    });
    child<QPushButton>(cw, "cmdConfWinkey")->click();
    QVERIFY(wasModal);
    QVERIFY(!t.owner.window<frmWinKey>()->isVisible());
    // The WinKey window's own button writes WK.txt, in the data folder and not beside cw.txt; no
    // such file existed before.
    QVERIFY(QFile::exists(QDir(t.owner.DataDir).filePath("WK.txt")));
}

void TestKeyerSettings::timingMethodFromSettingsStore()
{
    TestOwner t;
    // Both entries must be in the store before the window is first asked for, since it takes them
    // up while being built. LoadCwSettings is not called here, so the values can have come from
    // nowhere else.
    t.fake.settings.save("Corvane_Software", "Settings", "UserCWSelection", "Sleep");
    t.fake.settings.save("Corvane_Software", "Settings", "UserCWLoopOffset", "1234");
    CWFrm* cw = t.owner.window<CWFrm>();
    QVERIFY(child<QRadioButton>(cw, "OptSleep")->isChecked());
    QCOMPARE(child<QLineEdit>(cw, "txtLoop")->text(), QString("1234"));
    QCOMPARE(t.owner.keying.CwLoopCount, 1234.0);
    // Saving puts both entries back unchanged, even though the window was never shown.
    child<QPushButton>(cw, "Command1")->click();
    QCOMPARE(t.fake.settings.get("Corvane_Software", "Settings", "UserCWSelection", ""),
             QString("Sleep"));
    QCOMPARE(t.fake.settings.get("Corvane_Software", "Settings", "UserCWLoopOffset", ""),
             QString("1234"));
}

void TestKeyerSettings::cwRepeatPauseAndWordSpaceBoxes()
{
    TestOwner t;
    t.copyData({"cw.txt"});
    QVERIFY(LoadCwSettings(t.owner));
    CWFrm* cw = t.owner.window<CWFrm>();
    cw->show();
    // Real focus changes need an active window. Without this wait, setFocus might have no effect
    // and the checks on leaving a box would not run.
    QVERIFY(QTest::qWaitForWindowActive(cw, StateWaitMs));
    auto* loop = child<QLineEdit>(cw, "txtCWLoop");
    auto* space = child<QLineEdit>(cw, "txtSpace");
    auto* speed = child<QLineEdit>(cw, "Text11");

    loop->setFocus();
    QTRY_VERIFY(loop->hasFocus());
    // Selecting everything makes the typed text replace the old content instead of being added to
    // it.
    loop->selectAll();
    QTest::keyClicks(loop, "2.5");
    // Moving the focus away is what triggers the check of the repeat box; the timer follows only
    // then, which is why the comparison waits.
    space->setFocus();
    QTRY_COMPARE(cw->tmrRepeat->interval(), 2500);

    space->selectAll();
    QTest::keyClicks(space, "-12");
    // Word space is clamped while the box still has the focus, unlike the repeat pause, which is
    // checked on leaving.
    QCOMPARE(space->text(), QString("-8"));
    child<QPushButton>(cw, "Command5")->click();
    QCOMPARE(space->text(), QString("-8"));
    space->setText("3");
    child<QPushButton>(cw, "Command6")->click();
    QCOMPARE(space->text(), QString("4"));

    loop->setFocus();
    QTRY_VERIFY(loop->hasFocus());
    loop->selectAll();
    QTest::keyClicks(loop, "60");
    speed->setFocus();
    QTRY_COMPARE(loop->text(), QString("0"));
    // 60 is refused, so the earlier 2500 is gone as well: the timer does not keep its last valid
    // interval.
    QCOMPARE(cw->tmrRepeat->interval(), 0);

    // An emptied speed box becomes 0 once left, which gives the step buttons a number to start
    // from: one step up gives 1, then two steps down give -1.
    speed->selectAll();
    QTest::keyClick(speed, Qt::Key_Backspace);
    loop->setFocus();
    QTRY_COMPARE(speed->text(), QString("0"));
    child<QPushButton>(cw, "Command2")->click();
    QCOMPARE(speed->text(), QString("1"));
    child<QPushButton>(cw, "Command3")->click();
    child<QPushButton>(cw, "Command3")->click();
    QCOMPARE(speed->text(), QString("-1"));
}

void TestKeyerSettings::phoneWindowFilledAndSavedExactly()
{
    // Nine wave paths, of which seven are empty or filled as they stand, then port "2", the
    // unquoted 2 that selects Option3, the pause of 3.5 seconds and the printer port. Empty paths
    // must survive the round trip as empty quoted lines.
    const QByteArray wave =
        "\"/w/cq.wav\"\r\n\"/w/tu.wav\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
        "\"/w/f9.wav\"\r\n\"2\"\r\n2\r\n\"3.5\"\r\n\"&H278\"\r\n";
    TestOwner t;
    t.writeStationFile("wave2.txt", wave);
    QVERIFY(LoadPhoneSettings(t.owner));
    PhoneFrm* ph = t.owner.window<PhoneFrm>();
    QVERIFY(!ph->isVisible());
    QCOMPARE(child<QLineEdit>(ph, "Text1")->text(), QString("/w/cq.wav"));
    QCOMPARE(child<QLineEdit>(ph, "Text9")->text(), QString("/w/f9.wav"));
    QCOMPARE(child<QLineEdit>(ph, "Text10")->text(), QString("2"));
    QVERIFY(child<QRadioButton>(ph, "Option3")->isChecked());
    QCOMPARE(child<QLineEdit>(ph, "txtPHLoop")->text(), QString("3.5"));
    QCOMPARE(ph->tmrRepeat->interval(), 3500);
    QCOMPARE(child<QLineEdit>(ph, "Text11")->text(), QString("&H278"));

    QFile::remove(t.stationFile("wave2.txt"));
    ph->show();
    child<QPushButton>(ph, "Command1")->click();
    QVERIFY(!ph->isVisible());
    QCOMPARE(t.readStationFile("wave2.txt"), wave);

    // The shipped file loads without a message and goes back unchanged.
    TestOwner s;
    s.copyData({"wave2.txt"});
    QVERIFY(LoadPhoneSettings(s.owner));
    QVERIFY(s.fake.dialogs.shown.isEmpty());
    QVERIFY(child<QRadioButton>(s.owner.window<PhoneFrm>(), "Option1")->isChecked());
    QFile::remove(s.stationFile("wave2.txt"));
    // The button saves although this window was never shown, so saving does not depend on
    // visibility.
    child<QPushButton>(s.owner.window<PhoneFrm>(), "Command1")->click();
    QCOMPARE(s.readStationFile("wave2.txt"), shipped("wave2.txt"));
}

void TestKeyerSettings::missingWaveFileReported()
{
    TestOwner t;
    QVERIFY(!LoadPhoneSettings(t.owner));
    QCOMPARE(t.fake.dialogs.messages(), QStringList{"Error opening file"});
    QCOMPARE(t.fake.dialogs.titles(), QStringList{"Error opeining file"});
    PhoneFrm* ph = t.owner.window<PhoneFrm>();
    // After the failed load the window keeps its defaults, the same printer port text as the CW
    // keyer's and the first option.
    QCOMPARE(child<QLineEdit>(ph, "Text11")->text(), QString("&H378"));
    QVERIFY(child<QRadioButton>(ph, "Option1")->isChecked());
}

void TestKeyerSettings::winKeyWindowFilledAndSavedExactly()
{
    TestOwner t;
    t.makeUserFolders();
    const QString wk = QDir(t.owner.DataDir).filePath("WK.txt");
    QFile f(wk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(WkFull);
    // Closing flushes the text to disk. It has to be there before the WinKey window is built,
    // because the window reads the file at that moment.
    f.close();
    QByteArray cw = CwWinKey;
    // 20 is also the speed in WkFull, so the file saved further down can match it byte for byte.
    // With 22 left in place, the speed shown and saved would differ from it.
    cw.replace("\"22\"", "\"20\"");   // the CW keyer's speed is the one shown
    t.writeStationFile("cw.txt", cw);
    QVERIFY(LoadCwSettings(t.owner));
    frmWinKey* w = t.owner.window<frmWinKey>();
    QCOMPARE(child<QLineEdit>(w, "txtWKComPort")->text(), QString("4"));
    QCOMPARE(child<QLineEdit>(w, "txtWKWPM")->text(), QString("20"));
    QCOMPARE(child<QLineEdit>(w, "txtWeight")->text(), QString("55"));
    QCOMPARE(child<QLineEdit>(w, "txtRatio")->text(), QString("48"));
    // Pin configuration 8 selects this button and mode 32 the one below.
    QVERIFY(child<QRadioButton>(w, "optKey5Out3Off")->isChecked());
    QVERIFY(child<QRadioButton>(w, "optUltimatic")->isChecked());
    QCOMPARE(t.owner.keying.WinKeyComPort, 4);
    QCOMPARE(t.owner.keying.WinKeyOpen, 0);
    QVERIFY(t.fake.dialogs.shown.isEmpty());

    QFile::remove(wk);
    w->show();
    child<QPushButton>(w, "cmdDone")->click();
    QVERIFY(!w->isVisible());
    QFile back(wk);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), WkFull);

    // Options store their values.
    child<QRadioButton>(w, "optPTT")->click();
    child<QRadioButton>(w, "optIambicA")->click();
    // Clicking an option changes the shared keying state at once, without the window's done
    // button: optPTT gives 5 and optIambicA gives 16.
    QCOMPARE(t.owner.keying.WinKeyPinConfig, 5);
    QCOMPARE(t.owner.keying.WinKeyMode, 16);
}

void TestKeyerSettings::winKeySixLineFileAndUnknownMode()
{
    TestOwner t;
    t.makeUserFolders();
    const QString wk = QDir(t.owner.DataDir).filePath("WK.txt");
    {
        // The inner block ends the life of the file object, which closes and flushes it before the
        // window is built and reads it.
        QFile f(wk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(WkFull.left(WkFull.indexOf("8\r\n32")));
    }
    frmWinKey* w = t.owner.window<frmWinKey>();
    QCOMPARE(t.owner.keying.WinKeyPinConfig, 6);
    QCOMPARE(t.owner.keying.WinKeyMode, 0);
    QVERIFY(child<QRadioButton>(w, "optTone")->isChecked());
    QVERIFY(child<QRadioButton>(w, "optIambicB")->isChecked());
    QVERIFY(t.fake.dialogs.shown.isEmpty());
    // Unloading forces the next request to build a new window and read the changed file. The old
    // pointer must not be used between here and its next assignment.
    t.owner.unload(w);

    // A mode that matches no option selects none; the value stays.
    {
        QFile f(wk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(WkFull).replace("\r\n32\r\n", "\r\n7\r\n"));
    }
    w = t.owner.window<frmWinKey>();
    QCOMPARE(t.owner.keying.WinKeyMode, 7);
    // optIambicB, which also stands for mode 0, is checked while the stored mode is 7, so the
    // buttons alone do not show the mode in force.
    QVERIFY(child<QRadioButton>(w, "optIambicB")->isChecked());

    // No WK.txt: the defaults, without a message.
    QFile::remove(wk);
    t.owner.unload(w);
    w = t.owner.window<frmWinKey>();
    // The ratio falls back from 48 to 50, while the port still reads 4, the number the removed
    // file had held.
    QCOMPARE(child<QLineEdit>(w, "txtRatio")->text(), QString("50"));
    QCOMPARE(child<QLineEdit>(w, "txtWKComPort")->text(), QString("4"));
    QVERIFY(t.fake.dialogs.shown.isEmpty());
}

void TestKeyerSettings::winKeyBoxesCheckedOnLeaving()
{
    TestOwner t;
    t.makeUserFolders();
    frmWinKey* w = t.owner.window<frmWinKey>();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w, StateWaitMs));
    auto* ratio = child<QLineEdit>(w, "txtRatio");
    auto* leadIn = child<QLineEdit>(w, "txtLeadIn");
    auto* tail = child<QLineEdit>(w, "txtTail");
    auto* port = child<QLineEdit>(w, "txtWKComPort");

    // Walks through one visit to a box: enter, empty, type, move on. The Backspace is needed
    // because typing an empty text sends no keys and would leave the old content. The next box
    // must be a different one, or the first is never left and its check never runs.
    auto leave = [&](QLineEdit* box, const QString& text, QLineEdit* next) {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
    };
    leave(ratio, "31", port);
    QCOMPARE(ratio->text(), QString("31"));
    leave(ratio, "", port);
    QCOMPARE(ratio->text(), QString("50"));
    leave(tail, "", port);
    QCOMPARE(tail->text(), QString("0"));
    // setText does not move the focus, so the tail stays empty instead of being turned into 0
    // again. The lead-in of 5 then meets an empty partner and becomes 0, while the tail itself is
    // left alone.
    tail->setText("");
    leave(leadIn, "5", port);
    QCOMPARE(leadIn->text(), QString("0"));
    QCOMPARE(tail->text(), QString());
    // With a valid partner in place, the 0 that follows can only come from 300 being out of range.
    tail->setText("2");
    leave(leadIn, "300", port);
    QCOMPARE(leadIn->text(), QString("0"));
    leave(port, "", ratio);
    QCOMPARE(port->text(), QString("0"));
    QCOMPARE(t.owner.keying.WinKeyComPort, 0);
    // The port is stored when its box is left, before anything is saved.
    leave(port, "7", ratio);
    QCOMPARE(t.owner.keying.WinKeyComPort, 7);
}

// Types into a settings box of a keyer window, emptied first.
static QLineEdit* typeIntoBox(TestOwner& t, const QString& window, const QString& box,
                              const QString& typed)
{
    // The keys go straight to the box, so the window need not be shown or active. The result is
    // null when the window has no box of that name, and callers check this before using it.
    auto* edit = keyerWindow(t, window)->findChild<QLineEdit*>(box);
    if (edit) {
        edit->clear();
        QTest::keyClicks(edit, typed);
    }
    return edit;
}

void TestKeyerSettings::quotesNeverEnterASettingsBox_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // The message box also turns letters into capitals, and so do the printer port boxes, where &h
    // becomes &H. The wave path keeps its case.
    QTest::newRow("cw message, upper cased") << "cw" << "Text1" << "cq \"de\" k" << "CQ DE K";
    QTest::newRow("cw printer port") << "cw" << "Text14" << "&H\"378" << "&H378";
    QTest::newRow("voice wave file") << "phone" << "Text1" << "my \"cq\".wav" << "my cq.wav";
    QTest::newRow("voice printer port") << "phone" << "Text11" << "&h\"278" << "&H278";
    QTest::newRow("voice port") << "phone" << "Text10" << "\"3\"" << "3";
}

// The settings files put these texts between quotes, so a quote inside one would be taken for its
// end when the file is read back.
void TestKeyerSettings::quotesNeverEnterASettingsBox()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TestOwner t;
    QLineEdit* edit = typeIntoBox(t, window, box, typed);
    QVERIFY(edit);
    QCOMPARE(edit->text(), expected);

    // Pasted text loses its quotes too.
    edit->clear();
    QApplication::clipboard()->setText("\"A\"1\"");
    QTest::keySequence(edit, QKeySequence::Paste);
    // Only the 1 is required to remain, because the rows include a digit box that need not accept
    // the A. Pasting does not pass through single key presses, so it is tested apart from typing.
    QVERIFY(!edit->text().contains('"'));
    QVERIFY(edit->text().contains('1'));
}

void TestKeyerSettings::keyFiltersOfNumberBoxes_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Each box has its own set of characters: this one takes the colon but drops the minus, word
    // space takes a minus, the repeat boxes take a point, and the speed boxes take neither, so
    // "2x5." becomes 25.
    QTest::newRow("cw port") << "cw" << "Text10" << "1a:2-" << "1:2";
    QTest::newRow("cw speed") << "cw" << "Text11" << "2x5." << "25";
    QTest::newRow("cw word space") << "cw" << "txtSpace" << "-3a" << "-3";
    QTest::newRow("cw repeat") << "cw" << "txtCWLoop" << "2.5s" << "2.5";
    QTest::newRow("voice repeat") << "phone" << "txtPHLoop" << "1-.5x" << "1.5";
    QTest::newRow("winkey speed") << "winkey" << "txtWKWPM" << "2.0x" << "20";
}

void TestKeyerSettings::keyFiltersOfNumberBoxes()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TestOwner t;
    QLineEdit* edit = typeIntoBox(t, window, box, typed);
    QVERIFY(edit);
    // The box has not been left at this point, so the result comes from filtering the keys and not
    // from the range check.
    QCOMPARE(edit->text(), expected);
}

// A box's check runs when the operator leaves it, not when its context menu
// opens (to paste into it) or another window becomes active.
void TestKeyerSettings::boxCheckedOnlyWhenLeft_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("checked");   // the text once the box is left
    QTest::newRow("cw speed") << "cw" << "Text11" << "0";
    QTest::newRow("cw repeat") << "cw" << "txtCWLoop" << "0";
    QTest::newRow("voice port") << "phone" << "Text10" << "0";
    QTest::newRow("voice repeat") << "phone" << "txtPHLoop" << "0";
    // The WinKey ratio falls back to its own default, 50, where the other boxes become 0.
    QTest::newRow("winkey ratio") << "winkey" << "txtRatio" << "50";
}

void TestKeyerSettings::boxCheckedOnlyWhenLeft()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, checked);
    TestOwner t;
    QWidget* w = keyerWindow(t, window);
    auto* edit = w->findChild<QLineEdit*>(box);
    QVERIFY(edit);
    // An empty box is one that every row's check would change, so a check that ran too early shows
    // up at once.
    edit->clear();
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        // The event is sent by hand, which gives full control over the reason and needs no shown
        // or active window. The box must still be empty after both of these reasons.
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(edit, &out);
        QCOMPARE(edit->text(), QString());
    }
    // The Tab key stands for really leaving the box; the same event type now triggers the check
    // because only the reason differs.
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &left);
    QCOMPARE(edit->text(), checked);
}

// Supplies main with the application object that the widgets need, then runs the slots. The moc
// output is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestKeyerSettings)
#include "tst_keyersettings.moc"
