/*
 * Converts the keyers' settings between files and structs, and applies the rules of their settings
 * boxes. Reading goes value by value through CountingReader, whose count tells the caller how far
 * a file was usable; the writers put out the same values in the same order, so a reader and its
 * writer must be changed together. Numbers in files and boxes alike are judged by numericValue.
 * The box rules keep no state: they take the text and return what to show and what to use.
 */
#include "keying/KeyerSettings.h"

#include "logstore/SeqFile.h"

#include <QLocale>
#include <cmath>

namespace zr {

// "&H378" is read in base 16 and gives 888; an "&" followed by another letter is refused, not
// tried as a decimal.
std::optional<double> numericValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    if (t.startsWith(u'&') && t.size() > 2) {
        const QChar kind = t.at(1).toUpper();
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (base == 0)
            return std::nullopt;
        const qlonglong v = t.mid(2).toLongLong(&ok, base);
        // toLongLong takes a sign of its own, so "&H-5" would pass as -5 without this test.
        if (!ok || t.mid(2).startsWith(u'-') || t.mid(2).startsWith(u'+'))
            return std::nullopt;
        return double(v);
    }
    // The user's locale goes first, so "2,5" is 2.5 where the comma is the decimal sign; the C
    // locale then catches texts the first refuses.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    // Texts such as "inf" and "nan" convert successfully, hence the second test.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString plainNumber(double v)
{
    return QString::fromLatin1(SeqWriter::formatNumber(v));
}

// One value of a settings file as an 8- or 16-bit whole number, rounded the
// way the files' writer rounds; nothing when missing or out of range.
static std::optional<int> wholeNumber(SeqReader& r, int low, int high)
{
    const auto item = r.next();
    if (!item)
        return std::nullopt;
    const auto v = numericValue(item->text);
    if (!v)
        return std::nullopt;
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4. The
    // range is tested on the double, because converting one too large for an int is undefined.
    const double rounded = std::nearbyint(*v);
    if (rounded < low || rounded > high)
        return std::nullopt;
    return int(rounded);
}

namespace {

// Reads a settings file value by value and counts the values taken; a reader
// stops at the first value missing or out of range and returns the count.
struct CountingReader {
    // A value that fails leaves both its target and the count alone, so the setting keeps what the
    // caller's struct held.
    explicit CountingReader(const QByteArray& data) : r(data) {}

    bool text(QString& out)
    {
        auto t = r.text();
        if (!t)
            return false;
        out = *t;
        ++n;
        return true;
    }

    bool whole(int& out, int low, int high)
    {
        const auto v = wholeNumber(r, low, high);
        if (!v)
            return false;
        out = *v;
        ++n;
        return true;
    }

