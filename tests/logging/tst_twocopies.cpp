// Two copies of the program, each in a process of its own with its logging
// window, on one station folder: what one operator logs or edits reaches
// "log.txt" and the other operator's window, and nothing either did is lost.

#include "logstore/LogBringTogether.h"
#include "reports/QsoEditDialogs.h"
#include "tests/logging/EntryFixture.h"
#include "tests/support/SecondCopy.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <functional>

using namespace zr;
using namespace zr::entrytest;

namespace {

// The calls of the window's recent contacts, oldest first.
QStringList listedCalls(const LoggingWindow* w)
{
    const auto* list = w->findChild<QTreeView*>(QStringLiteral("ListView1"));
    QStringList calls;
    for (int row = list->model()->rowCount() - 1; row >= 0; --row)
        calls << list->model()->index(row, 1).data().toString();
    return calls;
}

QStringList callsOfFile(const QByteArray& file)
{
    std::vector<LogRecord> records;
    if (!readLogRecords(file, records))
        return {QStringLiteral("<unreadable>")};
    QStringList calls;
    for (const LogRecord& r : records)
        calls << r.LogCall;
    return calls;
}

QStringList callsOfLog(const LogStore& log)
{
    QStringList calls;
    for (int i = 1; i <= log.LogCount; ++i)
        calls << log.rec[size_t(i)].LogCall;
    return calls;
}

// Edits the call of the list's row (0 the newest) in the edit dialog;
// meanwhile runs while the dialog is open. True once Done was clicked.
bool editCall(LoggingWindow* w, int row, const QString& call, const std::function<void()>& meanwhile = {})
{
    bool edited = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QsoEditDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        if (meanwhile)
            meanwhile();
        d->findChild<QLineEdit*>(QStringLiteral("txtEditCall"))->setText(call);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdDone")), Qt::LeftButton);
        edited = true;
    });
    auto* list = w->findChild<QTreeView*>(QStringLiteral("ListView1"));
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdEdit")), Qt::LeftButton);
    return edited;
}

// Copy A, an out-of-state station over three contacts, and copy B started on
// its folder; the message boxes A showed before.
struct TwoCopies {
    OutStation a{{record("K1AB", "", "Lanyon", ""), record("K2AB", "", "Marrow", ""),
                  record("K3AB", "", "Abernell", "")}};
    QStringList atStart = a.t.fake.dialogs.titles();
    SecondCopy b{a.t.owner.WorkDir};
};

} // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneEditsWhileTheOtherLogs();
    void oneDeletesAndHoldsTheLog();
};

// Copy A opens the edit dialog of a contact; while it is open, copy B logs a
// contact. A's edit is written with B's contact in the file; B's next
// contact takes A's edit in; A's next call sees B's contact. Both windows
// list every contact, with the edit, as "log.txt" holds them, and no
// message box opens in either.
void TestTwoCopies::oneEditsWhileTheOtherLogs()
{
    TwoCopies copies;
    OutStation& a = copies.a;
    SecondCopy& b = copies.b;
    QVERIFY(b.started());
    QCOMPARE(b.answer(), QStringLiteral("ready K1AB K2AB K3AB"));

    // A edits K2AB (the list's middle row) into K2XYZ; B logs W4AAA meanwhile.
    QString whileOpen;
    QVERIFY(editCall(a.w, 1, QStringLiteral("K2XYZ"), [&] { whileOpen = b.ask("log w4aaa lany"); }));
    QCOMPARE(whileOpen, QStringLiteral("list K1AB K2AB K3AB W4AAA | log K1AB K2AB K3AB W4AAA"));
    const QStringList afterEdit{"K1AB", "K2XYZ", "K3AB", "W4AAA"};
    QCOMPARE(callsOfFile(a.t.readStationFile(QStringLiteral("log.txt"))), afterEdit);
    QCOMPARE(listedCalls(a.w), afterEdit);

    // B's next contact goes after A's edit, which B's window now shows too.
    const QString fromB = b.ask("log w4bbb marr");
    const QStringList all{"K1AB", "K2XYZ", "K3AB", "W4AAA", "W4BBB"};
    QCOMPARE(fromB, "list " + all.join(' ') + " | log " + all.join(' '));
    QCOMPARE(callsOfFile(a.t.readStationFile(QStringLiteral("log.txt"))), all);

    // A's next call takes B's contact in before its duplicate check.
    QApplication::setActiveWindow(a.w);
    a.call()->setFocus();
    a.type(QStringLiteral("w4ccc "));
    QCOMPARE(a.focusName(), QStringLiteral("txtSec"));
    QCOMPARE(listedCalls(a.w), all);
    QCOMPARE(callsOfLog(a.t.owner.log), all);
    QCOMPARE(a.t.owner.log.calls.withCall(QStringLiteral("W4BBB")), std::vector<int>{5});

    // B kept its own version of the edited contact and said so on its status
    // line; neither copy opened a message box.
    const QString status = b.ask("status");
    QVERIFY2(status.startsWith(QStringLiteral("log.txt changed outside: taken in. See BACKUP. | ")), qPrintable(status));
    QVERIFY2(status.endsWith(QStringLiteral("-replaced.log")), qPrintable(status));
    QCOMPARE(b.finish(), QStringLiteral("messages 0"));
    QCOMPARE(a.t.fake.dialogs.titles(), copies.atStart);
}

