/*
 * Takes a link's characters from raw stream to terminal text and spot hand-off. Characters are
 * buffered by add, and handle then pulls out a limited number of lines per call, appends them to
 * the pane, trims it and forwards the DX lines. The TNC path drops lines shown recently, while the
 * Telnet path shows the stream as received and remembers how much of an unfinished line is already
 * on screen.
 */
#include "spotting/SpotLine.h"

#include "logging/SpotRules.h"

#include <algorithm>

namespace zr {

DxSpotLine DxSpotLine::parse(const QString& line)
{
    DxSpotLine s;
    s.freq = spots::trimSpaces(spots::mid(line, 16, 9));
    s.call = spots::trimSpaces(spots::mid(line, 27, 13));
    // QString::mid counts from 0, unlike spots::mid above, so 3 is the fourth character.
    s.record = spots::trimSpaces(line.mid(3));
    return s;
}

bool DxSpotLine::isSpot(const QString& line)
{
    return line.startsWith(QLatin1String("DX"), Qt::CaseInsensitive);
}

void TerminalPane::append(const QString& s)
{
    if (s.isEmpty())
        return;
    // The text is updated before the callback runs, so a listener reading text() sees the new
    // state. The length is not limited here; callers follow up with trim.
    text_ += s;
    if (changed)
        changed(Change::Appended, s);
}

void TerminalPane::replace(const QString& s)
{
    text_ = s;
    if (changed)
        changed(Change::Replaced, QString());
}

void TerminalPane::trim()
{
    if (text_.size() <= MaxChars)
        return;
    // At 10001 characters the pane drops to 9000, so about 1000 more can arrive before the next
    // cut.
    text_ = text_.right(KeepChars);
    if (changed)
        changed(Change::Trimmed, QString());
}

bool TerminalPane::showsRecently(const QString& line) const
{
    // The search starts at the character RepeatWindow before the length,
    // counted from 1.
    const qsizetype from = std::max<qsizetype>(0, text_.size() - RepeatWindow - 1);
    return text_.indexOf(line, from, Qt::CaseInsensitive) >= 0;
}

QString PaneLineBreaks::shown(QStringView piece)
{
    QString out;
    out.reserve(piece.size());
    // CR LF CR LF gives two breaks: each CR writes one and each LF closes its pair. Since open_
    // outlives the call, a CR ending one piece still pairs with an LF starting the next.
    for (const QChar c : piece) {
        const char16_t u = c.unicode();
        if (u != u'\r' && u != u'\n') {
            out += c;
            open_ = u'\0';
        } else if (open_ != u'\0' && open_ != u) {
            open_ = u'\0';   // the second half of CR LF or LF CR
        } else {
            out += QLatin1Char('\n');
            open_ = u;
        }
    }
    return out;
}

namespace {

bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

void handOn(const QString& line, const SpotForward& forward)
{
    if (!forward)
        return;
    const DxSpotLine s = DxSpotLine::parse(line);
    forward(s.freq, s.call, line);
}

} // namespace

void LineCutter::add(QStringView chars)
{
    if (chars.isEmpty())
        return;
    // Drops the characters already taken, so the buffer holds only unread text. Views obtained
    // from rest() do not survive this.
    buffer_.remove(0, pos_);
    pos_ = 0;
    buffer_ += chars;
}

std::optional<LineCutter::Line> LineCutter::next()
{
    const qsizetype size = buffer_.size();
    if (pos_ >= size)
        return std::nullopt;
    Line line;
    qsizetype end = pos_;
    if (isLineEnd(buffer_[pos_])) {
        // A CR LF split between two deliveries ends here: the line was cut at the CR, and the late
        // LF comes out with empty text.
        while (end < size && isLineEnd(buffer_[end]))
            ++end;
    } else {
        const qsizetype limit = std::min(size, pos_ + MaxLineChars);
        while (end < limit && !isLineEnd(buffer_[end]))
            ++end;
        // Tested before the length, so a line of exactly 4096 characters with its line end waiting
        // still counts as ended.
        if (end < size && isLineEnd(buffer_[end])) {
            // Whatever the line end was, text gets CR LF, while raw keeps the original: "ab" LF LF
            // gives "ab" CR LF as text and both LFs in raw.
            line.text = buffer_.mid(pos_, end - pos_) + QStringLiteral("\r\n");
            while (end < size && isLineEnd(buffer_[end]))
                ++end;
        } else if (end - pos_ == MaxLineChars) {
            line.text = buffer_.mid(pos_, MaxLineChars);
        } else {
            // pos_ has not moved, so the next call scans this line again from its start.
            return std::nullopt;   // the unfinished line waits for the rest
        }
    }
    line.raw = buffer_.mid(pos_, end - pos_);
    pos_ = end;
    return line;
}

void LineCutter::clear()
{
    buffer_.clear();
    pos_ = 0;
}

bool TncLines::handle(int maxLines, TerminalPane& pane, bool dxOnly, const SpotForward& forward)
{
    for (int n = 0; n < maxLines; ++n) {
        const auto line = cutter_.next();
        if (!line)
            return false;
        const QString& text = line->text;
        // Skipped lines count towards maxLines too, so a flood of repeats cannot hold up the event
        // loop.
        if (text.isEmpty() || pane.showsRecently(text))
            continue;
        if (DxSpotLine::isSpot(text)) {
            pane.append(text);
            pane.trim();
            handOn(text, forward);
        } else if (!dxOnly) {
            pane.append(text);
            pane.trim();
        }
    }
    return true;
}

bool TelnetLines::handle(int maxLines, TerminalPane& pane, bool dxOnly, const SpotForward& forward)
{
    for (int n = 0; n < maxLines; ++n) {
        const auto line = cutter_.next();
        if (!line)
            return false;
        if (!dxOnly) {
            // If "login: " was already shown by showRest, its 7 characters are skipped and only
            // what followed is appended.
            pane.append(line->raw.mid(restShown_));
            pane.trim();
        }
        // The count belongs to the line just taken, so it is reset even when nothing was shown.
        restShown_ = 0;
        if (!DxSpotLine::isSpot(line->text))
            continue;
        // Otherwise the line is already in the pane through its raw text.
        if (dxOnly) {
            pane.append(line->text);
            pane.trim();
        }
        handOn(line->text, forward);
    }
    return true;
}

void TelnetLines::showRest(TerminalPane& pane, bool dxOnly)
{
    // Call this only after handle has returned false: restShown_ counts from the start of the
    // unfinished line, so no complete line may be waiting before it.
    const QStringView rest = cutter_.rest();
    if (dxOnly || rest.size() <= restShown_)
        return;
    pane.append(rest.mid(restShown_).toString());
    pane.trim();
    restShown_ = rest.size();
}

void TelnetLines::clear()
{
    cutter_.clear();
    // Must go with the buffer, or the first line of the next session would lose its opening
    // characters.
    restShown_ = 0;
}

} // namespace zr
