// Spots handed to the running logging window through the dispatcher: the
// spot store, the spot list, the band map and the mouse on them, the spot
// area's layout, and the band and mode the rig reports.

#include "app/Form1.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "logstore/Preferences.h"
#include "logstore/RefTables.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace zr;

namespace {

// Each station window gets this as both its screen and its work area, so the layout figures
// checked below do not depend on the display of the machine that runs the tests.
const QRect kScreen(0, 0, 1024, 768);

// A spot record with its pieces at their columns (counted from 1): the
// spotter at 1, the comment at 35, the prefix at 62, the time at 68 and the
// sender at 73.
QString recordOf(const QString& spotter, const QString& comment, const QString& prefix,
                 const QString& time, const QString& from)
{
    // The widths give the columns: 34 characters put the comment at 35, 25 more and two blanks put
    // the prefix at 62, five and a blank put the time at 68, and a four-digit time and a blank put
    // the sender at 73. leftJustified pads but does not cut, so a longer piece shifts everything
    // after it.
    QString r = spotter.leftJustified(34, u' ');
    r += comment.leftJustified(25, u' ');
    r += QStringLiteral("  ") + prefix.leftJustified(5, u' ') + u' ' + time + u' ' + from;
    return r;
}

// A station whose logging window is loaded and shown, with a small prefix
// table, a fake rig and fake spotting windows.
struct TestStation {
    TestOwner t;
    // Points at the window that t.owner hands out; the helpers below look up their controls in it
    // by object name.
    LoggingWindow* w = nullptr;
    QList<float> tuned;          // frequencies the rig was asked for
    // True asks for the spot list, false for the band map. The callbacks set in the constructor
    // read this and connection at the moment they are called, so a change reaches the program only
    // when it next asks.
    bool listChosen = true;      // the spotting setup's choice
    QString connection = QStringLiteral("None");
    int packetSpotShown = 0;
    int spectrumShown = 0;
    // Counts log loads made through the figures from the end of the constructor on; tests that
    // need a clean count set it back to 0.
    int reloads = 0;

    // The steps depend on each other: the log file, the queued answer and the callbacks must be in
    // place before the window is asked for, and the screen areas before it is shown. The callbacks
    // capture this, so a station must stay where it was built and not be copied or moved.
    explicit TestStation(bool inState = true)
    {
        t.makeLoggingStation(inState);
        t.owner.prefs.UtcOffsetHours = 5;   // the fake clock's local time is UTC - 5 h
        // Only K and VE are known here, so a call such as ZR1ABC has no country, which the list
        // column test relies on.
        readPrefixTable("\"K\",\"USA\",\"NA\",91.87,37.6,5,8,5\r\n"
                        "\"VE\",\"Canada\",\"NA\",78.75,44.35,5,9,5\r\n",
                        t.owner.prefixes);
        t.writeStationFile("log.txt", QByteArray());
        t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
        // Records the frequency and leaves the caller's variable as it was.
        t.owner.rigChangeFrequency = [this](float& mhz) { tuned << mhz; };
        t.owner.spotListChosen = [this] { return listChosen; };
        t.owner.spotConnectionType = [this] { return connection; };
        t.owner.showPacketSpot = [this] { ++packetSpotShown; };
        t.owner.showSpectrumMap = [this] { ++spectrumShown; };
        // The in-state and out-of-state windows are separate classes; the tests reach either one
        // through the common LoggingWindow interface.
        w = inState ? static_cast<LoggingWindow*>(t.owner.window<Infrm>()) : t.owner.window<Outfrm>();
        w->screenArea = [] { return kScreen; };
        w->workArea = [] { return kScreen; };
        w->show();
        // The original function is copied before it is replaced, because the wrapper calls it;
        // reading figures().loadLog inside the wrapper would make it call itself.
        const auto load = w->figures().loadLog;
        w->figures().loadLog = [this, load] {
            ++reloads;
            return load();
        };
    }

    // The call and frequency are text, the frequency in kHz. The spot is in the store when this
    // returns, but the list and band map wait for the display turn, so a test that looks at the
    // window calls waitShown first.
    void spot(QString call, QString khz, QString record = QString())
    {
        t.owner.window<Form1>()->BandMapSpots(call, khz, record);
    }
    // The list and the band map show the spots handed so far once the
    // window's display turn has come: the newest stored spot tops the list.
    void waitShown()
    {
        // Slot 49 holds the newest spot. Only the call is compared, so the wait proves something
        // new only if the latest call differs from the one already at the top of the list.
        QTRY_VERIFY(spotList()->topLevelItemCount() > 0
                    && spotList()->topLevelItem(0)->text(0) == t.owner.spots.SpotCalls[49]);
    }
    // The spotting setup closes with Done.
    void done(const char* conn, bool list)
    {
        // Both choices are set before PacketResize, which lays out the spot area from the answers
        // the callbacks give.
        connection = QString::fromLatin1(conn);
        listChosen = list;
        t.owner.window<Form1>()->PacketResize();
    }
    // Moving the clock redraws nothing by itself; labels show their new age at the next redraw.
    void advance(int seconds) { t.fake.clock.utc = t.fake.clock.utc.addSecs(seconds); }

