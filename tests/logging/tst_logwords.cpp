// The operator's words for what the log store tells: each fact, as the
// message (its text, title and beep) or the status line shows it. The log
// store's own tests reach the usual ones through real files; these are the
// rest, which only a disk, a folder or another copy going wrong brings.

#include "logging/LogWords.h"
#include "tests/support/LogFixtures.h"
#include "tests/support/TestOwner.h"

#include <QtTest>
#include <functional>

using namespace zr;

namespace {

// One fact told; log: the path of "log.txt".
using Told = std::function<void(LogTell& tell, const QString& log)>;

const QString Backup = QStringLiteral("/data/BACKUP/202609121430.log");

} // namespace

// QTest keeps each cell as a QVariant, so both types must be declared before addColumn or QFETCH
// names them. The macro specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(Told)
Q_DECLARE_METATYPE(zr::OutsideNote)

class TestLogWords : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills the table, then its partner
    // runs once for each row. Rename both together or the rows are lost.
    void messages_data();
    void messages();
    void statusLine_data();
    void statusLine();
};

// Each row holds a lambda that is only stored here; messages() calls it later with an owner of its
// own. Cells must follow the order and the exact types of the columns, which is why the icon is
// cast to int.
void TestLogWords::messages_data()
{
    QTest::addColumn<int>("waiting");   // contacts the store holds that log.txt does not
    QTest::addColumn<Told>("told");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");   // %L: the path of log.txt
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("icon");   // MsgIcon
    QTest::addColumn<bool>("byItself");   // opened by itself, not answering the operator

    const QString unable = QStringLiteral("Unable to write file.");
    // The waiting count is no argument of the call: 2 comes from the owner's log, set by
    // messages() beforehand, and gives the closing paragraph. The system's own text stands as a
    // paragraph after the path.
    QTest::newRow("the system's fault, contacts waiting")
        << 2 << Told([](LogTell& t, const QString& log) { t.writeFailed(log, {WriteFault::System, "No space left on device", 0}, false); })
        << unable << "%L\n\nNo space left on device\n\n2 contacts wait to be written to log.txt." << 1 << int(MsgIcon::Critical) << true;
    // The last argument, true, puts the sentence about the change before the path. With 0 waiting,
    // the closing paragraph is left out altogether.
    QTest::newRow("a change not stored: the file kept changing")
        << 0 << Told([](LogTell& t, const QString& log) { t.writeFailed(log, {WriteFault::KeptChanging, {}, 0}, true); })
        << unable << "The change was not stored.\n\n%L\n\nThe file kept changing while it was written." << 1 << int(MsgIcon::Critical) << true;
    // Here the system's text goes in brackets inside the sentence instead of in a paragraph of its
    // own. A count of 1 also needs its own grammar: "1 contact waits", against "2 contacts wait".
    QTest::newRow("no lock on the folder")
        << 1 << Told([](LogTell& t, const QString& log) { t.writeFailed(log, {WriteFault::LockFailed, "Operation not supported", 0}, false); })
        << unable
        << "%L\n\nThe station folder could not be locked against other copies of the program (Operation not "
           "supported), so log.txt was not written.\n\n1 contact waits to be written to log.txt."
        << 1 << int(MsgIcon::Critical) << true;
    // The fault's third value is the process number, shown in brackets. The next row gives -1, for
    // a holder not known, and the brackets go with it.
    QTest::newRow("held by a copy named")
        << 0 << Told([](LogTell& t, const QString& log) { t.writeFailed(log, {WriteFault::HeldByCopy, {}, 4242}, true); })
        << unable << "The change was not stored.\n\n%L\n\nlog.txt is held by another copy of the program (process 4242)."
        << 1 << int(MsgIcon::Critical) << true;
    QTest::newRow("held by a copy not known")
        << 0 << Told([](LogTell& t, const QString& log) { t.writeFailed(log, {WriteFault::HeldByCopy, {}, -1}, false); })
        << unable << "%L\n\nlog.txt is held by another copy of the program." << 1 << int(MsgIcon::Critical) << true;
    // Only "log.txt" has contacts waiting for it.
    QTest::newRow("a backup with no data folder")
        << 2 << Told([](LogTell& t, const QString&) { t.writeFailed(Backup, {WriteFault::NoDataFolder, {}, 0}, false); })
        << unable << Backup + "\n\nThere is no data folder." << 1 << int(MsgIcon::Critical) << true;
    QTest::newRow("the backup folder not made")
        << 0 << Told([](LogTell& t, const QString&) { t.writeFailed(Backup, {WriteFault::FolderNotMade, {}, 0}, false); })
        << unable << Backup + "\n\nThe folder could not be created." << 1 << int(MsgIcon::Critical) << true;
    // The path told here is that of the copy that could not be made; in the unread row below it is
    // log.txt itself. The inner fault supplies the paragraph after the path, and both texts end by
    // saying the file was left alone.
    QTest::newRow("the file as found not copied")
        << 0 << Told([](LogTell& t, const QString&) {
               t.foundNotKept({FoundNotKept::NotCopied, Backup, {WriteFault::FolderNotMade, {}, 0}}, true);
           })
        << unable
        << "The change was not stored.\n\nThe log file had been changed outside the program, and it could not be "
           "copied to the backup folder:\n\n" + Backup + "\n\nThe folder could not be created.\n\nIt was left as it is."
        << 1 << int(MsgIcon::Critical) << true;
    QTest::newRow("the file as found not read")
        << 0 << Told([](LogTell& t, const QString& log) {
               t.foundNotKept({FoundNotKept::Unread, log, {WriteFault::System, "Permission denied", 0}}, false);
           })
        << unable
        << "The log file had been changed outside the program, and it could not be read:\n\n%L\n\nPermission "
           "denied\n\nIt was left as it is."
        << 1 << int(MsgIcon::Critical) << true;
    // Two faults are passed: the first says why log.txt was not written, the second how the backup
    // went. An empty second one means the backup was written, so the text ends with its path.
    QTest::newRow("one contact left at the close")
        << 1 << Told([](LogTell& t, const QString& log) {
               t.leftUnwritten({log, {test::contact(7)}, {}, {WriteFault::HeldByCopy, {}, -1}, Backup, {}});
           })
        << unable
        << "This contact could not be written to %L:\n\nK7ABC MA 2026/09/12 14:07:00 20 CW\n\nlog.txt is held by "
           "another copy of the program.\n\nThe whole log, with them, was written to:\n" + Backup
        << 1 << int(MsgIcon::Critical) << false;
    // With the second fault filled in, the text gives both reasons and ends by asking for the
    // contacts to be written down, since neither file has them.
    QTest::newRow("two contacts left at the close, not backed up")
        << 2 << Told([](LogTell& t, const QString& log) {
               t.leftUnwritten({log, {test::contact(7), test::contact(8)}, {}, {WriteFault::System, "Input/output error", 0}, Backup,
                                {WriteFault::System, "Read-only file system", 0}});
           })
        << unable
        << "These 2 contacts could not be written to %L:\n\nK7ABC MA 2026/09/12 14:07:00 20 CW\nK8ABC MA 2026/09/12 "
           "14:08:00 20 CW\n\nInput/output error\n\nThe whole log could not be written to the backup folder "
           "either:\n" + Backup + "\nRead-only file system\n\nWrite these contacts down."
        << 1 << int(MsgIcon::Critical) << false;
    // An empty list of contacts means that only an edit or a deletion is left, so the opening
    // sentence changes and no contact lines follow.
    QTest::newRow("a change left at the close")
        << 0 << Told([](LogTell& t, const QString& log) {
               t.leftUnwritten({log, {}, {}, {WriteFault::KeptChanging, {}, 0}, Backup, {}});
           })
        << unable
        << "A change to the log (an edit or a deletion) could not be written to %L:\n\nThe file kept changing while "
           "it was written.\n\nThe whole log, with them, was written to:\n" + Backup
        << 1 << int(MsgIcon::Critical) << false;
    // Notices that are not write failures take "log.txt" as their title, a warning icon and no
    // beep.
    QTest::newRow("the copies' note not set aside")
        << 0 << Told([](LogTell& t, const QString&) {
               t.noteSetAside({NoteAside::Blocked, "/station/.log.txt.written", {}, "Permission denied"});
           })
        << "log.txt"
        << "Something other than a file of its own stands beside log.txt where the copies of the program leave "
           "their note:\n\n/station/.log.txt.written\n\nIt could not be set aside (Permission denied), so it is "
           "left as it is and not used: the other copies take every change of log.txt as one made outside the "
           "program."
        << 0 << int(MsgIcon::Warning) << true;
    // The 3 counts the whole contacts before the cut. The fragment is shown exactly as found, with
    // its opening quote and no closing one.
    QTest::newRow("a line cut short at the start")
        << 0 << Told([](LogTell& t, const QString&) { t.cutLineSetAside(3, "\"K4AB", Backup); })
        << "log.txt"
        << "log.txt ended in a line cut short (a write that did not finish). The 3 whole contacts before it are "
           "the log; this line was set aside:\n\n\"K4AB\n\nThe file as found was copied to:\n" + Backup
        << 0 << int(MsgIcon::Warning) << true;
    QTest::newRow("no log to read")
        << 0 << Told([](LogTell& t, const QString&) { t.logUnreadable(); }) << "File Error" << "Error opening file."
        << 0 << int(MsgIcon::None) << true;
    // The empty argument stands for no copy kept, so the text stops after one sentence and names
    // no backup.
    QTest::newRow("rewritten from memory, nothing to keep")
        << 0 << Told([](LogTell& t, const QString&) { t.rewrittenFromMemory({}); }) << "log.txt"
        << "The log file had been changed outside the program and was rewritten from memory." << 0 << int(MsgIcon::Warning) << true;
}

