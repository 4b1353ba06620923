// The character streams of the TNC and Telnet links, cut into lines, shown in
// the terminal pane and handed on as spots the way the spotting window hands
// them to the logging window. The first byte chooses the link (bit 0), "List
// DX Only" (bit 1) and how often each block arrives in a row (bits 2 to 4: 1
// to 128 times, so long lines and a full pane are reached by small inputs);
// the rest is a series of blocks, each a length byte and that many bytes, as
// one poll or one socket read delivers them, handled a few lines a turn until
// nothing more waits. The pane never stays longer than its limit, a turn
// hands on no more lines than it may handle, a line handed on is a "DX" line
// no longer than a cut line and its CR LF, its fields stay within their
// columns, and what waits after the turns is less than a line. The pane's
// line breaks come out the same however the text is split between reads, and
// never more than the characters that made them.
#include "logging/SpotRules.h"
#include "spotting/SpotLine.h"
#include "tests/fuzz/FuzzInput.h"

using zr::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray input = zr::fuzz::bytes(data, size);
    const int options = zr::fuzz::choice(input, 256);
    const bool telnet = options & 1;
    const bool dxOnly = options & 2;
    const int repeat = 1 << ((options >> 2) & 7);

    zr::TerminalPane pane;
    int handedOn = 0;
    const zr::SpotForward forward = [&handedOn](const QString& freq, const QString& call,
                                                const QString& line) {
        ++handedOn;
        check(zr::DxSpotLine::isSpot(line));
        check(line.size() <= zr::MaxLineChars + 2);
        check(freq.size() <= 9 && call.size() <= 13);
        // As the logging window takes it.
        QString record = zr::DxSpotLine::parse(line).record;
        zr::SpotLabelText(call);
        if (const auto spot = zr::acceptSpot(call, freq, record))
            zr::spotListRow(*spot, QString());
    };
    zr::TncLines tnc;
    zr::TelnetLines telnetLines;
    zr::PaneLineBreaks splitBreaks;
    QString split, whole;

    qsizetype at = 0;
    while (at < input.size()) {
        const qsizetype length = static_cast<unsigned char>(input[at]);
        const QString block = QString::fromLatin1(input.mid(at + 1, length));
        at += 1 + length;
        split += splitBreaks.shown(block);
        whole += block;
        for (int i = 0; i < repeat; ++i) {
            telnet ? telnetLines.add(block) : tnc.add(block);
            for (bool more = true; more;) {
                handedOn = 0;
                more = telnet ? telnetLines.handle(zr::LinesPerTurn, pane, dxOnly, forward)
                              : tnc.handle(zr::LinesPerTurn, pane, dxOnly, forward);
                check(handedOn <= zr::LinesPerTurn);
                check(pane.text().size() <= zr::TerminalPane::MaxChars);
            }
            if (telnet)
                telnetLines.showRest(pane, dxOnly);
            check((telnet ? telnetLines.waiting() : tnc.waiting()) < zr::MaxLineChars);
            check(pane.text().size() <= zr::TerminalPane::MaxChars);
        }
    }
    zr::PaneLineBreaks wholeBreaks;
    check(wholeBreaks.shown(whole) == split);
    check(split.size() <= whole.size());
    return 0;
}
