// The station setup window, driven with keys on the offscreen platform.

#include "app/Owner.h"
#include "app/StationIdRules.h"
#include "app/frmStationID.h"
#include "keying/frmWinKey.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "logging/LoggingWindow.h"
#include "tests/support/TestOwner.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest>

using namespace zr;

namespace {

// The preferences the tests start from, one value a CR LF line. The computer's
// clock (the fake) runs 5 hours behind UTC, so no offset correction is offered.
QByteArray prefsFile(const QByteArray& isOutOfState = "0", const QByteArray& isRover = "0")
{
    return "\"N0CALL\"\r\n\"ZR\"\r\n\"USA\"\r\n\"ZR\"\r\n\"Pat\"\r\n\"SO\"\r\n\"Lanyon\"\r\n"
           "\"Millbrook\"\r\n\"CW\"\r\n\"20\"\r\n5\r\n79.39\r\n35.56\r\n\"NA\"\r\n100\r\n"
           "8421504\r\n255\r\n0\r\n\"ZR\"\r\n"
           + isOutOfState + "\r\n" + isRover + "\r\n0\r\n\"None\"\r\n1\r\n1\r\n";
}

// A small prefix table: "Canada" stands in two rows, the later one wins.
const QByteArray kPrefixes = "\"CE\",\"Chile\",\"SA\",70.67,-33.45,14,12,4\r\n"
                             "\"VE\",\"Canada\",\"NA\",75.1,45.2,5,9,5\r\n"
                             "\"VE1\",\"Canada\",\"NA\",63.5,44.6,5,9,4\r\n"
                             "\"VK\",\"Australia\",\"OC\",-135,-25,30,55,-10\r\n";

const QByteArray kWave = "\"f1.wav\"\r\n\"f2.wav\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
                         "\"f9.wav\"\r\n\"2\"\r\n1\r\n\"3\"\r\n\"&H378\"\r\n";

// The constructor only lays out the files; the window is built by open(). A test can therefore
// replace a file in between, and it has to do so before open(), since loading happens there. The
// helpers that look up boxes use w, which is null until then.
struct TestStation {
    TestOwner t;
    frmStationID* w = nullptr;

    explicit TestStation(const QByteArray& prefs = prefsFile(), bool withWave = true)
    {
        t.makeUserFolders();
        // This load comes before a test has put its own text in the shared file. A test that does
        // so has to load the file again.
        t.owner.sharedPrefs.LoadSharedPreferences(xmlPath());
        // A null array means "write no file", which is how the fault tests get a missing
        // QSOpref.txt. An array that is empty but not null would still produce a file, one with no
        // lines.
        if (!prefs.isNull())
            t.writeStationFile("QSOpref.txt", prefs);
        t.writeStationFile("arrlpre2.txt", kPrefixes);
        t.copyData({"states.txt", "cw.txt", "county2.txt", "log.txt"});
        if (withWave)
            t.writeStationFile("wave2.txt", kWave);
    }
    // The message boxes the setup window showed: the logging window it opens
    // asks its own log question, which is not the setup window's.
    QStringList setupMessages() const
    {
        QStringList m = t.fake.dialogs.messages();
        m.removeIf([](const QString& text) { return text.startsWith("Do you want to continue"); });
        return m;
    }
    QString xmlPath() const { return t.owner.SharedDir + "/SharedUserPreferences.xml"; }
    QByteArray xml() const
    {
        QFile f(xmlPath());
        // A file that cannot be opened gives the same empty result as a file without content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    frmStationID* open()
    {
        w = t.owner.window<frmStationID>();
        w->show();
        w->activateWindow();
        // A window that is not exposed in time only gives a warning here; a test that depends on
        // it then fails at its own check.
        if (!QTest::qWaitForWindowExposed(w, StateWaitMs))
            qWarning("setup window not exposed");
        return w;
    }
    // Gives null when no child has both this name and this type, so an option button or group box
    // needs its type spelled out.
    template <class T = QLineEdit> T* get(const char* name) const
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    // Replaces a box's text by typing.
    void retype(const char* name, const QString& text) const
    {
        // The text goes in key by key so that the box's own key handling sees each character;
        // setText() would bypass it. The Delete key empties the box first, so an empty text leaves
        // it empty.
        QLineEdit* box = get(name);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
};

// Clicks an option button on its round mark.
void clickOption(QRadioButton* o) { QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2)); }

// Counts lines from 1, so n = 11 reads index 10. Splitting at LF leaves the CR on each line, which
// trimmed() removes. A line past the end gives an empty array.
QByteArray line(const QByteArray& file, int n) { return file.split('\n').value(n - 1).trimmed(); }

} // namespace