// Copy B deletes one of A's contacts: A's next contact keeps the deletion,
// as a hand correction is kept. While B holds "log.txt" (a copy stopped in
// its write), nothing in A waits for it: A's contact, an edit of another
// and a band change's read of the file (grown meanwhile by another program)
// wait in A's store, the status line names B, and the keys typed next go
// in. Once B lets go they are done by themselves, with no message box in
// either copy.
void TestTwoCopies::oneDeletesAndHoldsTheLog()
{
    TwoCopies copies;
    OutStation& a = copies.a;
    SecondCopy& b = copies.b;
    QVERIFY(b.started());
    const auto file = [&a] { return callsOfFile(a.t.readStationFile(QStringLiteral("log.txt"))); };
    QCOMPARE(b.answer(), QStringLiteral("ready K1AB K2AB K3AB"));

    QCOMPARE(b.ask("delete K2AB"), QStringLiteral("list K1AB K3AB | log K1AB K3AB"));
    a.type(QStringLiteral("w4aaa lany\r"));
    const QStringList afterDelete{"K1AB", "K3AB", "W4AAA"};
    QCOMPARE(file(), afterDelete);
    QCOMPARE(listedCalls(a.w), afterDelete);
    QCOMPARE(a.status(), QStringLiteral("log.txt changed outside: taken in. See BACKUP."));

    QCOMPARE(b.ask("hold"), QStringLiteral("held"));
    a.type(QStringLiteral("w4bbb marr\r"));
    QCOMPARE(a.call()->text(), QString());
    QCOMPARE(file(), afterDelete);
    QCOMPARE(listedCalls(a.w), afterDelete + QStringList{"W4BBB"});
    QCOMPARE(a.status(), QStringLiteral("log.txt held by copy %1: 1 contact waits.").arg(b.processId()));

    // Another program appends a contact; A's band change leaves its store
    // as it is while the lock is held.
    QFile log(a.t.stationFile(QStringLiteral("log.txt")));
    QVERIFY(log.open(QIODevice::Append));
    log.write(logRecordLine(record("W4ZZZ", "", "Lanyon", "")));
    log.close();
    a.w->findChild<QAction*>(QStringLiteral("mnuBand40Ch"))->trigger();
    QCOMPARE(a.t.owner.prefs.CurrentBand, QStringLiteral("40"));
    QCOMPARE(listedCalls(a.w), afterDelete + QStringList{"W4BBB"});

    // A edits K1AB (the list's last row) into K1XYZ: the edit waits too.
    QVERIFY(editCall(a.w, 3, QStringLiteral("K1XYZ")));
    QCOMPARE(listedCalls(a.w), (QStringList{"K1XYZ", "K3AB", "W4AAA", "W4BBB"}));
    QCOMPARE(a.status(), QStringLiteral("log.txt held by copy %1: 1 contact and a change wait.").arg(b.processId()));
    QCOMPARE(file(), afterDelete + QStringList{"W4ZZZ"});
    QApplication::setActiveWindow(a.w);
    a.call()->setFocus();
    a.type(QStringLiteral("w4c"));
    QCOMPARE(a.call()->text(), QStringLiteral("W4C"));
    a.call()->clear();

    QCOMPARE(b.ask("release"), QStringLiteral("released"));
    const QStringList all{"K1XYZ", "K3AB", "W4AAA", "W4ZZZ", "W4BBB"};
    QTRY_COMPARE(file(), all);
    QTRY_COMPARE(listedCalls(a.w), all);
    QTRY_COMPARE(a.status(), QString());
    // The status line is no longer red once they are written.
    QCOMPARE(a.w->findChild<QLabel*>(QStringLiteral("lblDialog"))->palette().color(QPalette::Window),
             QColor(0x00, 0xC0, 0xC0));
    QCOMPARE(a.t.owner.log.waiting, 0);
    QCOMPARE(b.ask("log w4ccc abe"), "list " + (all + QStringList{"W4CCC"}).join(' ') + " | log "
                                       + (all + QStringList{"W4CCC"}).join(' '));
    QCOMPARE(b.finish(), QStringLiteral("messages 0"));
    QCOMPARE(a.t.fake.dialogs.titles(), copies.atStart);
    QVERIFY(a.t.fake.clock.holds.isEmpty());
}

