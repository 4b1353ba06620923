/*
 * Checks the rules that turn a rig's reported frequency and mode into a band, a mode and a display
 * text. Band and mode rules take the current selection as well and answer with an empty text when
 * nothing is to be changed, which covers both an unknown value and one already selected. Each rule
 * has its own table, and the band table is run for both window variants.
 */
#include "logging/RigBandRules.h"

#include <QtTest>

using namespace zr;

class TestRigBandRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bandFromFrequency_data();
    void bandFromFrequency();
    void frequencyText_data();
    void frequencyText();
    void modeFromRig_data();
    void modeFromRig();
};

void TestRigBandRules::bandFromFrequency_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("inState");     // band selected by the in-state window
    QTest::addColumn<QString>("outOfState");  // band selected by the out-of-state window
    struct Case { const char* name; float mhz; const char* current; const char* in; const char* out; };
    // Band edges are compared with single-precision values that do not hold the decimal exactly.
    // 14.35f is about 14.3500004, just over the edge, and 1.8f is about 1.79999995, just under it,
    // yet both must select their band. 14.3502 and 1.7999 must still be refused, so any tolerance
    // has to stay below 0.0001 MHz.
    const Case cases[] = {
        {"14.35 upper edge", 14.35f, "40", "20", "20"},
        {"14.3502 above the band", 14.3502f, "40", "", ""},
        {"14.36 keeps the band", 14.36f, "40", "", ""},
        {"1.7999 is not 160", 1.7999f, "40", "", ""},
        {"1.8 is 160", 1.8f, "40", "160", "160"},
        {"5.3 between bands", 5.3f, "40", "", ""},
        {"30 m row names no band", 10.12f, "40", "", ""},
        {"17 m", 18.1f, "40", "", ""},
        {"12 m", 24.9f, "40", "", ""},
        {"already current", 7.1f, "40", "", ""},
        {"current in other case", 1296.0f, "1.3 g", "", ""},
        {"146 selects 2", 146.0f, "40", "2", "2"},
        {"222.1 selects 222", 222.1f, "2", "222", "222"},
        {"446 selects 432", 446.0f, "2", "432", "432"},
        {"902", 903.0f, "2", "902", "902"},
        {"1296 selects 1.3 G", 1296.0f, "2", "1.3 G", "1.3 G"},
        {"2.3 GHz row names no band", 2304.0f, "2", "", ""},
        {"3400 row names no band", 3400.0f, "2", "", ""},
        {"5.7 GHz row names no band", 5760.0f, "2", "", ""},
        {"10 GHz: only the in-state window", 10368.0f, "2", "10 G", ""},
        {"10 GHz never the 10 m band", 10368.0f, "10", "10 G", ""},
        {"10 GHz already current", 10368.0f, "10 G", "", ""},
        {"0 MHz", 0.0f, "40", "", ""},
        {"negative", -14.1f, "40", "", ""},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << c.mhz << QString(c.current) << QString(c.in) << QString(c.out);
}

void TestRigBandRules::bandFromFrequency()
{
    QFETCH(float, mhz);
    QFETCH(QString, current);
    QFETCH(QString, inState);
    QFETCH(QString, outOfState);
    // The last argument is true for the out-of-state window. In the table it matters only at 10368
    // MHz, where the in-state window selects 10 G and the other selects nothing.
    QCOMPARE(rigBandToSelect(mhz, current, false), inState);
    QCOMPARE(rigBandToSelect(mhz, current, true), outOfState);
}

void TestRigBandRules::frequencyText_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("text");
    QTest::newRow("14.025") << 14.025f << "14.025";
    QTest::newRow("7") << 7.0f << "7.000";
    // There are always three decimals, but no zero before the point: 0 gives .000 and 0.475 gives
    // .475.
    QTest::newRow("0") << 0.0f << ".000";
    QTest::newRow("below 1 MHz") << 0.475f << ".475";
    QTest::newRow("14.36") << 14.36f << "14.360";
    QTest::newRow("10.125") << 10.125f << "10.125";
    QTest::newRow("3400") << 3400.0f << "3400.000";
    QTest::newRow("10368") << 10368.0f << "10368.000";
    // The whole-number part is not cut or limited to a fixed width.
    QTest::newRow("more than five digits") << 123456.0f << "123456.000";
}

void TestRigBandRules::frequencyText()
{
    QFETCH(float, mhz);
    QFETCH(QString, text);
    // The result is optional. No row expects "none", so a missing text fails as a readable
    // mismatch instead of reading an empty optional.
    QCOMPARE(rigFrequencyText(mhz).value_or("none"), text);
}

void TestRigBandRules::modeFromRig_data()
{
    QTest::addColumn<QString>("rigMode");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("selected");
    // The rig's mode is matched without regard to case, but the answer is always the upper-case
    // name.
    QTest::newRow("ph while cw") << "ph" << "CW" << "PH";
    QTest::newRow("CW while PH") << "CW" << "PH" << "CW";
    QTest::newRow("cw lower case while PH") << "cw" << "PH" << "CW";
    // The current mode is also compared without regard to case, so CW over cw counts as no change.
    QTest::newRow("CW while cw") << "CW" << "cw" << "";
    QTest::newRow("CW while DG") << "CW" << "DG" << "CW";
    // AM and FM are not mapped to PH. Like DG and an empty report, they leave the current mode
    // alone.
    QTest::newRow("AM") << "AM" << "CW" << "";
    QTest::newRow("FM") << "FM" << "PH" << "";
    QTest::newRow("DG never from the rig") << "DG" << "CW" << "";
    QTest::newRow("empty") << "" << "CW" << "";
}

void TestRigBandRules::modeFromRig()
{
    QFETCH(QString, rigMode);
    QFETCH(QString, current);
    QFETCH(QString, selected);
    QCOMPARE(rigModeToSelect(rigMode, current), selected);
}

QTEST_MAIN(TestRigBandRules)
#include "tst_rigbandrules.moc"
