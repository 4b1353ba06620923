// The keyer windows' stretching to the screen: a frame's caption that the
// stretched frame cannot hold is set in a smaller font, whole; the controls in
// the frame and frames whose caption fits keep the stretched font.

#include "keying/KeyerScaling.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>

using namespace zr;

class TestKeyerScaling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesShowTheirCaptionsWhole_data();
    void framesShowTheirCaptionsWhole();
};

void TestKeyerScaling::framesShowTheirCaptionsWhole_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("too long") << "Baud Rate of Com Port to TNC (not necessarily transmitted baud rate)"
                              << true;
    QTest::newRow("fits") << "Data Bits" << false;
}

void TestKeyerScaling::framesShowTheirCaptionsWhole()
{
    QFETCH(QString, caption);
    QFETCH(bool, shrunk);
    QWidget window;
    window.resize(634, 440);
    QFont design(QStringLiteral("Arial"));
    design.setPointSizeF(8);
    window.setFont(design);
    auto* frame = new QGroupBox(caption, &window);
    frame->setGeometry(326, 8, 300, 44);
    frame->setFont(design);
    auto* option = new QRadioButton(QStringLiteral("1.2k"), frame);
    option->setGeometry(8, 16, 60, 20);
    option->setFont(design);

    scaleKeyerWindow(window, QRect(0, 0, 1024, 768), true);

    QCOMPARE(option->font().pointSizeF(), 12.0);   // 8 x 1.5
    QVERIFY(QFontMetricsF(frame->font()).horizontalAdvance(caption) < frame->width());
    QCOMPARE(frame->font().pointSizeF() < 12.0, shrunk);
}

QTEST_MAIN(TestKeyerScaling)
#include "tst_keyerscaling.moc"
