// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a window opens beside the window it belongs to, worked out from geometry alone so that
// any screen can be tried without having one.
//
// In order of preference: the largest free area around the owner that takes the window at
// least at its minimum size (the window sized to it, up to its preferred size); else the same
// with the owner moved to an edge of the screen, where moving it is allowed; else the window at
// its minimum size where it hides the least of the owner and none of the part that must stay in
// sight.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

namespace zyklotag {

struct WindowPlacementRequest {
    QRect available;   // the screen's area for windows (without panels), global
    QRect owner;       // the owner's frame, global
    QRect keepVisible; // the part of the owner that must never be covered, global
    QSize minimum;     // the window's client area at least ...
    QSize preferred;   // ... and at most
    QMargins frame;    // what the window manager adds around the client area
    bool ownerMovable = true;
    // Where the least height depends on the width (contents that wrap): the least client
    // height for a client width, instead of minimum's height.
    std::function<int(int width)> minimumHeight;
};

struct WindowPlacement {
    QRect window;      // the client area, global (as QWidget::setGeometry takes it)
    QPoint ownerFrame; // where the owner's frame goes: its place now unless it has to move
};

WindowPlacement placeBeside(const WindowPlacementRequest& request);

// The least client size for a window placed at the client size window: the narrowest width from
// the request's least up to window's whose least height window's height takes, at that height.
// Where the contents wrap, a window placed wider than its least is also lower than the least
// height at the least width; held to that height it would grow out of the area it was given.
QSize leastWithin(const WindowPlacementRequest& request, QSize window);

// The curves window's two parts, the chart and the list of notable days, as they measure.
struct ChartAndList {
    QSize chartLeast;     // the chart's least size
    QSize chartPreferred; // where the screen has room
    int listWidth = 0;    // the list with all its columns in sight
    int listLeast = 0;    // the list's least height
    int listFrame = 0;    // its height without rows: the filter, the header, the frame
    int rowHeight = 1;
    int handle = 0;       // the splitter's handle between them
};

// How the room between the window's controls and its status line is shared: the list beside
// the chart where the room takes the list's columns and a chart a quarter wider than its least;
// else the list below, with at least listLeastRows rows while the chart keeps three fifths of
// the height (and its least), and more rows in a high window.
struct ChartListSplit {
    Qt::Orientation orientation = Qt::Vertical; // Horizontal: side by side
    int chart = 0; // the sizes along the orientation, for QSplitter::setSizes
    int list = 0;
};
constexpr int listLeastRows = 5;
ChartListSplit splitChartAndList(const ChartAndList& parts, QSize room);
// The room the two take at their preferred sizes, side by side or the list below.
QSize preferredRoom(const ChartAndList& parts, Qt::Orientation orientation);

// The curves window beside its owner. request.preferred is ignored: the window asks for the room
// with the list beside the chart, and where it gets too narrow for that, for the room with the
// list below. outside: for a client width, the height the controls and the status line take.
struct ChartWindowPlacement {
    WindowPlacement placement;
    ChartListSplit split;
};
ChartWindowPlacement placeChartWindow(WindowPlacementRequest request, const ChartAndList& parts,
                                      const std::function<int(int width)>& outside, int horizontalMargins);

} // namespace zyklotag