// Each test builds its own TestStation, so no preferences, files or message boxes carry over from
// one test to the next.
class TestStationId : public QObject {
    Q_OBJECT
private slots:
    void keyFilters_data();
    void keyFilters();
    void numbers_data();
    void numbers();
    void loadFillsBoxes();
    void tabOrder();
    void callOfferedForReplacing_data();
    void callOfferedForReplacing();
    void enterStoresStationAndOpensLoggingWindow();
    void enterInCountryBoxIsNotDone();
    void outOfStateOpensOutfrm();
    void countryTypeAhead_data();
    void countryTypeAhead();
    void doneCoercesNumbers_data();
    void doneCoercesNumbers();
    void quotesNeverReachABox();
    void apostrophesPassThroughUnchanged();
    void deleteKeyWorksInNumberBoxes();
    void utcBoxCannotBeLeftEmpty();
    void noClearsAndDisablesRover();
    void loadFaultIsReportedAndLoadGoesOn_data();
    void loadFaultIsReportedAndLoadGoesOn();
    void keyersFilledFromTheirFiles();
    void doneWithASharedFileOfOtherPrograms_data();
    void doneWithASharedFileOfOtherPrograms();
};

void TestStationId::keyFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    struct Case { const char* name; const char* filter; int in, out; };
    // The rows sit on the edges of each range. For Cap3, '{' (123) is the character right after
    // 'z' (122) and must stay as it is. For NumBerr, ',' (44) is just below '-' (45) and ':' (58)
    // just above '9' (57), and both are dropped. A result of 0 means that the key types nothing.
    // The slash does pass this filter, so a text such as "5/2" can reach a number box and is dealt
    // with at "Done".
    const Case cases[] = {
        {"Cap3 a", "Cap3", 'a', 'A'},        {"Cap3 z", "Cap3", 'z', 'Z'},
        {"Cap3 A", "Cap3", 'A', 'A'},        {"Cap3 tab", "Cap3", 9, 9},
        {"Cap3 digit", "Cap3", '5', '5'},    {"Cap3 brace", "Cap3", '{', '{'},
        {"NumBerr minus", "NumBerr", '-', '-'}, {"NumBerr slash", "NumBerr", '/', '/'},
        {"NumBerr 9", "NumBerr", '9', '9'},  {"NumBerr bs", "NumBerr", 8, 8},
        {"NumBerr comma", "NumBerr", ',', 0}, {"NumBerr colon", "NumBerr", ':', 0},
        {"NumBerr letter", "NumBerr", 'e', 0}, {"NumBerr enter", "NumBerr", 13, 0},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << QString::fromLatin1(c.filter) << c.in << c.out;
}

void TestStationId::keyFilters()
{
    QFETCH(QString, filter);
    QFETCH(int, in);
    QFETCH(int, out);
    // The filters change their argument in place, so k starts as the key and ends as the result.
    int k = in;
    if (filter == "Cap3")
        frmStationID::Cap3(k);
    else
        frmStationID::NumBerr(k);
    QCOMPARE(k, out);
}

void TestStationId::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<float>("value");
    QTest::newRow("whole") << "5" << true << 5.0f;
    QTest::newRow("negative fraction") << "-3.5" << true << -3.5f;
    QTest::newRow("blanks") << " 79.39 " << true << 79.39f;
    QTest::newRow("leading point") << ".5" << true << 0.5f;
    QTest::newRow("exponent") << "1e3" << true << 1000.0f;
    QTest::newRow("slash") << "5/2" << false << 0.0f;
    QTest::newRow("empty") << "" << false << 0.0f;
    QTest::newRow("minus alone") << "-" << false << 0.0f;
    QTest::newRow("two points") << "1.2.3" << false << 0.0f;
    QTest::newRow("comma") << "1,5" << false << 0.0f;
    // About 1e40, beyond the largest float of roughly 3.4e38, though a double would hold it. The
    // next row crosses the same limit with an exponent.
    QTest::newRow("40 digits") << QString(40, u'9') << false << 0.0f;
    QTest::newRow("overflowing exponent") << "1e39" << false << 0.0f;
    // Qt's own text-to-number conversion accepts this word, so refusing it takes a check beyond a
    // successful conversion.
    QTest::newRow("inf") << "inf" << false << 0.0f;
}

