// The operator types on while a message box opens by itself over the
// logging window: the real box, keys through Qt's window-system entry with
// their own times, 50 ms apart. The box takes none of the keys typed in its
// first second; they go on after it, and every contact is logged whole.

#include "keying/CWFrm.h"
#include "platform/BoxKeyGuard.h"
#include "platform/RealPlatform.h"
#include "tests/logging/EntryFixture.h"
#include "tests/support/Typist.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

using namespace zr;
using namespace zr::entrytest;

namespace {

QByteArray line(const char* call, const char* spc)
{
    return QByteArray("\"") + call + "\",\"\",\"\",\"" + spc
           + "\",\"\",\"\",\"Lanyon\",\"\",\"\",\"\",\"\",\"2026/09/12\",\"14:00:00\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n";
}

QMessageBox* openBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

} // namespace

class TestTypedThroughBoxes : public QObject {
    Q_OBJECT
private slots:
    void contactsTypedOnAreLoggedWhole_data()
    {
        QTest::addColumn<QString>("before");   // typed before the box's cause
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("after");    // typed straight on
        QTest::addColumn<QByteArray>("logged");
        QTest::addColumn<QString>("told");     // the box's title
        // The first Enter finds the log cut outside and rewrites it from
        // memory, with a box.
        QTest::newRow("log.txt cut by a record outside")
            << "" << "cut" << "w4bbb oh\rw4ccc tx\r" << line("W4BBB", "OH") + line("W4CCC", "TX") << "log.txt";
        QTest::newRow("the keying port pulled while a call is typed")
            << "w4b" << "pull" << "bb oh\r" << line("W4BBB", "OH") << "Invalid port.";
    }
    void contactsTypedOnAreLoggedWhole()
    {
        QFETCH(QString, before);
        QFETCH(QString, cause);
        QFETCH(QString, after);
        QFETCH(QByteArray, logged);
        QFETCH(QString, told);
        const QVector<LogRecord> log{record("W1AAA", "CT", "", "Lanyon"), record("W1BBB", "NY", "", "Lanyon")};
        TestStation s(log);
        RealDialogs dialogs;
        s.t.owner.platform.dialogs = &dialogs;
        s.t.fake.settings.save("Corvane_Software", "Ports", "COM3", "/dev/ttyUSB0");
        CWFrm* cw = s.t.owner.window<CWFrm>();
        cw->findChild<QRadioButton*>("Option1")->setChecked(true);   // RTS
        cw->findChild<QLineEdit*>("Text10")->setText("3");
        QVERIFY(cw->sender().CWSetup());
        QVERIFY(QTest::qWaitForWindowActive(s.w, StateWaitMs));
        s.call()->setFocus();

        // The box's loop runs below this test: the test closes the box from
        // the loop, once every key was typed, and nothing typed reached it.
        Typist typist(s.w->windowHandle());
        QString title, text;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, s.w, [&] {
            if (!typist.allSent() || !openBox())
                return;
            closer.stop();
            title = openBox()->windowTitle();
            text = openBox()->text();
            openBox()->button(QMessageBox::Ok)->click();
        });
        closer.start();
        typist.type(before);
        QTRY_VERIFY(typist.allSent());
        if (cause == "cut")
            s.t.writeStationFile("log.txt", logBytes({log[0]}));
        else
            s.t.fake.keyLines.unplug(3);
        typist.type(after);
        QTRY_COMPARE(title, told);
        QTRY_COMPARE(s.t.readStationFile("log.txt").mid(logBytes(log).size()), logged);
        QVERIFY(s.t.readStationFile("log.txt").startsWith(logBytes(log)));
        QTRY_COMPARE(BoxKeyGuard::instance()->keptKeys(), 0);
        QCOMPARE(s.call()->text(), QString());
        QCOMPARE(s.w->focusWidget(), s.call());
        if (cause == "pull")
            QCOMPARE(text, QString("The port you have selected for CW keying is invalid.  Please select another or "
                                   "enter 0 for none.\n/dev/ttyUSB0: Input/output error"));
    }
};

QTEST_MAIN(TestTypedThroughBoxes)
#include "tst_typedthroughboxes.moc"
