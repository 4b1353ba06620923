#pragma once
// Code practice without widgets: random groups of Morse practice symbols.

#include <QString>
#include <cstdint>
#include <functional>
#include <random>

namespace zr {

// The practice symbols, 1-based: 1 to 26 "A" to "Z", 27 to 36 "0" to "9",
// then ".", ",", "?", "/", "-". "Letters Only" draws from the first 26.
constexpr int PracticeLetters = 26;
constexpr int PracticeSymbols = 41;
QChar PracticeChars(int position);

// The longest generated text: the counts are loop bounds, and a text beyond
// this would only fill memory.
constexpr int MaxPracticeChars = 65535;

// Uniform numbers in [0, 1) from a seed.
class PracticeRandom {
public:
    explicit PracticeRandom(std::uint32_t seed) : gen_(seed) {}
    double operator()() { return double(gen_()) / 4294967296.0; }

private:
    std::mt19937 gen_;
};

// "Generate Random Characters": the group and character counts as the boxes
// hold them afterwards ("10" and "5" in place of a text that is not a
// number) and the generated text. For each whole group up to the group
// count, one symbol per whole character up to the character count, each at
// position floor(n * r) + 1 for a fresh random r, then a blank; a count of
// 0 or less gives no groups or blanks only. The text stops at
// MaxPracticeChars.
struct PracticeGroups {
    QString groupsText;
    QString charsText;
    QString text;
};
PracticeGroups generatePractice(const QString& groupsText, const QString& charsText, bool lettersOnly,
                                const std::function<double()>& random);

} // namespace zr
