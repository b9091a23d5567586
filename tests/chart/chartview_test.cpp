// SPDX-License-Identifier: GPL-3.0-or-later
// The view's moves on their own, from the worked example's day (today 11.09.2019, birth
// 03.08.1960) and at the ends of the calendar: each case a list of moves and where the view and
// the cursor stand after them.

#include "chart/chartview.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

constexpr sys_days today = sys_days(2019y / 9 / 11);
constexpr sys_days workedBirth = sys_days(1960y / 8 / 3);

using Move = std::function<void(ChartView&)>;

struct MoveCase {
    std::string name;
    sys_days birth;
    std::vector<Move> moves;
    sys_days first;
    sys_days cursor;
    ChartZoom zoom = ChartZoom::SixWeeks;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

Move days_(int n)
{
    return [n](ChartView& v) { v.moveDays(n); };
}
Move months_(int n)
{
    return [n](ChartView& v) { v.moveMonths(n); };
}
Move cursor_(int n)
{
    return [n](ChartView& v) { v.moveCursor(n); };
}
Move zoom_(ChartZoom z)
{
    return [z](ChartView& v) { v.setZoom(z); };
}
Move show_(sys_days d)
{
    return [d](ChartView& v) { v.showDay(d); };
}
Move pick_(sys_days d)
{
    return [d](ChartView& v) { v.pick(d); };
}
Move home_()
{
    return [](ChartView& v) { v.showToday(today); };
}

class ChartViewMoves : public testing::TestWithParam<MoveCase> {};

} // namespace

TEST_P(ChartViewMoves, EndWhereExpected)
{
    const MoveCase& c = GetParam();
    ChartView view(c.birth, today);
    for (const Move& move : c.moves) {
        move(view);
        // Whatever the move: the view inside the calendar and the birth date, the cursor inside the view.
        ASSERT_GE(view.first(), view.birth());
        ASSERT_LE(view.last(), ChartView::lastDay);
        ASSERT_TRUE(view.shows(view.cursor()));
        ASSERT_EQ(view.last() - view.first(), days(view.dayCount() - 1));
    }
    EXPECT_EQ(view.first(), c.first);
    EXPECT_EQ(view.cursor(), c.cursor);
    EXPECT_EQ(view.zoom(), c.zoom);
}

