// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/dayclass.h"
#include "calc/dayscan.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

const LocalDateTime now = test::workedExampleNow();

std::string tagOf(std::string_view entry)
{
    const auto colon = entry.find(':');
    return std::string(entry.substr(colon + 1, entry.size() - colon - 2));
}

// The lines of a one-day scan whose positions on day 0 are the ones given.
ResultLists scanOneDay(int p, int e, int g)
{
    ResultLists lists;
    runDayScan(lists, now, 1, p, e, g, "KM");
    return lists;
}

// The day offsets of the report's lines, in order.
std::vector<int> offsetsOf(const ResultLists& lists)
{
    std::vector<int> offsets;
    for (const auto& entry : lists.report()) {
        const std::string line(entry);
        offsets.push_back(std::stoi(line.substr(line.find(" in ") + 4)));
    }
    return offsets;
}

} // namespace

TEST(DayScan, EveryPositionTripleOnceGivesTheKnownCounts)
{
    // 23 * 28 * 33 days from positions 0, 0, 0 meet every triple of positions exactly once.
    ResultLists lists;
    runDayScan(lists, now, 21252, 0, 0, 0, "KM");

    ASSERT_EQ(lists.calendar().size(), 1592u);
    ASSERT_EQ(lists.report().size(), 1592u);
    std::map<std::string, int> tags;
    int previousOffset = -1;
    for (std::size_t i = 0; i < lists.calendar().size(); ++i) {
        ++tags[tagOf(lists.calendar()[i])];
        // One rule at most per day: the offsets strictly increase from line to line.
        const std::string line(lists.report()[i]);
        const int offset = std::stoi(line.substr(line.find(" in ") + 4));
        EXPECT_GT(offset, previousOffset) << line;
        previousOffset = offset;
    }
    const std::map<std::string, int> expected = {
        {"h\xF6" "chst(p+e)", 62}, {"h\xF6" "chst(p+g)", 112}, {"positiv(p+e)", 290}, {"positiv(p+g)", 332},
        {"tiefst(p+e+g)", 18},     {"negativ(p+e)", 348},      {"negativ(p+g)", 430},
    };
    EXPECT_EQ(tags, expected);
}