void TestStationId::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(float, value);
    QCOMPARE(isSetupBoxNumber(text), numeric);
    // Only a numeric text has a value to dereference; in the other rows the value column is a
    // filler.
    if (numeric)
        QCOMPARE(*setupBoxNumber(text), value);
}

void TestStationId::loadFillsBoxes()
{
    TestStation s;
    s.open();
    QCOMPARE(s.w->windowTitle(), QString(" Setup Information"));
    const std::pair<const char*, const char*> boxes[] = {
        {"Text1", "N0CALL"}, {"Text5", "ZR"},   {"Text6", "5"},      {"Text2", "USA"},
        {"Text3", "79.39"},  {"Text4", "35.56"}, {"Text7", "NA"},    {"Text8", "Lanyon"},
        {"Text9", "ZR"},     {"Text10", "Pat"},  {"Text11", "SO"},   {"Text12", "Millbrook"},
    };
    for (const auto& [name, text] : boxes)
        QCOMPARE(s.get(name)->text(), QString(text));
    // These three have no place on the screen but still carry values of the file, which "Done" has
    // to write back.
    for (const char* hidden : {"Text10", "Text11", "Text12"})
        QVERIFY(!s.get(hidden)->isVisible());
    // With both flags 0 in the file, Option1 and Option3 are the chosen buttons, and the rover
    // frame can be used.
    QVERIFY(s.get<QRadioButton>("Option1")->isChecked());
    QVERIFY(s.get<QRadioButton>("Option3")->isChecked());
    QVERIFY(s.get<QGroupBox>("Frame3")->isEnabled());
    // Rows are counted, not countries, so both Canada rows are included.
    QCOMPARE(s.t.owner.prefixes.PrefixCount, 4);
    QVERIFY(s.t.fake.dialogs.shown.isEmpty());
}

void TestStationId::tabOrder()
{
    TestStation s;
    s.open();
    // Focus arrives only in an active window; without this wait the Tab keys could go to no
    // widget.
    QVERIFY(QTest::qWaitForWindowActive(s.w, StateWaitMs));
    s.get("Text1")->setFocus();
    QTRY_VERIFY(s.get("Text1")->hasFocus());
    QStringList order{"Text1"};
    // Each Tab goes to whichever widget has the focus at that moment. Nine of them after the first
    // box give ten names, and the hidden Text10 to Text12 must not be among them.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"Text1", "Text5", "Text8", "Text6", "Text2", "Text3", "Text4",
                                 "Text7", "Text9", "Option1"}));
    QCOMPARE(s.get("Text6")->maxLength(), 7);
}

void TestStationId::callOfferedForReplacing_data()
{
    // Keys typed as the window opens: the call box's text is selected, so a
    // call typed replaces it, and a key that moves the cursor keeps it.
    QTest::addColumn<QList<int>>("moves");   // keys pressed first
    // Lower case is typed on purpose: the box turns "n4new" into "N4NEW" as well as replacing the
    // old call.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("call");
    QTest::newRow("a call typed replaces it") << QList<int>{} << "n4new" << "N4NEW";
    QTest::newRow("Home keeps it") << QList<int>{Qt::Key_Home} << "k" << "KN0CALL";
    QTest::newRow("End keeps it") << QList<int>{Qt::Key_End} << "/p" << "N0CALL/P";
    QTest::newRow("an arrow keeps it") << QList<int>{Qt::Key_Right} << "/m" << "N0CALL/M";
}

void TestStationId::callOfferedForReplacing()
{
    QFETCH(QList<int>, moves);
    QFETCH(QString, typed);
    TestStation s;
    s.open();
    QVERIFY(QTest::qWaitForWindowActive(s.w, StateWaitMs));
    QTRY_VERIFY(s.get("Text1")->hasFocus());
    // Keys sent to the native window take the route of real keys, to the widget that has the
    // focus. Sent to the box itself, they would pass even if the window opened with its focus
    // elsewhere.
    QWindow* window = s.w->windowHandle();
    for (int key : moves)
        QTest::keyClick(window, Qt::Key(key));
    for (QChar c : typed)
        QTest::keyClick(window, c.toLatin1());
    QTEST(s.get("Text1")->text(), "call");
    // Return acts as "Done", and the logging window's appearance shows that the call was taken
    // over before the preferences are checked.
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(s.t.owner.isLoaded<Infrm>());
    QTEST(s.t.owner.prefs.OwnCall, "call");
}

