#include "rig/BandPlan.h"

#include <QtTest>

using namespace zr;

namespace {

// One band of each kind the lookup treats apart: 160 m (no mode command),
// 40 m (lower sideband), 20 m (upper sideband), with an "O" and a "G" row
// that overlap the Extra rows and must never be used.
const QByteArray kPlan =
    "\"March 2026\"\r\n"
    "\"160\",\"O\",\"CW\",1.8,2.0\r\n"
    "\"160\",\"E\",\"CW\",1.8,2.0\r\n"
    "\"40\",\"O\",\"CW\",7.0,7.3\r\n"
    "\"40\",\"E\",\"CW\",7.0,7.125\r\n"
    "\"40\",\"E\",\"PH\",7.125,7.3\r\n"
    "\"20\",\"G\",\"CW\",14.0,14.35\r\n"
    "\"20\",\"E\",\"CW\",14.0,14.15\r\n"
    "\"20\",\"E\",\"PH\",14.15,14.35\r\n"
    "\"60\",\"E\",\"DG\",5.3,5.4\r\n";

} // namespace

class TestRigBandPlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadKeepsExtraRows();
    void bandPlanMode_data();
    void bandPlanMode();
    void damagedFiles();
    void subBands_data();
    void subBands();
};

void TestRigBandPlan::loadKeepsExtraRows()
{
    const auto plan = LoadRigBandPlan(kPlan);
    QCOMPARE(plan.size(), 6);
    QCOMPARE(plan[1].Band, QStringLiteral("40"));
    QCOMPARE(plan[1].UpperMHz, 7.125f);
    for (const auto& row : plan)
        QCOMPARE(row.LicenceClass, QStringLiteral("E"));

    // Records may share a line; more than 200 Extra rows keep the first 200.
    QByteArray many = "\"d\"\r\n";
    for (int i = 0; i < 210; ++i)
        many += "\"20\",\"E\",\"CW\"," + QByteArray::number(i) + ".0," + QByteArray::number(i)
            + ".5,";
    const auto capped = LoadRigBandPlan(many);
    QCOMPARE(capped.size(), 200);
    QCOMPARE(capped.last().LowerMHz, 199.0f);
}

void TestRigBandPlan::bandPlanMode_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("mode");
    struct Case {
        const char* name;
        float mhz;
        const char* mode;
    };
    const Case cases[] = {
        {"160 cw row gives none", 1.85f, ""},
        {"40 phone is lsb", 7.2f, "LSB"},
        {"40 cw", 7.03f, "CW"},
        {"20 phone is usb", 14.2f, "USB"},
        {"20 cw", 14.025f, "CW"},
        {"other mode text passes", 5.35f, "DG"},
        {"on an edge", 7.125f, "keep"},
        {"outside every row", 3.55f, "keep"},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.mhz << QString::fromLatin1(c.mode);
}

void TestRigBandPlan::bandPlanMode()
{
    QFETCH(float, mhz);
    QFETCH(QString, mode);
    QString got = QStringLiteral("keep");
    BandPlanMode(LoadRigBandPlan(kPlan), mhz, got);
    QCOMPARE(got, mode);
}

void TestRigBandPlan::damagedFiles()
{
    QString mode = QStringLiteral("keep");
    BandPlanMode(LoadRigBandPlan({}), 14.025f, mode);
    BandPlanMode(LoadRigBandPlan("\"date only\"\r\n"), 14.025f, mode);
    QCOMPARE(mode, QStringLiteral("keep"));
    // A record with a number that does not read, and a record cut by the end
    // of the file, are dropped; the records around them stay.
    const auto plan = LoadRigBandPlan("\"d\"\r\n\"20\",\"E\",\"CW\",x,14.15\r\n"
                                      "\"40\",\"E\",\"CW\",7.0,7.125\r\n\"20\",\"E\",\"PH\",14.15\r\n");
    QCOMPARE(plan.size(), 1);
    QCOMPARE(plan[0].Band, QStringLiteral("40"));
}

void TestRigBandPlan::subBands_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("mode");
    QTest::newRow("80 cw") << 3.55f << "CW";
    QTest::newRow("80 edge keeps") << 3.6f << "keep";
    QTest::newRow("80 phone") << 3.8f << "PH";
    QTest::newRow("160 keeps") << 1.85f << "keep";
    QTest::newRow("30 cw") << 10.12f << "CW";
    QTest::newRow("20 phone") << 14.2f << "PH";
    QTest::newRow("10 phone top") << 29.6f << "PH";
    QTest::newRow("2 cw") << 144.05f << "CW";
    QTest::newRow("222 keeps") << 222.1f << "keep";
}

void TestRigBandPlan::subBands()
{
    QFETCH(float, mhz);
    QFETCH(QString, mode);
    QString got = QStringLiteral("keep");
    ModeFromSubBand(mhz, got);
    QCOMPARE(got, mode);
}

QTEST_GUILESS_MAIN(TestRigBandPlan)
#include "tst_rigbandplan.moc"
