#pragma once
// The comma-separated sequential text files that the log and every settings
// file use: strings in double quotes without escaping, bare numbers with a
// decimal point, #TRUE# / #FALSE#, items ended by a comma or a line end, and
// CR LF lines. Bytes are Latin-1.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zr {

struct SeqItem {
    QString text;        // the item's characters (quotes removed)
    bool quoted = false; // the item was a quoted string
};

// An item's bytes as they stand in the data: between the quotes of a quoted
// item, up to the delimiter of a bare one (its blanks not yet trimmed).
struct SeqSpan {
    QByteArrayView bytes;
    bool quoted = false;
};

// Reads items in sequence, regardless of line boundaries. Never reads past
// the end of its buffer.
class SeqReader {
public:
    explicit SeqReader(QByteArray data);

    // True when nothing but blanks and line ends is left.
    bool atEnd() const;
    // Where the next item is looked for: just past the delimiter of the last.
    qsizetype position() const { return pos_; }
    // The next item, or nothing when the data is used up.
    std::optional<SeqItem> next();
    // The next item's bytes, without building its text; it advances exactly
    // as next() does. The view points into the reader's data.
    std::optional<SeqSpan> nextSpan();

    // Convenience readers; each returns nothing when the data is used up.
    std::optional<QString> text() { auto i = next(); return i ? std::optional<QString>(i->text) : std::nullopt; }
    std::optional<double> number();   // an unreadable number reads as 0, like the runtime did
    // The value number() gives for an item's bytes.
    static double numberValue(const SeqSpan& item);
    std::optional<bool> boolean();    // #TRUE# or a non-zero number is true

private:
    void skipBlanks();
    void skipDelimiter();
    QByteArray data_;
    qsizetype pos_ = 0;
};

// Builds lines of items. Quote characters cannot appear inside a quoted
// field (the format has no escape), so they are dropped; line breaks inside a
// field become blanks.
class SeqWriter {
public:
    SeqWriter& text(const QString& s);
    SeqWriter& number(double v);
    SeqWriter& single(float v);      // single precision: shortest float form
    SeqWriter& integer(qint64 v);
    SeqWriter& boolean(bool b);
    // Ends the current line with CR LF.
    SeqWriter& endLine();
    // Writes one item and ends the line (the settings files' one value a line).
    SeqWriter& textLine(const QString& s) { return text(s).endLine(); }
    SeqWriter& numberLine(double v) { return number(v).endLine(); }

    const QByteArray& bytes() const { return out_; }

    // Number text in the shortest form that reads back to the same value.
    static QByteArray formatNumber(double v);
    static QByteArray formatSingle(float v);
    // A field as it will be written: no quotes, no line breaks.
    static QString cleanField(const QString& s);

private:
    void separator();
    QByteArray out_;
    bool lineHasItem_ = false;
};

} // namespace zr