    // The figures in this list are read as call, MHz, country, an empty column, spotter with
    // comment, prefix, time and sender.
    QTreeWidget* spotList() const { return w->findChild<QTreeWidget*>("txtDX"); }
    QLabel* bandMap() const { return w->label("lblDX"); }
    QLabel* spotLabel(int i) const { return w->label(QStringLiteral("lblDXSpot_%1").arg(i)); }
    QLineEdit* callBox() const { return w->findChild<QLineEdit*>("txtCall"); }
    QStringList scale() const
    {
        QStringList out;
        for (int j = 0; j < 5; ++j)
            out << w->label(QStringLiteral("lblFreqSpot_%1").arg(j))->text();
        return out;
    }
    // Slot and text of every spot label shown, newest slot first.
    QStringList shownLabels() const
    {
        QStringList out;
        // isHidden tells whether the label itself was hidden, whatever the state of its parents.
        // Going down from 49 gives the newest spot first, for example "49:VE3" before "48:K1".
        for (int i = 49; i >= 0; --i)
            if (!spotLabel(i)->isHidden())
                out << QStringLiteral("%1:%2").arg(i).arg(spotLabel(i)->text());
        return out;
    }
    // The row must exist, since topLevelItem gives a null pointer for any other index.
    QStringList rowTexts(int row) const
    {
        QStringList out;
        const QTreeWidgetItem* item = spotList()->topLevelItem(row);
        for (int c = 0; c < spotList()->columnCount(); ++c)
            out << item->text(c);
        return out;
    }
    bool flag() { return t.owner.window<Form1>()->bandMapFlag(); }
    // Refers to the live geometry record, which a new layout changes; a test that needs the old
    // figures takes a copy before the switch. The name must be one of the form's controls.
    const ControlGeometry& geom(const char* name) const
    {
        return *w->formGeometry().find(QLatin1String(name));
    }
    // Counted from 0, entry 8 is the mode and entry 9 the band, each in quotes. Tests read them
    // with value(), which gives an empty string while the file is too short.
    QStringList prefLines() const
    {
        return QString::fromLatin1(t.readStationFile("QSOpref.txt")).split("\r\n");
    }
    QAction* item(const char* name) const { return w->findChild<QAction*>(QLatin1String(name)); }
};

// Top and height of every control that is not a line, and the ends of every
// line, in twips.
QList<double> verticals(const FormGeometry& g)
{
    // Each control adds exactly two numbers in the order of g.controls, so entries 2k and 2k+1
    // belong to control k. The removal test depends on this to name the control that is off.
    QList<double> out;
    for (const ControlGeometry& c : g.controls) {
        if (c.kind == ControlKind::Line)
            out << c.y1 << c.y2;
        else
            out << c.top << c.height;
    }
    return out;
}

} // namespace

// Each test builds its own TestStation, chooses the list or the band map with done, hands over
// spots, waits for the display turn and then compares store, list and labels. Because a station is
// fresh for each test and data row, no spots or preferences carry over. The functions ending in
// _data supply the rows that Qt Test feeds one by one to the test of the same name. The last test
// takes another way in: it reports a rig frequency and mode and checks band, menu, labels and
// saved preferences.
class TestLoggingWindowSpots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so text formatted with the default locale does not vary
    // with the settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void spotsFillStoreListAndBandMap_data();
    void spotsFillStoreListAndBandMap();
    void listColumnsFromTheRecord();
    void listKeepsTwoHundredRows();
    void aBurstIsShownOnce();
    void labelsAgeAndPlace();
    void layoutSwitches_data();
    void layoutSwitches();
    void firstLayoutAndRemoval();
    void bandMapFollowsBandChange();
    void rightClickTunesAndTabsOn();
    void leftClickRemovesTheSpot();
    void hoverShowsTheTooltip();
    void listClickTunesOnlyWithRig();
    void doubleClicksOpenTheSpectrumMap();
    void clickAfterSpectrumMapCloses();
    void redrawnOnActivationAndOnTheSpectrumMap();
    void rigBandAndMode_data();
    void rigBandAndMode();
};