void TestStationId::enterStoresStationAndOpensLoggingWindow()
{
    TestStation s;
    s.open();
    s.retype("Text1", "k1abc/m");
    s.retype("Text8", "bellwood");
    s.get("Text9")->setText("ZR<&>");
    QTest::keyClick(s.get("Text1"), Qt::Key_Return);

    // The expected file is the starting file with only the edited values replaced, so the lines
    // not touched must come back byte for byte.
    QByteArray expected = prefsFile();
    expected.replace("\"N0CALL\"", "\"K1ABC/M\"").replace("\"Lanyon\"", "\"BELLWOOD\"");
    expected.replace("\"ZR\"\r\n\"Pat\"", "\"ZR<&>\"\r\n\"Pat\"");
    QCOMPARE(s.t.readStationFile("QSOpref.txt"), expected);
    QCOMPARE(s.xml(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                 "<OWN_CALL>K1ABC/M</OWN_CALL>\r\n"
                                 "<OWN_SPC>ZR</OWN_SPC>\r\n"
                                 "<OWN_UTC>5</OWN_UTC>\r\n"
                                 "<OWN_COUNTY>BELLWOOD</OWN_COUNTY>\r\n"
                                 "<OWN_COUNTRY>USA</OWN_COUNTRY>\r\n"
                                 "<OWN_LONGITUDE>79.39</OWN_LONGITUDE>\r\n"
                                 "<OWN_LATITUDE>35.56</OWN_LATITUDE>\r\n"
                                 "<OWN_CONTINENT>NA</OWN_CONTINENT>\r\n"
                                 "<OWN_ARRL_SECTION>ZR<&></OWN_ARRL_SECTION>\r\n"));
    // Nine values change, yet the file is written once: they are gathered first and saved
    // together.
    QCOMPARE(s.t.owner.sharedPrefs.fileWrites(), 1);

    QVERIFY(s.t.owner.isLoaded<Infrm>());
    QVERIFY(s.t.owner.window<Infrm>()->isVisible());
    QVERIFY(!s.t.owner.isLoaded<Outfrm>());
    // The setup window goes away only when the event loop gets to run, so its end has to be waited
    // for.
    QTRY_VERIFY(!s.t.owner.isLoaded<frmStationID>());
}

void TestStationId::enterInCountryBoxIsNotDone()
{
    TestStation s;
    s.open();
    QTest::keyClick(s.get("Text2"), Qt::Key_Return);
    // Return and the keypad's Enter are separate key codes in Qt, so both are tried.
    QTest::keyClick(s.get("Text2"), Qt::Key_Enter);
    // Lets an action queued by the keys run before the test checks that nothing happened;
    // otherwise a late "Done" would go unnoticed.
    QCoreApplication::processEvents();
    QVERIFY(!s.t.owner.isLoaded<Infrm>());
    QVERIFY(!s.t.owner.isLoaded<Outfrm>());
    QVERIFY(s.w->isVisible());
    QCOMPARE(s.t.readStationFile("QSOpref.txt"), prefsFile());
}

void TestStationId::outOfStateOpensOutfrm()
{
    TestStation s;
    s.open();
    clickOption(s.get<QRadioButton>("Option2"));
    // This time "Done" comes from the keypad's Enter in another box, so both keys and more than
    // one box are covered.
    QTest::keyClick(s.get("Text9"), Qt::Key_Enter);
    QVERIFY(s.t.owner.isLoaded<Outfrm>());
    QVERIFY(s.t.owner.window<Outfrm>()->isVisible());
    QVERIFY(!s.t.owner.isLoaded<Infrm>());
    const QByteArray file = s.t.readStationFile("QSOpref.txt");
    QCOMPARE(line(file, 20), QByteArray("1"));
    QCOMPARE(line(file, 21), QByteArray("0"));
}

void TestStationId::countryTypeAhead_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("continent");
    // Every key starts from an empty box; the last row that matches wins.
    QTest::newRow("c: last Canada row") << "c" << "Canada" << "anada" << "63.5" << "44.6" << "NA";
    // The "h" narrows the match: "c" alone fits Canada and Chile, and "ch" only Chile, whose row
    // then fills the other three boxes.
    QTest::newRow("ch: Chile") << "ch" << "Chile" << "ile" << "70.67" << "-33.45" << "SA";
    // The first "c" gives "Canada" with "anada" selected, the typed "A" replaces that and gives
    // "CAnada", and "N" gives "CANada" with "ada" selected. Typed letters keep their case, apart
    // from the first, which is raised.
    QTest::newRow("can typed out") << "cAN" << "CANada" << "ada" << "63.5" << "44.6" << "NA";
    // "c" has already filled in Canada's position. When "z" then matches no country, those numbers
    // stay; they are not reset.
    QTest::newRow("no country: typed as is") << "cz" << "Cz" << "" << "63.5" << "44.6" << "NA";
    QTest::newRow("lower case after start stays") << "qx" << "Qx" << "" << "0" << "0" << "";
    // After "chi" the box holds "Chile" with "le" selected, and Backspace deletes just that part.
    // The name must not be completed again at once, or it could never be shortened.
    QTest::newRow("backspace goes in") << "chi\b" << "Chi" << "" << "70.67" << "-33.45" << "SA";
}

