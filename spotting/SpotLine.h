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
#include <optional>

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

    enum class Change { Appended, Trimmed, Replaced };

    const QString& text() const { return text_; }
    void append(const QString& s);
    void replace(const QString& s);
    // Keeps the last KeepChars characters once there are more than MaxChars.
    void trim();
    // The line stands, ignoring letter case, in the end of the pane that
    // starts at the character RepeatWindow before its length.
    bool showsRecently(const QString& line) const;

    // Told of every change, with the text appended.
    std::function<void(Change change, const QString& appended)> changed;

private:
    QString text_;
};

// The pane's text as the terminal box shows it: one line break ("\n") for
// each line end. A line end is CR LF, LF CR, or a CR or LF alone; two ends
// of one kind in a row (LF LF, CR LF CR LF) leave an empty line, as in a
// terminal. The text is shown in pieces as the pane grows, and a pair split
// between two pieces is still one line end.
class PaneLineBreaks {
public:
    // The next piece of the text as shown.
    QString shown(QStringView piece);
    // The text starts afresh.
    void reset() { open_ = u'\0'; }

private:
    char16_t open_ = u'\0';   // the CR or LF that ended the text so far, unpaired
};

// What a cut line is handed to.
using SpotForward = std::function<void(const QString& freq, const QString& call,
                                       const QString& line)>;

// A line with no line end is cut at this length and handled as a line.
constexpr int MaxLineChars = 4096;
// The lines a link handles in one turn of the event loop; the rest waits for
// the next turn.
constexpr int LinesPerTurn = 8;

// A link's character stream cut into lines. A line ends at LF, CR, CR LF or
// LF CR; line ends in a row hold only empty lines, which are no lines, so a
// stream of CRs alone is cut at each CR.
class LineCutter {
public:
    struct Line {
        // The line followed by CR LF; without a line end when it was cut for
        // its length; empty for line ends alone.
        QString text;
        // The characters it took from the stream, the line ends after it
        // included.
        QString raw;
    };

    void add(QStringView chars);
    // The next line, line ends alone included; nothing while only an
    // unfinished line waits.
    std::optional<Line> next();
    // The characters not yet taken.
    QStringView rest() const { return QStringView(buffer_).mid(pos_); }
    qsizetype waiting() const { return buffer_.size() - pos_; }
    void clear();

private:
    QString buffer_;
    qsizetype pos_ = 0;   // where the characters not yet taken start
};

// The TNC's lines. A line already in the pane's recent end is dropped; a
// "DX" line is shown and handed on; any other line is shown unless only DX
// lines are asked for. Nothing of an unfinished line is shown.
class TncLines {
public:
    void add(const QString& chars) { cutter_.add(chars); }
    qsizetype waiting() const { return cutter_.waiting(); }
    // Handles at most maxLines lines; true when it stopped there, so more
    // may wait.
    bool handle(int maxLines, TerminalPane& pane, bool dxOnly, const SpotForward& forward);

private:
    LineCutter cutter_;
};

// The Telnet cluster's stream: shown as it comes unless only DX lines are
// asked for, every line beginning "DX" handed on (and shown by itself when
// only DX lines are shown). Repeats go on too. The start of an unfinished
// line (a login prompt has no line end) is shown once nothing more comes.
class TelnetLines {
public:
    void add(const QString& chars) { cutter_.add(chars); }
    qsizetype waiting() const { return cutter_.waiting(); }
    // Handles at most maxLines lines; true when it stopped there, so more
    // may wait.
    bool handle(int maxLines, TerminalPane& pane, bool dxOnly, const SpotForward& forward);
    // Nothing more has come for now: shows what has come of the unfinished
    // line and was not shown yet.
    void showRest(TerminalPane& pane, bool dxOnly);
    void clear();

private:
    LineCutter cutter_;
    qsizetype restShown_ = 0;   // characters of the unfinished line already shown
};

} // namespace zr
