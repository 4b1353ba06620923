// The system ends the program (SIGTERM, or SIGHUP) while a modal window is open:
// a message box, an input box, a file dialog or a form shown modally, also
// one inside modal forms that the close unloads. The real dialogs are used,
// made by the program as it makes them. The modal windows close as by their
// close boxes, the logging window closes after them with its backup and the
// running operating time, the program ends with status 0, and nothing is
// freed twice or used after it was freed (the sanitizers watch the run).

#include "app/SystemClose.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "keying/frmWinKey.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "logstore/Preferences.h"
#include "platform/RealPlatform.h"
#include "tests/support/TableHelpers.h"
#include "tests/support/TestOwner.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <csignal>

using namespace zr;

namespace {

// What the operator does in each modal window as it opens (found by its
// class); the last step's window is the one open when the signal comes.
struct Step {
    const char* modalClass;
    std::function<void(QWidget*)> act;
};

void click(QWidget* window, const char* button)
{
    window->findChild<QPushButton*>(QLatin1String(button))->click();
}

} // namespace

class TestSystemClose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modalWindowOpen_data();
    void modalWindowOpen();
};

void TestSystemClose::modalWindowOpen_data()
{
    QTest::addColumn<QString>("opener");   // the menu item, or "edit" for the edit dialog
    QTest::addColumn<QVector<Step>>("steps");
    QTest::addColumn<int>("signal");
    const auto none = [](QWidget*) {};
    QTest::newRow("message box in the WinKey window in the CW keyer")
        << "mnuCW"
        << QVector<Step>{{"CWFrm",
                          [](QWidget* w) {
                              w->findChild<QRadioButton*>("Option5")->setChecked(true);
                              click(w, "cmdConfWinkey");
                          }},
                         {"frmWinKey", [](QWidget* w) { click(w, "cmdOpenWinkey"); }},
                         {"QMessageBox", none}}
        << SIGTERM;
    QTest::newRow("input box") << "mnuFormSize" << QVector<Step>{{"QInputDialog", none}} << SIGTERM;
    // The new-log command shows the stored operating time again once its
    // question is closed; the close still keeps the running time.
    QTest::newRow("new-log question") << "mnuNew" << QVector<Step>{{"QInputDialog", none}} << SIGTERM;
    QTest::newRow("new-log question, hang-up") << "mnuNew" << QVector<Step>{{"QInputDialog", none}} << SIGHUP;
    QTest::newRow("file dialog in the voice keyer")
        << "mnuVoice"
        << QVector<Step>{{"PhoneFrm", [](QWidget* w) { click(w, "Command2"); }}, {"QFileDialog", none}}
        << SIGTERM;
    QTest::newRow("county change form") << "mnuChangeCounty" << QVector<Step>{{"frmCountyChange", none}} << SIGTERM;
    QTest::newRow("edit dialog") << "edit" << QVector<Step>{{"QsoEditDialog", none}} << SIGTERM;
}

void TestSystemClose::modalWindowOpen()
{
    QFETCH(QString, opener);
    QFETCH(QVector<Step>, steps);
    QFETCH(int, signal);
    TestOwner t;
    RealDialogs dialogs;
    t.makeLoggingStation(true);
    t.owner.prefs.OperatingSeconds = 7200;
    t.owner.prefs.IsRover = 1;   // the county change is open to a rover
    t.writeStationFile(LogFileName, logRecordLine(homeStateContact("W1AW")));
    t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
    t.fake.winKeyers.openVersion = 0;                        // no keyer answers
    LoggingWindow* w = t.owner.window<Infrm>();
    w->show();
    // A contact logged and the operating-time clock running for 90 seconds.
    LogStore& log = t.owner.log;
    log.rec[++log.LogCount] = homeStateContact("N1XX");
    QVERIFY(AppendLastRecord(t.owner));
    w->figures().cmdLogOn_Click();
    t.fake.clock.advanceMs(90'000);
    w->figures().Timer2_Timer();
    t.owner.platform.dialogs = &dialogs;   // from now on the real boxes

    SystemClose systemClose([&t] { t.owner.closeForSystem(); });
    int step = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (step >= steps.size() || !modal || !modal->isVisible() || !modal->inherits(steps[step].modalClass))
            return;
        const Step& s = steps[step++];
        // Each step in an event of its own: it may open the next modal window.
        QTimer::singleShot(0, modal, [modal, act = s.act, last = step == steps.size(), signal] {
            act(modal);
            if (last)
                std::raise(signal);
        });
    });
    watch.start(10);

    if (opener == "edit") {
        auto* list = w->findChild<QTreeView*>("ListView1");
        list->setCurrentIndex(list->model()->index(0, 0));
        w->figures().cmdEdit_Click();
    } else {
        w->findChild<QAction*>(opener)->trigger();
    }
    // Every modal window has closed and its loop has ended.
    QCOMPARE(step, int(steps.size()));
    QTRY_COMPARE(t.exitCode, 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    const QStringList backups = QDir(t.owner.DataDir + "/BACKUP").entryList({"*.log"}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(QFile(t.owner.DataDir + "/BACKUP/" + backups.first()).size(), QFile(t.stationFile(LogFileName)).size());
    Preferences saved;
    QVERIFY(readPreferences(t.readStationFile("QSOpref.txt"), saved));
    QCOMPARE(saved.OperatingSeconds, 7290.0f);
    QVERIFY(!t.owner.isLoaded<CWFrm>());
    QVERIFY(!t.owner.isLoaded<PhoneFrm>());
    QVERIFY(!t.owner.isLoaded<frmWinKey>());
}

QTEST_MAIN(TestSystemClose)
#include "tst_systemclose.moc"