void TestLoggingWindowSpots::spotsFillStoreListAndBandMap_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QStringList>("spots");      // "call kHz", oldest first
    // Listed from the oldest slot to slot 49, the reverse of the rows and labels columns.
    QTest::addColumn<QStringList>("newest");      // "slot:call:MHz" of the newest slots
    QTest::addColumn<QStringList>("rows");       // "call MHz" of the list, top first
    QTest::addColumn<QStringList>("scale");
    QTest::addColumn<QStringList>("labels");     // "slot:text" of the shown spot labels
    struct Case {
        const char* name;
        bool in;
        const char* band;
        QStringList spots, newest, rows, scale, labels;
    };
    // With two or more spots on the band the scale runs from 1 kHz below the lowest to 1 kHz above
    // the highest: 14.011 and 14.029 give 14.010 to 14.030 in steps of 0.005. With one spot or
    // none it covers the whole band, 14.000 to 14.350, whose quarter points 14.0875 and 14.2625
    // show as 14.088 and 14.262. A repeated call, matched without regard to case, sets the older
    // spot's frequency to 0 but keeps its call in the store and its row in the list.
    const Case cases[] = {
        {"14025 kHz on 20 m", true, "20", {"ZR1ABC 14025.0"},
         {"49:ZR1ABC:14.025"}, {"ZR1ABC 14.025"},
         {"14.000", "14.088", "14.175", "14.262", "14.350"}, {"49:ZR1"}},
        {"two spots zoom the scale", false, "20", {"K1AB 14011", "VE3XY 14029"},
         {"48:K1AB:14.011", "49:VE3XY:14.029"}, {"VE3XY 14.029", "K1AB 14.011"},
         {"14.010", "14.015", "14.020", "14.025", "14.030"}, {"49:VE3", "48:K1"}},
        {"spots 10 kHz apart", true, "20", {"K1AB 14020", "W2CD 14030"},
         {"48:K1AB:14.02", "49:W2CD:14.03"}, {"W2CD 14.03", "K1AB 14.02"},
         {"14.019", "14.022", "14.025", "14.028", "14.031"}, {"49:W2", "48:K1"}},
        {"same call again removes the older spot", true, "20",
         {"K1AB 14020", "W2CD 14030", "k1ab 14040"},
         {"47:K1AB:0", "48:W2CD:14.03", "49:k1ab:14.04"},
         {"k1ab 14.04", "W2CD 14.03", "K1AB 14.02"},
         {"14.029", "14.032", "14.035", "14.038", "14.041"}, {"49:k1", "48:W2"}},
        {"other bands listed, not drawn", false, "40", {"K1AB 14020", "W2CD 7003"},
         {"48:K1AB:14.02", "49:W2CD:7.003"}, {"W2CD 7.003", "K1AB 14.02"},
         {"7.000", "7.075", "7.150", "7.225", "7.300"}, {"49:W2"}},
        {"a band edge is not on the map", true, "20", {"K1AB 14000", "W2CD 14001"},
         {"48:K1AB:14", "49:W2CD:14.001"}, {"W2CD 14.001", "K1AB 14"},
         {"14.000", "14.088", "14.175", "14.262", "14.350"}, {"49:W2"}},
        {"902 has no scale", true, "902", {"K1AB 903000", "W2CD 910000"},
         {"48:K1AB:903", "49:W2CD:910"}, {"W2CD 910", "K1AB 903"},
         {".000", ".000", ".000", ".000", ".000"}, {}},
        {"frequency that is no number is ignored", false, "20",
         {"K1AB 14025", "W2CD 14O25", "W3EF ", "W4GH 14025kHz"},
         {"49:K1AB:14.025"}, {"K1AB 14.025"},
         {"14.000", "14.088", "14.175", "14.262", "14.350"}, {"49:K1"}},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.in << QString(c.band) << c.spots << c.newest << c.rows
                              << c.scale << c.labels;
}

// The band is set before the layout is chosen, and the spots come last, so scale and labels are
// worked out for the band of the data row.
void TestLoggingWindowSpots::spotsFillStoreListAndBandMap()
{
    QFETCH(bool, inState);
    QFETCH(QString, band);
    QFETCH(QStringList, spots);
    QFETCH(QStringList, newest);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, scale);
    QFETCH(QStringList, labels);

    TestStation s(inState);
    s.t.owner.prefs.CurrentBand = band;
    s.done("Telnet", false);   // band map
    // Everything after the first blank is the frequency, so "W3EF " hands over an empty one and
    // "W4GH 14025kHz" one with trailing letters.
    for (const QString& spot : spots)
        s.spot(spot.section(' ', 0, 0), spot.section(' ', 1));
    s.waitShown();

    const SpotStore& store = s.t.owner.spots;
    QStringList gotSlots;
    // With two expected entries this reads slots 48 and 49. Seven significant digits hide the
    // rounding of the stored float, so 14.025 prints as 14.025.
    for (int i = 50 - int(newest.size()); i < 50; ++i)
        gotSlots << QStringLiteral("%1:%2:%3").arg(i).arg(store.SpotCalls[i]).arg(double(store.SpotFreqs[i]), 0, 'g', 7);
    QCOMPARE(gotSlots, newest);
    // A frequency of 0 marks an empty slot. The check also proves that refused spots took no slot:
    // in the row with three bad frequencies slot 48 must still be 0.
    QCOMPARE(store.SpotFreqs[49 - int(newest.size())], 0.0f);   // nothing older

    QStringList gotRows;
    for (int r = 0; r < s.spotList()->topLevelItemCount(); ++r)
        gotRows << s.rowTexts(r).mid(0, 2).join(' ');
    QCOMPARE(gotRows, rows);
    QCOMPARE(s.scale(), scale);
    QCOMPARE(s.shownLabels(), labels);
}

void TestLoggingWindowSpots::listColumnsFromTheRecord()
{
    TestStation s;
    // The comment and prefix start with blanks on purpose: the list must show both trimmed, with
    // the spotter and comment joined by two blanks. The text from the carriage return on must not
    // reach the sender column.
    const QString record = recordOf("de W3LPL:", "  CQ ZR QSO Party", " ZR", "1234", "K1AB");
    s.spot("K1XYZ", "14025.0", record + "\rDX de N1XX: trailing text");
    s.spot("VE3XY", "7003", "short");
    s.spot("ZR1ABC", "21050", QString());
    s.waitShown();
    QCOMPARE(s.spotList()->columnCount(), 8);
    QCOMPARE(s.rowTexts(2), QStringList({"K1XYZ", "14.025", "USA", "", "de W3LPL:  CQ ZR QSO Party",
                                         "ZR", "1234", "K1AB"}));
    // A record that ends early leaves the later columns empty, while the two joining blanks
    // remain, so "short" shows as "short  " and no record at all as two blanks.
    QCOMPARE(s.rowTexts(1), QStringList({"VE3XY", "7.003", "Canada", "", "short  ", "", "", ""}));
    QCOMPARE(s.rowTexts(0), QStringList({"ZR1ABC", "21.05", "", "", "  ", "", "", ""}));
    // Only the horizontal part of the alignment is compared, so a vertical flag beside it does not
    // matter.
    QCOMPARE(s.spotList()->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask,
             int(Qt::AlignRight));
}

