// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/curvesplacement.h"

#include "curves/curvessplitter.h"
#include "curves/windowlayout.h"
#include "windowkit/windowplacement.h"
#include "widgets/windowroom.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace zyklotag {

namespace {

// The window's least height at each width, with the parts given way as fit says: the toolbar,
// the match line and the status line take more rows the narrower the window is, and the chart
// keeps its least height and a third of the window.
std::function<int(int)> leastHeights(const WindowParts& parts, const WindowFit& fit)
{
    return [parts, fit](int width) { return windowHeight(parts, width, fit.chartLeast.height(), fit); };
}

// Logical pixels of the output a Wayland compositor's panel takes (see place()).
constexpr int waylandPanel = 32;

} // namespace

void CurvesPlacement::place(FittedWindow& fitted, CurvesSplitter& splitter, QWidget* owner,
                            const QList<QWidget*>& keepVisible)
{
    QWidget& window = fitted.widget();
    const QScreen* screen = owner->screen();
    if (!screen)
        return;
    QRect keep;
    for (const QWidget* widget : keepVisible)
        keep |= QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QMargins ownerMargins = frameMargins(owner);
    QRect available = screen->availableGeometry();
    QRect ownerFrame = owner->geometry().marginsAdded(ownerMargins);
    // Under Wayland the dialog is taken where compositors put a first window (see the header).
    const bool compositorPlaces = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (compositorPlaces) {
        // No Wayland compositor tells a program about its panels: the screen's area is the whole
        // output. GNOME's top bar and weston's panel take 32 pixels of it, which a window as
        // high as the output would lose its foot to.
        available.setTop(available.top() + waylandPanel);
        const QRect centred(available.center() - QPoint(ownerFrame.width() / 2, ownerFrame.height() / 2),
                            ownerFrame.size());
        keep.translate(centred.topLeft() - ownerFrame.topLeft());
        ownerFrame = centred;
    }
    // This window's frame is known only once it is shown: most likely the one its owner has.
    const WindowParts parts = fitted.windowParts();
    const std::optional<WindowFit> around =
        compositorPlaces ? fitAround(parts, available, ownerFrame, ownerMargins) : std::nullopt;
    fitted.fitToFit(around ? *around
                           : fitBeside(parts, available.size(), ownerFrame.size(), keep.translated(-ownerFrame.topLeft()),
                                       ownerMargins));
    const WindowFit fit = fitted.fit();
    WindowPlacementRequest request{available, ownerFrame, keep, fit.least, QSize(), ownerMargins, !compositorPlaces, {}};
    request.minimumHeight = leastHeights(parts, fit);
    const int splitterLeast = fit.chartLeast.height() + parts.handle + (fit.listFolded ? parts.listFolded : parts.listLeast);
    const auto outside = [least = request.minimumHeight, splitterLeast](int width) { return least(width) - splitterLeast; };
    const QMargins margins = window.layout()->contentsMargins();
    const ChartWindowPlacement chosen =
        placeChartWindow(request, splitter.parts(), outside, margins.left() + margins.right());
    const WindowPlacement& placement = chosen.placement;
    // The second try once both windows stand asks for the size chosen here.
    request.preferred = placement.window.size();
    splitter.arrange(chosen.split);
    if (compositorPlaces) {
        // The compositor puts the window where it fits: the smaller it asks, the likelier that
        // is beside the dialog rather than over it (mutter's first fit puts a window as high as
        // the room beside a centred dialog over the dialog it placed elsewhere). The user makes
        // it larger from there.
        window.setMinimumSize(fit.least);
        window.resize(fit.least);
        return;
    }
    window.setMinimumSize(leastWithin(request, placement.window.size()));
    window.setGeometry(placement.window);
    if (placement.ownerFrame != request.owner.topLeft()) {
        // By the client area: a frame position is taken for the client's where the platform
        // does not know the frame yet.
        const QPoint from = owner->pos();
        owner->setGeometry(QRect(placement.ownerFrame + QPoint(ownerMargins.left(), ownerMargins.top()),
                                 owner->size()));
        m_ownerMove = OwnerMove{owner, from, owner->pos()};
    }
    // Once both windows stand: a window manager may have kept the owner where it was, or given
    // this window another frame. Then the window takes its place again with what is known by
    // then, unless the user has moved it meanwhile.
    QTimer::singleShot(1000, &window, [fitted = &fitted, window = &window, owner = QPointer<QWidget>(owner), request, placement] {
        if (!owner || window->geometry() != placement.window || !window->isVisible())
            return;
        const QRect ownerFrame = owner->geometry().marginsAdded(frameMargins(owner));
        WindowPlacementRequest now = request;
        now.keepVisible.translate(ownerFrame.topLeft() - request.owner.topLeft());
        now.owner = ownerFrame;
        now.frame = frameMargins(window);
        now.ownerMovable = false;
        if (now.frame != request.frame || ownerFrame != request.owner) {
            // A frame other than guessed takes room of its own: the fit again, for the room there is.
            const WindowParts parts = fitted->windowParts();
            fitted->fitToFit(fitBeside(parts, now.available.size(), ownerFrame.size(),
                                       now.keepVisible.translated(-ownerFrame.topLeft()), now.frame));
            now.minimum = fitted->fit().least;
            now.minimumHeight = leastHeights(parts, fitted->fit());
        }
        const QRect placed = zyklotag::placeBeside(now).window;
        window->setMinimumSize(leastWithin(now, placed.size()));
        if (placed != window->geometry())
            window->setGeometry(placed);
    });
}

void CurvesPlacement::returnOwner()
{
    if (m_ownerMove && m_ownerMove->owner && m_ownerMove->owner->pos() == m_ownerMove->to)
        m_ownerMove->owner->move(m_ownerMove->from);
    m_ownerMove.reset();
}

} // namespace zyklotag
