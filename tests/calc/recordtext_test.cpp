// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/recordtext.h"

#include "calc/datetexts.h"
#include "calc/dayclass.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

std::string reportOf(const RecordText& text, NotableDay day)
{
    std::vector<char> buffer(text.maxBytes());
    return {buffer.data(), text.report(buffer.data(), day)};
}

std::string calendarOf(const RecordText& text, NotableDay day)
{
    std::vector<char> buffer(text.maxBytes());
    return {buffer.data(), text.calendar(buffer.data(), day)};
}

} // namespace

// The records the lists held when they were built from date lines and sentence strings, for
// every kind and offsets from today to the far end of the date range (through leap days and
// across centuries).
TEST(RecordText, SameBytesAsTheDateLinesAndSentences)
{
    const LocalDateTime now = test::workedExampleNow();
    const RecordText text(now.day(), "KM", "\n");
    int checked = 0;
    for (int offset = 0; offset < 2'922'000; offset += 997) {
        for (const DayKind kind : allDayKinds) {
            const std::string line = dateLine(now, offset, true);
            const NotableDay day{offset, kind};
            ASSERT_EQ(reportOf(text, day), dayKindSentence(kind, offset) + ' ' + line + '\n') << offset;
            ASSERT_EQ(calendarOf(text, day), calendarDate(line) + " KM:" + std::string(dayKindTag(kind)) + '\n')
                << offset;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20000);
}

TEST(RecordText, FileBytesWithCrLf)
{
    struct Case {
        const char* name;
        sys_days today;
        int offset;
        DayKind kind;
        const char* initials;
        const char* report;
        const char* calendar;
    };
    const Case cases[] = {
        {"leap day", sys_days(2024y / 2 / 28), 1, DayKind::AllZero, "KM",
         "Alle 3 Phasen stehen auf dem Nullpunkt in 1 Tagen.  Das ist am 29.02.2024\r\n",
         "29.02.2024 KM:tiefst(p+e+g)\r\n"},
        {"a year of three digits, padded", sys_days(999y / 12 / 30), 1, DayKind::NearZeroPG, "J\xF6K",
         "    Physische und geistige Phase stehen dicht am Nullpunkt in 1 Tagen.  Das ist am 31.12.0999\r\n",
         "31.12.0999 J\xF6K:negativ(p+g)\r\n"},
        {"the last day of the range", sys_days(2026y / 12 / 15), 2912094, DayKind::PeakPE, "AB",
         " Physische und emotionale Phase stehen auf einem positiven H\xF6" "chststand in 2912094 Tagen.  Das ist am "
         "31.12.9999\r\n",
         "31.12.9999 AB:h\xF6" "chst(p+e)\r\n"},
        // Past the range the year keeps its first four digits, as the date line's 22 characters do.
        {"past the range", sys_days(9999y / 12 / 31), 1, DayKind::PositivePG, "KM",
         "   Physische und geistige Phase stehen auf einem positiven Stand in 1 Tagen.  Das ist am 01.01.1000\r\n",
         "01.01.1000 KM:positiv(p+g)\r\n"},
    };
    for (const Case& c : cases) {
        const RecordText text(c.today, c.initials, "\r\n");
        const NotableDay day{c.offset, c.kind};
        EXPECT_EQ(reportOf(text, day), c.report) << c.name;
        EXPECT_EQ(calendarOf(text, day), c.calendar) << c.name;
        EXPECT_LE(reportOf(text, day).size(), text.maxBytes()) << c.name;
    }
}

// A writer of a whole list takes its dates from DayDates, advanced day by day: the same bytes as
// a conversion per record, through month ends, leap days (1900 has none, 2000 has one), the turn
// of the range and steps back or far ahead, which convert anew.
TEST(RecordText, DatesAdvancedDayByDayAsConverted)
{
    const sys_days todays[] = {sys_days(1899y / 12 / 25), sys_days(1999y / 12 / 20), sys_days(2026y / 12 / 15),
                               sys_days(9999y / 11 / 20)};
    const int steps[] = {1, 3, 0, 29, 64, 65, 366, -5, 2, 31};
    for (const sys_days today : todays) {
        const RecordText text(today, "KM", "\r\n");
        DayDates dates(today);
        std::vector<char> buffer(text.maxBytes());
        int offset = 0;
        for (int i = 0; i < 3000; ++i) {
            offset += steps[i % std::size(steps)];
            const NotableDay day{offset, allDayKinds[std::size_t(i) % allDayKinds.size()]};
            const std::string report(buffer.data(), text.report(buffer.data(), day, dates));
            ASSERT_EQ(report, reportOf(text, day)) << offset;
            const std::string calendar(buffer.data(), text.calendar(buffer.data(), day, dates));
            ASSERT_EQ(calendar, calendarOf(text, day)) << offset;
        }
    }
}
