// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/documentpages.h"

namespace zyklotag {

Pagination paginate(const std::vector<FlowItem>& items, const FlowFrame& frame)
{
    Pagination result;
    result.tops.reserve(items.size());
    result.pageStarts.push_back(0);
    double y = frame.firstTop + frame.headerHeight;
    // A page after the first without an item yet: an item too tall for it would fit no better on
    // the next. The first page moves its first item on, as the head above leaves less room.
    bool freshPage = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FlowItem& item = items[i];
        double needed = item.height;
        // A heading keeps the row after it on its page.
        if (item.kind == FlowItem::Kind::Heading && i + 1 < items.size() && items[i + 1].kind == FlowItem::Kind::Row)
            needed += items[i + 1].height;
        if (!freshPage && y + needed > frame.bottom) {
            result.pageStarts.push_back(int(i));
            y = frame.top + frame.headerHeight;
            if (item.kind == FlowItem::Kind::Row && i > 0)
                y += frame.continuedHeight;
            freshPage = true;
        }
        result.tops.push_back(y);
        y += item.height;
        freshPage = false;
    }
    return result;
}

} // namespace zyklotag
