// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/windowroom.h"

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

QRect keptInside(const QRect& frame, const QRect& available)
{
    QRect kept(frame.topLeft(), frame.size().boundedTo(available.size()));
    kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() - kept.width() + 1));
    kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() - kept.height() + 1));
    return kept;
}

namespace {

class ScreenHold : public QObject {
public:
    explicit ScreenHold(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            hold();
        return false;
    }

private:
    void hold()
    {
        const QScreen* screen = m_window->screen();
        if (!screen || m_holding)
            return;
        m_holding = true;
        const QMargins frame = frameMargins(m_window);
        const QRect outer = m_window->geometry().marginsAdded(frame);
        const QRect kept = keptInside(outer, screen->availableGeometry());
        if (kept.size() != outer.size())
            m_window->resize(kept.size().shrunkBy(frame));
        if (kept.topLeft() != outer.topLeft())
            m_window->move(kept.topLeft());
        m_holding = false;
    }

    QWidget* m_window;
    bool m_holding = false; // the own resize comes back as an event
};

} // namespace

void holdOnScreen(QWidget* window)
{
    new ScreenHold(window);
}

} // namespace zyklotag