void TestLogWords::messages()
{
    QFETCH(int, waiting);
    QFETCH(Told, told);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QFETCH(int, icon);
    QFETCH(bool, byItself);
    TestOwner t;
    // Must come before the call below, which reads the count while it makes the text.
    t.owner.log.waiting = waiting;
    const QString log = t.owner.workFile(QStringLiteral("log.txt"));
    told(*t.owner.tell, log);
    // Comparing the whole list proves that exactly one message was shown. A failed QCOMPARE leaves
    // the function, so the constLast() calls below never meet an empty list.
    QCOMPARE(t.fake.dialogs.titles(), QStringList{title});
    QCOMPARE(t.fake.dialogs.messages().constLast(), QString(text).replace(QStringLiteral("%L"), log));
    QCOMPARE(t.fake.beeper.count, beeps);
    QCOMPARE(int(t.fake.dialogs.shown.constLast().icon), icon);
    QCOMPARE(t.fake.dialogs.shown.constLast().byItself, byItself);
}

void TestLogWords::statusLine_data()
{
    QTest::addColumn<OutsideNote>("note");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("detail");

    // Stops in mid-sentence on purpose: each row that uses it adds its own ending, either where
    // the copy is or why there is none.
    const QString taken = QStringLiteral("log.txt was changed outside the program, and the log now follows it. "
                                         "This program's earlier version of the contacts it changed");
    QTest::newRow("none") << OutsideNote{} << QString() << QString();
    // The status line names just the folder; the full path is left to the detail. The empty fault
    // means the copy was written.
    QTest::newRow("taken in, a copy kept")
        << OutsideNote{OutsideNote::TakenIn, Backup, {}, 0} << "log.txt changed outside: taken in. See BACKUP."
        << taken + " is in " + Backup;
    QTest::newRow("taken in, no copy kept")
        << OutsideNote{OutsideNote::TakenIn, Backup, {WriteFault::System, "No space left on device", 0}, 0}
        << "log.txt changed outside: taken in. No copy kept!"
        << taken + " could not be kept in " + Backup + ": No space left on device";
    // The 12 appears only in the detail. The short words give the log's own size, which the note
    // does not carry.
    QTest::newRow("full")
        << OutsideNote{OutsideNote::LogFull, {}, {}, 12} << "Log full! 11000 contacts. log.txt holds more."
        << "Another writer put 12 more contacts in log.txt than the log can hold. They stay in log.txt; this "
           "program does not count them.";
}

// Both functions work from the note alone, so this test needs no TestOwner.
void TestLogWords::statusLine()
{
    QFETCH(OutsideNote, note);
    QFETCH(QString, words);
    QFETCH(QString, detail);
    QCOMPARE(outsideWords(note), words);
    QCOMPARE(outsideDetail(note), detail);
}

// Makes a QCoreApplication only, so nothing reached from these tests may create a widget; the
// messages are read from the fake dialogs instead.
QTEST_GUILESS_MAIN(TestLogWords)
#include "tst_logwords.moc"
