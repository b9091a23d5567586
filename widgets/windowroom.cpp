// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/windowroom.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace zyklotag {

QMargins frameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return {};
    const QMargins margins = handle->frameMargins();
    const qreal ratio = handle->devicePixelRatio();
    if (qFuzzyCompare(ratio, qreal(qRound(ratio))))
        return margins;
    // At a fractional scale (1.25, 1.5) Qt rounds the frame's device pixels to the nearest
    // logical pixel, and the client's position and size to device pixels, each on its own: a
    // window fitted to the screen by these margins ended up to two logical pixels past its edge,
    // frame included. The frame counts a pixel more each way for either rounding.
    constexpr int rounding = 2;
    return margins + QMargins(rounding, rounding, rounding, rounding);
}

QSize clientRoom(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry().size().shrunkBy(frameMargins(window)) : QSize();
}

} // namespace zyklotag
