#pragma once
// Post-contest entry: contacts typed in after the event carry a date and time
// of the operator's own, from two boxes the logging window shows in that
// mode. Before a contact is logged the two texts are checked and rewritten in
// the log's own forms: the date as "yyyy/mm/dd", the time as "hh:mm".

#include <QString>

namespace zr {

inline const QString InvalidDateText = QStringLiteral("Invalid date format!");
inline const QString InvalidTimeText = QStringLiteral("Invalid time format!");

// A date the log can hold: a four-digit year, month and day separated by "/"
// (one or two digits each), naming a real calendar day. Returns it as
// "yyyy/mm/dd", or empty text when it is no such date.
QString normalLogDate(const QString& text);

// A time of day as hours and minutes ("9:30", "09:30", "23:59"); 24:00 and
// beyond are refused. Returns it as "hh:mm", or empty text.
QString normalLogTime(const QString& text);

// Three or four digits without a colon get one before their last two
// ("930" -> "9:30", "1415" -> "14:15"); any other text is returned as is.
QString colonBeforeMinutes(const QString& text);

// The check run before a post-contest contact is logged. The date is checked
// first: a bad date stops at once and nothing is rewritten. A good date is
// rewritten, then the time gets its colon and is checked; a bad time leaves
// the rewritten date and the time with its colon in the boxes.
struct PostContestCheck {
    bool ok = false;
    QString date;       // the date box's text afterwards
    QString time;       // the time box's text afterwards
    QString message;    // the status text when refused, else empty
};
PostContestCheck checkPostContest(const QString& dateBox, const QString& timeBox);

// Key filters of the two boxes (after the window's Space and Enter handling):
// the time box takes Backspace, the digits and ":", the date box Backspace,
// "/" and the digits; every other code becomes 0.
void postConTimeKey(int& KeyAscii);
void postConDateKey(int& KeyAscii);

} // namespace zr