namespace {

// The second copy: an out-of-state station with its window on the folder
// given. It answers "ready" with the calls of its log, then for each line
// "log KEYS" types KEYS and Enter into its window and answers with the calls
// its recent list shows and those of its log; for "delete CALL" it deletes
// that contact and answers the same way; for "status" it answers with its
// status line; "hold" takes the station folder's lock and keeps it until
// "release"; at the end of its input, with the number of message boxes it
// showed.
int secondCopy(const QString& folder)
{
    EntryStation s;
    s.t.makeUserFolders();
    s.t.owner.WorkDir = folder;
    Preferences& p = s.t.owner.prefs;
    p.CurrentMode = QStringLiteral("CW");
    p.CurrentBand = QStringLiteral("20");
    p.UtcOffsetHours = 5;
    p.FormSizePercent = 100;
    p.PartyState = QStringLiteral("ZR");
    p.RigType = QStringLiteral("None");
    p.OwnCall = QStringLiteral("W1XX");
    p.OwnSpc = QStringLiteral("CT");
    p.IsOutOfState = 1;
    s.open(s.t.owner.window<Outfrm>(), true);
    QTextStream in(stdin);
    QTextStream out(stdout);
    out << "ready " << callsOfLog(s.t.owner.log).join(' ') << '\n';
    out.flush();
    const int shownAtStart = int(s.t.fake.dialogs.shown.size());
    QString line;
    std::unique_ptr<LogLock> held;
    while (in.readLineInto(&line)) {
        if (line.startsWith(QStringLiteral("log "))) {
            s.call()->setFocus();
            s.type(line.mid(4) + QLatin1Char('\r'));
            out << "list " << listedCalls(s.w).join(' ') << " | log " << callsOfLog(s.t.owner.log).join(' ') << '\n';
        } else if (line.startsWith(QStringLiteral("delete "))) {
            DeleteLogRecord(s.t.owner, int(callsOfLog(s.t.owner.log).indexOf(line.mid(7))) + 1);
            s.w->figures().ReloadAndRefresh();
            out << "list " << listedCalls(s.w).join(' ') << " | log " << callsOfLog(s.t.owner.log).join(' ') << '\n';
        } else if (line == QLatin1String("hold")) {
            held = std::make_unique<LogLock>(folder, LogLock::Exclusive);
            out << (held->held() ? "held" : "not held") << '\n';
        } else if (line == QLatin1String("release")) {
            held.reset();
            out << "released\n";
        } else if (line == QLatin1String("status")) {
            out << s.status() << " | " << s.label("lblDialog")->toolTip() << '\n';
        } else {
            out << "unknown: " << line << '\n';
        }
        out.flush();
    }
    out << "messages " << int(s.t.fake.dialogs.shown.size()) - shownAtStart << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--second-copy") == 0)
        return secondCopy(QString::fromLocal8Bit(argv[2]));
    TestTwoCopies test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twocopies.moc"
