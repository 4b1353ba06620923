#pragma once
// A record's date and time as "log.txt" stores them ("yyyy/mm/dd" and
// "hh:mm:ss", or "hh:mm" after post-contest entry): the stored shapes are read
// directly, any other text through Qt's general parser with the formats
// below, which gives the same answer for the stored shapes, only slower.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace zr {

// "yyyy/M/d", "yyyy-M-d" or "yyyy.M.d", blanks around allowed; nothing for
// any other text or a day that does not exist.
std::optional<QDate> recordDate(const QString& text);
// "H:m:s" or "H:m", blanks around allowed; nothing for any other text.
std::optional<QTime> recordTime(const QString& text);

} // namespace zr
