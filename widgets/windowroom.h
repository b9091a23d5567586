// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much of its screen a window may take: the frame a window manager puts around it, and the
// room left for its client area on its screen.

#include <QMargins>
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

} // namespace zyklotag
