// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/documentpages.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyklotag {
namespace {

using Kind = FlowItem::Kind;

FlowItem heading(double height = 10)
{
    return {Kind::Heading, height};
}

FlowItem row(double height)
{
    return {Kind::Row, height};
}

// A frame of 100 units with a header line of 10 on each page; the first page's table starts at
// firstTop.
FlowFrame frameFrom(double firstTop)
{
    return {firstTop, 0, 100, 10};
}

struct PagesCase {
    const char* name;
    std::vector<FlowItem> items;
    FlowFrame frame;
    std::vector<int> pageStarts;
    std::vector<double> tops;
};

void PrintTo(const PagesCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaginationTest : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PaginationTest, PlacesEveryItemWhole)
{
    const PagesCase& c = GetParam();
    const Pagination pages = paginate(c.items, c.frame);
    EXPECT_EQ(pages.pageStarts, c.pageStarts);
    EXPECT_EQ(pages.tops, c.tops);
}

const PagesCase pagesCases[] = {
    {"NothingIsOnePage", {}, frameFrom(0), {0}, {}},
    {"AllFitOnTheFirstPage", {heading(), row(20), row(20)}, frameFrom(30), {0}, {40, 50, 70}},
    // A row that ends exactly at the foot stays; one unit more and it moves on whole.
    {"RowEndingAtTheFoot", {row(45), row(45)}, frameFrom(0), {0}, {10, 55}},
    {"RowOneUnitTooLong", {row(45), row(46)}, frameFrom(0), {0, 1}, {10, 10}},
    // The heading would fit at the foot, its first row not: both go to the next page.
    {"HeadingNeverAloneAtTheFoot", {row(40), row(40), heading(), row(20)}, frameFrom(0), {0, 2}, {10, 50, 10, 20}},
    {"HeadingWithItsRowAtTheFoot", {row(40), row(30), heading(), row(10)}, frameFrom(0), {0}, {10, 50, 80, 90}},
    // The head above leaves no room for the first row: the first page holds no table.
    {"NoRoomUnderTheHead", {heading(), row(20)}, frameFrom(75), {0, 0}, {10, 20}},
    // One item taller than a page is placed at a page's top rather than pushed on for ever.
    {"TallerThanAPage", {row(20), row(150), row(20)}, frameFrom(0), {0, 1, 2}, {10, 10, 10}},
    {"ManyPages", {row(30), row(30), row(30), row(30), row(30), row(30), row(30)}, frameFrom(0), {0, 3, 6},
     {10, 40, 70, 10, 40, 70, 10}},
    // A page that goes on with a month's rows keeps room for the month's heading above them; one
    // that starts with a heading needs none.
    {"ContinuedMonthRepeatsItsHeading", {heading(), row(40), row(40), row(30), heading(), row(40)},
     {0, 0, 100, 10, 15}, {0, 3, 4}, {10, 20, 60, 25, 10, 20}},
    // The room for the repeated heading counts: the row that would fit without it moves on.
    {"ContinuedHeadingTakesRoom", {heading(), row(80), row(70), row(16)}, {0, 0, 100, 10, 15}, {0, 2, 3},
     {10, 20, 25, 25}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PaginationTest, ::testing::ValuesIn(pagesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Months of varying length with rows of one and two lines, over hundreds of pages: the rules hold
// on every page, and the pages follow each other without a gap.
TEST(PaginationRules, HoldOverALongMixedFlow)
{
    std::vector<FlowItem> items;
    for (int month = 0; month < 600; ++month) {
        items.push_back(heading(23));
        for (int i = 0; i < 1 + month % 5; ++i)
            items.push_back(row(i % 3 == 0 ? 36 : 21));
    }
    const FlowFrame frame{700, 57, 1020, 24, 23};
    const Pagination pages = paginate(items, frame);
    ASSERT_EQ(pages.tops.size(), items.size());
    ASSERT_GT(pages.pageCount(), 50);
    for (int page = 0; page < pages.pageCount(); ++page) {
        const int first = pages.pageStarts[std::size_t(page)];
        const int end = pages.pageEnd(page, int(items.size()));
        ASSERT_LT(first, end) << "page " << page;
        const bool continued = page > 0 && items[std::size_t(first)].kind == Kind::Row;
        EXPECT_EQ(pages.tops[std::size_t(first)], (page == 0 ? frame.firstTop : frame.top) + frame.headerHeight
                                                      + (continued ? frame.continuedHeight : 0));
        for (int i = first; i < end; ++i) {
            const FlowItem& item = items[std::size_t(i)];
            EXPECT_LE(pages.tops[std::size_t(i)] + item.height, frame.bottom) << "item " << i;
            if (i > first) {
                EXPECT_DOUBLE_EQ(pages.tops[std::size_t(i)], pages.tops[std::size_t(i) - 1] + items[std::size_t(i) - 1].height);
            }
        }
        EXPECT_EQ(items[std::size_t(end) - 1].kind, Kind::Row) << "a heading ends page " << page;
    }
}

} // namespace
} // namespace zyklotag
