// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/datetexts.h"

#include "tests/common/timezone.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace std::chrono;
using namespace zyklotag;

namespace {

// Pins down the date helpers with fixed inputs: texts are split, parsed and built into dates,
// spans are counted as fractional days, and offsets are turned into date lines. Days are counted
// from a local date and time of day passed in, so results do not depend on when the tests run.
// Most spans start at 10:00 on 11.09.2019, the default hour here, which makes the elapsed part of
// today visible as 10/24 of a day. The daylight saving test instead goes through the C library's
// local time in a real zone. The table at the end checks the strict parser, which refuses forms
// the lenient part parser takes.
LocalDateTime at(year_month_day date, seconds timeOfDay = 10h)
{
    return {date, timeOfDay};
}

} // namespace

TEST(DateTexts, SplitsAtFixedPositionsAndNarrowsToTheLowByte)
{
    const auto parts = splitDateText(u"03.08.1960");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->day, "03");
    EXPECT_EQ(parts->month, "08");
    EXPECT_EQ(parts->year, "1960");

    // The separators are never looked at, extra characters are ignored, and a character above
    // U+00FF keeps only its low byte.
    const auto odd = splitDateText(u"1x/\u01312-34567");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->day, "1x");
    // U+0131 narrows to 0x31, the digit 1, so the month reads "12".
    EXPECT_EQ(odd->month, "12");
    EXPECT_EQ(odd->year, "3456");

    // Nine characters, one short of the ten that the fixed positions need: the whole text is
    // refused, not just the year.
    EXPECT_FALSE(splitDateText(u"03.08.196"));
    EXPECT_FALSE(splitDateText(u""));
}

