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

} // namespace zyklotag