void TestStationId::countryTypeAhead()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(QString, continent);
    TestStation s;
    s.open();
    for (const char* n : {"Text2", "Text3", "Text4", "Text7"})
        s.get(n)->clear();
    // A known starting value shows whether the type-ahead wrote to these boxes: with no match they
    // still hold 0.
    s.get("Text3")->setText("0");
    s.get("Text4")->setText("0");
    QLineEdit* box = s.get("Text2");
    for (QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, QString(c));
    }
    QCOMPARE(box->text(), text);
    QCOMPARE(box->selectedText(), selected);
    // The selected part has to be the tail that was filled in: for "Chile" with "ile" selected it
    // starts at 5 - 3 = 2. Without a selection there is no start to compare.
    if (!selected.isEmpty())
        QCOMPARE(box->selectionStart(), int(text.size() - selected.size()));
    QCOMPARE(s.get("Text3")->text(), longitude);
    QCOMPARE(s.get("Text4")->text(), latitude);
    QCOMPARE(s.get("Text7")->text(), continent);
}

void TestStationId::doneCoercesNumbers_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("fileLine");
    QTest::addColumn<QByteArray>("stored");
    // The slash gets through the key filter, but the whole text is no number, so "Done" puts 0 in
    // the box and in the file.
    QTest::newRow("utc 5/2") << "Text6" << "5/2" << "0" << 11 << QByteArray("0");
    QTest::newRow("utc -3.5") << "Text6" << "-3.5" << "-3.5" << 11 << QByteArray("-3.5");
    // Here the key filter acts first: the "x" never arrives, and what is left is a valid number.
    QTest::newRow("utc letters dropped") << "Text6" << "4x.5" << "4.5" << 11 << QByteArray("4.5");
    // An offset beyond a day either way is refused as a non-number is (the
    // box takes no letter, so 1e6 is typed out).
    QTest::newRow("utc 24") << "Text6" << "24" << "24" << 11 << QByteArray("24");
    // The limit itself is allowed, so 24 in the row before is kept, and half an hour more turns
    // into 0.
    QTest::newRow("utc 24.5") << "Text6" << "24.5" << "0" << 11 << QByteArray("0");
    QTest::newRow("utc -5.5") << "Text6" << "-5.5" << "-5.5" << 11 << QByteArray("-5.5");
    // These seven digits just fit the box, whose length limit is 7.
    QTest::newRow("utc 1e6") << "Text6" << "1000000" << "0" << 11 << QByteArray("0");
    QTest::newRow("longitude empty") << "Text3" << "" << "0" << 12 << QByteArray("0");
    QTest::newRow("longitude -79.31") << "Text3" << "-79.31" << "-79.31" << 12
                                      << QByteArray("-79.31");
    QTest::newRow("latitude 40 digits") << "Text4" << QString(40, u'9') << "0" << 13
                                        << QByteArray("0");
    QTest::newRow("latitude minus alone") << "Text4" << "-" << "0" << 13 << QByteArray("0");
}

void TestStationId::doneCoercesNumbers()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, fileLine);
    QFETCH(QByteArray, stored);
    TestStation s;
    s.open();
    // The converted name is kept in a variable because get() and retype() take a plain pointer,
    // which has to stay valid through both uses.
    const QByteArray name = box.toLatin1();
    s.retype(name.constData(), typed);
    QTest::keyClick(s.get("Text1"), Qt::Key_Return);
    QCOMPARE(line(s.t.readStationFile("QSOpref.txt"), fileLine), stored);
    // The box can still be read after "Done" because the event loop has not yet had its turn to
    // remove the window.
    QCOMPARE(s.get(name.constData())->text(), shown);
    // A value that is corrected to 0 is corrected silently, without a message box.
    QCOMPARE(s.setupMessages(), QStringList());
}

