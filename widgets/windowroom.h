// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much of its screen a window may take: the frame a window manager puts around it, and the
// room left for its client area on its screen.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace zyklotag {

// The frame around window, asked of the platform: a widget may not have learnt it yet. None
// before the window has a native window. At a fractional scale it is rounded up to whole
// logical pixels, with room for the client's own rounding to device pixels.
QMargins frameMargins(const QWidget* window);

// The screen's area for windows, without window's frame: the most its client area can take.
// Empty where the window has no screen.
QSize clientRoom(const QWidget* window);

// A window's frame moved into available, the screen's area for windows: no larger than it, and
// lying wholly inside it, moved as little as that takes.
QRect keptInside(const QRect& frame, const QRect& available);

// Holds a dialog of Qt's own (the print dialog) inside its screen: when it is shown and whenever
// it grows (its "Optionen" open), it is cut to the screen's area and moved into it, so that its
// buttons stay in reach.
void holdOnScreen(QWidget* window);

} // namespace zyklotag
