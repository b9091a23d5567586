// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Walks the days from today and records the notable ones: two rhythms at a positive peak or
// stand, all three at a zero point, or two near a zero point.

#include "calc/clock.h"
#include "calc/dayclass.h"
#include "calc/resultlists.h"

#include <string_view>

namespace zyklotag {

// Calls visit(NotableDay) for each notable day among the offsets 0 .. scanDays - 1, in order.
// The start positions are each rhythm's phase + 1 and may equal the period; they wrap to 0 before
// use. Everything that lists or marks the scan's days goes through here, so that they agree.
template <class Visit>
void forEachNotableDay(int scanDays, Positions start, Visit&& visit)
{
    Positions at = start;
    for (int s = 0; s < scanDays; ++s) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (at[i] > periods[i] - 1)
                at[i] = 0;
        }
        const std::optional<DayKind> kind = classifyDay(at);
        for (int& position : at)
            ++position;
        if (kind)
            visit(NotableDay{s, *kind});
    }
}

// Appends the report's and the calendar file's record of each notable day among the offsets
// 0 .. scanDays - 1, with start positions as forEachNotableDay takes them. initials are
// single-byte text.
void runDayScan(ResultLists& lists, const LocalDateTime& now, int scanDays, int startP, int startE, int startG,
                std::string_view initials);

} // namespace zyklotag
