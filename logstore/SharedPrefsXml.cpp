#include "logstore/SharedPrefsXml.h"

#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace zr {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u':' || c.unicode() >= 0x80; }

// The name of the tag whose name starts at from.
QStringView nameAt(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && !text[end].isSpace() && text[end] != u'/' && text[end] != u'>')
        ++end;
    return text.sliced(from, end - from);
}

// Where the tag or declaration ("<!DOCTYPE ...>") that starts at from ends:
// its '>' outside quoted values and outside a bracketed part, whose
// comments and processing instructions may hold brackets and '>' too. -1
// when it never ends.
qsizetype markupEnd(QStringView text, qsizetype from)
{
    QChar quote;
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (text.sliced(i).startsWith(u"<!--")) {
            i = text.indexOf(u"-->", i + 4);
            if (i < 0)
                return -1;
            i += 2;
        } else if (text.sliced(i).startsWith(u"<?")) {
            i = text.indexOf(u"?>", i + 2);
            if (i < 0)
                return -1;
            i += 1;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            depth = std::max(depth - 1, 0);
        } else if (c == u'>' && depth == 0) {
            return i;
        }
    }
    return -1;
}

// Where the closing tag of the text's root element starts: the one element
// at the top of the text that holds other elements (or only blank lines),
// with nothing after it but comments, processing instructions and blanks.
// -1 when the text has none: a file of one element a line, text that is no
// XML, a root never closed. Elements are matched by name as they close, so
// that a value written raw ("a<b>") does not hide the root.
qsizetype rootClosingTag(QStringView text)
{
    std::vector<QStringView> open;       // the elements open, the root first
    QHash<QStringView, int> openByName;  // how often each name is open
    bool topSeen = false;                // an element started at the top
    bool holdsElements = false;
    qsizetype contentStart = 0;          // of the root
    qsizetype rootClose = -1;
    // A byte-order mark before the declaration, read as Latin-1 letters.
    const qsizetype start = text.startsWith(u"\u00EF\u00BB\u00BF") ? 3 : 0;
    for (qsizetype i = start;;) {
        const qsizetype lt = text.indexOf(u'<', i);
        const qsizetype textEnd = lt < 0 ? text.size() : lt;
        if (open.empty() && !text.sliced(i, textEnd - i).trimmed().isEmpty())
            return -1;   // text outside any element
        if (lt < 0)
            break;
        const QStringView at = text.sliced(lt);
        qsizetype end = -1;   // of the markup at lt, its last character
        if (at.startsWith(u"<!--")) {
            end = text.indexOf(u"-->", lt + 4);
            end = end < 0 ? -1 : end + 2;
        } else if (at.startsWith(u"<![CDATA[")) {
            end = text.indexOf(u"]]>", lt + 9);
            end = end < 0 ? -1 : end + 2;
        } else if (at.startsWith(u"<?")) {
            end = text.indexOf(u"?>", lt + 2);
            end = end < 0 ? -1 : end + 1;
        } else if (at.startsWith(u"<!")) {
            end = markupEnd(text, lt + 2);
        } else if (at.startsWith(u"</")) {
            end = markupEnd(text, lt + 1);
            const QStringView name = nameAt(text, lt + 2);
            if (end >= 0 && openByName.value(name) > 0) {
                // Closes it and whatever inside it was left open.
                for (QStringView last = {}; last != name; open.pop_back()) {
                    last = open.back();
                    --openByName[last];
                }
                if (open.empty()) {
                    rootClose = lt;
                    const QStringView content = text.sliced(contentStart, lt - contentStart);
                    holdsElements = holdsElements
                                    || (content.trimmed().isEmpty()
                                        && (content.contains(u'\n') || content.contains(u'\r')));
                }
            }
        } else if (at.size() > 1 && isNameStart(at[1])) {
            end = markupEnd(text, lt + 1);
            if (open.empty()) {
                if (topSeen)
                    return -1;   // a second element at the top
                topSeen = true;
                contentStart = end + 1;
            } else {
                holdsElements = true;
            }
            if (end >= 0 && text[end - 1] != u'/') {
                open.push_back(nameAt(text, lt + 1));
                ++openByName[open.back()];
            }
        } else {
            end = lt;   // a '<' of text
            if (open.empty())
                return -1;
        }
        if (end < 0)
            return -1;
        i = end + 1;
    }
    return open.empty() && holdsElements ? rootClose : -1;
}

} // namespace

QString SharedPrefsXml::declaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
}

FileResult SharedPrefsXml::fail(const QString& message, const QString& error)
{
    if (dialogs)
        dialogs->unaskedMessage(nullptr, message + QStringLiteral("\r\n") + error,
                                QStringLiteral("Shared Preferences Error"));
    return {false, error};
}

QString SharedPrefsXml::unusableReason(QByteArrayView bytes)
{
    // Text is what a text editor shows as lines: tabs and line ends are the
    // only control characters in it.
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f)
            return QStringLiteral("It holds bytes that are not text.");
    }
    return {};
}