TEST(DateTexts, ParsesPartsLikeScanfDecimal)
{
    // Leading blanks and a sign are taken and reading stops at the first other character, so "1a"
    // gives 1. Without a digit, or with a number too large for int, there is no value.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"08", 8}, {"1960", 1960}, {" 7", 7}, {"+5", 5}, {"-12", -12}, {"1a", 1},
        {"ab", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {" ", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseDatePart(text), expected) << '"' << text << '"';
}

TEST(DateTexts, MakesOnlyRealDates)
{
    EXPECT_TRUE(makeDate(2024, 2, 29));
    EXPECT_FALSE(makeDate(2023, 2, 29));
    EXPECT_FALSE(makeDate(2019, 2, 31));
    EXPECT_FALSE(makeDate(2019, 13, 1));
    EXPECT_FALSE(makeDate(2019, 0, 1));
    EXPECT_FALSE(makeDate(2019, 1, 0));
    // std::chrono itself counts year 0 as valid, so this refusal is a rule of makeDate.
    EXPECT_FALSE(makeDate(0, 1, 1));
    EXPECT_TRUE(makeDate(9999, 12, 31));
}

TEST(DateTexts, SpansCountWallClockDaysWithTheTimeOfDayAsFraction)
{
    const auto now = at(2019y / 9 / 11);
    EXPECT_EQ(wholeDays(daysSince(1960y / 8 / 3, now)), 21588);
    // From 11.09. to 20.10. is 39 calendar days; less the 10/24 of today already gone, 38.5833
    // remain.
    EXPECT_NEAR(daysUntil(2019y / 10 / 20, now), 38.5833, 1e-4);
    EXPECT_EQ(wholeDays(daysUntil(2019y / 10 / 20, now)), 38);
    EXPECT_NEAR(daysUntil(2019y / 10 / 16, now), 34.5833, 1e-4);
    EXPECT_EQ(wholeDays(daysUntil(2019y / 10 / 16, now)), 34);

    // A date in the past gives a negative count, cut toward zero.
    EXPECT_EQ(wholeDays(daysUntil(2019y / 9 / 8, now)), -3);
    // Here the elapsed part is added: -3 + 0.4167 = -2.58, cut to -2, while the span until a past
    // date moves further from zero.
    EXPECT_EQ(wholeDays(daysSince(2019y / 9 / 14, now)), -2);

    // At exactly midnight nothing of today has elapsed.
    EXPECT_EQ(wholeDays(daysUntil(2019y / 10 / 16, at(2019y / 9 / 11, 0s))), 35);
    EXPECT_EQ(wholeDays(daysUntil(2019y / 10 / 16, at(2019y / 9 / 11, 1s))), 34);
}

TEST(DateTexts, WholeDaysCutsTowardZero)
{
    EXPECT_EQ(wholeDays(34.58), 34);
    // Rounding down would give -4 here.
    EXPECT_EQ(wholeDays(-3.4), -3);
    EXPECT_EQ(wholeDays(35.0), 35);
    // 35 days less one second stays 34, however the division rounds.
    EXPECT_EQ(wholeDays((35 * 86400.0 - 1) / 86400.0), 34);
    EXPECT_EQ(wholeDays(0.0), 0);
}

TEST(DateTexts, DateLinesNameTodayPlusOffset)
{
    const auto now = at(2019y / 9 / 11);
    // The flag adds only the leading space, hence 22 characters against 21.
    EXPECT_EQ(dateLine(now, 0, true), " Das ist am 11.09.2019");
    EXPECT_EQ(dateLine(now, 0, true).size(), 22u);
    EXPECT_EQ(dateLine(now, 8, false), "Das ist am 19.09.2019");
    EXPECT_EQ(dateLine(now, 8, false).size(), 21u);
    EXPECT_EQ(dateLine(now, 24, false), "Das ist am 05.10.2019");
    EXPECT_EQ(dateLine(now, 112, true), " Das ist am 01.01.2020");
    EXPECT_EQ(calendarDate(dateLine(now, 0, true)), "11.09.2019");
    EXPECT_EQ(calendarDate(" Das ist am 05.10.2019"), "05.10.2019");
}

// Near midnight on the days daylight saving begins or ends, the date of an offset must still be
// plain calendar arithmetic on the local date.
TEST(DateTexts, DateLinesStayConsecutiveAcrossDaylightSavingChanges)
{
    const test::TimeZone berlin("Europe/Berlin");

    // Adding 24 hours per day would fail here: 30.03. 23:30 plus 24 hours is 01.04. 00:30,
    // skipping the 23-hour day, and 27.10. 00:30 plus 24 hours is still 27.10.
    struct Case {
        int year, month, day, hour, minute;
        const char* dates[3]; // yesterday, today, tomorrow
    };
    // Evenings before and mornings of 31.03.2024 (spring forward) and 27.10.2024 (fall back).
    const Case cases[] = {
        {2024, 3, 30, 23, 30, {"29.03.2024", "30.03.2024", "31.03.2024"}},
        {2024, 3, 31, 0, 30, {"30.03.2024", "31.03.2024", "01.04.2024"}},
        {2024, 3, 31, 23, 30, {"30.03.2024", "31.03.2024", "01.04.2024"}},
        {2024, 4, 1, 0, 30, {"31.03.2024", "01.04.2024", "02.04.2024"}},
        {2024, 10, 26, 23, 30, {"25.10.2024", "26.10.2024", "27.10.2024"}},
        {2024, 10, 27, 0, 30, {"26.10.2024", "27.10.2024", "28.10.2024"}},
        {2024, 10, 27, 23, 30, {"26.10.2024", "27.10.2024", "28.10.2024"}},
        {2024, 10, 28, 0, 30, {"27.10.2024", "28.10.2024", "29.10.2024"}},
    };
    for (const auto& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        // Lets mktime work out whether summer time applies. With 0, 31.03. 23:30 would be read as
        // standard time and become 01.04. 00:30.
        local.tm_isdst = -1;
        const LocalDateTime now = localDateTime(std::mktime(&local));
        // Confirms the round trip through time_t first, so a wrong date below points to the offset
        // arithmetic.
        ASSERT_EQ(now.date, year(c.year) / month(unsigned(c.month)) / day(unsigned(c.day)));
        ASSERT_EQ(now.timeOfDay, hours(c.hour) + minutes(c.minute));

        for (int offset = -1; offset <= 1; ++offset)
            EXPECT_EQ(calendarDate(dateLine(now, offset, true)), c.dates[offset + 1])
                << c.day << '.' << c.month << ' ' << c.hour << ':' << c.minute << " offset " << offset;
    }
}

namespace {

// Year 0 can mark a refusal because no accepted date has it.
struct StrictCase {
    const char* name;
    std::u16string text;
    int year, month, day; // 0: refused
};

class StrictDate : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictDate, AcceptsOnlyTheExactForm)
{
    const StrictCase& c = GetParam();
    const auto date = zyklotag::parseStrictDate(c.text);
    if (c.year == 0) {
        EXPECT_FALSE(date.has_value());
    } else {
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(int(date->year()), c.year);
        EXPECT_EQ(unsigned(date->month()), unsigned(c.month));
        EXPECT_EQ(unsigned(date->day()), unsigned(c.day));
        // Formatting must give back the very text parsed; accepted texts are plain ASCII, so
        // narrowing each character loses nothing.
        EXPECT_EQ(zyklotag::dateText(*date), std::string(c.text.begin(), c.text.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StrictDate, ::testing::Values(
    StrictCase{"FirstDay", u"01.01.0001", 1, 1, 1}, StrictCase{"LastDay", u"31.12.9999", 9999, 12, 31},
    StrictCase{"LeapDay2000", u"29.02.2000", 2000, 2, 29}, StrictCase{"Ordinary", u"18.09.2019", 2019, 9, 18},
    StrictCase{"NoLeapDay1900", u"29.02.1900", 0, 0, 0}, StrictCase{"April31", u"31.04.2019", 0, 0, 0},
    StrictCase{"Year0", u"01.01.0000", 0, 0, 0}, StrictCase{"Day0", u"00.01.2019", 0, 0, 0},
    StrictCase{"OneDigitDay", u"1.01.2019", 0, 0, 0}, StrictCase{"LeadingSpace", u" 1.01.2019", 0, 0, 0},
    StrictCase{"TrailingLineFeed", u"01.01.2019\n", 0, 0, 0}, StrictCase{"Dashes", u"01-01-2019", 0, 0, 0},
    StrictCase{"PlusSign", u"+1.01.2019", 0, 0, 0}, StrictCase{"ArabicIndicDigit", u"01.01.201\u0669", 0, 0, 0},
    StrictCase{"FullwidthDigits", u"\uFF10\uFF11.01.2019", 0, 0, 0}, StrictCase{"Empty", u"", 0, 0, 0}),
    [](const ::testing::TestParamInfo<StrictCase>& info) { return std::string(info.param.name); });

} // namespace
