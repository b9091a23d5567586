// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/dayscan.h"

#include "calc/recordtext.h"

#include <vector>

namespace zyklotag {

void runDayScan(ResultLists& lists, const LocalDateTime& now, int scanDays, int startP, int startE, int startG,
                std::string_view initials)
{
    // Notable days come at about one in 13.3 days, and their records are at most 120 and 32
    // bytes long. Room for a little more than that saves copying a long run's lists each time
    // they grow; room that is never written to costs no memory.
    if (scanDays > 0) {
        const auto records = std::size_t(scanDays) / 12 + 16;
        lists.reserveMore(records, records * 120, records * 32);
    }
    const RecordText text(now.day(), initials, "\n");
    std::vector<char> record(text.maxBytes());
    forEachNotableDay(scanDays, Positions{startP, startE, startG}, [&](const NotableDay& day) {
        lists.appendReport(std::string_view(record.data(), std::size_t(text.report(record.data(), day) - record.data())));
        lists.appendCalendar(
            std::string_view(record.data(), std::size_t(text.calendar(record.data(), day) - record.data())));
    });
}

} // namespace zyklotag
