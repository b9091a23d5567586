// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/calculation.h"
#include "calc/datetexts.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

const std::string heading = "Zyklotag - Berechnung der kritischen Tage und der Tage mit Bestform\n\n";

std::vector<std::string> records(const ResultList& list)
{
    return {list.begin(), list.end()};
}

struct RunResult {
    CalculationOutcome outcome;
    std::vector<std::string> report;
    std::vector<std::string> calendar;
};

RunResult run(std::u16string_view birth, std::u16string_view end, std::u16string_view initials, LocalDateTime now)
{
    ResultLists lists;
    RunResult result{calculate(birth, end, initials, FixedClock(now), lists), {}, {}};
    result.report = records(lists.report());
    result.calendar = records(lists.calendar());
    return result;
}

const LocalDateTime workedNow = test::workedExampleNow();

// A date the outcome carries as the fields show it, empty for none.
std::string shown(std::optional<sys_days> day)
{
    return day ? dateText(year_month_day(*day)) : std::string();
}

} // namespace

namespace zyklotag {
// Readable failure output: the UTF-16 texts as code points.
void PrintTo(const Message& m, std::ostream* os)
{
    *os << (m.kind == Message::Kind::Error ? "error " : "information ");
    for (const std::u16string* text : {&m.body, &m.title}) {
        *os << '"';
        for (const char16_t c : *text)
            c < 0x80 ? *os << char(c) : *os << "\\u" << std::hex << int(c) << std::dec;
        *os << "\" ";
    }
}
} // namespace zyklotag

TEST(Calculation, WorkedExampleGivesTheSummaryAndTheNotableDays)
{
    const RunResult r = run(u"03.08.1960", u"20.10.2019", u"KM", workedNow);

    const std::vector<std::string> report = {
        heading,
        "Datum des Geburtstags: 03.08.1960\n",
        "Anzahl der Tage seit dem Geburtstag bis heute: 21588\n",
        "Physische Phase erreicht ab heute in 9 Tagen den n\xE4" "chsten Nullpunkt\n Das ist am 19.09.2019\n",
        "Emotionale Phase erreicht ab heute in 28 Tagen den n\xE4" "chsten Nullpunkt\n Das ist am 08.10.2019\n",
        "Geistige Phase erreicht ab heute in 27 Tagen den n\xE4" "chsten Nullpunkt\n Das ist am 07.10.2019\n",
        "    Physische und geistige Phase stehen dicht am Nullpunkt in 9 Tagen.  Das ist am 20.09.2019\n",
        "   Physische und geistige Phase stehen auf einem positiven Stand in 35 Tagen.  Das ist am 16.10.2019\n",
        "   Physische und geistige Phase stehen auf einem positiven Stand in 36 Tagen.  Das ist am 17.10.2019\n",
    };
    const std::vector<std::string> calendar = {
        "20.09.2019 KM:negativ(p+g)\n",
        "16.10.2019 KM:positiv(p+g)\n",
        "17.10.2019 KM:positiv(p+g)\n",
    };
    EXPECT_EQ(r.report, report);
    EXPECT_EQ(r.calendar, calendar);
    EXPECT_EQ(r.outcome.lifeDays, 21588);
    EXPECT_EQ(r.outcome.scanDays, 38);
    EXPECT_EQ(r.outcome.startPositions, (std::array<int, 3>{15, 1, 7}));
    EXPECT_EQ(r.outcome.refused, RefusedField::None);
    EXPECT_EQ(shown(r.outcome.today), "11.09.2019");
    EXPECT_EQ(shown(r.outcome.birth), "03.08.1960");
    EXPECT_EQ(shown(r.outcome.end), "20.10.2019");
    EXPECT_EQ(r.outcome.message, (Message{Message::Kind::Information,
                                          u"Berechnung abgeschlossen. Jetzt Speichern nicht vergessen.", u"Zyklotag"}));
}

TEST(Calculation, ThreeLetterInitialsAreTakenAsTheyAre)
{
    const RunResult r = run(u"03.08.1960", u"20.10.2019", u"K\u00F6M", workedNow);
    EXPECT_EQ(r.outcome.message.kind, Message::Kind::Information);
    ASSERT_EQ(r.calendar.size(), 3u);
    EXPECT_EQ(r.calendar[0], "20.09.2019 K\xF6M:negativ(p+g)\n");
}

