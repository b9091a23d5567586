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
    forEachNotableDay(scanDays, Positions{startP, startE, startG}, [&](const NotableDay& day) {
        const std::string line = dateLine(now, day.offset, true);
        report.clear();
        appendDayKindSentence(report, day.kind, day.offset);
        report += ' ';
        report += line;
        report += '\n';
        lists.appendReport(report);

        calendar.assign(calendarDate(line));
        calendar += ' ';
        calendar += initials;
        calendar += ':';
        calendar += dayKindTag(day.kind);
        calendar += '\n';
        lists.appendCalendar(calendar);
    });
}

} // namespace zyklotag
