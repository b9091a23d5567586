// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the document's flowing part breaks into pages: month headings and table rows stacked
// from the top of each page's table, which starts with the columns' header line. Pure geometry
// in the painter's units; the painter measures, this only places.
//
// A row is never split: one that does not fit goes to the next page whole. A heading never
// stands alone at a page's foot: it goes to the next page unless the row after it fits beneath
// it. Only a single item taller than a whole page runs over the foot; nothing the document
// holds comes near that.

#include <cstdint>
#include <vector>

namespace zyklotag {

struct FlowItem {
    enum class Kind : std::uint8_t { Heading, Row };
    Kind kind = Kind::Row;
    double height = 0;
};

struct FlowFrame {
    double firstTop = 0;    // where the table begins on the first page, under what precedes it
    double top = 0;         // where it begins on every other page
    double bottom = 0;      // the lowest y any item may reach
    double headerHeight = 0; // the columns' header line at the table's start on each page
    // A page that goes on with a month's rows repeats the month's heading above them, under the
    // header line; a page that starts with a heading needs none.
    double continuedHeight = 0;
};

struct Pagination {
    std::vector<double> tops;     // per item: its top on its page
    std::vector<int> pageStarts;  // per page: its first item; one page even without any item
    int pageCount() const { return int(pageStarts.size()); }
    // Items first .. end - 1 of a page.
    int pageEnd(int page, int itemCount) const
    {
        return page + 1 < pageCount() ? pageStarts[std::size_t(page) + 1] : itemCount;
    }
};

// A page after the first whose first item is a row (not the very first item) keeps
// continuedHeight of room above that row for its month's repeated heading. Items are placed in
// order; a range of thousands of pages is only arithmetic here, so its page
// count is known before anything is painted.
Pagination paginate(const std::vector<FlowItem>& items, const FlowFrame& frame);

} // namespace zyklotag