TEST(Calculation, AMultipleOfAPeriodNamesAFullPeriodAhead)
{
    // Born 21252 days (23 * 28 * 33) before 11.09.2019: all three rhythms are at position 0.
    const RunResult r = run(u"05.07.1961", u"20.10.2019", u"KM", workedNow);
    ASSERT_EQ(r.outcome.lifeDays, 21252);
    EXPECT_EQ(r.report[3], "Physische Phase erreicht ab heute in 23 Tagen den n\xE4" "chsten Nullpunkt\n Das ist am 03.10.2019\n");
    EXPECT_EQ(r.report[4], "Emotionale Phase erreicht ab heute in 28 Tagen den n\xE4" "chsten Nullpunkt\n Das ist am 08.10.2019\n");
    EXPECT_EQ(r.report[5], "Geistige Phase erreicht ab heute in 33 Tagen den n\xE4" "chsten Nullpunkt\n Das ist am 13.10.2019\n");
    EXPECT_EQ(r.outcome.startPositions, (std::array<int, 3>{1, 1, 1}));
}

TEST(Calculation, ASecondRunKeepsNothingOfTheFirst)
{
    ResultLists lists;
    calculate(u"03.08.1960", u"20.10.2019", u"KM", FixedClock(workedNow), lists);
    ASSERT_EQ(lists.calendar().size(), 3u);
    calculate(u"03.08.1960", u"20.10.2019", u"K", FixedClock(workedNow), lists);
    EXPECT_EQ(records(lists.report()), std::vector<std::string>{heading});
    EXPECT_TRUE(lists.calendar().empty());
}

