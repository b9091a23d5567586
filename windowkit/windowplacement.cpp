// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowkit/windowplacement.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <vector>

namespace zyklotag {

namespace {

// Between the owner's frame and the window's, so that neither edge hides the other.
constexpr int gap = 8;
// "As far as the area allows" in one direction.
constexpr int farthest = INT_MAX / 4;

qint64 areaOf(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

qint64 overlap(const QRect& a, const QRect& b)
{
    return areaOf(a.intersected(b));
}

// The window's frame inside area, as large as the area allows up to the preferred size and as
// near to the point near as it allows; none where not even the minimum fits.
std::optional<QRect> fitInto(const QRect& area, const WindowPlacementRequest& request, QPoint near)
{
    const QSize room = area.size().shrunkBy(request.frame);
    if (room.width() < request.minimum.width())
        return std::nullopt;
    QSize client = request.preferred.expandedTo(request.minimum).boundedTo(room);
    const int least = request.minimumHeight ? request.minimumHeight(client.width()) : request.minimum.height();
    if (room.height() < least)
        return std::nullopt;
    client.setHeight(std::max(client.height(), least));
    const QSize outer = client.grownBy(request.frame);
    const int x = std::clamp(near.x(), area.left(), area.right() + 1 - outer.width());
    const int y = std::clamp(near.y(), area.top(), area.bottom() + 1 - outer.height());
    return QRect(QPoint(x, y), outer);
}

// The largest window that fits into one of the four free areas around the owner's frame,
// each area reaching to the screen's edges; on a tie right of the owner, then below, left,
// above, each as close to the owner as it can be.
std::optional<QRect> besideOwner(const WindowPlacementRequest& request, const QRect& owner)
{
    const QRect& screen = request.available;
    struct Side {
        QRect area;
        QPoint near;
    };
    const std::array<Side, 4> sides{{
        {QRect(QPoint(owner.right() + 1 + gap, screen.top()), screen.bottomRight()),
         QPoint(owner.right() + 1 + gap, owner.top())},
        {QRect(QPoint(screen.left(), owner.bottom() + 1 + gap), screen.bottomRight()),
         QPoint(owner.left(), owner.bottom() + 1 + gap)},
        {QRect(screen.topLeft(), QPoint(owner.left() - 1 - gap, screen.bottom())), QPoint(farthest, owner.top())},
        {QRect(screen.topLeft(), QPoint(screen.right(), owner.top() - 1 - gap)), QPoint(owner.left(), farthest)},
    }};
    std::optional<QRect> best;
    for (const Side& side : sides) {
        const auto frame = fitInto(side.area, request, side.near);
        if (frame && (!best || areaOf(*frame) > areaOf(*best)))
            best = frame;
    }
    return best;
}

// Where the owner may go to make room: the screen's corners and the middles of its edges.
std::vector<QPoint> ownerPlaces(const WindowPlacementRequest& request)
{
    const QRect& screen = request.available;
    const QRect& owner = request.owner;
    const int left = screen.left();
    const int right = std::max(screen.left(), screen.right() + 1 - owner.width());
    const int top = screen.top();
    const int bottom = std::max(screen.top(), screen.bottom() + 1 - owner.height());
    const int x = std::clamp(owner.left(), left, right);
    const int y = std::clamp(owner.top(), top, bottom);
    return {{x, top}, {x, bottom}, {left, y}, {right, y}, {left, top}, {right, top}, {left, bottom}, {right, bottom}};
}

int distance(QPoint a, QPoint b)
{
    return (a - b).manhattanLength();
}

} // namespace

WindowPlacement placeBeside(const WindowPlacementRequest& request)
{
    const QRect& screen = request.available;
    const QPoint start = request.owner.topLeft();
    const auto placed = [&request](const QRect& frame, QPoint owner) {
        return WindowPlacement{frame.marginsRemoved(request.frame), owner};
    };

    if (const auto frame = besideOwner(request, request.owner))
        return placed(*frame, start);

    if (request.ownerMovable) {
        std::optional<WindowPlacement> best;
        for (const QPoint& at : ownerPlaces(request)) {
            const auto frame = besideOwner(request, request.owner.translated(at - start));
            if (!frame)
                continue;
            const qint64 size = areaOf(*frame);
            const qint64 bestSize = best ? areaOf(best->window.marginsAdded(request.frame)) : -1;
            if (size > bestSize || (size == bestSize && distance(at, start) < distance(best->ownerFrame, start)))
                best = placed(*frame, at);
        }
        if (best)
            return *best;
    }

    // No room anywhere: the window as small as it may be (narrow and high, or as wide as the
    // screen and low where its contents wrap), or the whole screen if that is smaller, where it
    // covers least of what must stay in sight, then least of the owner; on a tie with the owner
    // where it is.
    const QSize screenRoom = screen.size().shrunkBy(request.frame);
    const auto leastFor = [&request](int width) {
        return QSize(width, request.minimumHeight ? request.minimumHeight(width) : request.minimum.height());
    };
    const std::array<QSize, 2> sizes{
        leastFor(request.minimum.width()).boundedTo(screenRoom).grownBy(request.frame),
        leastFor(std::max(request.minimum.width(), std::min(request.preferred.width(), screenRoom.width())))
            .boundedTo(screenRoom)
            .grownBy(request.frame),
    };
    std::vector<QPoint> owners{start};
    if (request.ownerMovable) {
        const std::vector<QPoint> others = ownerPlaces(request);
        owners.insert(owners.end(), others.begin(), others.end());
    }
    std::optional<WindowPlacement> best;
    qint64 bestCovered = 0, bestHidden = 0;
    for (const QSize& outer : sizes) {
        for (const QPoint& at : owners) {
            const QRect owner = request.owner.translated(at - start);
            const QRect keep = request.keepVisible.translated(at - start);
            const std::array<QPoint, 8> corners{{
                {keep.right() + 1 + gap, owner.top()},
                {owner.left(), keep.bottom() + 1 + gap},
                {keep.left() - gap - outer.width(), owner.top()},
                {owner.left(), keep.top() - gap - outer.height()},
                {screen.right() + 1 - outer.width(), screen.bottom() + 1 - outer.height()},
                {screen.left(), screen.bottom() + 1 - outer.height()},
                {screen.right() + 1 - outer.width(), screen.top()},
                screen.topLeft(),
            }};
            for (const QPoint& corner : corners) {
                const QPoint inside(
                    std::clamp(corner.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - outer.width())),
                    std::clamp(corner.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - outer.height())));
                const QRect frame(inside, outer);
                const qint64 covered = overlap(frame, keep);
                const qint64 hidden = overlap(frame, owner);
                if (!best || covered < bestCovered || (covered == bestCovered && hidden < bestHidden)) {
                    best = placed(frame, at);
                    bestCovered = covered;
                    bestHidden = hidden;
                }
            }
        }
    }
    return *best;
}

