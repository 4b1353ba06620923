// "SharedUserPreferences.xml" as another program may have left it: loaded,
// one element set in memory, and the text with another element set. A new
// element keeps every other byte of the text, and a text that was
// well-formed XML with a root element holding others stays well-formed.
#include "logstore/SharedPrefsXml.h"
#include "tests/fuzz/FuzzInput.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// Whether text is well-formed XML whose root element holds another element.
bool wellFormedWithRoot(const QString& text)
{
    QXmlStreamReader reader(text);
    bool holds = false;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            holds = holds || ++depth > 1;
        else if (reader.isEndElement())
            --depth;
    }
    return !reader.hasError() && holds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using zr::fuzz::check;
    const QString path = zr::fuzz::scratchDir().filePath(QStringLiteral("SharedUserPreferences.xml"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    zr::SharedPrefsXml xml;
    if (!xml.LoadSharedPreferences(path))
        return 0;
    xml.SetSharedPreference(QStringLiteral("own_call"), QStringLiteral("K1ABC"), 0);
    const QString before = xml.text();
    const QString element = QStringLiteral("<OWN_COUNTY>Lanyon</OWN_COUNTY>");
    const QString after = zr::SharedPrefsXml::withElement(before, QStringLiteral("OWN_COUNTY"), QStringLiteral("Lanyon"));
    if (before.contains(QStringLiteral("<OWN_COUNTY>")))
        return 0;
    // The new element is a line of its own; nothing else changed but the
    // line break that puts a closing tag on a line of its own.
    const qsizetype at = after.indexOf(element);
    check(at >= 0);
    const QString left = after.left(at);
    const QString right = after.mid(at + element.size());
    const QString crlf = QStringLiteral("\r\n");
    check((right.startsWith(crlf) && (at == 0 || left.endsWith(u'\n') || left.endsWith(u'\r'))
           && left + right.mid(2) == before)
          || (left.endsWith(crlf) && right.startsWith(crlf) && left.chopped(2) + right.mid(2) == before)
          || (left.endsWith(crlf) && right.isEmpty() && left.chopped(2) == before));
    if (wellFormedWithRoot(before))
        check(wellFormedWithRoot(after));
    return 0;
}
