/*
 * Checks the serial port layer at three levels: the functions that turn text and COM numbers into
 * settings and device names, QtSerialPort on real devices, and the fake platform's ports. A device
 * saved in a FakeSettingsStore under COMn is what the port numbered n opens, so the tests set the
 * store and the number before they call open. The pty tests work the far end with plain POSIX
 * calls and skip when socat does not start. The fake must behave like the real port: once
 * unplugged it closes, reports the loss once, and opens again after replugging.
 */
#include "platform/QtSerialPort.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/PeerWait.h"
#include "tests/support/PtyPair.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace zr;

class TestSerialPort : public QObject {
    Q_OBJECT
private slots:
    void settingsText_data();
    void settingsText();
    void deviceForPort();
    void realPortOverPty_data();
    void realPortOverPty();
    void realPortOpenFailures();
    void lostDeviceClosesPort_data();
    void lostDeviceClosesPort();
    void fakeRecordsAndAnswers();
    void fakeUnplugged();
};

void TestSerialPort::settingsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normal");   // empty: refused
    struct Case { const char* name; const char* text; const char* normal; };
    // The accepted rows also fix the normal form: " 9600, e ,7, 1" has to come back as
    // "9600,E,7,1", with the blanks gone and the parity in upper case.
    const Case cases[] = {
        {"rig", "4800,N,8,2", "4800,N,8,2"},
        {"lower parity, blanks", " 9600, e ,7, 1", "9600,E,7,1"},
        {"one and a half", "1200,N,5,1.5", "1200,N,5,1.5"},
        {"mark and space", "300,M,8,1", "300,M,8,1"},
        {"no baud", ",N,8,1", ""},
        {"zero baud", "0,N,8,1", ""},
        {"bad parity", "9600,X,8,1", ""},
        {"nine data bits", "9600,N,9,1", ""},
        {"three stop bits", "9600,N,8,3", ""},
        {"three fields", "9600,N,8", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << QString(c.text) << QString(c.normal);
}

void TestSerialPort::settingsText()
{
    QFETCH(QString, text);
    QFETCH(QString, normal);
    const auto parsed = SerialSettings::parse(text);
    // An empty normal form stands for a refusal, so one comparison covers both kinds of row, and
    // the text is compared only where there is a parsed value to read.
    QCOMPARE(parsed.has_value(), !normal.isEmpty());
    if (parsed)
        QCOMPARE(parsed->text(), normal);
}

void TestSerialPort::deviceForPort()
{
    FakeSettingsStore settings;
    // With nothing saved, COM n falls back to ttyS(n-1): 1 gives ttyS0 and 10 gives ttyS9. The
    // fallback has to work without a store too, hence the null pointer in the next check.
    QCOMPARE(serialDeviceFor(&settings, 1), QString("/dev/ttyS0"));
    QCOMPARE(serialDeviceFor(nullptr, 10), QString("/dev/ttyS9"));
    // COM numbers start at 1, so 0 has no device and yields an empty name.
    QCOMPARE(serialDeviceFor(&settings, 0), QString());
    settings.save("Corvane_Software", "Ports", "COM3", "/dev/ttyUSB0");
    QCOMPARE(serialDeviceFor(&settings, 3), QString("/dev/ttyUSB0"));
    // The entry saved for COM3 must not leak to its neighbour, which still gets the fallback.
    QCOMPARE(serialDeviceFor(&settings, 4), QString("/dev/ttyS3"));
    // A bare name is a device under /dev; a relative path stays one.
    settings.save("Corvane_Software", "Ports", "COM5", " ttyUSB1 ");
    QCOMPARE(serialDeviceFor(&settings, 5), QString("/dev/ttyUSB1"));
    settings.save("Corvane_Software", "Ports", "COM6", "pts/7");
    // A slash inside the name does not make it a path; only the leading "./" of the next case
    // keeps a name from being put under /dev.
    QCOMPARE(serialDeviceFor(&settings, 6), QString("/dev/pts/7"));
    settings.save("Corvane_Software", "Ports", "COM7", "./com7");
    QCOMPARE(serialDeviceFor(&settings, 7), QString("./com7"));
}

void TestSerialPort::realPortOverPty_data()
{
    QTest::addColumn<bool>("bareName");   // the port named as under /dev ("pts/3"), not by its path
    QTest::newRow("full path") << false;
    QTest::newRow("name under /dev") << true;
}

// A pty pair made by socat: the program opens one end, the test the other.
void TestSerialPort::realPortOverPty()
{
    QFETCH(bool, bareName);
    QTemporaryDir dir;
    const QString mine = dir.filePath("com"), peer = dir.filePath("peer");
    QProcess socat;
    // Each link option gives a pty a fixed name in the temporary directory. Raw mode without echo
    // keeps the terminal layer from changing bytes or sending them back.
    socat.start("socat", {"pty,raw,echo=0,link=" + mine, "pty,raw,echo=0,link=" + peer});
    if (!socat.waitForStarted(StateWaitMs))
        QSKIP("socat is not installed");
    // A started socat has not necessarily made its ptys yet, so both links must exist before
    // either end is opened.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mine) && QFile::exists(peer), PeerReadyMs);

    QString name = mine;
    if (bareName) {
        const QString device = QFileInfo(mine).symLinkTarget();
        QVERIFY2(device.startsWith("/dev/"), qPrintable(device));
        // Drops the five characters of "/dev/", so "/dev/pts/3" is saved as "pts/3" and the port
        // has to put the directory back.
        name = device.mid(5);
    }
    FakeSettingsStore settings;
    settings.save("Corvane_Software", "Ports", "COM4", name);
    QtSerialPort port(&settings);
    port.setPortNumber(4);
    QVERIFY(port.setSettings("4800,N,8,2"));
    QString error;
    QVERIFY2(port.open(&error), qPrintable(error));
    QVERIFY(!port.setSettings("9600,N,8,1"));   // only while closed
    QVERIFY(!port.open(&error));                 // already open

    // O_NOCTTY keeps the pty from becoming the test's controlling terminal.
    const int fd = ::open(QFile::encodeName(peer).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    // This end must be raw as well: a terminal in its usual mode takes the \x04 in the data below
    // as end of file and \x03 as an interrupt, and neither would be read as a byte.
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);

    // Bytes above 127 go out unchanged, in order.
    const QByteArray out("\xFE\xFE\x04\xE0\x03\xFD;FA;", 10);
    QVERIFY(port.write(out));
    QVERIFY(port.waitForSent(StateWaitMs));
    QByteArray got;
    // One read may return only part of the ten bytes, so the pieces are joined over at most 50
    // reads.
    for (int i = 0; i < 50 && got.size() < out.size(); ++i) {
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, int(n));
        else
            QTest::qWait(20);
    }
    QCOMPARE(got, out);

    const QByteArray in("FA00014025000;\x80\xFF", 16);
    QCOMPARE(::write(fd, in.constData(), size_t(in.size())), ssize_t(in.size()));
    QVERIFY(port.waitForInput(StateWaitMs));
    QByteArray read;
    // The condition does the collecting: every retry appends what has arrived since the last one,
    // because the 16 bytes may come in several pieces.
    QTRY_VERIFY((read += port.readAll()).size() >= in.size());
    QCOMPARE(read, in);
    QCOMPARE(port.readAll(), QByteArray());

    ::close(fd);
    port.close();
    QVERIFY(!port.isOpen());
    QCOMPARE(port.readAll(), QByteArray());
    QVERIFY(!port.write("x"));
    socat.terminate();
    socat.waitForFinished(3000);
}