// Every input that "Berechnen" refuses, with its message: what a run that stops early shows, and
// what it leaves in the lists. The layers above (save, batch, calendar export, dialog) pass these
// on; they keep a row only for a path of their own. The check alone refuses the same way.
struct StopCase {
    const char* name;
    std::u16string birth, end, initials;
    LocalDateTime now;
    std::u16string body, title;
    std::size_t reportRecords; // heading = 1, birth line = 2, day count = 3, zero points = 6
    // Which field the refusal is about, and the dates read before it ("" for none).
    RefusedField refused;
    std::string birthRead, endRead;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class CalculationStops : public testing::TestWithParam<StopCase> {};

TEST_P(CalculationStops, WithTheErrorAndTheLinesSoFar)
{
    const StopCase& c = GetParam();
    const RunResult r = run(c.birth, c.end, c.initials, c.now);
    EXPECT_EQ(r.outcome.message, (Message{Message::Kind::Error, c.body, c.title}));
    EXPECT_EQ(checkCalculation(c.birth, c.end, c.initials, FixedClock(c.now)).message, r.outcome.message);
    ASSERT_EQ(r.report.size(), c.reportRecords);
    EXPECT_EQ(r.report[0], heading);
    EXPECT_TRUE(r.calendar.empty());
}

// Those who show a refusal name its field, and those who go on from an outcome take its dates,
// without reading the texts again.
TEST_P(CalculationStops, SayingWhichFieldAndWhatItRead)
{
    const StopCase& c = GetParam();
    ResultLists lists;
    for (const CalculationOutcome& outcome : {calculate(c.birth, c.end, c.initials, FixedClock(c.now), lists),
                                              checkCalculation(c.birth, c.end, c.initials, FixedClock(c.now))}) {
        EXPECT_EQ(outcome.refused, c.refused);
        EXPECT_EQ(outcome.today, sys_days(c.now.date));
        EXPECT_EQ(shown(outcome.birth), c.birthRead);
        EXPECT_EQ(shown(outcome.end), c.endRead);
    }
}

namespace {

// Written out rather than taken from the code's own constants, so that a changed text shows.
const std::u16string initialsCount = u"Unzul\u00E4ssigen Anzahl!\nBitte 2 Buchstaben verwenden.";
const std::u16string initialsChars = u"Unzul\u00E4ssige Zeichen!\nBitte nur lateinische Buchstaben verwenden.";
const std::u16string birthClose = u"Tageanzahl zu klein!\nBitte echtes Geburtstag-Datum einstellen.";
const std::u16string endClose = u"Tageanzahl zu klein!\nBitte mindestens 2 Monate voraus als Enddatum einstellen.";
const std::u16string badDate = u"Ung\u00FCltiges Datum!\nBitte ein Datum in der Form TT.MM.JJJJ einstellen.";
const LocalDateTime midnight{2019y / 9 / 11, 0s};
const LocalDateTime lastSecond{2019y / 9 / 11, 23h + 59min + 59s};

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Errors, CalculationStops,
    testing::Values(
        StopCase{"OneInitial", u"03.08.1960", u"20.10.2019", u"K", workedNow, u"K", initialsCount, 1,
                 RefusedField::Initials, "", ""},
        StopCase{"NoInitials", u"03.08.1960", u"20.10.2019", u"", workedNow, u"", initialsCount, 1,
                 RefusedField::Initials, "", ""},
        StopCase{"FourInitials", u"03.08.1960", u"20.10.2019", u"KMAB", workedNow, u"KMAB", initialsCount, 1,
                 RefusedField::Initials, "", ""},
        // Initials that the calendar file could not hold as typed.
        StopCase{"LetterAboveLatin1", u"03.08.1960", u"20.10.2019", u"\u0141K", workedNow, u"\u0141K", initialsChars, 1,
                 RefusedField::Initials, "", ""},
        StopCase{"GreekAlpha", u"03.08.1960", u"20.10.2019", u"K\u0391", workedNow, u"K\u0391", initialsChars, 1,
                 RefusedField::Initials, "", ""},
        StopCase{"ControlCharacter", u"03.08.1960", u"20.10.2019", u"K\tM", workedNow, u"K\tM", initialsChars, 1,
                 RefusedField::Initials, "", ""},
        StopCase{"C1Control", u"03.08.1960", u"20.10.2019", u"K\u0085", workedNow, u"K\u0085", initialsChars, 1,
                 RefusedField::Initials, "", ""},
        StopCase{"Delete", u"03.08.1960", u"20.10.2019", u"K\u007F", workedNow, u"K\u007F", initialsChars, 1,
                 RefusedField::Initials, "", ""},
        StopCase{"SurrogatePair", u"03.08.1960", u"20.10.2019", u"\U0001F600", workedNow, u"\U0001F600", initialsChars, 1,
                 RefusedField::Initials, "", ""},
        // The birth date must lie at least 35 whole days back, at any time of day.
        StopCase{"Born34DaysAgo", u"08.08.2019", u"20.12.2019", u"KM", workedNow, u" 34 Tage", birthClose, 2,
                 RefusedField::Birth, "08.08.2019", ""},
        StopCase{"Born34DaysAgoLastSecond", u"08.08.2019", u"20.12.2019", u"KM", lastSecond, u" 34 Tage", birthClose, 2,
                 RefusedField::Birth, "08.08.2019", ""},
        StopCase{"BornToday", u"11.09.2019", u"20.12.2019", u"KM", workedNow, u" 0 Tage", birthClose, 2,
                 RefusedField::Birth, "11.09.2019", ""},
        StopCase{"BornTomorrow", u"13.09.2019", u"20.12.2019", u"KM", workedNow, u" -1 Tage", birthClose, 2,
                 RefusedField::Birth, "13.09.2019", ""},
        // The end date must give at least 35 whole days from now.
        StopCase{"End35DaysAhead", u"03.08.1960", u"16.10.2019", u"KM", workedNow, u" 34 Tage", endClose, 6,
                 RefusedField::End, "03.08.1960", "16.10.2019"},
        StopCase{"End35DaysAheadOneSecondPastMidnight", u"03.08.1960", u"16.10.2019", u"KM",
                 LocalDateTime{2019y / 9 / 11, 1s}, u" 34 Tage", endClose, 6,
                 RefusedField::End, "03.08.1960", "16.10.2019"},
        StopCase{"EndInThePast", u"03.08.1960", u"08.09.2019", u"KM", workedNow, u" -3 Tage", endClose, 6,
                 RefusedField::End, "03.08.1960", "08.09.2019"},
        // Texts no date picker delivers.
        StopCase{"BirthTooShort", u"3.8.1960", u"20.10.2019", u"KM", workedNow, u"3.8.1960", badDate, 1,
                 RefusedField::Birth, "", ""},
        StopCase{"BirthWithoutDigits", u"TT.MM.JJJJ", u"20.10.2019", u"KM", workedNow, u"TT.MM.JJJJ", badDate, 2,
                 RefusedField::Birth, "", ""},
        StopCase{"BirthNotInTheCalendar", u"31.02.1960", u"20.10.2019", u"KM", workedNow, u"31.02.1960", badDate, 2,
                 RefusedField::Birth, "", ""},
        StopCase{"EndEmpty", u"03.08.1960", u"", u"KM", workedNow, u"", badDate, 6,
                 RefusedField::End, "03.08.1960", ""},
        StopCase{"EndMonth13", u"03.08.1960", u"20.13.2019", u"KM", workedNow, u"20.13.2019", badDate, 6,
                 RefusedField::End, "03.08.1960", ""}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(Calculation, ThirtyFiveDaysAreEnough)
{
    // Born 35 days ago: accepted even in the first and the last second of the day.
    for (const LocalDateTime now : {midnight, workedNow, lastSecond}) {
        const RunResult r = run(u"07.08.2019", u"20.12.2019", u"KM", now);
        EXPECT_EQ(r.outcome.message.kind, Message::Kind::Information);
        EXPECT_EQ(r.outcome.lifeDays, 35);
    }
    // End 35 days ahead passes only at exactly midnight; 36 days ahead always, scanning 35 days.
    const RunResult atMidnight = run(u"03.08.1960", u"16.10.2019", u"KM", midnight);
    EXPECT_EQ(atMidnight.outcome.message.kind, Message::Kind::Information);
    EXPECT_EQ(atMidnight.outcome.scanDays, 35);
    for (const LocalDateTime now : {midnight, workedNow, lastSecond}) {
        const RunResult r = run(u"03.08.1960", u"17.10.2019", u"KM", now);
        EXPECT_EQ(r.outcome.message.kind, Message::Kind::Information);
        EXPECT_EQ(r.outcome.scanDays, now.timeOfDay == 0s ? 36 : 35);
    }
}

TEST(Calculation, TheScanEndsTheDayBeforeScanDays)
{
    // In the worked example 16.10.2019 (offset 35) and 17.10.2019 (offset 36) are both notable:
    // a scan of one day more or one day fewer than ScanDays changes the calendar's end.
    struct Case {
        std::u16string_view end;
        int scanDays;
        std::vector<std::string> calendar;
    };
    const Case cases[] = {
        {u"18.10.2019", 36, {"20.09.2019 KM:negativ(p+g)\n", "16.10.2019 KM:positiv(p+g)\n"}},
        {u"19.10.2019", 37,
         {"20.09.2019 KM:negativ(p+g)\n", "16.10.2019 KM:positiv(p+g)\n", "17.10.2019 KM:positiv(p+g)\n"}},
    };
    for (const Case& c : cases) {
        const RunResult r = run(u"03.08.1960", c.end, u"KM", workedNow);
        EXPECT_EQ(r.outcome.scanDays, c.scanDays);
        EXPECT_EQ(r.calendar, c.calendar) << c.scanDays;
    }
}

TEST(Calculation, ARunToTheLastDateKeepsEveryLine)
{
    ResultLists lists;
    const auto outcome = calculate(u"03.08.1960", u"31.12.9999", u"KM", FixedClock(LocalDateTime{2026y / 12 / 15, 12h}), lists);
    ASSERT_EQ(outcome.message.kind, Message::Kind::Information);
    // Far more than the 200 calendar entries an old fixed-size list would have held, one report
    // line for each of them after the six summary records.
    EXPECT_GT(lists.calendar().size(), 200000u);
    EXPECT_EQ(lists.report().size(), lists.calendar().size() + 6);
    // Nothing is dropped at the far end: the last entries lie in the year 9999, and the last
    // report line names an offset inside the scan.
    const std::string last = lists.calendar()[lists.calendar().size() - 1];
    EXPECT_EQ(last.substr(6, 5), "9999 ");
    const std::string lastLine = lists.report()[lists.report().size() - 1];
    const auto in = lastLine.find(" in ");
    ASSERT_NE(in, std::string::npos);
    EXPECT_LT(std::stoi(std::string(lastLine.substr(in + 4))), outcome.scanDays);
    EXPECT_GT(std::stoi(std::string(lastLine.substr(in + 4))), outcome.scanDays - 60);
}
