#include "logstore/SharedPrefsXml.h"

#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>

namespace zr {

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
    if (!leftAlone_.isEmpty() && path == path_)
        return fail(QStringLiteral("Unable to save ") + path, leftAlone_);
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
    if (p < 0)
        return text + QStringLiteral("\r\n") + open + value + close;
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