void TestLoggingWindowSpots::listKeepsTwoHundredRows()
{
    TestStation s;
    for (int i = 1; i <= 201; ++i) {
        // The remainder keeps the frequencies between 14000 and 14299 kHz, inside the 20 m band,
        // and each call is different so that no spot replaces another.
        s.spot(QStringLiteral("K%1A").arg(i), QString::number(14000 + i % 300));
        // Showing 150 rows first makes the limit work on a list that is already filled: the 51
        // later spots bring it to 201, and the oldest row, K1A, has to go.
        if (i == 150)
            s.waitShown();
    }
    s.waitShown();
    QCOMPARE(s.spotList()->topLevelItemCount(), 200);
    QCOMPARE(s.spotList()->topLevelItem(0)->text(0), QString("K201A"));
    QCOMPARE(s.spotList()->topLevelItem(199)->text(0), QString("K2A"));
    // The store keeps the newest fifty.
    QCOMPARE(s.t.owner.spots.SpotCalls[0], QString("K152A"));
}

void TestLoggingWindowSpots::aBurstIsShownOnce()
{
    // Spots handed over with no turn of the event loop between them are
    // stored at once and shown together at the display turn: one insertion
    // into the list, one redraw of the spectrum map.
    TestStation s;
    int spectrumRedraws = 0;
    s.t.owner.spectrumMapVisible = [] { return true; };
    s.t.owner.spectrumMapLabelDisplay = [&] { ++spectrumRedraws; };
    s.done("Telnet", true);
    // Watches the list's model, so it counts insertions and not rows; adding the rows one at a
    // time would give a count far above 1.
    QSignalSpy inserted(s.spotList()->model(), &QAbstractItemModel::rowsInserted);
    for (int i = 1; i <= 250; ++i)
        s.spot(QStringLiteral("K%1A").arg(i), QString::number(14000 + i % 300));
    // No event has been processed yet, so the store must already hold the last spot while the list
    // is still empty.
    QCOMPARE(s.t.owner.spots.SpotCalls[49], QString("K250A"));
    QCOMPARE(s.spotList()->topLevelItemCount(), 0);
    s.waitShown();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(spectrumRedraws, 1);
    // Of the 250 spots the newest 200 remain, K250A at 14.250 down to K51A at 14.051.
    QCOMPARE(s.spotList()->topLevelItemCount(), 200);
    QCOMPARE(s.rowTexts(0).mid(0, 2), QStringList({"K250A", "14.25"}));
    QCOMPARE(s.rowTexts(199).mid(0, 2), QStringList({"K51A", "14.051"}));
}

void TestLoggingWindowSpots::labelsAgeAndPlace()
{
    TestStation s;
    s.done("TNC", false);
    s.spot("K1AB", "14011");   // the oldest spot
    s.waitShown();
    // The clock moves between the spots, so when the third arrives the first is 2400 s old and the
    // second 1200 s.
    s.advance(1200);
    s.spot("W2CD", "14020");
    s.waitShown();
    s.advance(1200);
    s.spot("N3EF", "14029");   // the newest
    s.waitShown();

    const QLabel* map = s.bandMap();
    const ControlGeometry& axis = s.geom("LineDX");
    // Worked out from the form geometry in its own units, so the comparison with the axis ends is
    // free of pixel rounding.
    auto centre = [&](int slot) {
        const ControlGeometry& g = *s.w->formGeometry().find(QStringLiteral("lblDXSpot_%1").arg(slot));
        return g.left + g.width / 2;
    };
    // Centred on their frequencies: the scale runs 14.010 to 14.030.
    QVERIFY(qAbs(centre(47) - (axis.x1 + 0.05 * (axis.x2 - axis.x1))) < 1);
    QVERIFY(qAbs(centre(48) - (axis.x1 + 0.5 * (axis.x2 - axis.x1))) < 1);
    QVERIFY(qAbs(centre(49) - (axis.x1 + 0.95 * (axis.x2 - axis.x1))) < 1);
    for (int slot : {47, 48, 49}) {
        QVERIFY(map->geometry().contains(s.spotLabel(slot)->geometry()));
        QVERIFY(s.spotLabel(slot)->geometry().bottom() < s.w->findChild<QWidget*>("LineDX")->geometry().center().y());
    }
    // The clock starts at 14:00:00 in the tooltip's time, and this spot came 2400 s later.
    QCOMPARE(s.spotLabel(49)->toolTip(), QString("N3EF  14.029  14:40:00"));

    auto colour = [&](int slot) { return s.spotLabel(slot)->palette().color(QPalette::WindowText); };
    const QColor yellow(255, 255, 128), white(Qt::white), silver(192, 192, 192);
    struct Step { int advance; QStringList shown; QList<QColor> colours; };
    // Ages of slots 49, 48 and 47 start at 0, 1200 and 2400 s.
    const Step steps[] = {
        {0, {"49:N3", "48:W2", "47:K1"}, {yellow, white, silver}},
        {599, {"49:N3", "48:W2", "47:K1"}, {yellow, white, silver}},
        {1, {"49:N3", "48:W2", "47:K1"}, {white, silver, silver}},
        {599, {"49:N3", "48:W2", "47:K1"}, {white, silver, silver}},
        {1, {"49:N3", "48:W2"}, {white, silver}},   // the oldest is an hour old
        {1199, {"49:N3", "48:W2"}, {silver, silver}},
        {1, {"49:N3"}, {silver}},
        {1199, {"49:N3"}, {silver}},
        {1, {}, {}},
    };
    for (const Step& st : steps) {
        s.advance(st.advance);
        // The redraw is asked for directly, because advancing the fake clock starts none.
        s.t.owner.window<Form1>()->DisplayBandMapLabels();
        QCOMPARE(s.shownLabels(), st.shown);
        for (int k = 0; k < int(st.colours.size()); ++k)
            QCOMPARE(colour(49 - k), st.colours[k]);
    }
}

