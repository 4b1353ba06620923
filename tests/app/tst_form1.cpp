// The hidden dispatcher: its design, and every call reaching the running
// logging window of the station's variant.

#include "app/Form1.h"
#include "logging/LoggingWindow.h"
#include "logstore/Preferences.h"
#include "tests/support/TestOwner.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace zr;

namespace {

// A station of the given IsOutOfState with its logging window shown.
struct TestStation {
    TestOwner t;
    LoggingWindow* w = nullptr;

    // The preferences, the empty log.txt and the queued answer all have to be in place before the
    // window is asked for, because they decide which variant is built and what it finds as it
    // loads.
    explicit TestStation(int isOutOfState)
    {
        t.copyData({"county2.txt"});
        t.makeUserFolders();
        Preferences& p = t.owner.prefs;
        p.OwnCall = "K0ZZ";
        p.CurrentMode = "CW";
        p.CurrentBand = "40";
        p.FormSizePercent = 100;
        p.PartyState = "ZR";
        p.IsOutOfState = isOutOfState;
        p.RigType = "None";
        t.writeStationFile("log.txt", QByteArray());
        t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
        t.owner.spotListChosen = [] { return false; };
        t.owner.spotConnectionType = [] { return QStringLiteral("Telnet"); };
        // The cast gives both branches of the conditional one type; Outfrm* and Infrm* have no
        // common type of their own, while Infrm* converts to the base pointer.
        w = isOutOfState != 0 ? static_cast<LoggingWindow*>(t.owner.window<Outfrm>()) : t.owner.window<Infrm>();
        // A fixed 1024 by 768 area keeps the window's layout independent of the screen of the
        // machine that runs the tests.
        w->screenArea = [] { return QRect(0, 0, 1024, 768); };
        w->workArea = w->screenArea;
        w->show();
    }
};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void design();
    void forwardsToTheRunningWindow_data();
    void forwardsToTheRunningWindow();
    void savePrefWritesThePreferences_data();
    void savePrefWritesThePreferences();
};

void TestForm1::design()
{
    TestOwner t;
    Form1* f = t.owner.window<Form1>();
    QCOMPARE(f->objectName(), QString("Form1"));
    QCOMPARE(f->windowTitle(), QString("Form1"));
    QCOMPARE(f->size(), QSize(286, 83));
    QVERIFY(f->findChild<QLineEdit*>("txtCall"));
    QVERIFY(f->findChild<QLineEdit*>("txtDX"));
    QCOMPARE(f->findChild<QLabel*>("lblDX"), f->lblDX());
    QVERIFY(f->lblDX()->isHidden());
    QVERIFY(!f->bandMapFlag());
    // Asking the owner for the window builds it but must not show it.
    QVERIFY(!f->isVisible());
}

void TestForm1::forwardsToTheRunningWindow_data()
{
    QTest::addColumn<int>("isOutOfState");
    QTest::newRow("in-state") << 0;
    QTest::newRow("out-of-state") << 1;
    QTest::newRow("any value but 0 is out of state") << 2;
}

// The steps build on one another: the band map has to be chosen before a spot can show in it, and
// the spot has to be there before it can age out.
void TestForm1::forwardsToTheRunningWindow()
{
    QFETCH(int, isOutOfState);
    TestStation s(isOutOfState);
    Form1* f = s.t.owner.window<Form1>();

    f->PacketResize();   // band map chosen
    QVERIFY(s.w->label("lblDX")->isVisible());
    QVERIFY(f->bandMapFlag());

    QString call = "ZR1ABC", khz = "7025", record = "de K1AB:";
    f->BandMapSpots(call, khz, record);
    // The row may arrive only once events have run, hence the retrying compare.
    QTRY_COMPARE(s.w->findChild<QTreeWidget*>("txtDX")->topLevelItemCount(), 1);
    QVERIFY(s.w->label("lblDXSpot_49")->isVisible());
    // The arguments are named variables that the call could change through a reference; the
    // caller's text must come out as it went in.
    QCOMPARE(call, QString("ZR1ABC"));

    // The spot ages out of the band map at the next redraw.
    s.t.fake.clock.utc = s.t.fake.clock.utc.addSecs(3600);
    f->DisplayBandMapLabels();
    QVERIFY(!s.w->label("lblDXSpot_49")->isVisible());

    // 14.2 lies in the 20 metre band, so the band leaves the "40" set at the start, and the
    // frequency text gets three decimals: "14.200".
    float mhz = 14.2f;
    f->BandFreqConversion(mhz);
    QCOMPARE(s.t.owner.prefs.CurrentBand, QString("20"));
    QCOMPARE(s.w->label("Label24")->text(), QString("20"));
    QCOMPARE(s.t.owner.RigFrequencyText, QString("14.200"));

    QString mode = "PH";
    f->ModeSelection(mode);
    QCOMPARE(s.w->label("Label30")->text(), QString("PH"));

    // The other variant is never loaded.
    QCOMPARE(s.t.owner.isLoaded<Infrm>(), isOutOfState == 0);
    QCOMPARE(s.t.owner.isLoaded<Outfrm>(), isOutOfState != 0);
    QVERIFY(!f->isVisible());
}

void TestForm1::savePrefWritesThePreferences_data()
{
    QTest::addColumn<int>("isOutOfState");
    QTest::newRow("in-state") << 0;
    QTest::newRow("out-of-state") << 1;
}

void TestForm1::savePrefWritesThePreferences()
{
    QFETCH(int, isOutOfState);
    TestOwner t;
    t.owner.prefs.OwnCall = "K0ZZ";
    t.owner.prefs.CurrentBand = "15";
    t.owner.prefs.IsOutOfState = isOutOfState;
    // No logging window exists here, and saving must not load one.
    t.owner.window<Form1>()->SavePref();
    const QStringList lines = QString::fromLatin1(t.readStationFile("QSOpref.txt")).split("\r\n");
    // Indexes count from 0, so value(9) is the tenth line; a file that is too short gives an empty
    // string and a failed compare, not a crash.
    QCOMPARE(lines.value(0), QString("\"K0ZZ\""));
    QCOMPARE(lines.value(9), QString("\"15\""));
    QVERIFY(!t.owner.isLoaded<Infrm>());
    QVERIFY(!t.owner.isLoaded<Outfrm>());
}

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
