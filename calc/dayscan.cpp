// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/dayscan.h"

#include "calc/recordtext.h"

#include <memory>
#include <optional>

namespace zyklotag {

namespace dayscan_detail {

const std::vector<NotableDay>& notableCycle()
{
    static const std::vector<NotableDay> cycle = [] {
        std::vector<NotableDay> days;
        for (int c = 0; c < cycleDays; ++c) {
            if (const std::optional<DayKind> kind = classifyDay({c % periods[0], c % periods[1], c % periods[2]}))
                days.push_back(NotableDay{c, *kind});
        }
        return days;
    }();
    return cycle;
}

int cycleDayOf(const Positions& at)
{
    // Among the days with the physical position, the one with the other two.
    for (int c = at[0]; c < cycleDays; c += periods[0]) {
        if (c % periods[1] == at[1] && c % periods[2] == at[2])
            return c;
    }
    return 0; // not reached: 23, 28 and 33 have no common factor
}

} // namespace dayscan_detail

void runDayScan(ResultLists& lists, const LocalDateTime& now, int scanDays, int startP, int startE, int startG,
                std::string_view initials)
{
    auto scanned = std::make_shared<ScannedDays>(ScannedDays{RecordText(now.day(), initials, "\n"), {}});
    // Notable days come at about one in 13.3 days; room for a little more than that saves
    // copying a long run's days each time they outgrow their room.
    if (scanDays > 0)
        scanned->days.reserve(std::size_t(scanDays) / 12 + 16);
    forEachNotableDay(scanDays, Positions{startP, startE, startG},
                      [&](const NotableDay& day) { scanned->days.push_back(day); });
    lists.appendScanned(scanned);
}

} // namespace zyklotag
