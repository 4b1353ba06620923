#include "spotting/SpotLine.h"

#include "logging/SpotRules.h"

#include <algorithm>

namespace zr {

DxSpotLine DxSpotLine::parse(const QString& line)
{
    DxSpotLine s;
    s.freq = spots::trimSpaces(spots::mid(line, 16, 9));
    s.call = spots::trimSpaces(spots::mid(line, 27, 13));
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
    text_ += s;
    if (changed)
        changed(s, false);
}

void TerminalPane::replace(const QString& s)
{
    text_ = s;
    if (changed)
        changed(QString(), true);
}

void TerminalPane::trim()
{
    if (text_.size() <= MaxChars)
        return;
    text_ = text_.right(KeepChars);
    if (changed)
        changed(QString(), true);
}

bool TerminalPane::showsRecently(const QString& line) const
{
    // The search starts at the character RepeatWindow before the length,
    // counted from 1.
    const qsizetype from = std::max<qsizetype>(0, text_.size() - RepeatWindow - 1);
    return text_.indexOf(line, from, Qt::CaseInsensitive) >= 0;
}

namespace {

void handOn(const QString& line, const SpotForward& forward)
{
    if (!forward)
        return;
    const DxSpotLine s = DxSpotLine::parse(line);
    forward(s.freq, s.call, line);
}

} // namespace

void TncLines::receive(const QString& chars, TerminalPane& pane, bool dxOnly,
                       const SpotForward& forward)
{
    if (chars.isEmpty())
        return;
    RxBuffer += chars;
    if (RxBuffer.size() > 2)
        process(pane, dxOnly, forward);
}

void TncLines::process(TerminalPane& pane, bool dxOnly, const SpotForward& forward)
{
    for (;;) {
        const qsizetype first = RxBuffer.indexOf(QLatin1Char('\n'));
        if (first < 0) {
            // Only a buffer that lost its leading line feed; it cannot grow
            // without bound either.
            if (RxBuffer.size() < MaxLineChars)
                return;
            RxBuffer.prepend(QLatin1Char('\n'));
            continue;
        }
        if (first > 0)
            RxBuffer.remove(0, first);
        qsizetype next = RxBuffer.indexOf(QLatin1Char('\n'), 1);
        QString line;
        if (next < 0) {
            if (RxBuffer.size() - 1 < MaxLineChars)
                return;   // the unfinished line waits for the next poll
            // An endless line is cut and handled as a line; the rest starts
            // a new one.
            line = RxBuffer.mid(1, MaxLineChars);
            RxBuffer.remove(1, MaxLineChars);
        } else {
            line = RxBuffer.mid(1, next);
            RxBuffer.remove(0, next);
        }

        if (pane.showsRecently(line))
            continue;
        if (DxSpotLine::isSpot(line)) {
            pane.append(line);
            pane.trim();
            handOn(line, forward);
        } else if (!dxOnly) {
            pane.append(line);
            pane.trim();
        }
    }
}

void TelnetLines::receive(const QString& block, TerminalPane& pane, bool dxOnly,
                          const SpotForward& forward)
{
    if (block.isEmpty())
        return;
    if (!dxOnly) {
        pane.append(block);
        pane.trim();
    }
    pending_ += block;
    for (;;) {
        qsizetype end = pending_.indexOf(QLatin1Char('\n'));
        if (end < 0) {
            if (pending_.size() < MaxLineChars)
                return;
            end = MaxLineChars - 1;
        }
        const QString line = pending_.left(end + 1);
        pending_.remove(0, end + 1);
        if (!DxSpotLine::isSpot(line))
            continue;
        if (dxOnly) {
            pane.append(line);
            pane.trim();
        }
        handOn(line, forward);
    }
}

} // namespace zr
