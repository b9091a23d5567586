// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/windowroom.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace zyklotag {

QMargins frameMargins(const QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

QSize clientRoom(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry().size().shrunkBy(frameMargins(window)) : QSize();
}

} // namespace zyklotag
