// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/windowlayout.h"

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
    return {std::min(chartLeast.width(), std::max(320, 16 * lineHeight)), std::min(chartLeast.height(), 7 * lineHeight)};
}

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

int heightBesideChart(const WindowParts& parts, int width, const WindowFit& way)
{
    const int inner = std::max(1, width - parts.margins.left() - parts.margins.right());
    std::vector<QSize> partnerRow = parts.partner;
    if (way.matchShown)
        partnerRow.emplace_back(std::min(parts.matchWidth, inner), parts.lineHeight);
    const int list = way.listFolded ? parts.listFolded : parts.listLeast;
    const std::vector<QSize>& toolbar =
        way.commandsFolded && !parts.toolbarFolded.empty() ? parts.toolbarFolded : parts.toolbar;
    const int person = parts.person.empty() ? 0 : flowHeight(parts.person, inner, parts.flowSpacing) + parts.spacing;
    return parts.margins.top() + flowHeight(toolbar, inner, parts.flowSpacing) + parts.spacing + person
           + flowHeight(partnerRow, inner, parts.flowSpacing) + parts.spacing + parts.handle + list + parts.spacing
           + (way.statusOneLine ? parts.lineHeight : wrappedHeight(parts.statusWidth, inner, parts.lineHeight))
           + parts.margins.bottom();
}

int chartHeightFor(const WindowParts& parts, int width, int base, const WindowFit& way)
{
    const int rest = heightBesideChart(parts, width, way);
    return std::max(base, (rest + 1) / 2);
}

int windowHeight(const WindowParts& parts, int width, int chartHeight, const WindowFit& way)
{
    return heightBesideChart(parts, width, way) + chartHeight;
}

namespace {

enum class Chart { Whole, Floor, CurvesAlone };
struct Way {
    Chart chart;
    bool listFolded, matchShown, statusOneLine, commandsFolded;
};
// The order in which the parts give way; last, the chart below its floor: the curves in their
// four lines, which the painting shows alone there.
constexpr std::array<Way, 8> ways{{
    {Chart::Whole, false, true, false, false},
    {Chart::Floor, false, true, false, false},
    {Chart::Whole, true, true, false, false},
    {Chart::Floor, true, true, false, false},
    {Chart::Floor, true, false, false, false},
    {Chart::Floor, true, false, true, false},
    {Chart::Floor, true, false, true, true},
    {Chart::CurvesAlone, true, false, true, true},
}};
constexpr int mostGivenWay = int(ways.size()) - 1;

// The fit of one way of giving way: the narrowest width from its least up to the room's whose
// height the room takes (wider, the flows take fewer rows), else the room's width.
WindowFit fitWay(const WindowParts& parts, int index, QSize room)
{
    const Way& way = ways[std::size_t(index)];
    WindowFit fit;
    fit.listFolded = way.listFolded;
    fit.matchShown = way.matchShown;
    fit.statusOneLine = way.statusOneLine;
    fit.commandsFolded = way.commandsFolded && !parts.toolbarFolded.empty();
    fit.way = index;
    const QSize chart = way.chart == Chart::Whole ? parts.chartLeast
                        : way.chart == Chart::Floor
                            ? parts.chartFloor
                            : QSize(parts.chartFloor.width(), std::min(parts.chartFloor.height(), curveLines * parts.lineHeight));
    int widest = chart.width();
    for (const auto* flow :
         {fit.commandsFolded ? &parts.toolbarFolded : &parts.toolbar, &parts.person, &parts.partner}) {
        for (const QSize& item : *flow)
            widest = std::max(widest, item.width());
    }
    const int least = widest + parts.margins.left() + parts.margins.right();
    const auto chartAt = [&](int w) { return chartHeightFor(parts, w, chart.height(), fit); };
    int width = least;
    int chartHeight = chartAt(width);
    int height = windowHeight(parts, width, chartHeight, fit);
    for (int w = least; w <= room.width() && height > room.height(); w += 8) {
        width = w;
        chartHeight = chartAt(width);
        height = windowHeight(parts, width, chartHeight, fit);
    }
    fit.least = QSize(width, height);
    fit.chartLeast = QSize(chart.width(), chartHeight);
    return fit;
}

bool fitsIn(const WindowFit& fit, QSize room)
{
    return fit.least.width() <= room.width() && fit.least.height() <= room.height();
}

} // namespace

