#pragma once
// The figures of repeated runs, as every bench prints them: one table row of
// median, minimum and maximum. Rows start with "| " so that scripts/bench.sh
// can gather the rows of all benches into one table; other lines a bench
// prints are context.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zr {

struct Spread {
    double median = 0, min = 0, max = 0;
};

inline Spread spread(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

inline void printRow(const char* what, const std::vector<double>& values, const char* unit = "ms")
{
    const Spread s = spread(values);
    std::printf("| %-62s %10.3f %10.3f %10.3f %-3s %5zu\n", what, s.median, s.min, s.max, unit,
                values.size());
    std::fflush(stdout);
}

} // namespace zr