constexpr sys_days d(year_month_day date)
{
    return sys_days(date);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, ChartViewMoves,
    testing::Values(
        MoveCase{"opening", workedBirth, {}, d(2019y / 9 / 8), today},
        MoveCase{"cursor within the view", workedBirth, {cursor_(9)}, d(2019y / 9 / 8), d(2019y / 9 / 20)},
        MoveCase{"cursor pushes the view back", workedBirth, {cursor_(-4)}, d(2019y / 9 / 7), d(2019y / 9 / 7)},
        MoveCase{"week forward, cursor along", workedBirth, {days_(7)}, d(2019y / 9 / 15), d(2019y / 9 / 18)},
        MoveCase{"month forward", workedBirth, {months_(1)}, d(2019y / 10 / 8), d(2019y / 10 / 11)},
        MoveCase{"month back", workedBirth, {months_(-1)}, d(2019y / 8 / 8), d(2019y / 8 / 11)},
        MoveCase{"home after months", workedBirth, {months_(2), cursor_(5), home_()}, d(2019y / 9 / 8), today},
        MoveCase{"a short view pushed forward",
                 workedBirth,
                 {zoom_(ChartZoom::TwoWeeks), cursor_(14)},
                 d(2019y / 9 / 12),
                 d(2019y / 9 / 25),
                 ChartZoom::TwoWeeks},
        // From a year back to two weeks: the cursor at the year's end takes the short view along.
        MoveCase{"zooming in keeps the cursor in view",
                 workedBirth,
                 {zoom_(ChartZoom::OneYear), cursor_(300), zoom_(ChartZoom::TwoWeeks)},
                 today + days(300 - 13),
                 today + days(300),
                 ChartZoom::TwoWeeks},
        MoveCase{"a click picks a day in view", workedBirth, {pick_(d(2019y / 10 / 1))}, d(2019y / 9 / 8),
                 d(2019y / 10 / 1)},
        // A chosen row: out of view, or at the view's edge, the day comes in with days around it.
        MoveCase{"a chosen day in the middle stays put", workedBirth, {show_(d(2019y / 9 / 25))}, d(2019y / 9 / 8),
                 d(2019y / 9 / 25)},
        MoveCase{"a chosen day on the last column", workedBirth, {show_(d(2019y / 10 / 19))}, d(2019y / 10 / 16),
                 d(2019y / 10 / 19)},
        MoveCase{"a chosen day on the first column", workedBirth, {show_(d(2019y / 9 / 8))}, d(2019y / 9 / 5),
                 d(2019y / 9 / 8)},
        MoveCase{"a chosen day far ahead", workedBirth, {show_(d(2020y / 3 / 1))}, d(2020y / 2 / 27), d(2020y / 3 / 1)},
        MoveCase{"a chosen day near the year's edge keeps a month",
                 workedBirth,
                 {zoom_(ChartZoom::OneYear), show_(d(2020y / 9 / 1))},
                 d(2020y / 9 / 1) - days(30),
                 d(2020y / 9 / 1),
                 ChartZoom::OneYear},
        // Born a day ago: nothing before the birth date, the cursor stops there.
        MoveCase{"starts at the birth date", d(2019y / 9 / 10), {}, d(2019y / 9 / 10), today},
        MoveCase{"cursor stops at the birth date", d(2019y / 9 / 10), {cursor_(-5)}, d(2019y / 9 / 10),
                 d(2019y / 9 / 10)},
        MoveCase{"months back stop at the birth date", d(2019y / 9 / 10), {months_(-3)}, d(2019y / 9 / 10), today},
        MoveCase{"chosen day before the birth", d(2019y / 9 / 10), {show_(d(2019y / 1 / 1))}, d(2019y / 9 / 10),
                 d(2019y / 9 / 10)},
        // The calendar's end: 31.12.9999 is the last day in view.
        MoveCase{"months stop at the calendar's end",
                 workedBirth,
                 {months_(100000)},
                 d(2019y / 9 / 8),
                 today},
        MoveCase{"days stop at the calendar's end", workedBirth, {days_(3'000'000)},
                 ChartView::lastDay - days(41), ChartView::lastDay - days(41) + days(3)},
        MoveCase{"cursor stops at the calendar's end",
                 workedBirth,
                 {days_(3'000'000), cursor_(100)},
                 ChartView::lastDay - days(41),
                 ChartView::lastDay},
        MoveCase{"a wider range at the calendar's end starts earlier",
                 workedBirth,
                 {days_(3'000'000), zoom_(ChartZoom::OneYear)},
                 ChartView::lastDay - days(364),
                 ChartView::lastDay - days(41) + days(3),
                 ChartZoom::OneYear}),
    [](const testing::TestParamInfo<MoveCase>& info) {
        std::string name;
        for (const char c : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// + and - step through the ranges one at a time and stop at the shortest and the longest.
TEST(ChartZoomSteps, StopAtBothEnds)
{
    EXPECT_EQ(zoomedIn(ChartZoom::ThreeMonths), ChartZoom::SixWeeks);
    EXPECT_EQ(zoomedIn(ChartZoom::SixWeeks), ChartZoom::TwoWeeks);
    EXPECT_EQ(zoomedIn(ChartZoom::TwoWeeks), ChartZoom::TwoWeeks);
    EXPECT_EQ(zoomedOut(ChartZoom::SixWeeks), ChartZoom::ThreeMonths);
    EXPECT_EQ(zoomedOut(ChartZoom::ThreeMonths), ChartZoom::OneYear);
    EXPECT_EQ(zoomedOut(ChartZoom::OneYear), ChartZoom::OneYear);
}

// A month on from the 31st lands on the month's last day; the years 1 and 9999 are the ends.
TEST(ChartViewMonths, LastDayOfAShorterMonth)
{
    EXPECT_EQ(addMonths(d(2019y / 1 / 31), 1), d(2019y / 2 / 28));
    EXPECT_EQ(addMonths(d(2020y / 1 / 31), 1), d(2020y / 2 / 29));
    EXPECT_EQ(addMonths(d(2019y / 3 / 31), -1), d(2019y / 2 / 28));
    EXPECT_EQ(addMonths(d(2019y / 10 / 15), 3), d(2020y / 1 / 15));
    EXPECT_EQ(addMonths(d(9999y / 12 / 1), 1), d(9999y / 12 / 1));
    EXPECT_EQ(addMonths(d(1y / 1 / 1), -1), d(1y / 1 / 1));
}

// Another birth date later than the view's start takes the view along; the cursor stays put.
TEST(ChartViewBirth, ALaterBirthDatePushesTheViewForward)
{
    ChartView view(workedBirth, today);
    view.setBirth(d(2019y / 9 / 10));
    EXPECT_EQ(view.first(), d(2019y / 9 / 10));
    EXPECT_EQ(view.cursor(), today);
    view.setBirth(workedBirth);
    EXPECT_EQ(view.first(), d(2019y / 9 / 10));
}