void TestStationId::quotesNeverReachABox()
{
    TestStation s;
    s.open();
    s.retype("Text1", "K1\"A'B");
    // Only the double quote is dropped, since it encloses the texts in the preferences file; the
    // apostrophe stays.
    QCOMPARE(s.get("Text1")->text(), QString("K1A'B"));

    // Pasted text does not arrive as single keys, so a filter on keys alone would let this quote
    // through.
    QApplication::clipboard()->setText("O\"Hara's");
    QLineEdit* county = s.get("Text8");
    county->clear();
    county->paste();
    QCOMPARE(county->text(), QString("OHara's"));

    // The country box handles its keys itself for the type-ahead, so it is tried on its own.
    QLineEdit* country = s.get("Text2");
    country->clear();
    QTest::keyClicks(country, "\"");
    QCOMPARE(country->text(), QString());
}

// An apostrophe is an ordinary character of the preferences file: a name
// such as O'Brien in the hidden boxes comes back from "Done" unchanged.
void TestStationId::apostrophesPassThroughUnchanged()
{
    QByteArray prefs = prefsFile();
    // Both names belong to hidden boxes, Text10 and Text12, so they pass from the file to a box
    // and back without being typed.
    prefs.replace("\"Pat\"", "\"Pat O'Brien\"").replace("\"Millbrook\"", "\"St. Mary's\"");
    TestStation s(prefs);
    s.open();
    QCOMPARE(s.get("Text10")->text(), QString("Pat O'Brien"));
    QTest::keyClick(s.get("Text1"), Qt::Key_Return);
    QCOMPARE(s.t.readStationFile("QSOpref.txt"), prefs);
}

// Some platforms give the Delete key the text DEL (127); it types nothing
// and the box deletes as usual, number boxes included.
void TestStationId::deleteKeyWorksInNumberBoxes()
{
    TestStation s;
    s.open();
    for (const char* name : {"Text6", "Text3", "Text1"}) {
        QLineEdit* box = s.get(name);
        box->setFocus();
        box->setText("123");
        // With the cursor in front, Delete has to remove the "1" and leave "23"; a DEL character
        // taken as text would show up as a different result.
        box->setCursorPosition(0);
        // keyClick() would work out the key's text itself; this call lets the test supply the DEL
        // character.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
        QCOMPARE(box->text(), QString("23"));
    }
}

void TestStationId::utcBoxCannotBeLeftEmpty()
{
    TestStation s;
    s.open();
    QVERIFY(QTest::qWaitForWindowActive(s.w, StateWaitMs));
    QLineEdit* utc = s.get("Text6");
    utc->setFocus();
    QTRY_VERIFY(utc->hasFocus());
    utc->clear();
    // Leaving the empty box gives one beep and brings the focus back. The return of the focus may
    // need the event loop, so it is waited for.
    QTest::keyClick(utc, Qt::Key_Tab);
    QCOMPARE(s.t.fake.beeper.count, 1);
    QTRY_VERIFY(utc->hasFocus());

    // A number lets the focus go.
    QTest::keyClicks(utc, "5.5");
    QTest::keyClick(utc, Qt::Key_Tab);
    QTRY_VERIFY(s.get("Text2")->hasFocus());
    // Still the one beep from before: leaving with a number in the box adds none.
    QCOMPARE(s.t.fake.beeper.count, 1);

    // "Done" through Enter in another box stores 0 for an empty offset.
    utc->clear();
    QTest::keyClick(s.get("Text5"), Qt::Key_Return);
    QCOMPARE(line(s.t.readStationFile("QSOpref.txt"), 11), QByteArray("0"));
}

void TestStationId::noClearsAndDisablesRover()
{
    // The file starts with the rover flag set, so the test can see it being cleared.
    TestStation s(prefsFile("0", "1"));
    s.open();
    auto* yes = s.get<QRadioButton>("Option1");
    auto* no = s.get<QRadioButton>("Option2");
    auto* roverYes = s.get<QRadioButton>("Option4");
    auto* roverNo = s.get<QRadioButton>("Option3");
    auto* frame = s.get<QGroupBox>("Frame3");
    QVERIFY(roverYes->isChecked());

    // Option2 does two things at once: it moves the rover choice to Option3 and disables the
    // frame, so a disabled frame never holds a rover choice of yes.
    clickOption(no);
    QVERIFY(no->isChecked());
    QVERIFY(roverNo->isChecked());
    QVERIFY(!roverYes->isChecked());
    QVERIFY(!frame->isEnabled() && !roverNo->isEnabled() && !roverYes->isEnabled());

    clickOption(yes);
    QVERIFY(frame->isEnabled() && roverNo->isEnabled() && roverYes->isEnabled());
    // Going back to Option1 enables the frame again but does not bring back the earlier rover
    // choice; it has to be made anew.
    QVERIFY(roverNo->isChecked());

    clickOption(roverYes);
    QTest::keyClick(s.get("Text1"), Qt::Key_Return);
    QCOMPARE(line(s.t.readStationFile("QSOpref.txt"), 21), QByteArray("1"));
}

