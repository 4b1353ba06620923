/*
 * Checks and rewrites the date and time typed for contacts entered after the event, and filters
 * the keys of their two boxes. checkPostContest ties the helpers together: the two normalizing
 * functions signal a refusal by empty text, and it returns the verdict with the texts the boxes
 * should then hold.
 */
#include "logging/PostContest.h"

#include <QDate>
#include <QRegularExpression>

namespace zr {

QString normalLogDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape; QDate turns down days that do not exist, such as
    // 2023/2/29.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return {};
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString normalLogTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    if (hours > 23 || minutes > 59)
        return {};
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString colonBeforeMinutes(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{3,4}$"));
    if (!digits.match(text).hasMatch())
        return text;
    return text.left(text.size() - 2) + QLatin1Char(':') + text.right(2);
}

PostContestCheck checkPostContest(const QString& dateBox, const QString& timeBox)
{
    PostContestCheck c;
    // Starting from the typed texts lets an early return hand back unchanged what was not reached.
    c.date = dateBox;
    c.time = timeBox;
    const QString date = normalLogDate(dateBox);
    if (date.isEmpty()) {
        c.message = InvalidDateText;
        return c;
    }
    c.date = date;
    // "930" becomes "9:30" and then "09:30"; "2575" becomes "25:75", is refused and keeps its
    // colon.
    c.time = colonBeforeMinutes(timeBox);
    const QString time = normalLogTime(c.time);
    if (time.isEmpty()) {
        c.message = InvalidTimeText;
        return c;
    }
    c.time = time;
    c.ok = true;
    return c;
}

void postConTimeKey(int& KeyAscii)
{
    // The colon directly follows '9' in the character codes, so one range covers both.
    if (KeyAscii != 8 && (KeyAscii < '0' || KeyAscii > ':'))
        KeyAscii = 0;
}

void postConDateKey(int& KeyAscii)
{
    // The slash directly precedes '0', so one range serves here too.
    if (KeyAscii != 8 && (KeyAscii < '/' || KeyAscii > '9'))
        KeyAscii = 0;
}

} // namespace zr