void TestLoggingWindowSpots::layoutSwitches_data()
{
    QTest::addColumn<QStringList>("dones");   // "connection|list or map", in order
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<bool>("mapShown");
    QTest::addColumn<bool>("flag");
    // The value expected from bandMapFlag: true only in the rows that end with the band map shown.
    QTest::addColumn<bool>("spotLabelsShown");
    QTest::newRow("none stays none") << QStringList{"None|map"} << false << false << false << false;
    QTest::newRow("list") << QStringList{"Telnet|list"} << true << false << false << false;
    QTest::newRow("band map: axis and scale, no spot") << QStringList{"TNC|map"} << false << true << true << false;
    // Coming to the band map from the list shows the spot labels even though no spot was handed
    // over; when the band map is the first layout they stay hidden, as in the row above.
    QTest::newRow("list then band map") << QStringList{"Telnet|list", "Telnet|map"} << false << true << true << true;
    QTest::newRow("band map then list") << QStringList{"Telnet|map", "Telnet|list"} << true << false << false << false;
    QTest::newRow("band map, list, band map")
        << QStringList{"Telnet|map", "Telnet|list", "Telnet|map"} << false << true << true << true;
    QTest::newRow("list removed") << QStringList{"Telnet|list", "None|list"} << false << false << false << false;
    // The connection wins over the list or map choice, and "none" counts in any mix of cases.
    QTest::newRow("none with map wanted while list shown")
        << QStringList{"Telnet|list", "none|map"} << false << false << false << false;
    QTest::newRow("band map removed") << QStringList{"AGW Packet Engine|map", "NONE|map"}
                                      << false << false << false << false;
}

void TestLoggingWindowSpots::layoutSwitches()
{
    QFETCH(QStringList, dones);
    QFETCH(bool, listShown);
    QFETCH(bool, mapShown);
    QFETCH(bool, flag);
    QFETCH(bool, spotLabelsShown);
    TestStation s;
    // The temporary byte array lives until the end of the whole call, so the pointer passed to
    // done stays valid while it is read.
    for (const QString& d : dones)
        s.done(d.section('|', 0, 0).toLatin1().constData(), d.section('|', 1) == "list");
    QCOMPARE(s.spotList()->isVisible(), listShown);
    QCOMPARE(s.bandMap()->isVisible(), mapShown);
    QCOMPARE(s.w->findChild<QWidget*>("LineDX")->isVisible(), mapShown);
    QCOMPARE(s.w->label("lblFreqSpot_2")->isVisible(), mapShown);
    // No spot is handed over in this test, so an arbitrary slot can stand for the spot labels.
    QCOMPARE(s.spotLabel(17)->isVisible(), spotLabelsShown);
    QCOMPARE(s.flag(), flag);
    // Form1 passes the calls on, and none of the layout switches may bring it on screen.
    QVERIFY(!s.t.owner.window<Form1>()->isVisible());
}

void TestLoggingWindowSpots::firstLayoutAndRemoval()
{
    TestStation s(false);
    // These must be copies taken before the first layout, since the form geometry itself is
    // changed by it.
    const QList<double> before = verticals(s.w->formGeometry());
    const ControlGeometry dialog = s.geom("lblDialog");
    const ControlGeometry line3 = s.geom("Line3");

    s.done("Telnet", true);
    // The first layout squeezes the existing controls to nine tenths of their top and height to
    // make room at the bottom.
    QCOMPARE(s.geom("lblDialog").top, dialog.top * 0.9);
    QCOMPARE(s.geom("lblDialog").height, dialog.height * 0.9);
    QCOMPARE(s.geom("Line3").y1, line3.y1 * 0.9);
    // The area takes the rest of the window below the lowest control.
    double lowest = 0;
    // The spot area's own controls are left out, as they would count towards the edge they are
    // placed against. List1 and List2 are left out as well, here and in the check after removal,
    // because they are stretched separately.
    for (const ControlGeometry& c : s.w->formGeometry().controls)
        if (c.kind != ControlKind::Line && c.name != "txtDX" && c.name != "lblDX" && c.name != "List1"
            && c.name != "List2" && !c.name.startsWith("lblDXSpot_") && !c.name.startsWith("lblFreqSpot_"))
            lowest = std::max(lowest, c.top + c.height);
    const ControlGeometry list = s.geom("txtDX");
    QCOMPARE(list.top, lowest);
    QCOMPARE(list.left, s.w->formGeometry().width * 0.01);
    QCOMPARE(list.width, s.w->formGeometry().width * 0.97);
    const QWidget* client = s.w->centralWidget();
    // Compared in pixels, with room for two pixels of rounding from the twips.
    QVERIFY(qAbs(s.spotList()->geometry().bottom() + 1 - client->height()) <= 2);
    const ControlGeometry map = s.geom("lblDX");
    QCOMPARE(map.top, list.top);
    QCOMPARE(map.height, list.height);
    // The axis across the middle, the scale centred on its quarter points.
    const ControlGeometry axis = s.geom("LineDX");
    const double half = s.geom("lblDXSpot_0").width / 2;
    // The axis is set in by half a spot label at both ends, so a label centred on either end still
    // fits inside the area.
    QCOMPARE(axis.x1, map.left + half);
    QCOMPARE(axis.x2, map.left + map.width - half);
    QCOMPARE(axis.y1, map.top + map.height / 2);
    const ControlGeometry mid = s.geom("lblFreqSpot_2");
    QCOMPARE(mid.left + mid.width / 2, (axis.x1 + axis.x2) / 2);
    QVERIFY(mid.top > axis.y1);
    QCOMPARE(s.scale(), QStringList({"14.000", "14.088", "14.175", "14.262", "14.350"}));

    // Done again, and a switch to the band map and back: no second squeeze.
    const QList<double> laidOut = verticals(s.w->formGeometry());
    s.done("Telnet", true);
    s.done("Telnet", false);
    s.done("Telnet", true);
    QCOMPARE(verticals(s.w->formGeometry()), laidOut);

    // Removal brings every control back and parks the area.
    s.done("None", false);
    const QList<double> after = verticals(s.w->formGeometry());
    const FormGeometry& g = s.w->formGeometry();
    QStringList area{"txtDX", "lblDX", "LineDX"};
    for (int i = 0; i < 50; ++i)
        area << QStringLiteral("lblDXSpot_%1").arg(i);
    for (int j = 0; j < 5; ++j)
        area << QStringLiteral("lblFreqSpot_%1").arg(j);
    for (int k = 0; k < int(g.controls.size()); ++k) {
        const ControlGeometry& c = g.controls[size_t(k)];
        if (c.name == "List1" || c.name == "List2")
            continue;   // stretched down to their guide line
        if (area.contains(c.name)) {
            // The parked position is the same for every control of the area; a line is checked by
            // its first end, the others by their top.
            QCOMPARE(c.kind == ControlKind::Line ? c.y1 : c.top, 1000.0);
            continue;
        }
        // A small tolerance is allowed because the figures have been through floating-point
        // scaling; everything else must be back where it stood before the list was shown.
        QVERIFY2(qAbs(after[2 * k] - before[2 * k]) < 0.01, qPrintable(c.name));
        QVERIFY2(qAbs(after[2 * k + 1] - before[2 * k + 1]) < 0.01, qPrintable(c.name));
    }
    QVERIFY(!s.flag());
}