    SeqReader r;
    int n = 0;
};

} // namespace

// The count is made of 9 messages, 5 texts, the interface, the printer port, the echo and the
// repeat pause: 18. A file that ends after 12 values returns 12 and leaves the word space and all
// after it unchanged.
int readCwSettings(const QByteArray& data, CwKeyerSettings& s)
{
    CountingReader r(data);
    for (int i = 0; i < 9; ++i) {
        if (!r.text(s.messages[i]))
            return r.n;
    }
    // Reached only when all nine messages were read; a file cut off earlier leaves F9 as it was.
    if (s.messages[8].isEmpty())
        s.messages[8] = QStringLiteral("VVV DE ");
    // The || chain evaluates left to right and stops at the first failure, which keeps the reads
    // in file order.
    if (!r.text(s.serialPort) || !r.text(s.wpm) || !r.text(s.f10Message)
        || !r.text(s.f11Message) || !r.text(s.wordSpace))
        return r.n;
    if (!r.whole(s.cwInterface, 0, 255))
        return r.n;
    if (!r.text(s.parallelPort))
        return r.n;
    int echo = 0;
    if (!r.whole(echo, -32768, 32767))
        return r.n;
    // Any value but 0 counts as on, so a stored -1 becomes 1.
    s.echo = echo != 0 ? 1 : 0;
    if (!r.text(s.repeatSeconds))
        return r.n;
    return r.n;
}

QByteArray writeCwSettings(const CwKeyerSettings& s)
{
    SeqWriter w;
    for (int i = 0; i < 8; ++i)
        w.textLine(s.messages[i]);
    w.textLine(s.messages[8]);
    w.textLine(s.serialPort).textLine(s.wpm).textLine(s.f10Message).textLine(s.f11Message);
    w.textLine(s.wordSpace);
    w.integer(s.cwInterface).endLine();
    w.textLine(s.parallelPort);
    w.integer(s.echo).endLine();
    w.textLine(s.repeatSeconds);
    return w.bytes();
}

int readVoiceSettings(const QByteArray& data, VoiceKeyerSettings& s)
{
    CountingReader r(data);
    for (int i = 0; i < 9; ++i) {
        if (!r.text(s.waveFiles[i]))
            return r.n;
    }
    if (!r.text(s.pttPort))
        return r.n;
    // Values beyond the known lines are accepted here and kept as they are, so code using pttLine
    // must expect them.
    if (!r.whole(s.pttLine, -32768, 32767))
        return r.n;
    if (!r.text(s.repeatSeconds) || !r.text(s.parallelPort))
        return r.n;
    return r.n;
}

QByteArray writeVoiceSettings(const VoiceKeyerSettings& s)
{
    SeqWriter w;
    for (const QString& f : s.waveFiles)
        w.textLine(f.trimmed());
    w.textLine(s.pttPort);
    w.integer(s.pttLine).endLine();
    w.textLine(s.repeatSeconds).textLine(s.parallelPort);
    return w.bytes();
}

int readWinKeySettings(const QByteArray& data, WinKeySettings& s)
{
    CountingReader r(data);
    if (!r.whole(s.comPort, 0, 255))
        return r.n;
    for (QString* box : {&s.wpm, &s.weight, &s.leadIn, &s.tail, &s.ratio}) {
        if (!r.text(*box))
            return r.n;
    }
    for (int* v : {&s.pinConfig, &s.mode}) {
        // The end is tested first, so a file of six values finishes normally with 6 and the
        // defaults of the last two stay.
        if (r.r.atEnd() || !r.whole(*v, 0, 255))
            return r.n;
    }
    return r.n;
}

QByteArray writeWinKeySettings(const WinKeySettings& s)
{
    SeqWriter w;
    w.integer(s.comPort).endLine();
    w.textLine(s.wpm).textLine(s.weight).textLine(s.leadIn).textLine(s.tail).textLine(s.ratio);
    w.integer(s.pinConfig).endLine();
    w.integer(s.mode).endLine();
    return w.bytes();
}

// "2.5" keeps its text and gives 2500 ms; "60", "-1" and an empty box give "0" and no interval.
RepeatPause checkRepeatPause(const QString& text)
{
    const auto v = numericValue(text);
    if (v && *v >= 0 && *v < 60)
        return {text, int(std::lround(*v * 1000))};
    return {QStringLiteral("0"), 0};
}

QString clampWordSpace(const QString& text)
{
    const auto v = numericValue(text);
    // Only a number below the limit is replaced; a text that is no number comes back as typed.
    return v && *v < -8 ? QStringLiteral("-8") : text;
}

QString stepWordSpace(const QString& text, int step)
{
    const auto v = numericValue(text);
    // Clamped after the step, so one less than "-8" is -9 and shows "-8" again.
    return v ? clampWordSpace(plainNumber(*v + step)) : QStringLiteral("0");
}

std::optional<QString> stepSpeed(const QString& text, int step)
{
    const auto v = numericValue(text);
    if (!v)
        return std::nullopt;
    return plainNumber(*v + step);
}

// There are three outcomes: a non-number is reset, a number out of range stays in the box with no
// value, and one in range gives its rounded value. For 32 to 67, "70" stays shown but yields
// nothing, while "66.8" yields 67.
WinKeyBoxResult checkWinKeyRange(const QString& text, int low, int high, const QString& reset)
{
    const auto v = numericValue(text);
    if (!v)
        return {reset, std::nullopt};
    const double rounded = std::nearbyint(*v);
    if (rounded < low || rounded > high)
        return {text, std::nullopt};
    return {text, int(rounded)};
}

// The two values are returned together or not at all, so one bad box holds back the other as well.
// Leaving the tail box with "5" while the lead-in shows "10" gives lead-in 10 and tail 5.
LeadTailResult checkLeadTail(const QString& leftText, const QString& otherText, bool leftIsLeadIn)
{
    const auto a = numericValue(leftText);
    const auto b = numericValue(otherText);
    auto byteOk = [](double v) { const double r = std::nearbyint(v); return r >= 0 && r <= 255; };
    if (!a || !b || !byteOk(*a) || !byteOk(*b))
        return {QStringLiteral("0"), std::nullopt, std::nullopt};
    const int left = int(std::nearbyint(*a));
    const int other = int(std::nearbyint(*b));
    return leftIsLeadIn ? LeadTailResult{leftText, left, other}
                        : LeadTailResult{leftText, other, left};
}

PortResult checkWinKeyPort(const QString& text)
{
    const auto v = numericValue(text);
    if (!v)
        return {QStringLiteral("0"), 0};
    const double rounded = std::nearbyint(*v);
    // "300" stays in the box, but the port is 0.
    return {text, rounded >= 0 && rounded <= 255 ? int(rounded) : 0};
}

bool isQuoteChar(QChar c) { return c == u'"'; }

} // namespace zr