void TestStationId::loadFaultIsReportedAndLoadGoesOn_data()
{
    QTest::addColumn<bool>("withPrefs");
    QTest::addColumn<bool>("withWave");
    QTest::addColumn<int>("faults");
    // Each missing file is reported by itself, so two missing files give two messages.
    QTest::newRow("no wave2.txt") << true << false << 1;
    QTest::newRow("no QSOpref.txt") << false << true << 1;
    QTest::newRow("neither") << false << false << 2;
}

void TestStationId::loadFaultIsReportedAndLoadGoesOn()
{
    QFETCH(bool, withPrefs);
    QFETCH(bool, withWave);
    QFETCH(int, faults);
    TestStation s(withPrefs ? prefsFile() : QByteArray(), withWave);
    s.open();
    // QStringList(faults, text) is a list of that many copies, which checks the number of messages
    // and their text together.
    QCOMPARE(s.setupMessages(), QStringList(faults, "Error opening file"));
    QCOMPARE(s.t.fake.dialogs.titles(), QStringList(faults, "Error opeining file"));

    // The later steps still ran: the prefix table is loaded and the boxes are filled.
    QCOMPARE(s.t.owner.prefixes.PrefixCount, 4);
    // Without a preferences file the call box stays empty, yet Option1 is still chosen, so the
    // option group is never left without a choice.
    QCOMPARE(s.get("Text1")->text(), withPrefs ? QString("N0CALL") : QString());
    QVERIFY(s.get<QRadioButton>("Option1")->isChecked());

    // "Done" writes back what was loaded, not empty boxes.
    QTest::keyClick(s.get("Text1"), Qt::Key_Return);
    // Without QSOpref.txt there is no earlier content to compare with, so only the rows that had
    // one are checked.
    if (withPrefs)
        QCOMPARE(s.t.readStationFile("QSOpref.txt"), prefsFile());
}

void TestStationId::keyersFilledFromTheirFiles()
{
    TestStation s;
    // A CW keyer file with an empty F9 message and the WinKey interface.
    s.t.writeStationFile("cw.txt", "\"CQ ZR\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
                                   "\"\"\r\n\"\"\r\n\"\"\r\n\"0\"\r\n\"22\"\r\n\"\"\r\n\"\"\r\n"
                                   "\"0\"\r\n5\r\n\"&H378\"\r\n1\r\n\"0\"\r\n");
    // The file above replaces the one the constructor copied, and it has to be there by now,
    // because opening the setup window fills the keyer windows.
    s.open();
    QVERIFY(s.t.owner.isLoaded<PhoneFrm>());
    QVERIFY(!s.t.owner.window<PhoneFrm>()->isVisible());
    auto phone = [&](const char* n) {
        return s.t.owner.window<PhoneFrm>()->findChild<QLineEdit*>(QString::fromLatin1(n))->text();
    };
    QCOMPARE(phone("Text1"), QString("f1.wav"));
    QCOMPARE(phone("Text9"), QString("f9.wav"));
    QCOMPARE(phone("Text10"), QString("2"));
    QCOMPARE(phone("txtPHLoop"), QString("3"));
    QCOMPARE(phone("Text11"), QString("&H378"));
    QVERIFY(s.t.owner.window<PhoneFrm>()->findChild<QRadioButton*>("Option2")->isChecked());
    // The "3" shown in txtPHLoop counts seconds, and the timer works in milliseconds.
    QCOMPARE(s.t.owner.window<PhoneFrm>()->tmrRepeat->interval(), 3000);

    QVERIFY(s.t.owner.isLoaded<CWFrm>());
    QVERIFY(!s.t.owner.window<CWFrm>()->isVisible());
    auto cw = [&](const char* n) {
        return s.t.owner.window<CWFrm>()->findChild<QLineEdit*>(QString::fromLatin1(n))->text();
    };
    QCOMPARE(cw("Text1"), QString("CQ ZR"));
    QCOMPARE(cw("Text9"), QString("VVV DE "));
    QCOMPARE(cw("Text11"), QString("22"));
    QCOMPARE(s.t.owner.keying.CwInterface, 5);
    QVERIFY(s.t.owner.window<CWFrm>()->findChild<QRadioButton*>("Option5")->isChecked());
    QVERIFY(s.t.owner.isLoaded<frmWinKey>());
}

