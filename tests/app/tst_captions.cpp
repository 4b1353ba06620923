// Every caption of the edit dialogs, the county-change dialogs and the rig
// window shows whole on the screens operators use: 1024 x 768, 1280 x 1024
// and 1920 x 1080. Each window is made as the program makes it, scaled to
// the screen, and every label, button, option, check box and frame title is
// held against Qt's own figure for the size its caption needs in its font
// (the style's indicator, frame and margins included). The test runs itself
// once per screen, on an offscreen screen of that size, and keeps a picture
// of each window in grabs/ for a look by eye.

#include "logstore/LogStore.h"
#include "reports/CountyDialogs.h"
#include "reports/QsoEditDialogs.h"
#include "rig/RigControlfrm.h"
#include "tests/support/Grabs.h"
#include "tests/support/TableHelpers.h"
#include "tests/support/TestOwner.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace zr;

namespace {

// The captions of the window's shown controls that do not show whole: each
// control is smaller than Qt's own figure for its caption in its font.
QStringList clippedCaptions(QWidget* window)
{
    QStringList clipped;
    auto check = [&](QWidget* w, const QString& text, QSize need) {
        if (!text.trimmed().isEmpty() && (need.width() > w->width() || need.height() > w->height()))
            clipped << QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6")
                           .arg(w->objectName(), text)
                           .arg(need.width())
                           .arg(need.height())
                           .arg(w->width())
                           .arg(w->height());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label that wraps needs its longest word on a line, and the
            // lines its width makes.
            if (l->pixmap().isNull() && l->textFormat() != Qt::RichText)
                check(l, l->text(),
                      l->wordWrap() ? QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width()))
                                    : l->sizeHint());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            check(b, b->text(), b->sizeHint());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            check(g, g->title(), g->minimumSizeHint());
        }
    }
    return clipped;
}

// One record for the edit dialogs, with long texts in its boxes.
void oneRecord(TestOwner& t)
{
    LogRecord r = homeStateContact(QStringLiteral("KH6ABC/M"));
    r.LogCounty = QStringLiteral("Marrowdale");
    r.LogCountySent = QStringLiteral("Lanyon");
    r.LogBand = QStringLiteral("1.3 G");
    t.owner.log.rec[1] = r;
    t.owner.log.LogCount = 1;
}

const char* const kScreens[] = {"1024x768", "1280x1024", "1920x1080"};

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyScreen_data();
    void everyScreen();
    void captionsWhole_data();
    void captionsWhole();
};

void TestCaptions::everyScreen_data()
{
    QTest::addColumn<QString>("screen");
    for (const char* s : kScreens)
        QTest::newRow(s) << QString::fromLatin1(s);
}

// The test once more, alone, on an offscreen screen of each size.
void TestCaptions::everyScreen()
{
    QFETCH(QString, screen);
    if (qEnvironmentVariableIsSet("ZR_CAPTIONS_SCREEN"))
        QSKIP("runs once per screen from the parent run");
    const QStringList wh = screen.split('x');
    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    QFile f(config);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2,
                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(wh[0], wh[1])
                .toUtf8());
    f.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert("ZR_CAPTIONS_SCREEN", screen);
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), {"captionsWhole"});
    QVERIFY(run.waitForFinished(-1));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
}

void TestCaptions::captionsWhole_data()
{
    QTest::addColumn<QString>("window");
    for (const char* w : {"WIEditInfrm", "EditNoRstNoPtsOut", "frmCountyChange", "frmCountyChangeRover",
                          "RigControlfrm"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

void TestCaptions::captionsWhole()
{
    QFETCH(QString, window);
    const QString screen = qEnvironmentVariable("ZR_CAPTIONS_SCREEN");
    if (screen.isEmpty())
        QSKIP("runs in the runs per screen");
    QCOMPARE(QStringLiteral("%1x%2")
                 .arg(QGuiApplication::primaryScreen()->size().width())
                 .arg(QGuiApplication::primaryScreen()->size().height()),
             screen);
    TestOwner t;
    t.makeLoggingStation(true);
    oneRecord(t);
    std::unique_ptr<QWidget> w;
    if (window == "WIEditInfrm")
        w = std::make_unique<WIEditInfrm>(t.owner, 1);
    else if (window == "EditNoRstNoPtsOut")
        w = std::make_unique<EditNoRstNoPtsOut>(t.owner, 1);
    else if (window == "frmCountyChange")
        w = std::make_unique<frmCountyChange>(t.owner, nullptr);
    else if (window == "frmCountyChangeRover")
        w = std::make_unique<frmCountyChangeRover>(t.owner);
    else
        w = std::make_unique<RigControlfrm>(t.owner);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), StateWaitMs));
    keepGrab(w.get(), window + "-" + screen);
    const QStringList clipped = clippedCaptions(w.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
