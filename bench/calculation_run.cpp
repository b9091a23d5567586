// SPDX-License-Identifier: GPL-3.0-or-later
// One "Berechnen" to the last date the date pickers allow, as a process of its own, so that its
// peak memory and the first touch of the lists' memory show: run it under /usr/bin/time -v.
// The benchmark repeats the calculation in one process, where the heap is reused. "Now" is
// pinned as in the benchmarks.

#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/resultlists.h"

#include <chrono>
#include <cstdio>

int main()
{
    using namespace std::chrono;
    const zyklotag::FixedClock now{zyklotag::LocalDateTime{2026y / 12 / 15, hours(10)}};
    zyklotag::ResultLists lists;
    const auto start = steady_clock::now();
    const zyklotag::CalculationOutcome outcome = zyklotag::calculate(u"03.08.1960", u"31.12.9999", u"KM", now, lists);
    const duration<double, std::milli> took = steady_clock::now() - start;
    std::printf("%zu report records, %zu calendar records, calculated in %.1f ms\n", lists.report().size(),
                lists.calendar().size(), took.count());
    return outcome.message.kind == zyklotag::Message::Kind::Information ? 0 : 1;
}
