// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/match.h"

#include <gtest/gtest.h>

using namespace zyklotag;

namespace {

// Worked by hand: 100 × (1 + cos(2π·Δ/P)) / 2 with P = 23, 28, 33.
struct MatchCase {
    long long daysApart;
    double physical, emotional, intellectual, mean;
};

TEST(Match, HandWorkedValues)
{
    const MatchCase cases[] = {
        {0, 100, 100, 100, 100},                      // same birth date
        {14, 11.2144, 0, 5.5582, 5.5909},             // half the emotional period: opposite
        {-14, 11.2144, 0, 5.5582, 5.5909},            // the direction does not count
        {7, 33.2560, 50, 61.7879, 48.3480},           // a quarter of 28: cos 90° = 0
        {23, 100, 71.6942, 33.6466, 68.4469},         // one physical period
        {28, 60.1728, 100, 79.0028, 79.7252},         // one emotional period
        {33, 4.1394, 71.6942, 100, 58.6112},          // one intellectual period
        {23 * 28 * 33, 100, 100, 100, 100},           // every period at once (58 years)
        {3 * 23 * 28 * 33 + 14, 11.2144, 0, 5.5582, 5.5909}, // far apart: the remainder counts
    };
    for (const MatchCase& c : cases) {
        const Match m = matchOf(c.daysApart);
        EXPECT_NEAR(m.percent[0], c.physical, 1e-3) << c.daysApart;
        EXPECT_NEAR(m.percent[1], c.emotional, 1e-3) << c.daysApart;
        EXPECT_NEAR(m.percent[2], c.intellectual, 1e-3) << c.daysApart;
        EXPECT_NEAR(m.mean, c.mean, 1e-3) << c.daysApart;
    }
}

TEST(Match, WholePercentRoundsHalvesUp)
{
    const std::pair<double, int> cases[] = {
        {0, 0}, {0.4999, 0}, {0.5, 1}, {12.5, 13}, {12.49, 12}, {87.5, 88}, {99.5, 100}, {100, 100},
        {(0.7 + 11.7 + 1.1) / 3, 5}, // a mean of exactly 4.5, which doubles give a hair below the half
        {12.499999, 12},             // a millionth below a half is no half
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(wholePercent(value), expected) << value;
}

TEST(Match, LineNamesEachRhythmAndTheMean)
{
    EXPECT_EQ(matchLine(matchOf(14)), "Übereinstimmung: Physisch 11 % · Emotional 0 % · Geistig 6 % · gesamt 6 %");
    EXPECT_EQ(matchLine(matchOf(0)),
              "Übereinstimmung: Physisch 100 % · Emotional 100 % · Geistig 100 % · gesamt 100 %");
    // The mean from the exact values (48.348 → 48), not from the rounded 33, 50, 62 (48.33 → 48)
    // — and 365 days: 84.13, 98.75, 96.42 → 84, 99, 96, mean 93.10 → 93.
    EXPECT_EQ(matchLine(matchOf(365)), "Übereinstimmung: Physisch 84 % · Emotional 99 % · Geistig 96 % · gesamt 93 %");
}

} // namespace
