// Start-up: the timed logo window, the data folders and shared XML made
// ready, and the hand-over to the station setup window.

#include "app/frmCorvaneLogo.h"
#include "app/frmSplash.h"
#include "app/frmStationID.h"
#include "tests/support/TestOwner.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace zr;

namespace {

QString sharedDirOf(const TestOwner& t)
{
    return t.fake.env.documents + "/Corvane Software/Shared";
}

// Clicks the logo as soon as it is shown (it is shown modally, so the test
// cannot reach it from outside the start-up call).
void clickLogoWhenShown()
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "frmCorvaneLogo" && w->isVisible()) {
                QTest::mouseClick(w->findChild<QLabel*>("Image1"), Qt::LeftButton);
                poll->deleteLater();
                return;
            }
        }
    });
    poll->start(10);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void logoClosesAfterItsTime()
    {
        TestOwner t;
        QPointer<frmCorvaneLogo> logo = new frmCorvaneLogo(t.owner);
        auto* timer1 = logo->findChild<QTimer*>("Timer1");
        auto* timer2 = logo->findChild<QTimer*>("Timer2");
        auto* image2 = logo->findChild<QLabel*>("Image2");
        QCOMPARE(timer1->interval(), 1900);
        QCOMPARE(timer2->interval(), 1100);
        QVERIFY(timer1->isActive() && timer2->isActive());
        // What the first tick of each timer did: the second picture shows
        // (at 1.1 s) while the logo is still up, then the logo goes (at 1.9 s).
        QStringList ticks;
        QObject::connect(timer2, &QTimer::timeout, [&] {
            if (ticks.isEmpty())
                ticks << (image2->isVisible() && logo->isVisible() ? "picture on the logo" : "no picture");
        });
        QObject::connect(timer1, &QTimer::timeout, [&] {
            if (ticks.size() < 2)
                ticks << (logo->isVisible() ? "logo still up" : "logo closed");
        });
        logo->show();
        QVERIFY(!image2->isVisible());
        QTRY_VERIFY(logo.isNull());
        QCOMPARE(ticks, QStringList({"picture on the logo", "logo closed"}));
    }

    // The program's own pictures: the logo's dark blue with its white
    // captions, the shipped picture pixel for pixel, and the yellow version
    // plate once it shows.
    void logoDrawsItsOwnPictures()
    {
        TestOwner t;
        QPointer<frmCorvaneLogo> logo = new frmCorvaneLogo(t.owner);
        logo->findChild<QTimer*>("Timer1")->stop();   // kept up until the pictures are seen
        logo->show();
        const QImage image1 =
            logo->findChild<QLabel*>("Image1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shipped(qEnvironmentVariable("ZR_SOURCE_DIR") + "/app/CorvaneLogo.png");
        QVERIFY(!shipped.isNull());
        QVERIFY(image1 == shipped.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(image1.pixelColor(500, 0), QColor(0x10, 0x2a, 0x5c));
        const QImage captions = image1.copy(0, image1.height() / 4, image1.width(), image1.height() / 3);
        int white = 0;
        for (int y = 0; y < captions.height(); ++y)
            for (int x = 0; x < captions.width(); ++x)
                white += captions.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY2(white > 1000, qPrintable(QString::number(white)));
        auto* image2 = logo->findChild<QLabel*>("Image2");
        QTRY_VERIFY(image2->isVisible());
        QCOMPARE(image2->grab().toImage().pixelColor(2, 2), QColor(0xc0, 0xc0, 0x00));
        delete logo;
    }

    void customPicture_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::newRow("a readable splash.jpg") << true;
        QTest::newRow("an unreadable splash.jpg counts as absent") << false;
    }
    void customPicture()
    {
        QFETCH(bool, valid);
        TestOwner t;
        QVERIFY(QDir().mkpath(sharedDirOf(t)));
        const QString path = sharedDirOf(t) + "/splash.jpg";
        if (valid) {
            QImage img(120, 80, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(path, "JPG"));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        QPointer<frmCorvaneLogo> logo = new frmCorvaneLogo(t.owner);
        auto* timer1 = logo->findChild<QTimer*>("Timer1");
        auto* timer2 = logo->findChild<QTimer*>("Timer2");
        auto* image1 = logo->findChild<QLabel*>("Image1");
        QCOMPARE(timer1->interval(), valid ? 2700 : 1900);
        QVERIFY(timer1->isActive());
        QCOMPARE(timer2->isActive(), !valid);   // with the user's picture the second never shows
        QCOMPARE(image1->pixmap().size() == QSize(120, 80), valid);
        if (valid) {
            // It goes when its timer says, not before.
            QSignalSpy ticked(timer1, &QTimer::timeout);
            logo->show();
            QTRY_VERIFY(logo.isNull());
            QCOMPARE(ticked.size(), 1);
        } else {
            delete logo;
        }
        QVERIFY(t.fake.dialogs.shown.isEmpty());
    }

    void clickClosesTheLogoAtOnce()
    {
        TestOwner t;
        QPointer<frmCorvaneLogo> logo = new frmCorvaneLogo(t.owner);
        logo->show();
        QTest::mouseClick(logo->findChild<QLabel*>("Image1"), Qt::LeftButton);
        QVERIFY(!logo->isVisible());
        QTRY_VERIFY(logo.isNull());
    }

    void startUpReachesTheSetupWindow()
    {
        TestOwner t;
        // Started from another folder: that folder is the working folder.
        const QString elsewhere = t.dir.filePath("elsewhere");
        QDir().mkpath(elsewhere);
        t.fake.env.current = elsewhere;
        t.copyData({"QSOpref.txt", "arrlpre2.txt", "states.txt", "wave2.txt", "cw.txt"});
        // A shared XML file that another program already wrote.
        QDir().mkpath(sharedDirOf(t));
        QFile xml(sharedDirOf(t) + "/SharedUserPreferences.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OTHER>x</OTHER>\r\n");
        xml.close();

        QPointer<frmSplash> splash = new frmSplash(t.owner);
        clickLogoWhenShown();
        splash->Form_Load();

        QCOMPARE(t.owner.WorkDir, elsewhere);
        QCOMPARE(t.fake.env.current, elsewhere);
        const QString base = t.fake.env.documents + "/Corvane Software";
        QCOMPARE(t.owner.DataDir, base + "/Kerrowan");
        QCOMPARE(t.owner.SharedDir, base + "/Shared");
        QVERIFY(QFileInfo(base + "/Kerrowan/BACKUP").isDir());
        QCOMPARE(t.owner.sharedPrefs.path(), base + "/Shared/SharedUserPreferences.xml");
        QVERIFY(t.owner.sharedPrefs.text().endsWith("<OTHER>x</OTHER>"));
        QCOMPARE(t.owner.AppVersion, QStringLiteral("1.6"));
        // The hand-over: splash hidden and unloaded, setup window shown.
        QVERIFY(t.owner.isLoaded<frmStationID>());
        QVERIFY(t.owner.window<frmStationID>()->isVisible());
        QVERIFY(splash.isNull() || !splash->isVisible());
        QTRY_VERIFY(splash.isNull());
        QVERIFY(t.fake.dialogs.messages().isEmpty());
    }

    void folderFaultsDoNotStopTheStartUp()
    {
        TestOwner t;
        QDir().mkpath(t.fake.env.documents);
        QFile blocker(t.fake.env.documents + "/Corvane Software");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QPointer<frmSplash> splash = new frmSplash(t.owner);
        clickLogoWhenShown();
        splash->Form_Load();

        QVERIFY(t.fake.dialogs.titles().contains("Unable to create directory."));
        QVERIFY(t.owner.window<frmStationID>()->isVisible());
        QTRY_VERIFY(splash.isNull());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
