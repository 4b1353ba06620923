#include "keying/CodePractice.h"

#include "keying/KeyerSettings.h"

#include <algorithm>
#include <cmath>

namespace zr {

QChar PracticeChars(int position)
{
    static const char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/-";
    static_assert(sizeof(symbols) - 1 == PracticeSymbols);
    if (position < 1 || position > PracticeSymbols)
        return {};
    return QLatin1Char(symbols[position - 1]);
}

PracticeGroups generatePractice(const QString& groupsText, const QString& charsText, bool lettersOnly,
                                const std::function<double()>& random)
{
    PracticeGroups out{groupsText, charsText, {}};
    auto groups = numericValue(groupsText);
    if (!groups) {
        out.groupsText = QStringLiteral("10");
        groups = 10;
    }
    auto perGroup = numericValue(charsText);
    if (!perGroup) {
        out.charsText = QStringLiteral("5");
        perGroup = 5;
    }
    const int n = lettersOnly ? PracticeLetters : PracticeSymbols;
    QString& text = out.text;
    // Every character, blanks included, counts against the bound, so even
    // a huge group count of empty groups ends.
    for (double g = 1; g <= *groups && text.size() < MaxPracticeChars; ++g) {
        for (double c = 1; c <= *perGroup && text.size() < MaxPracticeChars; ++c) {
            // A generator that ever gave 1 would reach past the table.
            const int position = std::clamp(int(std::floor(n * random())), 0, n - 1) + 1;
            text.append(PracticeChars(position));
        }
        if (text.size() < MaxPracticeChars)
            text.append(QLatin1Char(' '));
    }
    return out;
}

} // namespace zr
