// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/match.h"

#include "calc/dayclass.h"

#include <cmath>
#include <numbers>

namespace zyklotag {

Match matchOf(long long daysApart)
{
    Match match;
    double sum = 0;
    for (std::size_t r = 0; r < periods.size(); ++r) {
        // The remainder first: cos of a huge angle loses its digits, and the remainder keeps a
        // whole multiple of the period at exactly 100 %.
        const long long period = periods[r];
        const long long rest = ((daysApart % period) + period) % period;
        match.percent[r] = 100.0 * (1.0 + std::cos(2.0 * std::numbers::pi * double(rest) / double(period))) / 2.0;
        sum += match.percent[r];
    }
    match.mean = sum / 3.0;
    return match;
}

int wholePercent(double percent)
{
    // A tiny allowance so that a half that cos() delivers a hair below .5 still rounds up.
    return int(std::floor(percent + 0.5 + 1e-9));
}

std::string matchLine(const Match& match)
{
    static constexpr const char* names[3] = {"Physisch", "Emotional", "Geistig"};
    std::string line = "Übereinstimmung: ";
    for (std::size_t r = 0; r < 3; ++r)
        line += std::string(names[r]) + ' ' + std::to_string(wholePercent(match.percent[r])) + " % · ";
    line += "gesamt " + std::to_string(wholePercent(match.mean)) + " %";
    return line;
}

} // namespace zyklotag
