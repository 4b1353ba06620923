// The shared XML preferences: loaded, set and saved byte for byte, elements
// of other programs kept, new keys inside a root element, failures reported
// once.

#include "logstore/SharedPrefsXml.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace zr;

namespace {

// Has no line end: this is the whole text of fresh preferences in memory, and the expected file
// bytes add CR LF themselves.
const QByteArray Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

// Gives empty bytes for a file that cannot be opened as well as for an empty one, so a test that
// cares about the difference asks QFile::exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened without the Text flag so that CR LF and LF reach the disk as given. A failed check
// returns from this helper only: the test is marked as failed, but its caller goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file of well-formed element lines, at least size bytes long.
QByteArray manyElements(qsizetype size)
{
    // One line is 83 bytes with its CR LF, so the result overshoots the wanted size by at most 82
    // bytes. The rows at the size limit count on this.
    const QByteArray line = "<OTHER_PROGRAM_SETTING>a value that another program keeps</OTHER_PROGRAM_SETTING>\r\n";
    QByteArray out = Decl + "\r\n";
    out.reserve(size + line.size());
    while (out.size() < size)
        out += line;
    return out;
}

// The preferences loaded from a file of the given bytes, in a folder of its
// own, failures reported to dialogs.
struct Loaded {
    // The order of the members matters: path is built from tmp, and dialogs is declared before xml
    // so that it outlives the object holding a pointer to it.
    QTemporaryDir tmp;
    const QString path = tmp.filePath("SharedUserPreferences.xml");
    FakeDialogs dialogs;
    SharedPrefsXml xml;
    FileResult loaded;
    explicit Loaded(const QByteArray& file)
    {
        write(path, file);
        // Set before loading, or a failure of the load itself would have nowhere to be shown. The
        // result is kept, not checked, because some tests expect the load to fail.
        xml.dialogs = &dialogs;
        loaded = xml.LoadSharedPreferences(path);
    }
};

} // namespace

// The names ending in _data supply the rows for the test of the same name. Each test builds its
// own SharedPrefsXml, so the read and write counts and the reported messages start afresh for
// every row.
class TestSharedPrefsXml : public QObject {
    Q_OBJECT
private slots:
    void newFileGetsTheNineStationKeys()
    {
        QTemporaryDir tmp;
        FakeDialogs dialogs;
        SharedPrefsXml xml;
        xml.dialogs = &dialogs;
        const QString path = tmp.filePath("SharedUserPreferences.xml");
        // A file that does not exist is no failure: the load succeeds and the text is the bare
        // declaration.
        QVERIFY(xml.LoadSharedPreferences(path));
        QCOMPARE(xml.text(), QString::fromLatin1(Decl));

        // Keys set with the save flag 0 stay in memory.
        QVERIFY(xml.SetSharedPreference("own_call", "K1ABC", 0));
        QVERIFY(!QFile::exists(path));

        // The position in the list picks the key. OWN_CALL already stands in memory as K1ABC, set
        // above through the lower-case name; its value is replaced, so the file holds the element
        // once.
        QVERIFY(xml.SetStationPreferences({"W9XYZ", "ZR", "5", "ZRBALDWIN", "USA", "-88.5",
                                           "41.25", "NA", "ZR"}));
        QCOMPARE(readAll(path), Decl + "\r\n"
                                       "<OWN_CALL>W9XYZ</OWN_CALL>\r\n"
                                       "<OWN_SPC>ZR</OWN_SPC>\r\n"
                                       "<OWN_UTC>5</OWN_UTC>\r\n"
                                       "<OWN_COUNTY>ZRBALDWIN</OWN_COUNTY>\r\n"
                                       "<OWN_COUNTRY>USA</OWN_COUNTRY>\r\n"
                                       "<OWN_LONGITUDE>-88.5</OWN_LONGITUDE>\r\n"
                                       "<OWN_LATITUDE>41.25</OWN_LATITUDE>\r\n"
                                       "<OWN_CONTINENT>NA</OWN_CONTINENT>\r\n"
                                       "<OWN_ARRL_SECTION>ZR</OWN_ARRL_SECTION>\r\n");
        QVERIFY(dialogs.shown.isEmpty());

        // Loaded again, the same text comes back and saves to the same bytes.
        SharedPrefsXml again;
        QVERIFY(again.LoadSharedPreferences(path));
        // The saved file ends with CR LF and the text in memory does not, so loading has to take
        // that last line end off again.
        QCOMPARE(again.text(), xml.text());
    }

