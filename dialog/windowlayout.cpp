// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/windowlayout.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zyklotag {

namespace {
// The curves' least height in lines: +100 %, 0 % and -100 % with a line between them.
constexpr int curveLines = 4;
} // namespace

QSize chartFloor(QSize chartLeast, int lineHeight)
{
    // The floor never exceeds the chart's own least size, whatever the font. With a least size of
    // 400 x 300, a line height of 16 gives 320 x 112, since 16 * 16 = 256 is below 320, and a line
    // height of 24 gives 384 x 168.
    return {std::min(chartLeast.width(), std::max(320, 16 * lineHeight)), std::min(chartLeast.height(), 7 * lineHeight)};
}

int flowHeight(const std::vector<QSize>& items, int width, int spacing)
{
    int height = 0, rowWidth = 0, rowHeight = 0;
    bool any = false;
    // Items of 50 x 20, 60 x 30 and 40 x 20 in a width of 120 with spacing 6: the first two fill
    // 116, the third would reach 162 and starts a new row, so the height is 30 + 6 + 20 = 56.
    for (const QSize& item : items) {
        // The test for a started row keeps an item wider than the width from leaving an empty row
        // above itself.
        if (rowWidth > 0 && rowWidth + spacing + item.width() > width) {
            height += rowHeight + spacing;
            rowWidth = rowHeight = 0;
        }
        rowWidth += (rowWidth > 0 ? spacing : 0) + item.width();
        rowHeight = std::max(rowHeight, item.height());
        any = true;
    }
    // The last row is added here because the loop only adds a row when the next one starts; no
    // items take no height.
    return any ? height + rowHeight : 0;
}

int wrappedHeight(int textWidth, int width, int lineHeight)
{
    // An empty text still keeps its line.
    if (textWidth <= 0)
        return lineHeight;
    // The division rounds up: a text of 250 in a width of 100 gives 3 lines, and 4 with the extra
    // one below. A width of zero or less counts as one line.
    const int lines = width > 0 ? (textWidth + width - 1) / width : 1;
    // Words do not break where the width does: one line more than the bare count where wrapped.
    return (lines > 1 ? lines + 1 : lines) * lineHeight;
}

int heightBesideChart(const WindowParts& parts, int width, bool listFolded, bool matchShown, bool statusOneLine)
{
    // At least 1, so that margins wider than the window do not hand the flows a zero or negative
    // width.
    const int inner = std::max(1, width - parts.margins.left() - parts.margins.right());
    std::vector<QSize> partnerRow = parts.partner;
    // The match text flows as the last item of the partner row, cut to the inner width so that it
    // never asks for more than a full row.
    if (matchShown)
        partnerRow.emplace_back(std::min(parts.matchWidth, inner), parts.lineHeight);
    const int list = listFolded ? parts.listFolded : parts.listLeast;
    return parts.margins.top() + flowHeight(parts.toolbar, inner, parts.flowSpacing) + parts.spacing
           + flowHeight(partnerRow, inner, parts.flowSpacing) + parts.spacing + parts.handle + list + parts.spacing
           + (statusOneLine ? parts.lineHeight : wrappedHeight(parts.statusWidth, inner, parts.lineHeight))
           + parts.margins.bottom();
}

int chartHeightFor(const WindowParts& parts, int width, int base, bool listFolded, bool matchShown, bool statusOneLine)
{
    const int rest = heightBesideChart(parts, width, listFolded, matchShown, statusOneLine);
    // The chart gets at least half the height of everything else, rounded up, and so about a third
    // of the window or more. With a rest of 500 and a base of 200 it becomes 250 and the window
    // 750 high.
    return std::max(base, (rest + 1) / 2);
}

int windowHeight(const WindowParts& parts, int width, int chartHeight, bool listFolded, bool matchShown,
                 bool statusOneLine)
{
    return heightBesideChart(parts, width, listFolded, matchShown, statusOneLine) + chartHeight;
}