TEST(DayScan, ClassifiesSingleDays)
{
    struct Case {
        int p, e, g;
        const char* report; // empty: not notable
        const char* calendar;
    };
    const Case cases[] = {
        // All three at a peak: the intellectual pairing wins.
        {5, 7, 8, " Physische und geistige Phase stehen auf einem positiven H\xF6" "chststand in 0 Tagen.  Das ist am 11.09.2019\n",
         "11.09.2019 KM:h\xF6" "chst(p+g)\n"},
        // A peak day is not also a positive day.
        {6, 7, 3, " Physische und emotionale Phase stehen auf einem positiven H\xF6" "chststand in 0 Tagen.  Das ist am 11.09.2019\n",
         "11.09.2019 KM:h\xF6" "chst(p+e)\n"},
        {4, 6, 0, "   Physische und emotionale Phase stehen auf einem positiven Stand in 0 Tagen.  Das ist am 11.09.2019\n",
         "11.09.2019 KM:positiv(p+e)\n"},
        {7, 8, 10, "   Physische und geistige Phase stehen auf einem positiven Stand in 0 Tagen.  Das ist am 11.09.2019\n",
         "11.09.2019 KM:positiv(p+g)\n"},
        // All three at zero is reported once, without the near-zero line.
        {0, 14, 16, "Alle 3 Phasen stehen auf dem Nullpunkt in 0 Tagen.  Das ist am 11.09.2019\n",
         "11.09.2019 KM:tiefst(p+e+g)\n"},
        {12, 1, 5, "    Physische und emotionale Phase stehen dicht am Nullpunkt in 0 Tagen.  Das ist am 11.09.2019\n",
         "11.09.2019 KM:negativ(p+e)\n"},
        {1, 1, 17, "    Physische und geistige Phase stehen dicht am Nullpunkt in 0 Tagen.  Das ist am 11.09.2019\n",
         "11.09.2019 KM:negativ(p+g)\n"},
        // Start positions equal to the period wrap to 0 before use.
        {23, 28, 33, "Alle 3 Phasen stehen auf dem Nullpunkt in 0 Tagen.  Das ist am 11.09.2019\n",
         "11.09.2019 KM:tiefst(p+e+g)\n"},
        // The day before position 0 is neither zero nor near zero.
        {22, 27, 32, "", ""},
        // Without the physical rhythm no day is notable.
        {3, 7, 8, "", ""},
        {2, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        const ResultLists lists = scanOneDay(c.p, c.e, c.g);
        const std::string where = std::to_string(c.p) + "/" + std::to_string(c.e) + "/" + std::to_string(c.g);
        if (*c.report == '\0') {
            EXPECT_TRUE(lists.report().empty()) << where;
            EXPECT_TRUE(lists.calendar().empty()) << where;
            continue;
        }
        ASSERT_EQ(lists.report().size(), 1u) << where;
        ASSERT_EQ(lists.calendar().size(), 1u) << where;
        EXPECT_EQ(lists.report()[0], c.report) << where;
        EXPECT_EQ(lists.calendar()[0], c.calendar) << where;
    }
}

TEST(DayScan, CoversExactlyTheGivenDays)
{
    // From positions 0, 0, 0 day 0 is all-zero; the next such day is 21252 days later.
    ResultLists none;
    runDayScan(none, now, 0, 0, 0, 0, "KM");
    EXPECT_TRUE(none.report().empty());
    ResultLists negative;
    runDayScan(negative, now, -5, 0, 0, 0, "KM");
    EXPECT_TRUE(negative.report().empty());

    // A scan of N days records exactly the notable days among offsets 0 to N - 1, with the first
    // dated today. From positions 0, 0, 15 offset 0 is notable, and so are offsets 34 and 35, so
    // a scan that starts a day late or runs a day short or long records other offsets.
    std::vector<int> notable; // offsets below 40 whose positions, counted from the start, classify
    for (int s = 0; s < 40; ++s) {
        if (classifyDay({s % 23, s % 28, (15 + s) % 33}))
            notable.push_back(s);
    }
    ASSERT_EQ(notable.front(), 0);
    ASSERT_TRUE(std::find(notable.begin(), notable.end(), 34) != notable.end());
    ASSERT_TRUE(std::find(notable.begin(), notable.end(), 35) != notable.end());

    ResultLists lists;
    runDayScan(lists, now, 35, 0, 0, 15, "KM");
    ASSERT_FALSE(lists.report().empty());
    EXPECT_EQ(offsetsOf(lists), std::vector<int>(notable.begin(), std::find(notable.begin(), notable.end(), 35)));
    const std::string last(lists.report()[lists.report().size() - 1]);
    const int lastOffset = std::stoi(last.substr(last.find(" in ") + 4));
    EXPECT_EQ(lastOffset, 34);
    EXPECT_NE(std::string(lists.report()[0]).find(" in 0 Tagen.  Das ist am 11.09.2019\n"), std::string::npos)
        << lists.report()[0];
    EXPECT_EQ(std::string(lists.calendar()[0]).substr(0, 14), "11.09.2019 KM:");

    // One day more adds exactly the record of offset 35 and leaves the others as they were.
    ResultLists longer;
    runDayScan(longer, now, 36, 0, 0, 15, "KM");
    ASSERT_EQ(longer.report().size(), lists.report().size() + 1);
    ASSERT_EQ(longer.calendar().size(), lists.calendar().size() + 1);
    for (std::size_t i = 0; i < lists.report().size(); ++i) {
        EXPECT_EQ(longer.report()[i], lists.report()[i]);
        EXPECT_EQ(longer.calendar()[i], lists.calendar()[i]);
    }
    EXPECT_EQ(offsetsOf(longer).back(), 35);
}

TEST(DayScan, LastDayScannedIsTheOneBeforeScanDays)
{
    // From the worked example's positions 15, 1, 7 offsets 35 and 36 are both notable (p+g
    // positive), so one day more or one day fewer changes the last record.
    for (const int scanDays : {36, 37}) {
        ResultLists lists;
        runDayScan(lists, now, scanDays, 15, 1, 7, "KM");
        ASSERT_FALSE(lists.calendar().empty()) << scanDays;
        const std::string last(lists.report()[lists.report().size() - 1]);
        EXPECT_EQ(std::stoi(last.substr(last.find(" in ") + 4)), scanDays - 1) << last;
        EXPECT_EQ(lists.calendar().size(), scanDays == 36 ? 2u : 3u);
    }
}

TEST(DayClass, PositionsOfADayCountFromTheDayAfterBirth)
{
    struct Case {
        long long daysSinceBirth;
        Positions expected;
    };
    const Case cases[] = {
        // The worked example's today: the scan's start positions 15, 1, 7.
        {21588, {15, 1, 7}},
        {21588 + 9, {1, 10, 16}},
        {-1, {0, 0, 0}},
        {-2, {22, 27, 32}},
        {0, {1, 1, 1}},
        {-21253, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(positionsOn(c.daysSinceBirth), c.expected) << c.daysSinceBirth;
}

TEST(DayClass, KindsCarryTheScansTextsAndTags)
{
    // The worked example's three notable days, as the lists of the scan hold them.
    ResultLists lists;
    runDayScan(lists, now, 38, 15, 1, 7, "KM");
    ASSERT_EQ(lists.calendar().size(), 3u);
    const int offsets[] = {9, 35, 36};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto kind = classifyDay(positionsOn(21588 + offsets[i]));
        ASSERT_TRUE(kind.has_value()) << offsets[i];
        const std::string report(lists.report()[i]);
        EXPECT_EQ(report.substr(0, report.find("  Das ist am")), dayKindSentence(*kind, offsets[i]));
        EXPECT_EQ(tagOf(lists.calendar()[i]), dayKindTag(*kind));
        EXPECT_EQ(isCritical(*kind), i == 0);
    }
    EXPECT_FALSE(classifyDay(positionsOn(21588 + 8)).has_value());
}

TEST(DayScan, AgreesWithClassifyingEveryDay)
{
    // The scan reads the days from one cycle of all three rhythms; walking the days one by one,
    // as the positions advance and wrap, must give the same days and kinds from any start, over
    // spans that end inside the first cycle, exactly at its end and several cycles on.
    const auto dayByDay = [](int scanDays, Positions at) {
        std::vector<std::pair<int, DayKind>> days;
        for (int s = 0; s < scanDays; ++s) {
            for (std::size_t i = 0; i < at.size(); ++i) {
                if (at[i] > periods[i] - 1)
                    at[i] = 0;
            }
            if (const std::optional<DayKind> kind = classifyDay(at))
                days.emplace_back(s, *kind);
            for (int& position : at)
                ++position;
        }
        return days;
    };
    const Positions starts[] = {{0, 0, 0}, {1, 1, 1}, {23, 28, 33}, {15, 1, 7}, {22, 27, 32}, {23, 5, 33}, {7, 28, 19}};
    for (const Positions& start : starts) {
        for (const int scanDays : {-3, 0, 1, 2, 35, 21251, 21252, 21253, 3 * 21252 + 17}) {
            std::vector<std::pair<int, DayKind>> scanned;
            forEachNotableDay(scanDays, start, [&](const NotableDay& day) { scanned.emplace_back(day.offset, day.kind); });
            EXPECT_EQ(scanned, dayByDay(scanDays, start))
                << "start " << start[0] << ',' << start[1] << ',' << start[2] << ", " << scanDays << " days";
        }
    }
}
