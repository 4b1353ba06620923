/*
 * Turns text into Morse keying and works out how long each part lasts. A character becomes a
 * string with one "1" (key down) or "0" (key up) for each time unit; keyTimeline merges such units
 * into spans, while KeyDeadlines gives the end time of each unit as it is keyed. The small
 * functions between them convert speed into the measure a timing method needs: nanoseconds, whole
 * milliseconds or loop passes.
 */
#include "keying/MorseTiming.h"

#include <algorithm>
#include <cmath>

namespace zr {

namespace {

struct Code {
    char c;
    const char* morse;
};

// Letters and digits of the international code, the punctuation sent, and
// the prosigns sent as one character ("[" AR, "]" SK, ";" KN, "\" CL, "=" BT).
constexpr Code MorseTable[] = {
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},
    {'F', "..-."},   {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},
    {'K', "-.-"},    {'L', ".-.."},   {'M', "--"},     {'N', "-."},     {'O', "---"},
    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},    {'T', "-"},
    {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},   {'Y', "-.--"},
    {'Z', "--.."},
    {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},  {'4', "....-"},
    {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},
    {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."}, {'/', "-..-."},
    {'-', "-...-"},  // sent as BT, like "="
    {'=', "-...-"},  {'[', ".-.-."},  {']', "...-.-"}, {';', "-.--."}, {'\\', "-.-..-.."},
};

// A dash is three units down and a dot one, each followed by one up; the closing "00" widens the
// last gap to three. "A" gives "10111000".
QString elementsOf(const char* morse)
{
    QString s;
    for (const char* p = morse; *p; ++p)
        s += *p == '-' ? QStringLiteral("1110") : QStringLiteral("10");
    return s + QStringLiteral("00");
}

} // namespace

// A character without a code gives an empty string and so takes no time at all.
QString cwElements(QChar c)
{
    const QChar u = c.toUpper();
    if (u.unicode() > 127)
        return {};
    for (const Code& code : MorseTable)
        if (code.c == u.unicode())
            return elementsOf(code.morse);
    if (u == QLatin1Char(' '))
        return QString(8, QLatin1Char('0'));
    return {};
}

QString spaceElements(int n)
{
    if (n >= 0)
        return QString(8 + n, QLatin1Char('0'));
    // Below -8 the length would turn negative; -3 leaves 5 units, and -8 none.
    return QString(std::max(0, 8 + n), QLatin1Char('0'));
}

// A standard word is 50 units, so one unit lasts 1.2 s / wpm: 60,000,000 ns at 20 WPM. The speed
// must be above 0, as the infinite result of a division by 0 cannot be converted.
std::int64_t cwUnitNs(double wpm) { return static_cast<std::int64_t>(std::ceil(1.2e9 / wpm)); }

int sleepUnitMs(double unitMs) { return static_cast<int>(std::nearbyint(unitMs)); }

// The count is for 60 ms, one unit at 20 WPM: a count of 1000 gives 2000 passes at 10 WPM.
double loopPassesPerUnit(double loopCount, double wpm) { return loopCount / wpm * 20.0; }

bool calibratedLoopCount(double elapsedMs, double& loopCount)
{
    // Written as a negation so that a NaN is refused too; loopCount then keeps its old value.
    if (!(elapsedMs > 0))
        return false;
    loopCount = std::nearbyint(CalibrationPasses / elapsedMs * 60.0);
    return true;
}

// Fewer passes make shorter units, so a lower count keys faster: 1000 becomes 900, and the slower
// step brings it back to 1000.
double loopCountFaster(double loopCount) { return std::nearbyint(loopCount * 0.9); }
double loopCountSlower(double loopCount) { return std::nearbyint(loopCount * 1.111111111111); }

QVector<KeySpan> keyTimeline(const QString& text, double wpm, int wordSpace)
{
    QVector<KeySpan> spans;
    const double u = cwUnitMs(wpm);
    for (QChar c : text) {
        for (QChar e : keyedElements(c, wordSpace)) {
            const bool down = e == QLatin1Char('1');
            if (!spans.isEmpty() && spans.last().down == down)
                spans.last().ms += u;
            else
                spans.append({down, u});
        }
    }
    return spans;
}

// ideal_ is where the timeline should be, and end_ is when this unit really ends. With 60 ms
// units, a key-down started at 0 ends at 60; if the key-up starts late, at 70, it still ends at
// 120, so the delay is absorbed. Started at 110, it gets its minimum of 30 and ends at 140, and
// the remaining 20 is carried into the units that follow.
std::int64_t KeyDeadlines::unit(bool down, std::int64_t unitNs, std::int64_t nowNs)
{
    if (!running_ || nowNs - ideal_ > unitNs)
        ideal_ = nowNs;   // a first unit, or one held up by more than a unit
    // Units in the same direction extend one span, so a dash is protected as a whole three units
    // from its first edge.
    if (!running_ || down != down_) {
        spanStart_ = nowNs;
        spanIdeal_ = 0;
    }
    running_ = true;
    down_ = down;
    ideal_ += unitNs;
    spanIdeal_ += unitNs;
    // Key down: whole from its own edge. Key up: at least half its length.
    const std::int64_t shortest = down ? spanIdeal_ : spanIdeal_ / 2;
    end_ = std::max(ideal_, spanStart_ + shortest);
    return end_;
}

} // namespace zr
