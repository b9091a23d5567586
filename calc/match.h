// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How well two people's rhythms run together. Only the days between the two birth dates count:
// each rhythm repeats with its period, so a difference of a whole number of periods puts both
// people on the same point of it.

#include <array>
#include <string>

namespace zyklotag {

struct Match {
    std::array<double, 3> percent{}; // physical, emotional, intellectual: 0 (opposite) .. 100 (in step)
    double mean = 0;                 // of the three
};

// daysApart: the days from one birth date to the other, in either direction.
Match matchOf(long long daysApart);

// A share in whole percent for display: halves round up (12.5 → 13), as people round by hand.
int wholePercent(double percent);

// "Übereinstimmung: Physisch 87 % · Emotional 12 % · Geistig 64 % · gesamt 54 %", UTF-8. The mean
// is rounded from its exact value, not from the rounded three.
std::string matchLine(const Match& match);

} // namespace zyklotag
