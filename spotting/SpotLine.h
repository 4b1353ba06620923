#pragma once
// The DX spot line that every link delivers, the terminal pane's text, and
// the cutting of a link's character stream into lines. No widgets here: the
// spotting window renders the pane and runs the hand-off.
//
// A spot line, characters counted from 1:
//   1-2    "DX" in any letter case
//   16-24  the frequency in kHz (blanks around it removed)
//   27-39  the spotted call (blanks around it removed)
//   4-     the record: the line less its first three characters, blanks at
//          both ends removed (line ends are not blanks and stay)

#include <QString>
#include <functional>

namespace zr {

struct DxSpotLine {
    QString freq;     // kHz, as text
    QString call;
    QString record;

    static DxSpotLine parse(const QString& line);
    // The line begins with "DX" in any letter case.
    static bool isSpot(const QString& line);
};

// The terminal pane's text, CR LF counted as two characters. It never grows
// past MaxChars after a trim: it then keeps its last KeepChars.
class TerminalPane {
public:
    static constexpr int MaxChars = 10000;
    static constexpr int KeepChars = 9000;
    // How far back from the end a line is looked for before it is shown again.
    static constexpr int RepeatWindow = 800;

    const QString& text() const { return text_; }
    void append(const QString& s);
    void replace(const QString& s);
    // Keeps the last KeepChars characters once there are more than MaxChars.
    void trim();
    // The line stands, ignoring letter case, in the end of the pane that
    // starts at the character RepeatWindow before its length.
    bool showsRecently(const QString& line) const;

    // Told of every change: the appended text, or (reset) that the whole
    // text is new.
    std::function<void(const QString& appended, bool reset)> changed;

private:
    QString text_;
};

// What a cut line is handed to.
using SpotForward = std::function<void(const QString& freq, const QString& call,
                                       const QString& line)>;

// A line with no line feed is cut at this length and handled as a line.
constexpr int MaxLineChars = 4096;

// The TNC's receive buffer. It always begins with the line feed that ended
// the previous line, so a line is the text after one line feed up to and
// including the next; the CR before a line feed stays in the line. A line
// already in the pane's recent end is dropped; a "DX" line is shown and
// handed on; any other line is shown unless only DX lines are asked for.
class TncLines {
public:
    QString RxBuffer = QStringLiteral("\n");

    // The characters of one poll. Lines are cut only once the buffer holds
    // more than two characters.
    void receive(const QString& chars, TerminalPane& pane, bool dxOnly,
                 const SpotForward& forward);

private:
    void process(TerminalPane& pane, bool dxOnly, const SpotForward& forward);
};

// The Telnet link's stream: what arrives is shown at once (a login prompt
// has no line end) unless only DX lines are asked for; the stream is cut
// into lines at each line feed, and every line beginning "DX" is handed on
// (and shown by itself when only DX lines are shown). Repeats go on too.
class TelnetLines {
public:
    void receive(const QString& block, TerminalPane& pane, bool dxOnly,
                 const SpotForward& forward);
    void clear() { pending_.clear(); }

private:
    QString pending_;   // the unfinished line
};

} // namespace zr