void TestStationId::doneWithASharedFileOfOtherPrograms_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");   // empty: not usable, left as it is
    QTest::addColumn<int>("reads");   // the file read whole, from the start-up to the logging window
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
    QByteArray large = decl;
    const QByteArray line = "<OTHER_PROGRAM_SETTING>a value that another program keeps</OTHER_PROGRAM_SETTING>\r\n";
    // Whole lines are added, so the last one can carry the text past 30,000,000 bytes; the room
    // for one more line spares a reallocation of the large buffer.
    large.reserve(30'000'000 + line.size());
    while (large.size() < 30'000'000)
        large += line;
    // The values are those of prefsFile(), as the test changes nothing before "Done". The order of
    // the keys counts, since the saved file is compared byte for byte.
    const QByteArray keys = "<OWN_CALL>N0CALL</OWN_CALL>\r\n<OWN_SPC>ZR</OWN_SPC>\r\n<OWN_UTC>5</OWN_UTC>\r\n"
                            "<OWN_COUNTY>Lanyon</OWN_COUNTY>\r\n<OWN_COUNTRY>USA</OWN_COUNTRY>\r\n"
                            "<OWN_LONGITUDE>79.39</OWN_LONGITUDE>\r\n<OWN_LATITUDE>35.56</OWN_LATITUDE>\r\n"
                            "<OWN_CONTINENT>NA</OWN_CONTINENT>\r\n<OWN_ARRL_SECTION>ZR</OWN_ARRL_SECTION>\r\n";
    QTest::newRow("elements of another program")
        << decl + "<OTHER>x</OTHER>\r\n" << decl + "<OTHER>x</OTHER>\r\n" + keys << 1;
    // No read at all is expected: the file has to be refused before its content is brought into
    // memory.
    QTest::newRow("30 MB, damaged or foreign") << large << QByteArray() << 0;
    // The control characters can only be found by reading, so this file is read once and then
    // refused.
    QTest::newRow("not text") << decl + "<OTHER>x\x01\x02</OTHER>\r\n" << QByteArray() << 1;
    // The keys go in before the closing tag of the root element; after it they would stand outside
    // the root.
    QTest::newRow("XML of another layout")
        << decl + "<settings>\r\n  <call>K1ABC</call>\r\n</settings>\r\n"
        << decl + "<settings>\r\n  <call>K1ABC</call>\r\n" + keys + "</settings>\r\n" << 1;
}

// "Done" with a shared preferences file of other programs: one they keep
// their lines in gets the station's keys after them (inside a root element
// when it has one), written once; one the program cannot read safely (far
// too large, not text) is reported once, left as it is, and the logging
// window opens all the same.
void TestStationId::doneWithASharedFileOfOtherPrograms()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QFETCH(int, reads);
    const bool usable = !saved.isEmpty();
    TestStation s;
    {
        // The inner block closes the file, and with that flushes it, before it is loaded below.
        QFile f(s.xmlPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(file), file.size());
    }
    s.t.owner.sharedPrefs.LoadSharedPreferences(s.xmlPath());   // as the start-up loads it
    s.open();
    QTest::keyClick(s.get("Text1"), Qt::Key_Return);

    QVERIFY(s.t.owner.window<Infrm>()->isVisible());
    QTRY_VERIFY(!s.t.owner.isLoaded<frmStationID>());
    QCOMPARE(s.t.readStationFile("QSOpref.txt"), prefsFile());
    // The count covers "Done" as well, so a usable file is not read a second time for saving; its
    // text is kept from the load.
    QCOMPARE(s.t.owner.sharedPrefs.fileReads(), reads);
    QCOMPARE(s.t.owner.sharedPrefs.fileWrites(), usable ? 1 : 0);
    const QStringList errors = s.t.fake.dialogs.titles().filter("Shared Preferences Error");
    if (usable) {
        QVERIFY(errors.isEmpty());
        // Compared as a whole, so the lines of the other program have to survive unchanged,
        // indentation included.
        QCOMPARE(s.xml(), saved);
    } else {
        // When loaded; "Done", which could not write the station's keys,
        // does not tell it again.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(s.xml(), file);
    }
}

QTEST_MAIN(TestStationId)
#include "tst_stationid.moc"
