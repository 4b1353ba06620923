#include "logstore/SharedPrefsXml.h"

#include "platform/Platform.h"

#include <QFileInfo>

namespace zr {

QString SharedPrefsXml::declaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
}

FileResult SharedPrefsXml::fail(const QString& message, const QString& error)
{
    if (dialogs)
        dialogs->message(nullptr, message + QStringLiteral("\r\n") + error,
                         QStringLiteral("Shared Preferences Error"));
    return {false, error};
}

FileResult SharedPrefsXml::LoadSharedPreferences(const QString& path)
{
    path_ = path;
    unreadable_ = false;
    text_ = declaration();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    QByteArray bytes;
    FileResult r = info.isFile() ? readWholeFile(path, bytes)
                                 : FileResult{false, QStringLiteral("Not an ordinary file")};
    if (!r) {
        unreadable_ = true;
        return fail(QStringLiteral("Unable to read ") + path, r.error);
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
    if (unreadable_ && path == path_)
        return fail(QStringLiteral("Unable to save ") + path,
                    QStringLiteral("The file could not be read, so it is left as it is."));
    path_ = path;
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
    // An element is one line: a closing tag beyond the line's end belongs to
    // another element, so a line without one gets its value and tag anew.
    qsizetype lineEnd = text.size();
    for (qsizetype i = valueStart; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            lineEnd = i;
            break;
        }
    }
    const qsizetype f = text.indexOf(close, valueStart, Qt::CaseSensitive);
    if (f < 0 || f > lineEnd - close.size())
        return text.left(valueStart) + value + close + text.mid(lineEnd);
    return text.left(valueStart) + value + text.mid(f);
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