WindowFit fitWindow(const WindowParts& parts, QSize room)
{
    enum class Chart { Whole, Floor, CurvesAlone };
    struct Way {
        Chart chart;
        bool listFolded, matchShown, statusOneLine;
    };
    // The order in which the parts give way; last, the chart below its floor: the curves in
    // their four lines, which the painting shows alone there.
    constexpr std::array<Way, 7> ways{{
        {Chart::Whole, false, true, false},
        {Chart::Floor, false, true, false},
        {Chart::Whole, true, true, false},
        {Chart::Floor, true, true, false},
        {Chart::Floor, true, false, false},
        {Chart::Floor, true, false, true},
        {Chart::CurvesAlone, true, false, true},
    }};
    const int horizontal = parts.margins.left() + parts.margins.right();
    int widest = 0;
    for (const auto* flow : {&parts.toolbar, &parts.partner}) {
        for (const QSize& item : *flow)
            widest = std::max(widest, item.width());
    }
    WindowFit fit;
    for (int index = 0; index < int(ways.size()); ++index) {
        const Way& way = ways[std::size_t(index)];
        // Four lines can be more than a floor that chartFloor() has already cut to a small least
        // size, so the smaller of the two counts.
        const QSize chart = way.chart == Chart::Whole ? parts.chartLeast
                            : way.chart == Chart::Floor
                                ? parts.chartFloor
                                : QSize(parts.chartFloor.width(),
                                        std::min(parts.chartFloor.height(), curveLines * parts.lineHeight));
        // The widest single item counts too, since a flow can wrap between items but not within
        // one.
        const int least = std::max(widest, chart.width()) + horizontal;
        // The narrowest width from least up to the room's whose height the room takes: wider,
        // the flows take fewer rows.
        int width = least;
        const auto chartAt = [&](int w) {
            return chartHeightFor(parts, w, chart.height(), way.listFolded, way.matchShown, way.statusOneLine);
        };
        const auto heightAt = [&](int w, int c) {
            return windowHeight(parts, w, c, way.listFolded, way.matchShown, way.statusOneLine);
        };
        int chartHeight = chartAt(width);
        int height = heightAt(width, chartHeight);
        // Widening goes in steps of 8 and stops at the first height that fits: from 500 in a room
        // 520 wide it tries 500, 508 and 516. The chart's height is worked out anew each time
        // because it depends on the wrapped rows. If least is already wider than the room, the
        // loop does not run and the check below rejects this way.
        for (int w = least; w <= room.width() && height > room.height(); w += 8) {
            width = w;
            chartHeight = chartAt(width);
            height = heightAt(width, chartHeight);
        }
        // Stored before the check, so when no way fits, the last one is returned even though it is
        // larger than the room; callers have to compare it themselves.
        fit = {QSize(width, height), QSize(chart.width(), chartHeight), way.listFolded, way.matchShown,
               way.statusOneLine, index};
        if (width <= room.width() && height <= room.height())
            break;
    }
    return fit;
}

WindowFit fitBeside(const WindowParts& parts, QSize available, QSize ownerFrame, const QRect& keep,
                    const QMargins& frame)
{
    // The gap the placement leaves between the two frames.
    constexpr int gap = 8;
    // Needed because fitWindow() returns a result for a room that is too small as well.
    const auto fits = [](const WindowFit& fit, QSize room) {
        return fit.least.width() <= room.width() && fit.least.height() <= room.height();
    };
    const auto bestOf = [&](std::initializer_list<QSize> rooms) -> std::optional<WindowFit> {
        std::optional<WindowFit> best;
        for (const QSize& outer : rooms) {
            const QSize room = outer.shrunkBy(frame);
            if (room.width() <= 0 || room.height() <= 0)
                continue;
            const WindowFit fit = fitWindow(parts, room);
            // A lower way means that fewer parts gave way. The strict comparison keeps the earlier
            // room on a tie, so the order of the list is the order of preference.
            if (fits(fit, room) && (!best || fit.way < best->way))
                best = fit;
        }
        return best;
    };
    // First the rooms that leave the whole owner uncovered: beside it at full height, then above
    // or below it at full width. On a screen of 1920 x 1080 with an owner of 700 x 300 these are
    // 1212 x 1080 and 1920 x 772, less the frame.
    if (const auto fit = bestOf({QSize(available.width() - ownerFrame.width() - gap, available.height()),
                                 QSize(available.width(), available.height() - ownerFrame.height() - gap)}))
        return *fit;
    // The owner at the edge its fields are nearest to, the window on their other side (over the
    // owner's other parts): above the fields, its title and the space over them are left to it.
    if (const auto fit = bestOf({QSize(available.width() - keep.right() - 1 - gap, available.height()),
                                 QSize(available.width(), available.height() - keep.bottom() - 1 - gap),
                                 QSize(available.width() - (ownerFrame.width() - keep.left()) - gap,
                                       available.height()),
                                 QSize(available.width(),
                                       available.height() - (ownerFrame.height() - keep.top()) - gap)}))
        return *fit;
    // No room beside the owner or its fields is enough, so the whole available area is the
    // measure, and the result may still exceed it.
    return fitWindow(parts, available.shrunkBy(frame));
}

} // namespace zyklotag
