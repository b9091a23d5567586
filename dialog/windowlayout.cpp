// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/windowlayout.h"

#include <algorithm>
#include <array>

namespace zyklotag {

int flowHeight(const std::vector<QSize>& items, int width, int spacing)
{
    int height = 0, rowWidth = 0, rowHeight = 0;
    bool any = false;
    for (const QSize& item : items) {
        if (rowWidth > 0 && rowWidth + spacing + item.width() > width) {
            height += rowHeight + spacing;
            rowWidth = rowHeight = 0;
        }
        rowWidth += (rowWidth > 0 ? spacing : 0) + item.width();
        rowHeight = std::max(rowHeight, item.height());
        any = true;
    }
    return any ? height + rowHeight : 0;
}

int wrappedHeight(int textWidth, int width, int lineHeight)
{
    if (textWidth <= 0)
        return lineHeight;
    const int lines = width > 0 ? (textWidth + width - 1) / width : 1;
    // Words do not break where the width does: one line more than the bare count where wrapped.
    return (lines > 1 ? lines + 1 : lines) * lineHeight;
}

int heightBesideChart(const WindowParts& parts, int width, bool listFolded, bool matchShown)
{
    const int inner = std::max(1, width - parts.margins.left() - parts.margins.right());
    std::vector<QSize> partnerRow = parts.partner;
    if (matchShown)
        partnerRow.emplace_back(std::min(parts.matchWidth, inner), parts.lineHeight);
    const int list = listFolded ? parts.listFolded : parts.listLeast;
    return parts.margins.top() + flowHeight(parts.toolbar, inner, parts.flowSpacing) + parts.spacing
           + flowHeight(partnerRow, inner, parts.flowSpacing) + parts.spacing + parts.handle + list + parts.spacing
           + wrappedHeight(parts.statusWidth, inner, parts.lineHeight) + parts.margins.bottom();
}

int chartHeightFor(const WindowParts& parts, int width, int base, bool listFolded, bool matchShown)
{
    const int rest = heightBesideChart(parts, width, listFolded, matchShown);
    return std::max(base, (rest + 1) / 2);
}

int windowHeight(const WindowParts& parts, int width, int chartHeight, bool listFolded, bool matchShown)
{
    return heightBesideChart(parts, width, listFolded, matchShown) + chartHeight;
}

WindowFit fitWindow(const WindowParts& parts, QSize room)
{
    struct Way {
        bool reducedChart, listFolded, matchShown;
    };
    // The order in which the parts give way.
    constexpr std::array<Way, 5> ways{{
        {false, false, true},
        {true, false, true},
        {false, true, true},
        {true, true, true},
        {true, true, false},
    }};
    const int horizontal = parts.margins.left() + parts.margins.right();
    int widest = 0;
    for (const auto* flow : {&parts.toolbar, &parts.partner}) {
        for (const QSize& item : *flow)
            widest = std::max(widest, item.width());
    }
    WindowFit fit;
    for (const Way& way : ways) {
        const QSize chart = way.reducedChart ? parts.chartFloor : parts.chartLeast;
        const int least = std::max(widest, chart.width()) + horizontal;
        // The narrowest width from least up to the room's whose height the room takes: wider,
        // the flows take fewer rows.
        int width = least;
        int chartHeight = chartHeightFor(parts, width, chart.height(), way.listFolded, way.matchShown);
        int height = windowHeight(parts, width, chartHeight, way.listFolded, way.matchShown);
        for (int w = least; w <= room.width() && height > room.height(); w += 8) {
            width = w;
            chartHeight = chartHeightFor(parts, width, chart.height(), way.listFolded, way.matchShown);
            height = windowHeight(parts, width, chartHeight, way.listFolded, way.matchShown);
        }
        fit = {QSize(width, height), QSize(chart.width(), chart.height()), way.listFolded, way.matchShown};
        if (width <= room.width() && height <= room.height())
            break;
    }
    return fit;
}

} // namespace zyklotag