FileResult SharedPrefsXml::LoadSharedPreferences(const QString& path)
{
    path_ = path;
    leftAlone_.clear();
    text_ = declaration();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString unread = QStringLiteral("The file could not be read, so it is left as it is.");
    if (!info.isFile()) {
        leftAlone_ = unread;
        return fail(QStringLiteral("Unable to read ") + path, QStringLiteral("Not an ordinary file"));
    }
    const QString unusable =
        QStringLiteral("The file is not a preferences file that this program can use, so it is left as it is.");
    const QString tooLarge = QStringLiteral("It is larger than %1 bytes.").arg(SharedPrefsMaxBytes);
    // Far too large for what it holds: not read at all.
    if (info.size() > SharedPrefsMaxBytes) {
        leftAlone_ = unusable;
        return fail(QStringLiteral("Unable to use ") + path, tooLarge + QStringLiteral(" It is left as it is."));
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        leftAlone_ = unread;
        return fail(QStringLiteral("Unable to read ") + path, f.errorString());
    }
    ++reads_;
    // At most one byte beyond the limit: a file that grew meanwhile.
    const QByteArray bytes = f.read(SharedPrefsMaxBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        leftAlone_ = unread;
        return fail(QStringLiteral("Unable to read ") + path, f.errorString());
    }
    const QString why = bytes.size() > SharedPrefsMaxBytes ? tooLarge : unusableReason(bytes);
    if (!why.isEmpty()) {
        leftAlone_ = unusable;
        return fail(QStringLiteral("Unable to use ") + path, why + QStringLiteral(" It is left as it is."));
    }
    QString text = QString::fromLatin1(bytes);
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    if (!text.trimmed().isEmpty())
        text_ = text;
    return {};
}

FileResult SharedPrefsXml::SaveSharedPreferences(const QString& path)
{
    // Reported when it was loaded: once a run is enough.
    if (!leftAlone_.isEmpty() && path == path_)
        return {false, leftAlone_};
    path_ = path;
    ++writes_;
    FileResult r = rewriteFile(path, (text_ + QStringLiteral("\r\n")).toLatin1());
    if (!r)
        return fail(QStringLiteral("Unable to save ") + path, r.error);
    return {};
}

QString SharedPrefsXml::withElement(const QString& text, const QString& keyIn,
                                    const QString& value)
{
    const QString key = keyIn.toUpper();
    const QString open = QLatin1Char('<') + key + QLatin1Char('>');
    const QString close = QStringLiteral("</") + key + QLatin1Char('>');
    const qsizetype p = text.indexOf(open, 0, Qt::CaseSensitive);
    if (p < 0) {
        // A new element: its own line, inside the root of a file that has
        // one (its closing tag then on a line of its own), else the last line.
        const QString element = open + value + close;
        const qsizetype rc = rootClosingTag(text);
        if (rc < 0)
            return text + QStringLiteral("\r\n") + element;
        qsizetype lineStart = rc;
        while (lineStart > 0 && (text.at(lineStart - 1) == u' ' || text.at(lineStart - 1) == u'\t'))
            --lineStart;
        if (lineStart == 0 || text.at(lineStart - 1) == u'\n' || text.at(lineStart - 1) == u'\r')
            return text.left(lineStart) + element + QStringLiteral("\r\n") + text.mid(lineStart);
        return text.left(rc) + QStringLiteral("\r\n") + element + QStringLiteral("\r\n") + text.mid(rc);
    }
    const qsizetype valueStart = p + open.size();
    const qsizetype f = text.indexOf(close, valueStart, Qt::CaseSensitive);
    // The value runs to the closing tag, over lines too (an element another
    // program wrapped), unless another element stands before it: then the
    // opening tag was never closed, and its line alone gets the value and
    // the closing tag, so that no other element is lost.
    if (f >= 0 && !QStringView(text).sliced(valueStart, f - valueStart).contains(QLatin1Char('<')))
        return text.left(valueStart) + value + text.mid(f);
    qsizetype lineEnd = text.size();
    for (qsizetype i = valueStart; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            lineEnd = i;
            break;
        }
    }
    if (f >= 0 && f <= lineEnd - close.size())
        return text.left(valueStart) + value + text.mid(f);
    return text.left(valueStart) + value + close + text.mid(lineEnd);
}

FileResult SharedPrefsXml::SetSharedPreference(const QString& key, const QString& value,
                                               std::uint8_t saveFlag)
{
    text_ = withElement(text_, key, value);
    if (saveFlag == 1)
        return SaveSharedPreferences(path_);
    return {};
}

FileResult SharedPrefsXml::SetStationPreferences(const SharedStationValues& v)
{
    SetSharedPreference(QStringLiteral("OWN_CALL"), v.call, 0);
    SetSharedPreference(QStringLiteral("OWN_SPC"), v.spc, 0);
    SetSharedPreference(QStringLiteral("OWN_UTC"), v.utc, 0);
    SetSharedPreference(QStringLiteral("OWN_COUNTY"), v.county, 0);
    SetSharedPreference(QStringLiteral("OWN_COUNTRY"), v.country, 0);
    SetSharedPreference(QStringLiteral("OWN_LONGITUDE"), v.longitude, 0);
    SetSharedPreference(QStringLiteral("OWN_LATITUDE"), v.latitude, 0);
    SetSharedPreference(QStringLiteral("OWN_CONTINENT"), v.continent, 0);
    return SetSharedPreference(QStringLiteral("OWN_ARRL_SECTION"), v.arrlSection, 1);
}

} // namespace zr