QSize leastWithin(const WindowPlacementRequest& request, QSize window)
{
    const auto leastHeight = [&request](int width) {
        return request.minimumHeight ? request.minimumHeight(width) : request.minimum.height();
    };
    for (int width = request.minimum.width(); width <= window.width(); ++width) {
        if (const int height = leastHeight(width); height <= window.height())
            return {width, height};
    }
    // Smaller than its least anywhere (a screen too small): held to the size it was given.
    return window.boundedTo(QSize(request.minimum.width(), leastHeight(window.width())));
}

ChartListSplit splitChartAndList(const ChartAndList& parts, QSize room)
{
    const int comfortableChart = parts.chartLeast.width() * 5 / 4;
    if (room.width() >= comfortableChart + parts.handle + parts.listWidth)
        return {Qt::Horizontal, room.width() - parts.handle - parts.listWidth, parts.listWidth};
    const int total = std::max(0, room.height() - parts.handle);
    const int chartKeeps = std::max(parts.chartLeast.height(), (total * 3 + 4) / 5);
    int list = std::max(parts.listFrame + listLeastRows * parts.rowHeight, total * 3 / 10);
    list = std::max(std::min(list, total - chartKeeps), parts.listLeast);
    return {Qt::Vertical, std::max(0, total - list), list};
}

QSize preferredRoom(const ChartAndList& parts, Qt::Orientation orientation)
{
    const QSize chart = parts.chartPreferred.expandedTo(parts.chartLeast);
    if (orientation == Qt::Horizontal)
        return {chart.width() + parts.handle + parts.listWidth, chart.height()};
    // Eight rows under a chart of its preferred height: the chart keeps about two thirds.
    return {chart.width(), chart.height() + parts.handle + parts.listFrame + 8 * parts.rowHeight};
}

ChartWindowPlacement placeChartWindow(WindowPlacementRequest request, const ChartAndList& parts,
                                      const std::function<int(int width)>& outside, int horizontalMargins)
{
    const auto windowFor = [&](QSize room) {
        const int width = room.width() + horizontalMargins;
        return QSize(width, room.height() + outside(width));
    };
    const auto roomOf = [&](QSize window) {
        return QSize(window.width() - horizontalMargins, window.height() - outside(window.width()));
    };
    request.preferred = windowFor(preferredRoom(parts, Qt::Horizontal));
    WindowPlacement placement = placeBeside(request);
    ChartListSplit split = splitChartAndList(parts, roomOf(placement.window.size()));
    if (split.orientation == Qt::Vertical) {
        request.preferred = windowFor(preferredRoom(parts, Qt::Vertical));
        placement = placeBeside(request);
        split = splitChartAndList(parts, roomOf(placement.window.size()));
    }
    return {placement, split};
}

} // namespace zyklotag
