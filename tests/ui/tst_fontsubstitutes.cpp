// The Windows design fonts resolve to their metric twins, so captions keep
// the widths the windows were laid out for.

#include "tests/support/TestOwner.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace zr;

class TestFontSubstitutes : public QObject {
    Q_OBJECT
private slots:
    void designFontsUseTheirTwins_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("twin");
        QTest::newRow("MS Serif") << "MS Serif" << "Liberation Serif";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    }
    void designFontsUseTheirTwins()
    {
        QFETCH(QString, family);
        QFETCH(QString, twin);
        if (!QFontDatabase::hasFamily(twin))
            QSKIP("fonts-liberation is not installed (scripts/deps.sh)");
        if (QFontDatabase::hasFamily(family))
            QSKIP("the design font itself is installed");
        TestOwner t;   // the windows' set-up, as in the program
        QFont f(family);
        f.setPointSizeF(6.75);
        f.setBold(family == QLatin1String("MS Sans Serif"));
        QCOMPARE(QFontInfo(f).family(), twin);
    }
};

QTEST_MAIN(TestFontSubstitutes)
#include "tst_fontsubstitutes.moc"
