/*
 * Checks that comma-separated records are parsed and written byte for byte, and that files are
 * replaced whole or extended without losing what they held. The parsing and formatting tests work
 * in memory; the file tests each use a temporary folder of their own and read the result back
 * through readWholeFile. Two tests provoke a failing rewrite, one by folder permissions and one by
 * a file size limit, and put the changed setting back before checking anything, because a failed
 * check leaves the function at once.
 */
#include "logstore/SafeFile.h"
#include "logstore/SeqFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace zr;

class TestSeqFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsItems_data();
    void readsItems();
    void writesItems();
    void numbersReadBack_data();
    void numbersReadBack();
    void rewriteReplacesWholeFile();
    void rewriteFailureKeepsOldFile();
    void rewriteCutShortFails();
    void appendCreatesAndAppends();
};

void TestSeqFile::readsItems_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("items");
    struct Case { const char* name; QByteArray data; QStringList items; };
    // The row with items over two lines gives three items: the comma before the first CR LF still
    // opens an item, which the line end closes empty, so the result is a, an empty item, b.
    const Case cases[] = {
        {"quoted and bare", "\"K1ABC\",\"\",0,\"x\"\r\n", {"K1ABC", "", "0", "x"}},
        {"comma inside quotes", "\"a,b\",\"c\"\r\n", {"a,b", "c"}},
        {"lf lines", "\"a\"\n\"b\"\n", {"a", "b"}},
        {"blanks before items", "  \"a\",   5\r\n", {"a", "5"}},
        {"items span lines", "\"a\",\r\n\"b\"\r\n", {"a", "", "b"}},
        {"unterminated quote ends at buffer", "\"abc", {"abc"}},
        {"booleans", "#TRUE#,#FALSE#\r\n", {"#TRUE#", "#FALSE#"}},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << c.data << c.items;
}

void TestSeqFile::readsItems()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, items);
    SeqReader r(data);
    QStringList got;
    while (auto i = r.next())
        got << i->text;
    QCOMPARE(got, items);
    QVERIFY(r.atEnd());
}

void TestSeqFile::writesItems()
{
    SeqWriter w;
    // The quote inside K1"ABC is dropped, not doubled or escaped. textLine ends its own line,
    // while single leaves the line open and needs the endLine below. The float must come out as
    // -79.31, not as the longer digits of its value widened to double.
    w.text("K1\"ABC").text("a,b").number(0).boolean(true).endLine().textLine("x").single(-79.31f);
    w.endLine();
    QCOMPARE(w.bytes(), QByteArray("\"K1ABC\",\"a,b\",0,#TRUE#\r\n\"x\"\r\n-79.31\r\n"));
}

void TestSeqFile::numbersReadBack_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("whole") << 1000000.0 << QByteArray("1000000");
    QTest::newRow("negative fraction") << -3.5 << QByteArray("-3.5");
    QTest::newRow("fraction") << 35.79 << QByteArray("35.79");
}

void TestSeqFile::numbersReadBack()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    // The text is compared exactly; the comparison of doubles below is a fuzzy one in Qt Test, so
    // this line is what pins the digits.
    QCOMPARE(SeqWriter::formatNumber(value), text);
    SeqReader r(text + "\r\n");
    QCOMPARE(*r.number(), value);
}

void TestSeqFile::rewriteReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QVERIFY(rewriteFile(path, "old old old\r\n").ok);
    // The second content is shorter, 5 bytes after 13, so a rewrite that did not cut the file
    // would leave old bytes behind.
    QVERIFY(rewriteFile(path, "new\r\n").ok);
    QByteArray back;
    QVERIFY(readWholeFile(path, back).ok);
    QCOMPARE(back, QByteArray("new\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.txt"});
}

void TestSeqFile::rewriteFailureKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QVERIFY(rewriteFile(path, "keep me\r\n").ok);
    // A folder that refuses new files: the temporary file cannot be made.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // A user such as root can create files despite the permissions, and the rewrite would then
    // succeed, so the probe decides whether the test means anything.
    const bool root = QFile(dir.filePath("probe")).open(QIODevice::WriteOnly);
    if (root)
        QSKIP("running as a user that ignores folder permissions");
    const FileResult r = rewriteFile(path, "lost\r\n");
    // Restored before the checks, since QTemporaryDir needs write permission to remove the
    // folder's contents.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QByteArray back;
    QVERIFY(readWholeFile(path, back).ok);
    QCOMPARE(back, QByteArray("keep me\r\n"));
}

void TestSeqFile::rewriteCutShortFails()
{
    // A disk that fills up part-way through the new file (a file size limit
    // here, which binds every user): the rewrite fails and the old file stays.
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QVERIFY(rewriteFile(path, "keep me\r\n").ok);
    // By default this signal ends the process; ignored, the write past the limit fails with an
    // error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so it may be raised again without privileges. Of the 100
    // bytes written below, at most 16 fit.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const FileResult r = rewriteFile(path, QByteArray(100, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!r.ok);
    QByteArray back;
    QVERIFY(readWholeFile(path, back).ok);
    QCOMPARE(back, QByteArray("keep me\r\n"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});
}

void TestSeqFile::appendCreatesAndAppends()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QVERIFY(!AppendFile(path).isOpen());   // made only when asked to
    QVERIFY(AppendFile(path, true).append("a\r\n").ok);
    qint64 end = 0;
    QVERIFY(AppendFile(path, true).append("b\r\n", &end).ok);
    // The reported end is the file length after the append: 3 bytes from the first and 3 from the
    // second.
    QCOMPARE(end, 6);
    QByteArray back;
    QVERIFY(readWholeFile(path, back).ok);
    QCOMPARE(back, QByteArray("a\r\nb\r\n"));
    // back already holds these 6 bytes, so the comparison also shows that readAll replaces its
    // contents instead of adding to them.
    QVERIFY(AppendFile(path).readAll(back).ok);
    QCOMPARE(back, QByteArray("a\r\nb\r\n"));
    QByteArray rest;
    QVERIFY(AppendFile(path).startsWith("a\r\n", rest));
    QCOMPARE(rest, QByteArray("b\r\n"));
    QVERIFY(!AppendFile(path).startsWith("b", rest));
    // The create flag makes the file but not the folders above it.
    AppendFile missing(dir.filePath("no/such/folder/log.txt"), true);
    QVERIFY(!missing.isOpen());
    QVERIFY(!missing.append("x").ok);
}

QTEST_GUILESS_MAIN(TestSeqFile)
#include "tst_seqfile.moc"