WindowFit fitWindow(const WindowParts& parts, QSize room)
{
    WindowFit fit;
    for (int index = 0; index <= mostGivenWay; ++index) {
        fit = fitWay(parts, index, room);
        if (fitsIn(fit, room))
            break;
    }
    return fit;
}

namespace {

// The gap the placement leaves between the two frames.
constexpr int gap = 8;

// Of rooms (with the window's frame), the fit in the one where least gives way.
std::optional<WindowFit> bestOf(const WindowParts& parts, std::initializer_list<QSize> rooms, const QMargins& frame)
{
    std::optional<WindowFit> best;
    for (const QSize& outer : rooms) {
        const QSize room = outer.shrunkBy(frame);
        if (room.width() <= 0 || room.height() <= 0)
            continue;
        const WindowFit fit = fitWindow(parts, room);
        if (fitsIn(fit, room) && (!best || fit.way < best->way))
            best = fit;
    }
    return best;
}

} // namespace

std::optional<WindowFit> fitAround(const WindowParts& parts, const QRect& available, const QRect& ownerFrame,
                                   const QMargins& frame)
{
    return bestOf(parts,
                  {QSize(available.right() - ownerFrame.right() - gap, available.height()),
                   QSize(ownerFrame.left() - available.left() - gap, available.height()),
                   QSize(available.width(), available.bottom() - ownerFrame.bottom() - gap),
                   QSize(available.width(), ownerFrame.top() - available.top() - gap)},
                  frame);
}

WindowFit fitBeside(const WindowParts& parts, QSize available, QSize ownerFrame, const QRect& keep,
                    const QMargins& frame)
{
    if (const auto fit = bestOf(parts,
                                {QSize(available.width() - ownerFrame.width() - gap, available.height()),
                                 QSize(available.width(), available.height() - ownerFrame.height() - gap)},
                                frame))
        return *fit;
    // The owner at the edge its fields are nearest to, the window on their other side (over the
    // owner's other parts): above the fields, its title and the space over them are left to it.
    if (const auto fit = bestOf(parts,
                                {QSize(available.width() - keep.right() - 1 - gap, available.height()),
                                 QSize(available.width(), available.height() - keep.bottom() - 1 - gap),
                                 QSize(available.width() - (ownerFrame.width() - keep.left()) - gap, available.height()),
                                 QSize(available.width(), available.height() - (ownerFrame.height() - keep.top()) - gap)},
                                frame))
        return *fit;
    // No room beside the fields takes the window: it gives way as far as it can and goes to
    // the side of the fields where it lies over the least of them, as narrow as the screen's
    // height lets it be beside them, as low as the screen's width lets it be above or below.
    const QSize screen = available.shrunkBy(frame);
    const QSize outer(frame.left() + frame.right() + gap, frame.top() + frame.bottom() + gap);
    const WindowFit narrow = fitWay(parts, mostGivenWay, screen);
    const WindowFit low = fitWay(parts, mostGivenWay, QSize(screen.width(), 0));
    struct Side {
        int room;      // the room beside the fields, across them
        bool across;   // the room lies left or right of them
    };
    const Side sides[] = {
        {available.width() - keep.right() - 1, true},
        {available.width() - (ownerFrame.width() - keep.left()), true},
        {available.height() - keep.bottom() - 1, false},
        {available.height() - (ownerFrame.height() - keep.top()), false},
    };
    std::optional<std::pair<long long, WindowFit>> best;
    for (const Side& side : sides) {
        const WindowFit& fit = side.across ? narrow : low;
        if (!fitsIn(fit, screen))
            continue;
        const int into = (side.across ? fit.least.width() + outer.width() : fit.least.height() + outer.height()) - side.room;
        const long long covered = (long long)std::max(0, into) * (side.across ? keep.height() : keep.width());
        if (!best || covered < best->first)
            best.emplace(covered, fit);
    }
    return best ? best->second : fitWindow(parts, screen);
}

} // namespace zyklotag