void TestSerialPort::realPortOpenFailures()
{
    QTemporaryDir dir;
    FakeSettingsStore settings;
    settings.save("Corvane_Software", "Ports", "COM2", dir.filePath("no-such-device"));
    QtSerialPort port(&settings);
    port.setPortNumber(2);
    QString error;
    QVERIFY(!port.open(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!port.isOpen());
    // After a failed open the port acts as closed: line changes are refused and nothing is waiting
    // to be sent.
    QVERIFY(!port.setDtr(true));
    QCOMPARE(port.bytesToWrite(), qint64(0));
}

void TestSerialPort::lostDeviceClosesPort_data()
{
    QTest::addColumn<QString>("meets");   // what the program does when the device goes
    for (const char* what : {"nothing", "read", "write", "line change", "wait for input"})
        QTest::newRow(what) << QString(what);
}

// The device of an open port goes away (socat killed: the port hangs up as an
// unplugged adapter's does). Whether the program is using the port or not,
// the port closes itself, tells its user once with the device's error, and
// then costs nothing; it opens again when the device is back.
void TestSerialPort::lostDeviceClosesPort()
{
    QFETCH(QString, meets);
    PtyPair pty;
    if (!pty.pluggedIn())
        QSKIP("socat is not installed");
    FakeSettingsStore settings;
    settings.save("Corvane_Software", "Ports", "COM4", pty.programEnd());
    QtSerialPorts ports(&settings);
    auto port = ports.create();
    port->setPortNumber(4);
    QVERIFY(port->open());
    QStringList told;
    port->lost = [&told](const QString& error) { told << error; };
    QVERIFY(port->write("FA;"));

    pty.unplug();
    // Each branch makes its call straight after the unplugging, so the call itself has to run into
    // the dead device and fail. The "nothing" row makes no call and leaves the discovery to the
    // event loop.
    if (meets == "read")
        QCOMPARE(port->readAll(), QByteArray());
    else if (meets == "write")
        QVERIFY(!port->write("FA;"));
    else if (meets == "line change")
        QVERIFY(!port->setRts(true));
    else if (meets == "wait for input")
        QVERIFY(!port->waitForInput(1000));
    if (meets != "nothing")
        QVERIFY(!port->isOpen());   // at once, before the event loop runs
    QTRY_VERIFY(!port->isOpen());
    QTRY_COMPARE(told.size(), 1);
    // The ending is the system's text for EIO, the error a terminal gives after a hangup; what
    // stands before the colon is left open.
    QVERIFY2(told[0].endsWith(": Input/output error"), qPrintable(told[0]));
    QCOMPARE(port->errorText(), told[0]);

    // Closed, the port asks nothing of anyone until it is opened again.
    const qint64 calls = ports.deviceCalls();
    QTest::qWait(500);
    QCOMPARE(ports.deviceCalls(), calls);
    QCOMPARE(told.size(), 1);
    QVERIFY(!port->write("FA;"));
    QCOMPARE(port->readAll(), QByteArray());
    QVERIFY(!port->open());   // the device is missing

    QVERIFY(pty.plugIn());
    QVERIFY(port->open());
    QVERIFY(port->errorText().isEmpty());
    // O_NONBLOCK lets a read with no data return at once, so the retries below keep the event loop
    // running and the port can send.
    const int fd = ::open(QFile::encodeName(pty.peerEnd()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    QVERIFY(port->write("MD;"));
    QByteArray got;
    // The lambda runs anew on each retry, while got lives outside it and keeps the bytes read so
    // far.
    QTRY_VERIFY([&] {
        char buf[16];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, int(n));
        return got == "MD;";
    }());
    ::close(fd);
    // Neither the refused open nor the successful one may count as another loss.
    QCOMPARE(told.size(), 1);
}

void TestSerialPort::fakeRecordsAndAnswers()
{
    FakePlatform fake;
    auto port = fake.serialPorts.create();
    port->setPortNumber(3);
    QVERIFY(port->setSettings("1200,N,8,2"));
    port->setHandshaking(SerialHandshake::RtsCts);
    auto peer = fake.serialPorts.peer(3);
    // Only a write of exactly "FA;" is answered; anything else gets an empty reply.
    peer->reply = [](const QByteArray& w) { return w == "FA;" ? QByteArray("FA00007025000;") : QByteArray(); };
    QVERIFY(port->open());
    QCOMPARE(peer->settings, QString("1200,N,8,2"));
    QCOMPARE(peer->handshake, SerialHandshake::RtsCts);

    // A second port on the same COM is busy.
    auto other = fake.serialPorts.create();
    other->setPortNumber(3);
    QString error;
    QVERIFY(!other->open(&error));

    QVERIFY(port->write("FA;"));
    QCOMPARE(port->readAll(), QByteArray("FA00007025000;"));
    // The fake clock moves only when told to, so the line changes carry exact times: DTR on at 100
    // and off at 160.
    fake.clock.mono = 100;
    QVERIFY(port->setDtr(true));
    fake.clock.mono = 160;
    QVERIFY(port->setDtr(false));
    QCOMPARE(peer->lineChanges.size(), 2);
    QCOMPARE(peer->lineChanges[1].ms, std::int64_t(160));
    peer->refuseLines = true;
    QVERIFY(!port->setRts(true));

    // Waiting for nothing moves the fake clock on by the wait.
    const auto before = fake.clock.mono;
    QVERIFY(!port->waitForInput(500));
    // Nothing is left to read, so the wait runs its full length: the clock goes from 160 to 660
    // without real time being spent.
    QCOMPARE(fake.clock.mono, before + 500);

    port.reset();   // destroying an open port closes it
    QVERIFY(!peer->open);
    QCOMPARE(peer->closes, 1);
}

// The fake's unplugged device: the open port closes and tells its user once;
// opening fails until the device is plugged in again.
void TestSerialPort::fakeUnplugged()
{
    FakePlatform fake;
    auto port = fake.serialPorts.create();
    port->setPortNumber(2);
    QVERIFY(port->open());
    int told = 0;
    port->lost = [&told](const QString&) { ++told; };
    fake.serialPorts.unplug(2);
    QVERIFY(!port->isOpen());
    QVERIFY(!port->write("x"));
    // The port counts as closed right after unplug, but the call to lost may come later from the
    // event loop, hence the retry.
    QTRY_COMPARE(told, 1);
    QVERIFY(!port->open());
    QCOMPARE(port->errorText(), QString("COM2: No such file or directory"));
    fake.serialPorts.plugIn(2);
    QVERIFY(port->open());
    QVERIFY(port->write("x"));
    // Gives a late second call to lost the chance to arrive before the count is checked.
    QTest::qWait(10);
    QCOMPARE(told, 1);
}

QTEST_MAIN(TestSerialPort)
#include "tst_serialport.moc"
