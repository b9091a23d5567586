// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/dayscan.h"

#include "calc/recordtext.h"

#include <memory>

namespace zyklotag {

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