void TestLoggingWindowSpots::bandMapFollowsBandChange()
{
    TestStation s;
    s.done("Telnet", false);
    s.spot("K1AB", "7010");
    s.spot("W2CD", "14020");
    s.spot("N3EF", "7020");
    s.waitShown();
    // All three spots are stored, but only the one on the current band, 20 m, has a label.
    QCOMPARE(s.shownLabels(), QStringList{"48:W2"});
    s.item("mnuBand40Ch")->trigger();
    // The two 40 m spots at 7.010 and 7.020 now set the scale, 7.009 to 7.021 in steps of 0.003,
    // without a new spot having arrived.
    QCOMPARE(s.scale(), QStringList({"7.009", "7.012", "7.015", "7.018", "7.021"}));
    QCOMPARE(s.shownLabels(), QStringList({"49:N3", "47:K1"}));

    // With the spot list shown the range still follows the band.
    s.done("Telnet", true);
    s.item("mnuBand20Ch")->trigger();
    // Only one spot is on 20 m, so the scale covers the whole band again.
    QCOMPARE(s.scale(), QStringList({"14.000", "14.088", "14.175", "14.262", "14.350"}));
}

void TestLoggingWindowSpots::rightClickTunesAndTabsOn()
{
    TestStation s;
    s.done("Telnet", false);
    s.spot("ZR1ABC", "14025");
    s.waitShown();
    s.w->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus check below needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(s.w, StateWaitMs));
    QLabel* l = s.spotLabel(49);
    QVERIFY(l->isVisible());
    QTest::mouseClick(l, Qt::RightButton);
    QCOMPARE(s.tuned, QList<float>{14.025f});
    QCOMPARE(s.callBox()->text(), QString("ZR1ABC"));
    QCOMPARE(s.t.owner.spots.SpotFreqs[49], 14.025f);   // the store keeps its spot
    // The focus may move after the click has returned, so this polls. It accepts any widget other
    // than the call box.
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != s.callBox());
    QVERIFY(l->isVisible());
}

void TestLoggingWindowSpots::leftClickRemovesTheSpot()
{
    TestStation s;
    s.done("Telnet", false);
    s.spot("K1AB", "14011");
    s.spot("W2CD", "14029");
    s.waitShown();
    // Slot 48 holds the older spot, K1AB. The removal must show at once, since the checks follow
    // without waiting for events.
    QTest::mouseClick(s.spotLabel(48), Qt::LeftButton);
    QCOMPARE(s.t.owner.spots.SpotFreqs[48], 0.0f);
    // Only the newer spot is left, and a left click neither tunes the rig nor fills in the call.
    QCOMPARE(s.shownLabels(), QStringList{"49:W2"});
    QVERIFY(s.tuned.isEmpty());
    QVERIFY(s.callBox()->text().isEmpty());
    // The scale no longer zooms onto the removed spot.
    QCOMPARE(s.scale().first(), QString("14.000"));
}

void TestLoggingWindowSpots::hoverShowsTheTooltip()
{
    TestStation s;
    s.done("Telnet", false);
    s.spot("ZR1ABC", "14025");
    s.waitShown();
    QLabel* l = s.spotLabel(49);
    // The move is sent straight to the label and handled before sendEvent returns, so the test
    // needs no real pointer and no wait.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), l->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(l, &move);
    QCOMPARE(s.w->label("lblDupe")->text(), QString("ZR1ABC  14.025  14:00:00"));
}

