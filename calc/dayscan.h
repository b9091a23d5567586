// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Walks the days from today and records the notable ones: two rhythms at a positive peak or
// stand, all three at a zero point, or two near a zero point.

#include "calc/clock.h"
#include "calc/dayclass.h"
#include "calc/resultlists.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zyklotag {

namespace dayscan_detail {

// The three rhythms stand at the same positions together again after 23 · 28 · 33 days.
inline constexpr int cycleDays = periods[0] * periods[1] * periods[2];

// The notable days of one such cycle, in order; a day's offset is its cycle day c, the day whose
// positions are c mod 23, c mod 28 and c mod 33.
const std::vector<NotableDay>& notableCycle();

// The cycle day with the given positions, each in 0 .. period - 1.
int cycleDayOf(const Positions& at);

} // namespace dayscan_detail

// Calls visit(NotableDay) for each notable day among the offsets 0 .. scanDays - 1, in order.
// The start positions are each rhythm's phase + 1 and may equal the period; they wrap to 0 before
// use. Everything that lists or marks the scan's days goes through here, so that they agree.
//
// A run to the far end of the date range spans millions of days of which one in thirteen is
// notable: the days are read from one cycle's notable days instead of being classified one by one.
template <class Visit>
void forEachNotableDay(int scanDays, Positions start, Visit&& visit)
{
    using namespace dayscan_detail;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (start[i] > periods[i] - 1)
            start[i] = 0;
    }
    const std::vector<NotableDay>& cycle = notableCycle();
    const int first = cycleDayOf(start);
    auto next = std::lower_bound(cycle.begin(), cycle.end(), first,
                                 [](const NotableDay& day, int cycleDay) { return day.offset < cycleDay; });
    // Offset s of the scan is cycle day first + s, taken modulo the cycle.
    long long cycleStart = -first;
    for (;;) {
        if (next == cycle.end()) {
            next = cycle.begin();
            cycleStart += cycleDays;
        }
        const long long offset = cycleStart + next->offset;
        if (offset >= scanDays)
            break;
        visit(NotableDay{int(offset), next->kind});
        ++next;
    }
}

// Appends the report's and the calendar file's record of each notable day among the offsets
// 0 .. scanDays - 1, with start positions as forEachNotableDay takes them. initials are
// single-byte text.
void runDayScan(ResultLists& lists, const LocalDateTime& now, int scanDays, int startP, int startE, int startG,
                std::string_view initials);

} // namespace zyklotag
