// SPDX-License-Identifier: GPL-3.0-or-later
#include "dayscan.h"

#include "dayclass.h"
#include "datetexts.h"

#include <string>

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
    std::string report, calendar;
    Positions at{startP, startE, startG};
    for (int s = 0; s < scanDays; ++s) {
        // The start positions may equal the period; every position wraps to 0 past its end.
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (at[i] > periods[i] - 1)
                at[i] = 0;
        }
        const std::optional<DayKind> kind = classifyDay(at);
        for (int& position : at)
            ++position;
        if (!kind)
            continue;

        const std::string line = dateLine(now, s, true);
        report.clear();
        appendDayKindSentence(report, *kind, s);
        report += ' ';
        report += line;
        report += '\n';
        lists.appendReport(report);

        calendar.assign(calendarDate(line));
        calendar += ' ';
        calendar += initials;
        calendar += ':';
        calendar += dayKindTag(*kind);
        calendar += '\n';
        lists.appendCalendar(calendar);
    }
}

} // namespace zyklotag