void TestLoggingWindowSpots::listClickTunesOnlyWithRig()
{
    TestStation s;
    s.done("Telnet", true);
    s.spot("K1AB", "14011");
    s.spot("W2CD", "7029.5");
    s.waitShown();
    QTreeWidget* list = s.spotList();
    auto clickRow = [&](int row) {
        // visualItemRect counts from the viewport's corner, and the viewport is the widget that
        // receives the list's mouse events, so the click goes there and not to the list itself.
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    // Row 1 is the older spot. The call is filled in even without a rig; only tuning depends on
    // RigType.
    clickRow(1);
    QCOMPARE(s.callBox()->text(), QString("K1AB"));
    QVERIFY(s.tuned.isEmpty());   // RigType "None"

    s.t.owner.prefs.RigType = "Kenwood TS-2000";
    clickRow(0);
    QCOMPARE(s.callBox()->text(), QString("W2CD"));
    // The one entry proves that the earlier click did not tune. The half kilohertz must survive:
    // 7029.5 kHz is 7.0295 MHz.
    QCOMPARE(s.tuned, QList<float>{7.0295f});
    QCOMPARE(s.t.owner.spots.SpotFreqs[49], 7.0295f);
}

void TestLoggingWindowSpots::doubleClicksOpenTheSpectrumMap()
{
    TestStation s;
    s.done("Telnet", true);
    s.spot("K1AB", "14011");
    s.waitShown();
    QTreeWidget* list = s.spotList();
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    // A double click reaches a program as a click followed by the double-click event, so the test
    // sends both.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    QCOMPARE(s.spectrumShown, 1);
    QCOMPARE(s.callBox()->text(), QString("K1AB"));   // its click came first

    s.done("Telnet", false);
    QTest::mouseClick(s.bandMap(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(s.packetSpotShown, 1);
    // The axis is drawn on the area: a click on it is a click on the area.
    QWidget* axis = s.w->findChild<QWidget*>("LineDX");
    QWidget* central = s.w->centralWidget();
    // Going a third of the axis width to the right of the centre gives a point about 83 percent
    // along, clear of the K1AB label near the left end.
    const QPoint onAxis = axis->geometry().center() + QPoint(axis->width() / 3, 0);
    // childAt must pass over the axis and find the area beneath it; the click is then sent to the
    // widget found, with the point converted to its coordinates.
    QCOMPARE(central->childAt(onAxis), s.bandMap());
    QTest::mouseClick(central->childAt(onAxis), Qt::LeftButton, {},
                      s.bandMap()->mapFrom(central, onAxis));
    QCOMPARE(s.packetSpotShown, 2);
    QTest::mouseClick(s.bandMap(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseDClick(s.bandMap(), Qt::LeftButton, {}, QPoint(3, 3));
    // The counter runs on from the list part, so 2 means one opening from the band map.
    QCOMPARE(s.spectrumShown, 2);
}

void TestLoggingWindowSpots::clickAfterSpectrumMapCloses()
{
    // The spectrum map is modal: the release that ends a double click goes
    // to it, never to the list or the band map. The next click still counts.
    TestStation s;
    s.done("Telnet", true);
    s.spot("K1AB", "14011");
    s.spot("W2CD", "14029");
    s.waitShown();
    QTreeWidget* list = s.spotList();
    auto rowPoint = [&](int row) { return list->visualItemRect(list->topLevelItem(row)).center(); };
    // The double click is on row 1 and the later single click on row 0, so the text W2CD can only
    // come from the later one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(1));
    QCOMPARE(s.spectrumShown, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(0));
    QCOMPARE(s.callBox()->text(), QString("W2CD"));

    s.done("Telnet", false);
    QTest::mouseDClick(s.bandMap(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(s.spectrumShown, 2);
    QTest::mouseClick(s.bandMap(), Qt::LeftButton, {}, QPoint(3, 3));
    // Exactly 1 shows two things: the double click opened no packet spot, and the click after it
    // was not swallowed.
    QCOMPARE(s.packetSpotShown, 1);
}

void TestLoggingWindowSpots::redrawnOnActivationAndOnTheSpectrumMap()
{
    TestStation s;
    bool spectrumShown = false;
    int spectrumRedraws = 0;
    // Visibility is asked for through a captured variable, so the test can open the map halfway
    // through.
    s.t.owner.spectrumMapVisible = [&] { return spectrumShown; };
    s.t.owner.spectrumMapLabelDisplay = [&] { ++spectrumRedraws; };
    s.done("Telnet", false);
    s.spot("K1AB", "14011");
    s.waitShown();
    QCOMPARE(spectrumRedraws, 0);
    spectrumShown = true;
    s.spot("W2CD", "14029");
    s.waitShown();
    QCOMPARE(spectrumRedraws, 1);
    QCOMPARE(s.shownLabels(), QStringList({"49:W2", "48:K1"}));

    // An hour later the window becomes active again: both have aged out.
    s.advance(3600);
    // Sent straight to the window, so no real change of the active window is needed. Both spots
    // are at least 3600 s old by now, the age at which labels disappear.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(s.w, &activate);
    QVERIFY(s.shownLabels().isEmpty());
}

void TestLoggingWindowSpots::rigBandAndMode_data()
{
    QTest::addColumn<bool>("inState");
    QTest::addColumn<QString>("band");       // current band before
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("rigMode");
    QTest::addColumn<QString>("bandAfter");
    QTest::addColumn<QString>("checkedItem");
    QTest::addColumn<QString>("modeAfter");
    QTest::addColumn<QString>("frequencyText");
    // One reload is expected for a changed band and one for a changed mode, so the row that
    // changes both expects 2.
    QTest::addColumn<int>("reloads");
    struct Case {
        const char* name;
        bool in;
        const char* band;
        float mhz;
        const char* mode;
        const char* bandAfter;
        const char* item;
        const char* modeAfter;
        const char* text;
        int reloads;
    };
    // The upper band edge belongs to the band: 14.35 selects 20 while 14.36 leaves 40 in place.
    // The frequency text follows the rig even where the band does not. Modes are matched without
    // regard to case, and one such as AM, or an empty one, leaves CW.
    const Case cases[] = {
        {"14.35 selects 20", true, "40", 14.35f, "CW", "20", "mnuBand20Ch", "CW", "14.350", 1},
        {"14.36 keeps the band", true, "40", 14.36f, "CW", "40", "mnuBand40Ch", "CW", "14.360", 0},
        {"band and mode already current", false, "40", 7.1f, "cw", "40", "mnuBand40Ch", "CW", "7.100", 0},
        {"0 MHz", true, "40", 0.0f, "", "40", "mnuBand40Ch", "CW", ".000", 0},
        {"222.1 selects 222", false, "40", 222.1f, "CW", "222", "mnuBand222ch", "CW", "222.100", 1},
        {"146 selects 2 out of state", false, "40", 146.0f, "CW", "2", "mnuBand2", "CW", "146.000", 1},
        {"30 m keeps the band", true, "40", 10.125f, "CW", "40", "mnuBand40Ch", "CW", "10.125", 0},
        {"10 GHz selects 10 G in state", true, "10", 10368.0f, "CW", "10 G", "mnuBand10Gch", "CW",
         "10368.000", 1},
        {"10 GHz keeps the band out of state", false, "10", 10368.0f, "CW", "10", "mnuBand10Ch",
         "CW", "10368.000", 0},
        {"ph switches to phone", true, "40", 7.1f, "ph", "40", "mnuBand40Ch", "PH", "7.100", 1},
        {"AM changes nothing", false, "40", 7.1f, "AM", "40", "mnuBand40Ch", "CW", "7.100", 0},
        {"band and mode", false, "20", 3.55f, "PH", "80", "mnuBand80Ch", "PH", "3.550", 2},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.in << QString(c.band) << c.mhz << QString(c.mode)
                              << QString(c.bandAfter) << QString(c.item) << QString(c.modeAfter)
                              << QString(c.text) << c.reloads;
}

void TestLoggingWindowSpots::rigBandAndMode()
{
    QFETCH(bool, inState);
    QFETCH(QString, band);
    QFETCH(float, mhz);
    QFETCH(QString, rigMode);
    QFETCH(QString, bandAfter);
    QFETCH(QString, checkedItem);
    QFETCH(QString, modeAfter);
    QFETCH(QString, frequencyText);
    QFETCH(int, reloads);

    TestStation s(inState);
    s.t.owner.prefs.CurrentBand = band;
    s.w->figures().selectBand(band);   // the operator's pick
    // Waits until the band picked here has reached the file. A write still on its way could
    // otherwise land after the file is emptied below and pass for one caused by the rig.
    QTRY_COMPARE(s.prefLines().value(9), QStringLiteral("\"%1\"").arg(band));
    // Picking the band may itself load the log, so the count starts again here, and the emptied
    // file makes every later write visible.
    s.reloads = 0;
    s.t.writeStationFile("QSOpref.txt", QByteArray());

    // Named copies are handed over, so the comparison after the calls can show whether either one
    // was altered.
    float value = mhz;
    QString mode = rigMode;
    s.t.owner.window<Form1>()->BandFreqConversion(value);
    s.t.owner.window<Form1>()->ModeSelection(mode);
    QCOMPARE(value, mhz);       // the caller's values stay
    QCOMPARE(mode, rigMode);

    QCOMPARE(s.t.owner.prefs.CurrentBand, bandAfter);
    QCOMPARE(s.t.owner.prefs.CurrentMode, modeAfter);
    QCOMPARE(s.t.owner.RigFrequencyText, frequencyText);
    QCOMPARE(s.reloads, reloads);
    QStringList checked;
    for (QAction* a : s.w->menu("mnuBandChange")->actions())
        if (a->isChecked())
            checked << a->objectName();
    // Exactly one band may be ticked, so the tick on the former band must have gone.
    QCOMPARE(checked, QStringList{checkedItem});
    QCOMPARE(s.w->label("Label24")->text(), bandAfter);
    QCOMPARE(s.w->label("Label30")->text(), modeAfter);
    // A change saves the preferences (on the station's writer thread: the
    // file holds both once the writes asked for are done); no change leaves
    // the file alone.
    FinishPreferencesWrites(s.t.owner);
    if (reloads > 0) {
        // Both entries are checked even if only one changed, because the file was emptied and has
        // to be written again in full.
        QCOMPARE(s.prefLines().value(9), QStringLiteral("\"%1\"").arg(bandAfter));
        QCOMPARE(s.prefLines().value(8), QStringLiteral("\"%1\"").arg(modeAfter));
    } else {
        QCoreApplication::processEvents();   // where a write would come
        QCOMPARE(s.t.readStationFile("QSOpref.txt"), QByteArray());
    }
}

// Supplies main with a QApplication, which the widgets need. The moc file follows because the test
// class is declared in a source file and not in a header.
QTEST_MAIN(TestLoggingWindowSpots)
#include "tst_loggingwindowspots.moc"