    // Rows for the text edit alone, without any file. A key is put into upper case and looked for
    // as an exact opening tag; if it is found the element is rewritten in place, otherwise a new
    // line is added at the end.
    void setElement_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");
        const QString d = QString::fromLatin1(Decl);
        QTest::newRow("only the value changes")
            << d + "\r\n<A>1</A>\r\n<OWN_CALL>OLD</OWN_CALL>\r\n<B>2</B>" << "OWN_CALL" << "NEW"
            << d + "\r\n<A>1</A>\r\n<OWN_CALL>NEW</OWN_CALL>\r\n<B>2</B>";
        // A repeated key keeps its second element, even though the two then disagree.
        QTest::newRow("first element only")
            << "<K>1</K>\r\n<K>2</K>" << "K" << "9" << "<K>9</K>\r\n<K>2</K>";
        // The search is for OWN_CALL, so the existing own_call does not match and stays beside the
        // new element.
        QTest::newRow("lower-case key of another program is not it")
            << d + "\r\n<own_call>x</own_call>" << "own_call" << "K1ABC"
            << d + "\r\n<own_call>x</own_call>\r\n<OWN_CALL>K1ABC</OWN_CALL>";
        // No escaping takes place: markup characters in a value go into the text as they are.
        QTest::newRow("value written raw") << d << "OWN_EMAIL" << "a<b>&c"
                                           << d + "\r\n<OWN_EMAIL>a<b>&c</OWN_EMAIL>";
        // The only closing tag belongs to the second OWN_SPC. Taking it as the end of the first
        // would swallow the X line, so an element that is not closed before the next opening ends
        // at its own line end.
        QTest::newRow("unclosed element keeps the next line")
            << d + "\r\n<OWN_SPC>ZR\r\n<X>keep</X>\r\n<OWN_SPC>y</OWN_SPC>" << "OWN_SPC" << "ON"
            << d + "\r\n<OWN_SPC>ON</OWN_SPC>\r\n<X>keep</X>\r\n<OWN_SPC>y</OWN_SPC>";
        // With no line end after zz, the end of the text bounds the value.
        QTest::newRow("unclosed element at the end") << "<A>1</A>\r\n<K>zz" << "K" << "v"
                                                     << "<A>1</A>\r\n<K>v</K>";
        // Here the closing tag does belong to the opening one, so line ends and blanks between
        // them count as value and three lines become one.
        QTest::newRow("element over three lines")
            << d + "\r\n<OWN_CALL>\r\n  K1ABC\r\n</OWN_CALL>\r\n<B>2</B>" << "OWN_CALL" << "W9XYZ"
            << d + "\r\n<OWN_CALL>W9XYZ</OWN_CALL>\r\n<B>2</B>";
        // The opening tag must be exactly the key between angle brackets; one with an attribute is
        // left alone and a plain element is added after it.
        QTest::newRow("element with an attribute is another program's")
            << d + "\r\n<OWN_CALL type=\"x\">K1ABC</OWN_CALL>" << "OWN_CALL" << "W9XYZ"
            << d + "\r\n<OWN_CALL type=\"x\">K1ABC</OWN_CALL>\r\n<OWN_CALL>W9XYZ</OWN_CALL>";
    }
    void setElement()
    {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, after);
        QCOMPARE(SharedPrefsXml::withElement(before, key, value), after);
    }

    // Each row gives the file and the bytes expected after one key is saved. Apart from the
    // changed or added element and the final line end, what was in the file has to come back
    // unchanged.
    void loadKeepsEveryElement_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");   // after OWN_CALL is set and saved
        const QByteArray d = Decl;
        QTest::newRow("ends with CR LF")
            << d + "\r\n<OTHER>x</OTHER>\r\n" << d + "\r\n<OTHER>x</OTHER>\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
        QTest::newRow("no final line end")
            << d + "\r\n<OTHER>x</OTHER>" << d + "\r\n<OTHER>x</OTHER>\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
        // Inner LF line ends stay, but the last one is taken off on loading and written as CR LF
        // before the new key, so the saved file has both kinds.
        QTest::newRow("LF lines of another program")
            << d + "\n<OTHER>x</OTHER>\n" << d + "\n<OTHER>x</OTHER>\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
        QTest::newRow("comment, empty element and empty line of another program")
            << d + "\r\n<!-- kept by another program -->\r\n  <EMPTY />\r\n\r\n<Other.Key>&lt;</Other.Key>\r\n"
            << d + "\r\n<!-- kept by another program -->\r\n  <EMPTY />\r\n\r\n<Other.Key>&lt;</Other.Key>\r\n"
                   "<OWN_CALL>K1</OWN_CALL>\r\n";
        QTest::newRow("byte-order mark before the declaration")
            << "\xEF\xBB\xBF" + d + "\r\n<OTHER>x</OTHER>\r\n"
            << "\xEF\xBB\xBF" + d + "\r\n<OTHER>x</OTHER>\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
        // The elements come to at most the limit less 8 bytes, so padding to the limit less 2 and
        // adding CR LF gives exactly the limit. The limit applies to loading; the saved file may
        // be longer by the new key.
        QTest::newRow("a file as large as one may be")
            << manyElements(SharedPrefsMaxBytes - 90).leftJustified(SharedPrefsMaxBytes - 2, ' ') + "\r\n"
            << manyElements(SharedPrefsMaxBytes - 90).leftJustified(SharedPrefsMaxBytes - 2, ' ')
                   + "\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
        QTest::newRow("header lines and attributes")
            << d + "\r\n<!DOCTYPE prefs>\r\n<?app v2?>\r\n<OWN_CALL id=\"1\">OLD</OWN_CALL>\r\n<A/>\r\n"
            << d + "\r\n<!DOCTYPE prefs>\r\n<?app v2?>\r\n<OWN_CALL id=\"1\">OLD</OWN_CALL>\r\n<A/>\r\n"
                   "<OWN_CALL>K1</OWN_CALL>\r\n";
        // Text without any markup is kept too, and no declaration is put in front of it.
        QTest::newRow("text that is no XML") << QByteArray("call=K1ABC\n")
                                             << QByteArray("call=K1ABC\r\n<OWN_CALL>K1</OWN_CALL>\r\n");
        // The unclosed OWN_CALL is completed in place, so no second one is added.
        QTest::newRow("an element without its closing tag")
            << d + "\n<OTHER>x</OTHER>\n<OWN_CALL>K1ABC\n"
            << d + "\n<OTHER>x</OTHER>\n<OWN_CALL>K1</OWN_CALL>\r\n";
        QTest::newRow("a closing tag of another key")
            << d + "\r\n<A>1</B>\r\n" << d + "\r\n<A>1</B>\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
        // A single 0xE9 byte is not valid UTF-8, yet it must come back as that same byte; a tab
        // does not make the file count as binary either.
        QTest::newRow("tabs and Latin-1 letters") << d + "\r\n<A>\tK\xe9</A>\r\n"
                                                  << d + "\r\n<A>\tK\xe9</A>\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
        // No root element (one element holding the others): the new key is
        // the last line.
        const QByteArray k = "<OWN_CALL>K1</OWN_CALL>\r\n";
        // A lone element holding just text is a setting, not a root, so the key goes after it and
        // not inside it.
        QTest::newRow("one element") << d + "\r\n<OTHER>x</OTHER>\r\n" << d + "\r\n<OTHER>x</OTHER>\r\n" + k;
        QTest::newRow("one empty element") << d + "\r\n<OTHER/>\r\n" << d + "\r\n<OTHER/>\r\n" + k;
        QTest::newRow("an element over lines, the value only")
            << d + "\r\n<OTHER>\r\n x\r\n</OTHER>\r\n" << d + "\r\n<OTHER>\r\n x\r\n</OTHER>\r\n" + k;
        // With two such elements neither is the root, and the key goes after both.
        QTest::newRow("two elements holding others")
            << d + "\r\n<a><b/></a>\r\n<c><d/></c>\r\n" << d + "\r\n<a><b/></a>\r\n<c><d/></c>\r\n" + k;
        QTest::newRow("root never closed") << d + "\r\n<prefs>\r\n<a>1</a>\r\n" << d + "\r\n<prefs>\r\n<a>1</a>\r\n" + k;
        // Text after the closing tag means the element does not enclose the whole content, so it
        // is not treated as a root.
        QTest::newRow("text after the root")
            << d + "\r\n<prefs>\r\n<a>1</a>\r\n</prefs>\r\nmore\r\n"
            << d + "\r\n<prefs>\r\n<a>1</a>\r\n</prefs>\r\nmore\r\n" + k;
        QTest::newRow("empty file") << QByteArray() << d + "\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
        // A lone line end counts as an empty file: it is dropped and the text starts from the
        // declaration.
        QTest::newRow("one byte") << QByteArray("\n") << d + "\r\n<OWN_CALL>K1</OWN_CALL>\r\n";
    }
    void loadKeepsEveryElement()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        Loaded l(file);
        QVERIFY(l.loaded);
        // The save flag 1 writes the file within this call, which is why the bytes can be compared
        // straight away.
        QVERIFY(l.xml.SetSharedPreference("OWN_CALL", "K1", 1));
        QCOMPARE(readAll(l.path), saved);
        QVERIFY(l.dialogs.shown.isEmpty());
        // One read for the load and one write for the save: setting a key does not read the file
        // again.
        QCOMPARE(l.xml.fileReads(), 1);
        QCOMPARE(l.xml.fileWrites(), 1);
    }

    // A file with a root element gets the new keys inside it, one a line,
    // and stays well-formed; every line of the file stays as it was.
    void newKeysGoInsideTheRoot_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");   // after the nine station keys are set and saved
        const QByteArray d = Decl + "\r\n";
        // The lines follow the order of the station list and end with CR LF, whatever line ends
        // the file itself uses.
        const QByteArray keys = "<OWN_CALL>W9XYZ</OWN_CALL>\r\n<OWN_SPC>ZR</OWN_SPC>\r\n<OWN_UTC>5</OWN_UTC>\r\n"
                                "<OWN_COUNTY>Lanyon</OWN_COUNTY>\r\n<OWN_COUNTRY>USA</OWN_COUNTRY>\r\n"
                                "<OWN_LONGITUDE>-88.5</OWN_LONGITUDE>\r\n<OWN_LATITUDE>41.25</OWN_LATITUDE>\r\n"
                                "<OWN_CONTINENT>NA</OWN_CONTINENT>\r\n<OWN_ARRL_SECTION>ZR</OWN_ARRL_SECTION>\r\n";
        // Each part hides something a plain search would trip over: a closing bracket pair inside
        // a quoted entity, tags inside a comment, a > inside an attribute value, and a closing
        // prefs tag inside CDATA. The keys must still land before the real closing tag.
        const QByteArray header = d + "<!DOCTYPE prefs [ <!ENTITY app \"a ]> b\"> ]>\r\n<!-- kept by <another> program -->\r\n"
                                      "<prefs version=\"2\" note='a > b'>\r\n  <call>K1ABC</call>\r\n"
                                      "  <empty/>\r\n  <text><![CDATA[</prefs>]]></text>\r\n";
        QTest::newRow("root with a header and other programs' elements")
            << header + "</prefs>\r\n" << header + keys + "</prefs>\r\n";
        // The closing tag shares its line with content, so a CR LF is put in before the keys and
        // the tag moves to a line of its own.
        QTest::newRow("root on one line")
            << d + "<prefs><call>K1ABC</call></prefs>\r\n"
            << d + "<prefs><call>K1ABC</call>\r\n" + keys + "</prefs>\r\n";
        // The keys go in at the start of the closing tag's line, so its tab stays with it. Blank
        // lines and comments after the root do not stop it from being one.
        QTest::newRow("root, then blank lines and comments")
            << d + "<prefs>\r\n\t<call>K1ABC</call>\r\n\t</prefs>\r\n\r\n<!-- end -->\r\n  \r\n"
            << d + "<prefs>\r\n\t<call>K1ABC</call>\r\n" + keys + "\t</prefs>\r\n\r\n<!-- end -->\r\n  \r\n";
        QTest::newRow("root without a declaration, LF lines, no final line end")
            << QByteArray("<prefs>\n<call>K1ABC</call>\n</prefs>")
            << "<prefs>\n<call>K1ABC</call>\n" + keys + "</prefs>\r\n";
        // Only a line end stands between the tags, yet this counts as a root, unlike an element
        // that has text there.
        QTest::newRow("an empty root over two lines")
            << d + "<prefs>\r\n</prefs>\r\n" << d + "<prefs>\r\n" + keys + "</prefs>\r\n";
        // The existing OWN_CALL is changed where it stands. Slicing from OWN_SPC leaves the other
        // eight keys, which go in before the closing tag.
        QTest::newRow("one of the keys already in the root")
            << d + "<prefs>\r\n<OWN_CALL>OLD</OWN_CALL>\r\n<b/>\r\n</prefs>\r\n"
            << d + "<prefs>\r\n<OWN_CALL>W9XYZ</OWN_CALL>\r\n<b/>\r\n" + keys.sliced(keys.indexOf("<OWN_SPC>"))
                   + "</prefs>\r\n";
        QTest::newRow("byte-order mark before the declaration")
            << "\xEF\xBB\xBF" + d + "<prefs>\r\n<call>K1ABC</call>\r\n</prefs>\r\n"
            << "\xEF\xBB\xBF" + d + "<prefs>\r\n<call>K1ABC</call>\r\n" + keys + "</prefs>\r\n";
    }
    void newKeysGoInsideTheRoot()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        const auto wellFormed = [](const QByteArray& xml) {
            QXmlStreamReader reader(xml);
            // atEnd also turns true on an error, so the loop stops at malformed input and hasError
            // tells the two endings apart.
            while (!reader.atEnd())
                reader.readNext();
            return !reader.hasError();
        };
        // Checks the row itself: the same check on the saved file only says something if the input
        // was well-formed to begin with.
        QVERIFY(wellFormed(file));
        Loaded l(file);
        QVERIFY(l.loaded);
        QVERIFY(l.xml.SetStationPreferences({"W9XYZ", "ZR", "5", "Lanyon", "USA", "-88.5", "41.25", "NA", "ZR"}));
        QCOMPARE(readAll(l.path), saved);
        QVERIFY(wellFormed(readAll(l.path)));
        QVERIFY(l.dialogs.shown.isEmpty());
    }

    void unusableFileIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("file");
        // 0 where the size alone rules the file out before its content is read, 1 where the bytes
        // have to be looked at first.
        QTest::addColumn<int>("reads");        // the file is read whole this often
        QTest::addColumn<QString>("reason");   // what the message says of it
        const QByteArray d = Decl;
        QTest::newRow("30 MB of element lines") << manyElements(30'000'000) << 0
                                                << "It is larger than 1048576 bytes.";
        // Padded to the limit less 1 and then given CR LF, which makes the limit plus 1.
        QTest::newRow("one byte too many") << manyElements(SharedPrefsMaxBytes - 90).leftJustified(SharedPrefsMaxBytes - 1, ' ') + "\r\n"
                                           << 0 << "It is larger than 1048576 bytes.";
        // The length is passed because the data holds zero bytes, at which a plain C string would
        // end.
        QTest::newRow("binary data after the elements")
            << d + "\r\n<A>1</A>\r\n" + QByteArray("PK\x03\x04\x00\x00", 6) << 1
            << "It holds bytes that are not text.";
        // Five characters of two bytes each, so 10 bytes; every second one is zero, which is what
        // rules the file out as text.
        QTest::newRow("text in UTF-16") << QByteArray("<\0?\0x\0m\0l\0", 10) << 1
                                        << "It holds bytes that are not text.";
    }
    // A file that the program cannot use is reported once and never written
    // over; the station data then stays in memory only.
    void unusableFileIsReportedAndLeftAlone()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, reads);
        QFETCH(QString, reason);
        Loaded l(file);
        const QString& path = l.path;
        FakeDialogs& dialogs = l.dialogs;
        SharedPrefsXml& xml = l.xml;
        QVERIFY(!l.loaded);
        // Nothing of the refused file gets into memory; the text starts again from the
        // declaration.
        QCOMPARE(xml.text(), QString::fromLatin1(Decl));
        QCOMPARE(dialogs.titles(), QStringList{"Shared Preferences Error"});
        QCOMPARE(dialogs.messages().at(0),
                 "Unable to use " + path + "\r\n" + reason + " It is left as it is.");

        // Both calls return false because nothing is saved, but they do change the text in memory,
        // and the title list below still holds just the one message from the load.
        QVERIFY(!xml.SetStationPreferences({"K1", "ZR", "5", "", "", "", "", "", ""}));
        QVERIFY(!xml.SetSharedPreference("OWN_CALL", "K2", 1));
        QCOMPARE(dialogs.titles(), QStringList{"Shared Preferences Error"});
        QVERIFY(xml.text().endsWith("<OWN_ARRL_SECTION></OWN_ARRL_SECTION>"));
        QCOMPARE(xml.fileReads(), reads);
        QCOMPARE(xml.fileWrites(), 0);
        // Along with the write count of 0, this shows that the file on disk kept its bytes.
        QCOMPARE(readAll(path), file);
    }

    void failedWriteIsReported()
    {
        QTemporaryDir tmp;
        FakeDialogs dialogs;
        SharedPrefsXml xml;
        xml.dialogs = &dialogs;
        // The folder is missing as well. Loading treats that like any absent file and succeeds, so
        // the failure first shows when a key is saved.
        const QString path = tmp.filePath("missing/SharedUserPreferences.xml");
        QVERIFY(xml.LoadSharedPreferences(path));
        QVERIFY(!xml.SetSharedPreference("OWN_CALL", "K1", 1));
        QCOMPARE(dialogs.titles(), QStringList{"Shared Preferences Error"});
        QVERIFY(dialogs.messages().first().startsWith("Unable to save " + path));
        // The new value stays in memory although the write failed.
        QCOMPARE(xml.text(), QString::fromLatin1(Decl) + "\r\n<OWN_CALL>K1</OWN_CALL>");
    }

    void unreadableFileIsReportedAndNeverReplaced()
    {
        QTemporaryDir tmp;
        FakeDialogs dialogs;
        SharedPrefsXml xml;
        xml.dialogs = &dialogs;
        // Something that cannot be read as a file stands at the path.
        const QString path = tmp.filePath("SharedUserPreferences.xml");
        // A folder at the path is different from an absent file: the load has to fail. The inner
        // folder is there so that the last check can tell that nothing was removed or replaced.
        QVERIFY(QDir(tmp.path()).mkpath("SharedUserPreferences.xml/inside"));
        QVERIFY(!xml.LoadSharedPreferences(path));
        QCOMPARE(xml.text(), QString::fromLatin1(Decl));
        QVERIFY(!xml.SetStationPreferences({"K1", "ZR", "5", "", "", "", "", "", ""}));
        // The failed load has already been reported, so the refused save adds no second message.
        QCOMPARE(dialogs.titles(), QStringList{"Shared Preferences Error"});
        QVERIFY(QFileInfo(path + "/inside").isDir());
    }
};

QTEST_MAIN(TestSharedPrefsXml)
#include "tst_sharedprefsxml.moc"
