/*
 * Turns Latin-1 bytes into a sequence of items and builds such bytes from values. Reading rests on
 * one cursor, pos_, that only moves forward: nextSpan() cuts out an item and skipDelimiter() steps
 * past what ends it, and next(), number() and boolean() build on that, so callers ask for items in
 * the order they stand. Writing appends to out_, where separator() runs before each item and
 * endLine() resets it for the next line.
 */
#include "logstore/SeqFile.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace zr {

SeqReader::SeqReader(QByteArray data) : data_(std::move(data)) {}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }
static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

bool SeqReader::atEnd() const
{
    for (qsizetype i = pos_; i < data_.size(); ++i) {
        const char c = data_.at(i);
        // 0x1A, the DOS end-of-file mark, counts as nothing left here, whereas nextSpan() would
        // hand it out as an item.
        if (!isBlank(c) && !isLineEnd(c) && c != '\x1a')
            return false;
    }
    return true;
}

void SeqReader::skipBlanks()
{
    while (pos_ < data_.size() && isBlank(data_.at(pos_)))
        ++pos_;
}

// After an item: skip to just past the comma or line end that ends it.
void SeqReader::skipDelimiter()
{
    // Whatever stands between a closing quote and the delimiter is dropped: after "a" in "a"xy,5
    // the next item is 5. CR LF counts as one line end.
    while (pos_ < data_.size()) {
        const char c = data_.at(pos_);
        if (c == ',') {
            ++pos_;
            return;
        }
        if (c == '\r') {
            ++pos_;
            if (pos_ < data_.size() && data_.at(pos_) == '\n')
                ++pos_;
            return;
        }
        if (c == '\n') {
            ++pos_;
            return;
        }
        ++pos_;
    }
}

std::optional<SeqSpan> SeqReader::nextSpan()
{
    skipBlanks();
    // "1," holds one item, as nothing follows the comma, but "1,,2" holds three, the middle one
    // empty.
    if (pos_ >= data_.size())
        return std::nullopt;
    if (data_.at(pos_) == '"') {
        const qsizetype start = pos_ + 1;
        // An unclosed quote takes in all the remaining data, line ends included.
        qsizetype end = data_.indexOf('"', start);
        if (end < 0)
            end = data_.size();
        pos_ = end < data_.size() ? end + 1 : end;
        skipDelimiter();
        return SeqSpan{QByteArrayView(data_.constData() + start, end - start), true};
    }
    const qsizetype start = pos_;
    while (pos_ < data_.size() && data_.at(pos_) != ',' && !isLineEnd(data_.at(pos_)))
        ++pos_;
    const QByteArrayView bytes(data_.constData() + start, pos_ - start);
    skipDelimiter();
    return SeqSpan{bytes, false};
}

std::optional<SeqItem> SeqReader::next()
{
    const auto span = nextSpan();
    if (!span)
        return std::nullopt;
    SeqItem item;
    item.quoted = span->quoted;
    item.text = QString::fromLatin1(span->bytes);
    if (!item.quoted)
        item.text = item.text.trimmed();
    return item;
}

static double numberFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare("#TRUE#", Qt::CaseInsensitive) == 0)
        return -1.0;
    if (t.compare("#FALSE#", Qt::CaseInsensitive) == 0)
        return 0.0;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Text such as "inf" or "nan" must not get through as a value, so it reads as 0 too.
    return ok && std::isfinite(v) ? v : 0.0;
}

double SeqReader::numberValue(const SeqSpan& item)
{
    // A plain count of digits, the usual case, is read directly.
    QByteArrayView b = item.bytes;
    while (!b.isEmpty() && isBlank(b.front()))
        b = b.sliced(1);
    while (!b.isEmpty() && isBlank(b.back()))
        b.chop(1);
    // Nine digits reach at most 999999999, which fits an int; longer items, signs and decimal
    // points take the slower way below.
    if (!b.isEmpty() && b.size() <= 9) {
        int v = 0;
        bool digits = true;
        for (char c : b) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (digits)
            return double(v);
    }
    return numberFromText(QString::fromLatin1(item.bytes));
}

std::optional<double> SeqReader::number()
{
    auto i = next();
    if (!i)
        return std::nullopt;
    return numberFromText(i->text);
}

std::optional<bool> SeqReader::boolean()
{
    auto i = next();
    if (!i)
        return std::nullopt;
    const QString t = i->text.trimmed();
    if (t.compare("#TRUE#", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare("#FALSE#", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok && v != 0.0;
}

QString SeqWriter::cleanField(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'"')
            continue;
        // Replaced one for one, so a CR LF pair becomes two blanks.
        out.append((c == u'\r' || c == u'\n') ? QChar(u' ') : c);
    }
    return out;
}

// Kept generic because the shortest digits depend on the type: 0.1f gives "0.1", but widened to
// double first it would give "0.10000000149011612". Zero is handled apart so that negative zero is
// not written as "-0".
template <typename T>
static QByteArray shortestFixed(T v)
{
    if (!std::isfinite(v) || v == 0)
        return "0";
    // Fixed notation writes out every zero: the smallest doubles need over 300 characters.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return "0";
    return QByteArray(buf, r.ptr - buf);
}

QByteArray SeqWriter::formatNumber(double v) { return shortestFixed(v); }
QByteArray SeqWriter::formatSingle(float v) { return shortestFixed(v); }

void SeqWriter::separator()
{
    if (lineHasItem_)
        out_.append(',');
    lineHasItem_ = true;
}

SeqWriter& SeqWriter::text(const QString& s)
{
    separator();
    out_.append('"');
    out_.append(cleanField(s).toLatin1());
    out_.append('"');
    return *this;
}

SeqWriter& SeqWriter::number(double v)
{
    separator();
    out_.append(formatNumber(v));
    return *this;
}

SeqWriter& SeqWriter::single(float v)
{
    separator();
    out_.append(formatSingle(v));
    return *this;
}

SeqWriter& SeqWriter::integer(qint64 v)
{
    separator();
    out_.append(QByteArray::number(v));
    return *this;
}

SeqWriter& SeqWriter::boolean(bool b)
{
    separator();
    out_.append(b ? "#TRUE#" : "#FALSE#");
    return *this;
}

SeqWriter& SeqWriter::endLine()
{
    out_.append("\r\n");
    lineHasItem_ = false;
    return *this;
}

} // namespace zr
