#pragma once
// Morse code as key timing, without widgets or ports.
//
// A character becomes an element string: one character per Morse unit, "1"
// key down and "0" key up. A dot is "1", a dash "111", each element is
// followed by "0", and each character ends with two more "0", so three units
// of key-up close every character ("A" = "10111000"). A space is eight units
// of key-up, which the word-space setting lengthens or shortens. A unit lasts
// 1200 / WPM milliseconds.

#include <QString>
#include <QVector>
#include <cstdint>

namespace zr {

// The element string of a character (letters in either case); empty for a
// character that has no Morse code here, which keys nothing and takes no time.
// "!" is empty too: the keyer logs the contact there instead.
QString cwElements(QChar c);

// The element string of a space after the word-space adjustment of n units:
// n above 0 adds n units of key-up, n below 0 keeps only 8 + n units.
QString spaceElements(int n);

// The elements one character keys, the word space applied to a space.
inline QString keyedElements(QChar c, int wordSpace)
{
    return c == QLatin1Char(' ') ? spaceElements(wordSpace) : cwElements(c);
}

// One unit in milliseconds at a speed (words per minute, above 0).
inline double cwUnitMs(double wpm) { return 1200.0 / wpm; }
// The same in nanoseconds, rounded up, so a unit never ends early.
std::int64_t cwUnitNs(double wpm);

// Milliseconds the "Sleep" method holds per unit: the unit rounded to the
// nearest whole number, exact halves to the even one.
int sleepUnitMs(double unitMs);

// How the keyer waits one unit.
enum class CwTiming { Timer, Sleep, Loop };

// Passes of the "Loop" method per unit: loopCount passes take 60 ms.
double loopPassesPerUnit(double loopCount, double wpm);
// The loop count from a calibration: 5,000,000 passes took elapsedMs. No
// value when elapsedMs is not above 0.
constexpr double CalibrationPasses = 5000000.0;
bool calibratedLoopCount(double elapsedMs, double& loopCount);
// "F" and "S": fewer or more passes per 60 ms, to the nearest whole number.
double loopCountFaster(double loopCount);
double loopCountSlower(double loopCount);

// A stretch of the key timeline: the key down or up for a time.
struct KeySpan {
    bool down = false;
    double ms = 0;
    bool operator==(const KeySpan&) const = default;
};
// The ideal key timeline of a text at a fixed speed: adjacent units of the
// same state joined, nothing for characters without Morse code.
QVector<KeySpan> keyTimeline(const QString& text, double wpm, int wordSpace = 0);

// The running deadlines of the key line. Each unit ends where the unit
// before it ended plus its own length, so the time spent switching the line,
// between characters and in short hold-ups is caught up in the units that
// follow instead of lengthening the text. What the ear and a decoder hear is
// kept whole: a key-down span always lasts its full length from its own
// key-down edge, so lateness is caught up only in the key-up spans after it,
// none of which is made shorter than half its ideal length (what is left
// over is taken out of the next ones). After a hold-up of more than a unit
// the timeline starts again from the late unit instead of squeezing the
// units after it.
class KeyDeadlines {
public:
    // The line was set for one unit (key down or up) of unitNs at nowNs; the
    // first unit after a restart starts the timeline. Returns when the unit
    // ends: the time to set the line for the next unit.
    std::int64_t unit(bool down, std::int64_t unitNs, std::int64_t nowNs);
    // Forgets the timeline: the next unit starts a new one.
    void restart() { running_ = false; }
    bool running() const { return running_; }
    // When the last unit given ends (while running).
    std::int64_t end() const { return end_; }

private:
    bool running_ = false;
    bool down_ = false;
    std::int64_t ideal_ = 0;       // where the ideal timeline has got to
    std::int64_t end_ = 0;         // where the last unit ends
    std::int64_t spanStart_ = 0;   // when the line last changed
    std::int64_t spanIdeal_ = 0;   // the ideal length of the span so far
};

// The printer port's control register byte for the key: bit 0 set keys.
constexpr std::uint8_t PrinterKeyDown = 3;
constexpr std::uint8_t PrinterKeyUp = 2;

} // namespace zr
